#pragma once
// Carries out a checked command on the system, through the path that manages the interface.
#include "NetshCommand.h"

namespace netsh {

// Throws Failure with a one-line reason; nothing is changed before the command is known to be
// applicable (interface present and not a loopback, addresses checked), and a step that fails
// puts back what was there.
void Apply(const Command& command);

} // namespace netsh
