#pragma once
// The command applied through NetworkManager, where it owns the interface's configuration: the
// IPv4 settings of the connection it has active on the device are changed, saved and applied
// to the device at once, so that the change lasts as on Windows. Nothing else of the
// connection changes (its IPv6 configuration stays in force as it is); no other device's
// connection is touched and none is ever created.
#include "NetshBackend.h"
#include "os/linux/NmDevice.h"

#include <memory>
#include <string>

namespace netsh {

// The path through NetworkManager for the interface. Null, with the role found and the reason
// in whyNot, when NetworkManager does not own the interface's configuration (not running or
// silent, bus unreachable, device unmanaged or without a connection of its own). Throws
// Failure when NetworkManager answers but cannot tell.
std::unique_ptr<Backend> MakeNetworkManagerBackend(const std::string& interfaceName,
                                                   os::nm::Role& role, std::string& whyNot);

// How long a DHCP lease may take after the switch before the previous settings come back.
inline constexpr int kNmLeaseTimeoutMs = 10000;
// How long NetworkManager may take to answer a call.
inline constexpr int kNmAnswerTimeoutMs = 10000;

} // namespace netsh
