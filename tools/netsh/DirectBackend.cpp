// The direct path: addresses and routes over rtnetlink, DHCP with udhcpc, DNS in resolv.conf.
#include "InterfaceChange.h"
#include "LinkSetup.h"
#include "NetshBackend.h"
#include "NetshSystem.h"
#include "StateLock.h"

#include <linux/rtnetlink.h>
#include <optional>
#include <unistd.h>

namespace netsh {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The DNS servers in force for the interface when DNS comes from DHCP.
std::vector<std::string> DhcpServers(const os::NetshState& state) {
    return state.dhcp && state.leaseBound ? state.dhcpDns : std::vector<std::string>{};
}

class DirectBackend final : public Backend {
public:
    explicit DirectBackend(std::string folder) : folder_(std::move(folder)) {}

    void SetStaticAddress(const Command& command) override {
        const std::string& name = command.interfaceName;
        LinkControl control;
        StateLock lock(folder_);
        InterfaceChange change(&control, name, folder_);
        LinkSetup wanted;
        wanted.up = true;
        wanted.addresses = {HostAddress(command.address, command.mask)};
        if (command.gateway)
            wanted.defaults = {{*command.gateway, command.metric, RTPROT_BOOT, false}};
        os::NetshState state = change.StateBefore();
        const int oldClient = state.dhcpClientPid;
        change.AllOrNothing([&] {
            change.SetLink(wanted);
            const bool dnsByDhcp = state.staticDns.empty();
            state.dhcp = false;
            state.leaseBound = false;
            state.dhcpClientPid = 0;
            state.dhcpDns.clear();
            state.leaseError.clear();
            if (dnsByDhcp)
                change.SetResolvServers(state, {}); // the lease's servers go with the lease
            change.WriteState(state);
        });
        // Only now that the new address is in place: until here, a failure left it serving.
        StopDhcpClient(oldClient, name);
    }

    void SetDhcpAddress(const Command& command) override {
        const std::string& name = command.interfaceName;
        const std::vector<std::string> client = DhcpClientCommand();
        const std::string script = DhcpScriptPath();
        if (::access(script.c_str(), X_OK) != 0)
            throw Failure{"The DHCP event program " + script + " is missing."};
        LinkControl control;
        std::optional<InterfaceChange> change;
        {
            StateLock lock(folder_);
            change.emplace(&control, name, folder_);
            os::NetshState starting = change->StateBefore();
            starting.leaseBound = false;       // the new client's first "deconfig" clears nothing
            starting.dhcpStarter = ::getpid(); // the events of the client started here pass
            starting.leaseError.clear();
            change->AllOrNothing([&] { change->WriteState(starting); });
        }
        const std::string pidFile = PrivateFolder(folder_) + "/" + name + ".udhcpc.pid";
        ::unlink(pidFile.c_str());
        std::vector<std::string> commandLine = client;
        for (const char* arg : {"-i", name.c_str(), "-s", script.c_str(), "-p", pidFile.c_str(),
                                "-t", "4", "-T", "1", "-n"})
            commandLine.push_back(arg);
        RunResult result;
        try {
            result = RunProgram(commandLine, 30000);
        } catch (const Failure& failure) {
            StateLock lock(folder_);
            throw Failure{change->Undo(failure.message)};
        }
        // With a lease, the client went on in the background; find that process before it is
        // recorded, outside the lock (its events need it).
        const int clientPid = result.exitCode == 0 ? WaitForDhcpClient(pidFile, name) : 0;
        StateLock lock(folder_);
        os::NetshState state = ReadState(folder_, name);
        if (result.exitCode != 0 || !state.leaseBound) {
            StopDhcpClient(clientPid, name);
            throw Failure{
                change->Undo(state.leaseError.empty()
                                 ? "No DHCP server answered on the interface " + Quoted(name) + "."
                                 : "The DHCP lease on the interface " + Quoted(name) +
                                       " cannot be used: " + state.leaseError)};
        }
        const os::NetshState& before = change->StateBefore();
        state.dhcpStarter = 0;
        state.dhcpClientPid = clientPid;
        state.dhcp = true;
        try {
            change->AllOrNothing([&] {
                if (state.staticDns.empty())
                    change->SetResolvServers(state, DhcpServers(state));
                change->WriteState(state);
            });
        } catch (const Failure&) {
            StopDhcpClient(clientPid, name);
            throw;
        }
        if (before.dhcpClientPid != clientPid)
            StopDhcpClient(before.dhcpClientPid, name);
    }

    void SetStaticDns(const Command& command) override {
        SetDns(command.interfaceName, FormatAddress(command.address));
    }

    void SetDhcpDns(const Command& command) override { SetDns(command.interfaceName, {}); }

private:
    // An empty server: DNS by DHCP.
    void SetDns(const std::string& name, const std::string& server) {
        StateLock lock(folder_);
        InterfaceChange change(nullptr, name, folder_);
        os::NetshState state = change.StateBefore();
        state.staticDns = server;
        change.AllOrNothing([&] {
            change.SetResolvServers(state, server.empty() ? DhcpServers(state)
                                                          : std::vector<std::string>{server});
            change.WriteState(state);
        });
    }

    std::string folder_;
};

} // namespace

std::unique_ptr<Backend> MakeDirectBackend(const std::string& stateFolder) {
    return std::make_unique<DirectBackend>(stateFolder);
}

} // namespace netsh
