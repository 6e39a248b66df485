/*
 * Builds one snapshot of the network: the non-loopback interfaces with their IPv4 addresses and
 * masks, default gateways from /proc/net/route, connection GUIDs, the recorded netsh state and
 * NetworkManager's ownership. Indexes follow the order of InterfaceNames, and the GUID list is
 * built from the same names, so position i means the same interface everywhere. byGuid maps each
 * folded GUID back to that position.
 */
#include "os/linux/NetworkSnapshot.h"

#include "os/OsError.h"
#include "os/Registry.h"
#include "os/linux/InterfaceIdentity.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fstream>
#include <ifaddrs.h>
#include <net/route.h>
#include <sstream>

namespace os {

namespace {

// Empty for a null or non-IPv4 address.
std::string Dotted(const sockaddr* address) {
    if (!address || address->sa_family != AF_INET)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                sizeof text);
    return text;
}

// Default routes (destination and mask 0, through a gateway) by interface name.
std::map<std::string, std::vector<std::pair<unsigned long, std::string>>> DefaultRoutes() {
    // An unreadable route file gives no routes rather than an error.
    std::map<std::string, std::vector<std::pair<unsigned long, std::string>>> routes;
    std::ifstream in("/proc/net/route");
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        unsigned long destination = 0, gateway = 0, flags = 0, refs = 0, use = 0, metric = 0,
                      mask = 0;
        // Columns are name, destination, gateway, flags, refcount, use, metric and mask; the hex
        // and decimal fields are switched between explicitly, and lines that do not parse are
        // skipped.
        if (!(fields >> name >> std::hex >> destination >> gateway >> flags >> std::dec >> refs >>
              use >> metric >> std::hex >> mask))
            continue;
        // Only routes that are up, go through a gateway and cover every address (destination and
        // mask both zero) count.
        if (destination != 0 || mask != 0 || !(flags & RTF_GATEWAY) || !(flags & RTF_UP))
            continue;
        in_addr address{};
        // On a little-endian host, "0101A8C0" stored back unchanged yields 192.168.1.1.
        address.s_addr = static_cast<in_addr_t>(gateway); // the file holds network byte order
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address, text, sizeof text);
        routes[name].emplace_back(metric, text);
    }
    // Lowest metric first; stable_sort keeps the file's order among equal metrics.
    for (auto& [name, list] : routes)
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    return routes;
}

} // namespace

std::shared_ptr<const NetworkSnapshot> TakeSnapshot(const std::string& stateFolder,
                                                    const std::map<std::string, NmInForce>& owned) {
    auto snapshot = std::make_shared<NetworkSnapshot>();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        throw Error(errno, "Reading the network interfaces failed");
    std::map<std::string, std::size_t> byName;
    // Links first (every interface has one), in the kernel's order.
    const std::vector<std::string> names = InterfaceNames(list);
    for (const std::string& name : names) {
        // Later IPv4 entries are attached through this index; entries of interfaces missing from
        // names, loopback among them, are skipped.
        byName[name] = snapshot->interfaces.size();
        InterfaceInfo info;
        info.name = name;
        snapshot->interfaces.push_back(std::move(info));
    }
    for (const ifaddrs* item = list; item; item = item->ifa_next) {
        if (!item->ifa_addr || item->ifa_addr->sa_family != AF_INET)
            continue;
        const auto found = byName.find(item->ifa_name);
        if (found == byName.end())
            continue;
        InterfaceInfo& info = snapshot->interfaces[found->second];
        // Addresses and masks are pushed together, so they stay parallel for interfaces with
        // several addresses.
        info.addresses.push_back(Dotted(item->ifa_addr));
        info.masks.push_back(Dotted(item->ifa_netmask));
    }
    ::freeifaddrs(list);

    auto routes = DefaultRoutes();
    // guids[i] belongs to interfaces[i], as both come from names in the same order.
    const std::vector<std::string> guids = ConnectionGuids(Identities(names));
    for (std::size_t i = 0; i < snapshot->interfaces.size(); ++i) {
        InterfaceInfo& info = snapshot->interfaces[i];
        info.guid = guids[i];
        // Indexing creates an empty list for interfaces without a default route.
        info.gateways = std::move(routes[info.name]);
        // The result is not needed: a missing state is the default one, with DHCP off.
        ReadNetshState(stateFolder, info.name, info.state);
        // The state outlives its client when an adapter is unplugged and plugged in again: DHCP
        // is on only while the recorded client still serves the interface.
        if (info.state.dhcp && !DhcpClientAlive(info.state.dhcpClientPid, info.name))
            info.state.dhcp = false;
        if (const auto found = owned.find(info.name); found != owned.end())
            info.networkManager = found->second;
        // Keyed by the folded GUID, the same folding ConnectionGuids keeps unique, so no two
        // interfaces share a key.
        snapshot->byGuid[FoldKeyName(info.guid)] = i;
    }
    return snapshot;
}

} // namespace os
