#pragma once
// Switching a profile from the window, the tray or the command line: a failure becomes the
// warning "Unable to apply IP profile..." with the tool's message, or with what the adapter
// still shows differently when the switch did not take.
#include "os/System.h"

#include <QString>
#include <exception>

class TIpProfile;

// What is missing for switching, in the user's language; empty when a way exists.
QString RightsMissingText(const os::NetworkChangeRights& ARights);

// Switches AProfile; returns false after showing the warning when the switch failed. The
// window keeps painting while the netsh tool runs and while the switch is checked (so
// "applying..." is on screen and the window never reads as not responding); user input waits
// until the switch has ended. One switch at a time: a second request meanwhile (a tray click)
// does nothing and answers false.
bool SwitchProfile(TIpProfile& AProfile);
// Whether a switch is running now.
bool SwitchRunning();

// Switches AProfile as SwitchProfile does, but shows nothing: the warning's text when the
// switch failed, empty when it succeeded.
QString SwitchProfileReporting(TIpProfile& AProfile);

// The warning for a failed switch: the first line, then what the error says (translated where
// it says what differs on the adapter).
QString SwitchFailureText(const std::exception_ptr& AError);
