#pragma once
// Which interfaces the network view lists, and the connection GUID each one is known by.
#include <string>
#include <vector>

struct ifaddrs;

namespace os {

// What an interface's connection GUID is derived from (addresses as twelve hex digits, empty
// when the interface has none).
struct InterfaceIdentity {
    std::string name;
    std::string permanentAddress;
    std::string currentAddress;
};

// The connection GUIDs of the interfaces, in braces and upper case, one per interface and all
// different: from the permanent hardware address alone when there is one, else from the
// current one together with the name (VLANs and bridges share another interface's current
// address), else (tunnels) from the name. Should one be taken already, the later interface's
// comes from its name.
std::vector<std::string> ConnectionGuids(const std::vector<InterfaceIdentity>& interfaces);

// The connection GUID of an interface among the present ones, as the view lists it.
std::string ConnectionGuid(const std::string& interfaceName);

// The non-loopback interfaces of a getifaddrs list, in the kernel's order.
std::vector<std::string> InterfaceNames(const ifaddrs* list);

// What the GUIDs of the interfaces named are derived from, as the kernel reports it.
std::vector<InterfaceIdentity> Identities(const std::vector<std::string>& names);

} // namespace os
