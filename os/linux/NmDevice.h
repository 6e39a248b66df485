#pragma once
// Whether NetworkManager owns the configuration of an interface: it runs, manages the device
// and has a connection of its own active on it. Only then do changes go through it; anywhere
// else they go to the kernel directly.
#include "os/linux/NmBus.h"

#include <string>

namespace os::nm {

enum class Role {
    NotRunning,    // no NetworkManager on the bus
    UnknownDevice, // NetworkManager has no device of that name
    Unmanaged,     // the device is not managed
    NoConnection,  // managed, but no connection is active on it
    External,      // the active connection only mirrors a configuration made by others
    Owner,         // a connection of NetworkManager's own is active on the device
    NoAnswer,      // NetworkManager is on the bus but did not answer in time
};

struct Device {
    Role role = Role::NotRunning;
    std::string path;             // the device object
    std::string activeConnection; // its active connection object, when there is one
    std::string settings;         // that connection's settings profile object
};

// Asks NetworkManager about the interface (three to four calls). Throws nothing: a failing
// call makes the role NotRunning when NetworkManager is gone, NoAnswer when it is there but
// did not answer in time (with the error), else the role reached so far with the error in
// `error`.
Device LookUpDevice(Bus& bus, const std::string& interfaceName, BusError& error);

// One sentence on why changes to the interface do not go through NetworkManager.
std::string DescribeRole(Role role, const std::string& interfaceName);

} // namespace os::nm
