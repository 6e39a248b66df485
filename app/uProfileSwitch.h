#pragma once
// Switching a profile from the window or the tray: a failure is shown to the user in the
// warning "Unable to apply IP profile..." with the tool's message, and goes no further.
class TIpProfile;

// Switches AProfile; returns false after showing the warning when the switch failed. The
// window keeps painting while the netsh tool runs (so "applying..." is on screen and the window
// never reads as not responding); user input waits until the switch has ended. One switch at a
// time: a second request meanwhile (a tray click) does nothing and answers false.
bool SwitchProfile(TIpProfile& AProfile);
// Whether a switch is running now.
bool SwitchRunning();
