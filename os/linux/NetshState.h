#pragma once
// What the netsh tool records per interface, beyond what the kernel knows: whether the
// address comes from DHCP, the static DNS server, the lease's DNS servers. The tool writes it,
// the live network view reads it.
#include <string>
#include <vector>

namespace os {

// What the netsh tool records for one interface.
struct NetshState {
    bool dhcp = false;                    // the address comes from the DHCP client
    bool leaseBound = false;              // the DHCP client holds a lease
    int dhcpClientPid = 0;                // the DHCP client serving the interface, 0 for none
    int dhcpStarter = 0;                  // the netsh process starting a client, 0 otherwise
    std::string staticDns;                // the static DNS server; empty means DNS by DHCP
    std::vector<std::string> dhcpDns;     // the DNS servers of the current lease
    std::vector<std::string> resolvLines; // the lines the tool added to resolv.conf
    std::string leaseError;               // why the last lease could not be applied
};

// $ZENTRIO_NETSH_STATE_DIR, or /run/zentrio/netsh.
std::string NetshStateFolder();
// False when there is no state for the interface (the state is then the default one).
bool ReadNetshState(const std::string& folder, const std::string& interfaceName, NetshState& state);
// Writes the state through a temporary file and a rename; returns 0 or the system's error.
int WriteNetshState(const std::string& folder, const std::string& interfaceName,
                    const NetshState& state);
// Whether the process is the udhcpc started for the interface: one /proc read, no process is
// started. The id alone proves nothing, as ids are reused.
bool DhcpClientAlive(int pid, const std::string& interfaceName);

// Removes the interface's state; returns 0 (also when there was none) or the system's error.
int RemoveNetshState(const std::string& folder, const std::string& interfaceName);

} // namespace os
