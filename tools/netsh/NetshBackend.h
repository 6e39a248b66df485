#pragma once
// How a checked command reaches the system: one path per way an interface is managed. The
// direct path changes the kernel's configuration itself (rtnetlink), runs the DHCP client and
// edits resolv.conf; an interface another manager owns gets a path of its own.
#include "NetshCommand.h"
#include "NetshSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace netsh {

class Backend {
public:
    virtual ~Backend() = default;
    // Each is all-or-nothing: it throws Failure with a one-line reason and leaves the previous
    // configuration in place.
    virtual void SetStaticAddress(const Command& command) = 0;
    virtual void SetDhcpAddress(const Command& command) = 0;
    virtual void SetStaticDns(const Command& command) = 0;
    virtual void SetDhcpDns(const Command& command) = 0;
    // Makes the command's server the second static one, after the one "set dns static" set.
    virtual void AddSecondDns(const Command& command) = 0;
};

// The direct path, keeping its state in the folder.
std::unique_ptr<Backend> MakeDirectBackend(const std::string& stateFolder);

// Throws Failure unless a second static DNS server may follow the interface's servers: there
// is a first one, and the second differs from it.
inline void CheckSecondDns(const std::string& interfaceName,
                           const std::vector<std::string>& servers, const std::string& second) {
    if (servers.empty())
        throw Failure{"The interface " + Quoted(interfaceName) +
                      " has no static DNS server to add a second one to."};
    if (servers[0] == second)
        throw Failure{second + " is already the first DNS server of the interface " +
                      Quoted(interfaceName) + "."};
}

// Hands the command to the backend's operation for it.
inline void Dispatch(Backend& backend, const Command& command) {
    switch (command.operation) {
    case Operation::AddressStatic:
        backend.SetStaticAddress(command);
        break;
    case Operation::AddressDhcp:
        backend.SetDhcpAddress(command);
        break;
    case Operation::DnsStatic:
        backend.SetStaticDns(command);
        break;
    case Operation::DnsDhcp:
        backend.SetDhcpDns(command);
        break;
    case Operation::DnsAddSecond:
        backend.AddSecondDns(command);
        break;
    }
}

} // namespace netsh
