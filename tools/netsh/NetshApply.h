#pragma once
// Carries out a checked command on the system, and the DHCP client's lease events.
#include "NetshCommand.h"
#include "os/linux/NetshState.h"

#include <map>
#include <string>

namespace netsh {

// Throws Failure with a one-line reason; nothing is changed before the command is known to be
// applicable (interface present, addresses checked).
void Apply(const Command& command);

// A lease event of udhcpc ("bound", "renew", "deconfig", "leasefail", "nak") with the values
// it passes in its environment (interface, ip, subnet, router, dns); client is the udhcpc
// process that reports it (the event program's parent). An event of a client that does not
// own the interface changes nothing, and that client is ended.
void HandleLeaseEvent(const std::string& event, const std::map<std::string, std::string>& env,
                      int client);

// Whether the client (whose parent is clientParent) owns the interface with this state: the
// client the tool is starting, or the recorded one while the interface is in DHCP mode (any
// client when none could be recorded).
bool ClientOwnsInterface(const os::NetshState& state, int client, int clientParent);

} // namespace netsh
