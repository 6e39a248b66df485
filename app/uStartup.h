#pragma once
// The program's start-up and shut-down, as one ordered sequence (nothing is done by static
// initializers).
#include <QString>

// Runs the program: start-up, the message loop, shut-down. Returns the exit code.
int RunZentrio(int argc, char** argv);

// Gives up this instance's claim to be the user's only instance (before an elevated restart).
void ReleaseInstanceClaim();

// The text announcing a settings file that could not be read at start; empty when it was read.
// AFileName is the settings file, AKeptAs where it was moved (empty: left in place).
QString DamagedSettingsMessage(const QString& AFileName, const QString& AKeptAs,
                               const QString& AError);
