#pragma once
// Carries out a checked command on the system, and the DHCP client's lease events.
#include "NetshCommand.h"

#include <map>
#include <string>

namespace netsh {

// Throws Failure with a one-line reason; nothing is changed before the command is known to be
// applicable (interface present, addresses checked).
void Apply(const Command& command);

// A lease event of udhcpc ("bound", "renew", "deconfig", "leasefail", "nak") with the values
// it passes in its environment (interface, ip, subnet, router, dns).
void HandleLeaseEvent(const std::string& event, const std::map<std::string, std::string>& env);

} // namespace netsh
