#pragma once
// The kernel's network state presented in the registry layout Windows uses for network
// connections and their TCP/IP values (read-only, HKEY_LOCAL_MACHINE):
//   SYSTEM\CurrentControlSet\Control\Network\{4D36E972-E325-11CE-BFC1-08002BE10318}
//   SYSTEM\CurrentControlSet\services\Tcpip\Parameters\Interfaces
// One connection per non-loopback interface. What the kernel does not know (whether an
// interface is configured by DHCP, its static DNS server) comes from NetworkManager where it
// owns the interface, else from the state the netsh tool records per interface. No process is
// started and no D-Bus call made for a read.
#include "os/Registry.h"
#include "os/linux/InterfaceIdentity.h"
#include "os/linux/NetshState.h"
#include "os/linux/NmWatch.h"

#include <cstdint>
#include <memory>
#include <string>

namespace os {

inline constexpr const char* kNetworkConnectionsKey =
    "SYSTEM\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}";
inline constexpr const char* kTcpipInterfacesKey =
    "SYSTEM\\CurrentControlSet\\services\\Tcpip\\Parameters\\Interfaces";

// The two read-only views, sharing one snapshot of the kernel's state. The snapshot is taken
// again only when the kernel announced a change of links, addresses or routes, the netsh
// state changed, a DHCP client it shows ended, or NetworkManager announced a change, so reading
// it on every repaint costs no more than a system call or two. The same announcements make the
// change descriptor readable, so that a window can wait for them instead of asking.
class NetworkView {
public:
    // Interfaces NetworkManager owns read their DHCP and DNS values from it (none without a
    // watch).
    explicit NetworkView(std::string stateFolder = NetshStateFolder(),
                         std::shared_ptr<NmWatch> networkManager = NmWatch::Instance());
    ~NetworkView();
    NetworkView(const NetworkView&) = delete;
    NetworkView& operator=(const NetworkView&) = delete;

    std::shared_ptr<RegistryTree> Connections();
    std::shared_ptr<RegistryTree> Interfaces();

    // Moves whenever what the views show may have changed since the last call; as cheap as
    // a read. Consumes what made the change descriptor readable.
    std::uint64_t Generation();

    // A descriptor (for poll, or a socket notifier) that becomes readable when Generation() may
    // have moved: ask it then. Never read from it. -1 when the system gives no notifications;
    // the views then read everything on every read.
    int ChangeDescriptor() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

// The process's view: the one the system registry shows.
NetworkView& SystemNetworkView();

// Mounts the two views of a view at their keys under HKEY_LOCAL_MACHINE.
void MountNetworkView(Registry& registry, NetworkView& view = SystemNetworkView());

} // namespace os
