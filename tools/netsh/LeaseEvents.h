#pragma once
// The DHCP client's lease events, applied on the direct path.
#include "os/linux/NetshState.h"

#include <map>
#include <string>

namespace netsh {

// A lease event of udhcpc ("bound", "renew", "deconfig", "leasefail", "nak") with the values
// it passes in its environment (interface, ip, subnet, router, dns); client is the udhcpc
// process that reports it (the event program's parent). A lease is applied all-or-nothing;
// one that cannot be applied leaves the interface as it was, and its reason is recorded for
// the tool that started the client. An event of a client that does not own the interface
// changes nothing, and that client is ended; so is every client of the tool on an interface
// where NetworkManager has a connection of its own active (its lease address and route go). A
// switch that was ended part way is settled first.
void HandleLeaseEvent(const std::string& event, const std::map<std::string, std::string>& env,
                      int client);

// Whether the client (whose parent is clientParent) owns the interface with this state: while
// the tool starts a client, that one only; otherwise the recorded one while the interface is
// in DHCP mode (any client when none could be recorded).
bool ClientOwnsInterface(const os::NetshState& state, int client, int clientParent);

} // namespace netsh
