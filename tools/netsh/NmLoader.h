#pragma once
// Asks NetworkManager to apply the command, through its module (netsh-nm.so beside the tool),
// loaded only where NetworkManager may run, and only from a folder nobody else can change.
#include "NetshCommand.h"

#include <string>

namespace netsh {

// True when NetworkManager applied the command. False, with the reason in whyNot, when it does
// not own the interface's configuration (no system bus, not running, device unmanaged or
// without a connection of its own): the direct path applies then. Throws Failure when it owns
// it but the change failed (everything as it was).
bool ApplyThroughNetworkManager(const Command& command, std::string& whyNot);

// Opens the module at path (read-only, the descriptor closed on exec) when nobody but root or
// the user the tool runs as can change it: a regular file, not a link, owned by one of them
// and writable by nobody else, in folders up to the root that are owned by one of them and
// writable by nobody else (a folder above the module's own may be one with the sticky bit, as
// /tmp is, where nobody can replace what another owns). Returns the descriptor, or -1 with the
// reason in whyNot. The tool runs as root through pkexec: a module another user could change
// would run their code as root.
int OpenTrustedModule(const std::string& path, std::string& whyNot);

} // namespace netsh
