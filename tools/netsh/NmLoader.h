#pragma once
// Asks NetworkManager about an interface or to apply a command, through its module
// (netsh-nm.so beside the tool), loaded only where NetworkManager may run, and only from a
// folder nobody else can change.
#include "NetshCommand.h"

#include <string>

namespace netsh {

// What NetworkManager has to do with an interface (the order of os::nm::Role).
enum class NmRole { NotRunning, UnknownDevice, Unmanaged, NoConnection, External, Owner, NoAnswer };

// Whether NetworkManager manages the device, whether or not with a connection of its own.
inline bool Manages(NmRole role) {
    return role == NmRole::NoConnection || role == NmRole::External || role == NmRole::Owner;
}

struct NmOutcome {
    bool applied = false;
    NmRole role = NmRole::NotRunning;
    std::string whyNot; // when not applied: why NetworkManager did not take the change
};

// Applies the command where NetworkManager owns the interface's configuration. Otherwise the
// role says what it has to do with the interface: not running (no system bus, no
// NetworkManager on it), NoAnswer (on the bus but silent, or its module cannot be loaded: it
// cannot be told whether it manages the interface), or managing it in some other way. Throws
// Failure when it owns the interface but the change failed (the message says what is in
// force).
NmOutcome ApplyThroughNetworkManager(const Command& command);

// The role alone; whyNot as above.
NmRole NetworkManagerRole(const std::string& interfaceName, std::string& whyNot);

// Opens the module at path (read-only, the descriptor closed on exec) when nobody but root or
// the user the tool runs as can change it: a regular file, not a link, owned by one of them
// and writable by nobody else, in folders up to the root that are owned by one of them and
// writable by nobody else (a folder above the module's own may be one with the sticky bit, as
// /tmp is, where nobody can replace what another owns). Returns the descriptor, or -1 with the
// reason in whyNot. The tool runs as root through pkexec: a module another user could change
// would run their code as root.
int OpenTrustedModule(const std::string& path, std::string& whyNot);

} // namespace netsh
