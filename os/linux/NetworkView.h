#pragma once
// The kernel's network state presented in the registry layout Windows uses for network
// connections and their TCP/IP values (read-only, HKEY_LOCAL_MACHINE):
//   SYSTEM\CurrentControlSet\Control\Network\{4D36E972-E325-11CE-BFC1-08002BE10318}
//   SYSTEM\CurrentControlSet\services\Tcpip\Parameters\Interfaces
// One connection per non-loopback interface. What the kernel does not know (whether an
// interface is configured by DHCP, its static DNS server) comes from the state the netsh tool
// records per interface. No process is started for a read.
#include "os/Registry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace os {

inline constexpr const char* kNetworkConnectionsKey =
    "SYSTEM\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}";
inline constexpr const char* kTcpipInterfacesKey =
    "SYSTEM\\CurrentControlSet\\services\\Tcpip\\Parameters\\Interfaces";

// What the netsh tool records for one interface.
struct NetshState {
    bool dhcp = false;                    // the address comes from the DHCP client
    bool leaseBound = false;              // the DHCP client holds a lease
    int dhcpClientPid = 0;                // the DHCP client serving the interface, 0 for none
    std::string staticDns;                // the static DNS server; empty means DNS by DHCP
    std::vector<std::string> dhcpDns;     // the DNS servers of the current lease
    std::vector<std::string> resolvLines; // the lines the tool added to resolv.conf
};

// $ZENTRIO_NETSH_STATE_DIR, or /run/zentrio/netsh.
std::string NetshStateFolder();
// False when there is no state for the interface (the state is then the default one).
bool ReadNetshState(const std::string& folder, const std::string& interfaceName, NetshState& state);
// Writes the state through a temporary file and a rename; returns 0 or the system's error.
int WriteNetshState(const std::string& folder, const std::string& interfaceName,
                    const NetshState& state);
// Removes the interface's state; returns 0 (also when there was none) or the system's error.
int RemoveNetshState(const std::string& folder, const std::string& interfaceName);

// The connection GUID of an interface, in braces and upper case: from its permanent hardware
// address, else its current one, else (interfaces without one, such as tunnels) from its name.
std::string ConnectionGuid(const std::string& interfaceName);

// The two read-only views, sharing one snapshot of the kernel's state. The snapshot is taken
// again only when the kernel announced a change of links, addresses or routes, or the netsh
// state changed, so reading it on every repaint costs no more than a system call or two.
class NetworkView {
public:
    explicit NetworkView(std::string stateFolder = NetshStateFolder());
    ~NetworkView();
    NetworkView(const NetworkView&) = delete;
    NetworkView& operator=(const NetworkView&) = delete;

    std::shared_ptr<RegistryTree> Connections();
    std::shared_ptr<RegistryTree> Interfaces();

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

// Mounts a view at the two keys under HKEY_LOCAL_MACHINE.
void MountNetworkView(Registry& registry);

} // namespace os
