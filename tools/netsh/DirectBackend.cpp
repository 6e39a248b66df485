// The direct path: addresses and routes over rtnetlink, DHCP with udhcpc, DNS in resolv.conf.
#include "InterfaceChange.h"
#include "LinkSetup.h"
#include "NetshBackend.h"
#include "NetshSystem.h"
#include "StateLock.h"
#include "TestHooks.h"

#include <linux/rtnetlink.h>
#include <optional>
#include <unistd.h>

namespace netsh {

namespace {

// The DNS servers in force for the interface when DNS comes from DHCP.
std::vector<std::string> DhcpServers(const os::NetshState& state) {
    return state.dhcp && state.leaseBound ? state.dhcpDns : std::vector<std::string>{};
}

// Why the client started for the interface ended without a usable lease.
std::string DhcpFailure(const std::string& name, const os::NetshState& state, int timeoutS) {
    if (!state.leaseError.empty())
        return "The DHCP lease on the interface " + Quoted(name) +
               " cannot be used: " + state.leaseError;
    return "No DHCP server answered on the interface " + Quoted(name) + " within " +
           std::to_string(timeoutS) + " seconds.";
}

// The client's tries: four discoveries a second apart, then it gives up.
constexpr int kDhcpTries = 4;
constexpr int kDhcpTryS = 1;

// Every change runs with the interface's switch lock held by the caller (Apply), so no other
// switch of the interface runs meanwhile; each step that reads or writes the state or the
// resolver file also holds the state lock, which lease events take too.
class DirectBackend final : public Backend {
public:
    explicit DirectBackend(std::string folder) : folder_(std::move(folder)) {}

    void SetStaticAddress(const Command& command) override {
        const std::string& name = command.interfaceName;
        LinkControl control;
        StateLock lock(folder_);
        InterfaceChange change(&control, name, folder_, InterfaceChange::Record::OnDisk);
        LinkSetup wanted;
        wanted.up = true;
        wanted.addresses = {HostAddress(command.address, command.mask)};
        if (command.gateway)
            wanted.defaults = {{*command.gateway, command.metric, RTPROT_BOOT, false}};
        os::NetshState state = change.StateBefore();
        const int oldClient = state.dhcpClientPid;
        change.AllOrNothing([&] {
            Step("static-link");
            change.SetLink(wanted);
            Step("static-state");
            const bool dnsByDhcp = state.staticDns.empty();
            state.dhcp = false;
            state.leaseBound = false;
            state.dhcpClientPid = 0;
            state.dhcpStarter = 0;
            state.dhcpDns.clear();
            state.leaseAddress.clear();
            state.leaseRouter.clear();
            state.leaseError.clear();
            if (dnsByDhcp)
                change.SetResolvServers(state, {}); // the lease's servers go with the lease
            change.Commit(state);
        });
        // Only now that the new address is in place: until here, a failure left it serving.
        Step("static-stop-client");
        StopDhcpClient(oldClient, name);
        change.Finish();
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
            change.emplace(&control, name, folder_, InterfaceChange::Record::OnDisk);
            os::NetshState starting = change->StateBefore();
            starting.leaseBound = false;       // the new client's first "deconfig" clears nothing
            starting.dhcpStarter = ::getpid(); // the events of the client started here pass
            starting.leaseError.clear();
            change->AllOrNothing([&] { change->WriteState(starting); });
        }
        // The old client, if any, keeps running (its events wait) until the new one serves.
        const std::string pidFile = DhcpPidFile(folder_, name);
        ::unlink(pidFile.c_str());
        std::vector<std::string> commandLine = client;
        for (const std::string& arg :
             {std::string("-i"), name, std::string("-s"), script, std::string("-p"), pidFile,
              std::string("-t"), std::to_string(kDhcpTries), std::string("-T"),
              std::to_string(kDhcpTryS), std::string("-n")})
            commandLine.push_back(arg);
        RunResult result;
        try {
            result = RunProgram(commandLine, 30000, {}, [] { Step("dhcp-wait"); });
        } catch (const Failure& failure) {
            StateLock lock(folder_);
            throw Failure{change->Undo(failure.message)};
        }
        // With a lease, the client went on in the background; find that process before it is
        // recorded, outside the lock (its events need it).
        const int clientPid = result.exitCode == 0 ? WaitForDhcpClient(pidFile, name) : 0;
        Step("dhcp-bound");
        StateLock lock(folder_);
        os::NetshState state = ReadState(folder_, name);
        if (result.exitCode != 0 || !state.leaseBound) {
            StopDhcpClient(clientPid, name);
            throw Failure{change->Undo(DhcpFailure(name, state, kDhcpTries * kDhcpTryS))};
        }
        const os::NetshState& before = change->StateBefore();
        state.dhcpStarter = 0;
        state.dhcpClientPid = clientPid;
        state.dhcp = true;
        try {
            change->AllOrNothing([&] {
                if (state.staticDns.empty())
                    change->SetResolvServers(state, DhcpServers(state));
                change->Commit(state);
            });
        } catch (const Failure&) {
            StopDhcpClient(clientPid, name);
            throw;
        }
        Step("dhcp-stop-client");
        if (before.dhcpClientPid != clientPid)
            StopDhcpClient(before.dhcpClientPid, name);
        change->Finish();
    }

    void SetStaticDns(const Command& command) override {
        StateLock lock(folder_);
        SetDns(command.interfaceName, {FormatAddress(command.address)});
    }

    void SetDhcpDns(const Command& command) override {
        StateLock lock(folder_);
        SetDns(command.interfaceName, {});
    }

    void AddSecondDns(const Command& command) override {
        const std::string& name = command.interfaceName;
        StateLock lock(folder_);
        const std::vector<std::string> servers =
            os::StaticDnsServers(ReadState(folder_, name).staticDns);
        const std::string second = FormatAddress(command.address);
        CheckSecondDns(name, servers, second);
        SetDns(name, {servers[0], second});
    }

private:
    // No servers: DNS by DHCP. To be called under the state lock.
    void SetDns(const std::string& name, const std::vector<std::string>& servers) {
        InterfaceChange change(nullptr, name, folder_, InterfaceChange::Record::OnDisk);
        os::NetshState state = change.StateBefore();
        state.staticDns = os::JoinStaticDnsServers(servers);
        change.AllOrNothing([&] {
            change.SetResolvServers(state, servers.empty() ? DhcpServers(state) : servers);
            Step("dns-state");
            change.Commit(state);
        });
        change.Finish();
    }

    std::string folder_;
};

} // namespace

std::unique_ptr<Backend> MakeDirectBackend(const std::string& stateFolder) {
    return std::make_unique<DirectBackend>(stateFolder);
}

} // namespace netsh
