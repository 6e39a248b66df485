#pragma once
// The command applied through NetworkManager, where it owns the interface's configuration: the
// IPv4 settings of the connection it has active on the device are changed, applied to the
// device at once and saved, so that the change lasts as on Windows. Nothing else of the
// connection changes; no other device's connection is touched and none is ever created.
#include "NetshBackend.h"

#include <memory>
#include <string>

namespace netsh {

// The path through NetworkManager for the interface. Null, with the reason in whyNot, when
// NetworkManager does not own the interface's configuration (not running, bus unreachable,
// device unmanaged or without a connection of its own): the direct path applies then. Throws
// Failure when NetworkManager cannot tell.
std::unique_ptr<Backend> MakeNetworkManagerBackend(const std::string& interfaceName,
                                                   std::string& whyNot);

// How long a DHCP lease may take after the switch before the previous settings come back.
inline constexpr int kNmLeaseTimeoutMs = 10000;

} // namespace netsh
