#pragma once
// What NetworkManager has in force on the interfaces whose configuration it owns, and whether
// it lets this user change them. Read again only after NetworkManager announced a change on
// the bus (a signal, its start or its end), so that the live network view can ask on every
// repaint without a D-Bus call.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace os {

// The values of one interface on which NetworkManager has a connection of its own active.
struct NmInForce {
    bool dhcp = false;                  // the applied IPv4 method is automatic
    std::vector<std::string> staticDns; // DNS servers set in the applied connection
    std::vector<std::string> dhcpDns;   // DNS servers of the current DHCP lease
};

class NmWatch {
public:
    // The process's watch: one bus connection for every view and the rights check.
    static std::shared_ptr<NmWatch> Instance();

    NmWatch();
    ~NmWatch();
    NmWatch(const NmWatch&) = delete;
    NmWatch& operator=(const NmWatch&) = delete;

    // Changes whenever NetworkManager may have changed something. An atomic read, plus an
    // attempt to reach the bus at most every few seconds while it cannot be reached.
    std::uint64_t Generation();

    // Adds 1 to the eventfd wakeUp whenever a signal of NetworkManager's moves the generation
    // (from the bus's own thread), so that a reader waiting on it learns of the change. Nothing
    // is written to it any more once RemoveWakeUp returns.
    void AddWakeUp(int wakeUp);
    void RemoveWakeUp(int wakeUp);

    // By interface name: the interfaces NetworkManager owns. One call for all its objects and
    // one per such interface, and only when the generation moved since the last read.
    std::map<std::string, NmInForce> InForce();

    // NetworkManager runs, manages at least one device, and answers that this user may
    // control the network and modify system connections, at once or after authenticating.
    bool AllowsChanges();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace os
