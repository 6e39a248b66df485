#pragma once
// One reading of the kernel's interfaces, addresses and default routes, with the netsh tool's
// state and NetworkManager's values for each interface: what the network view shows.
#include "os/linux/NetshState.h"
#include "os/linux/NmWatch.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace os {

// One non-loopback interface as the kernel, the tool and NetworkManager see it.
struct InterfaceInfo {
    std::string name;
    std::string guid;
    std::vector<std::string> addresses;
    std::vector<std::string> masks;
    std::vector<std::pair<unsigned long, std::string>> gateways; // metric, address
    NetshState state;
    std::optional<NmInForce> networkManager; // set when NetworkManager owns the interface
};

// Every interface, in the kernel's order.
struct NetworkSnapshot {
    std::vector<InterfaceInfo> interfaces;
    std::map<std::string, std::size_t> byGuid; // folded GUID -> index
};

// Reads everything anew; owned holds NetworkManager's values of the interfaces it owns.
std::shared_ptr<const NetworkSnapshot> TakeSnapshot(const std::string& stateFolder,
                                                    const std::map<std::string, NmInForce>& owned);

} // namespace os
