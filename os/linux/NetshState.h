#pragma once
// What the netsh tool records per interface, beyond what the kernel knows: whether the
// address comes from DHCP, the static DNS server, the lease's DNS servers. The tool writes it,
// the live network view reads it (as an ordinary user: the folder is 0755, each file 0644).
#include <string>
#include <vector>

namespace os {

// What the netsh tool records for one interface.
struct NetshState {
    bool dhcp = false;                    // the address comes from the DHCP client
    bool leaseBound = false;              // the DHCP client holds a lease
    int dhcpClientPid = 0;                // the DHCP client serving the interface, 0 for none
    int dhcpStarter = 0;                  // the netsh process starting a client, 0 otherwise
    std::string staticDns;                // the static DNS servers, comma separated (as Windows
                                          // lists them); empty means DNS by DHCP
    std::vector<std::string> dhcpDns;     // the DNS servers of the current lease
    std::vector<std::string> resolvLines; // the lines the tool added to resolv.conf
    std::string leaseAddress;             // the bound lease's address, "a.b.c.d/prefix"
    std::string leaseRouter;              // its router, empty for none
    std::string leaseError;               // why the last lease could not be applied
    std::string switchId;                 // the switch that completed this state
    int nmManaged = -1; // NetworkManager managed the interface when last asked: 1, 0, -1 unknown
};

// $ZENTRIO_NETSH_STATE_DIR, or /run/zentrio/netsh.
std::string NetshStateFolder();
// False when there is no state for the interface (the state is then the default one). A link
// in its place is not followed.
bool ReadNetshState(const std::string& folder, const std::string& interfaceName, NetshState& state);
// Writes the state through a new temporary file (never following a link) and a rename, both
// relative to the folder, which is made (0755, whatever the umask) when missing. Returns 0 or
// the system's error; EPERM when the folder is not this user's own or others may write to it.
int WriteNetshState(const std::string& folder, const std::string& interfaceName,
                    const NetshState& state);
// The text of a state file, and the state a text describes (unknown lines are skipped).
std::string FormatNetshState(const NetshState& state);
void ParseNetshState(const std::string& text, NetshState& state);
// Opens the folder (made with its missing parents, 0755, when create is set) without following
// a link at its place, and checks that it belongs to this user and that no one else may write
// to it. The descriptor, or minus the system's error (-EPERM for a folder that fails the check).
int OpenNetshStateFolder(const std::string& folder, bool create);
// The process's arguments as /proc shows them; none once it has ended (or for no process).
std::vector<std::string> ProcessArguments(int pid);
// Whether the process is the udhcpc started for the interface: one /proc read, no process is
// started. The id alone proves nothing, as ids are reused.
bool DhcpClientAlive(int pid, const std::string& interfaceName);

// The servers of a staticDns text, in order, and the text for servers.
std::vector<std::string> StaticDnsServers(const std::string& staticDns);
std::string JoinStaticDnsServers(const std::vector<std::string>& servers);

// Removes the interface's state; returns 0 (also when there was none) or the system's error.
int RemoveNetshState(const std::string& folder, const std::string& interfaceName);

} // namespace os
