#pragma once
// Asks NetworkManager to apply the command, through its module (netsh-nm.so beside the tool),
// loaded only where NetworkManager may run.
#include "NetshCommand.h"

#include <string>

namespace netsh {

// True when NetworkManager applied the command. False, with the reason in whyNot, when it does
// not own the interface's configuration (no system bus, not running, device unmanaged or
// without a connection of its own): the direct path applies then. Throws Failure when it owns
// it but the change failed (everything as it was).
bool ApplyThroughNetworkManager(const Command& command, std::string& whyNot);

} // namespace netsh
