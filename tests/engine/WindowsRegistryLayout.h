/*
 * Builds in memory the two local-machine registry subtrees that the adapter discovery reads, and
 * mounts them at their Windows paths in one os::Registry that a test hands on. For a connection
 * GUID, AddConnection writes the display name and the PnP instance id under the connection
 * subtree. SetInterface writes that interface's addressing values under the same GUID in the
 * interface subtree. A test fills in both for a GUID before the discovery refreshes, as
 * OneAdapterModel::Build does.
 */
#pragma once
// The two HKEY_LOCAL_MACHINE keys the discovery reads, laid out in memory as Windows lays them
// out and mounted in a registry of the test's own.
#include "os/Registry.h"
#include "os/memory/MemoryRegistryTree.h"

#include <memory>
#include <string>
#include <vector>

class WindowsRegistryLayout {
public:
    static constexpr const char* kConnections =
        "SYSTEM\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}";
    static constexpr const char* kInterfaces =
        "SYSTEM\\CurrentControlSet\\services\\Tcpip\\Parameters\\Interfaces";

    // Both trees are created and mounted before anything is written, so every later write through
    // connections or interfaces is visible in registry under the mounted paths.
    WindowsRegistryLayout()
        : connections(std::make_shared<os::MemoryRegistryTree>(true)),
          interfaces(std::make_shared<os::MemoryRegistryTree>(true)) {
        registry.Mount(os::RegRoot::LocalMachine, kConnections, connections);
        registry.Mount(os::RegRoot::LocalMachine, kInterfaces, interfaces);
    }

    // Passing an empty pnp leaves PnpInstanceID unwritten, which builds a connection that has no
    // instance id.
    void AddConnection(const std::string& guid, const std::string& name,
                       const std::string& pnp = "PCI\\VEN_8086&DEV_100E\\3&1") {
        auto key = connections->Edit(guid + "\\Connection");
        key->WriteString("Name", name);
        if (!pnp.empty())
            key->WriteString("PnpInstanceID", pnp);
    }

    struct Interface {
        std::vector<std::string> ipAddress{"0.0.0.0"};
        std::vector<std::string> subnetMask{"0.0.0.0"};
        std::vector<std::string> defaultGateway{};
        std::uint32_t enableDhcp = 0;
        std::string nameServer;
    };

    // Every value is written, even an empty one, so a second call for the same GUID overwrites
    // each field it set before.
    void SetInterface(const std::string& guid, const Interface& values) {
        auto key = interfaces->Edit(guid);
        key->WriteMultiString("IPAddress", values.ipAddress);
        key->WriteMultiString("SubnetMask", values.subnetMask);
        key->WriteMultiString("DefaultGateway", values.defaultGateway);
        key->WriteDWord("EnableDHCP", values.enableDhcp);
        key->WriteString("NameServer", values.nameServer);
    }

    os::Registry registry;
    std::shared_ptr<os::MemoryRegistryTree> connections;
    std::shared_ptr<os::MemoryRegistryTree> interfaces;
};
