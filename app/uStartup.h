#pragma once
// The program's start-up and shut-down, as one ordered sequence (nothing is done by static
// initializers).
#include "uSettingsFile.h"

#include <QString>

// Runs the program: start-up, the message loop, shut-down. Returns the exit code.
int RunZentrio(int argc, char** argv);
