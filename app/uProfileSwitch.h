#pragma once
// Switching a profile from the window or the tray: a failure is shown to the user in the
// warning "Unable to apply IP profile..." with the tool's message, and goes no further.
class TIpProfile;

// Switches AProfile; returns false after showing the warning when the switch failed.
bool SwitchProfile(TIpProfile& AProfile);
