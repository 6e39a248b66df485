#include "LeaseEvents.h"

#include "InterfaceChange.h"
#include "LinkSetup.h"
#include "NetshCommand.h"
#include "NetshSystem.h"
#include "NmLoader.h"
#include "Recovery.h"
#include "StateLock.h"

#include <csignal>
#include <linux/rtnetlink.h>
#include <sstream>

namespace netsh {

namespace {

std::string Value(const std::map<std::string, std::string>& env, const char* key) {
    const auto found = env.find(key);
    return found == env.end() ? std::string() : found->second;
}

// Space-separated addresses, each checked.
std::vector<std::uint32_t> AddressList(const std::string& text, const char* what) {
    std::vector<std::uint32_t> list;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        const auto address = ParseAddress(word);
        if (!address)
            throw Failure{std::string("The DHCP server sent an invalid ") + what + "."};
        list.push_back(*address);
    }
    return list;
}

std::vector<std::string> Formatted(const std::vector<std::uint32_t>& addresses) {
    std::vector<std::string> texts;
    for (const std::uint32_t address : addresses)
        texts.push_back(FormatAddress(address));
    return texts;
}

// Under the state lock: ends a client that does not own the interface (throws), else returns
// the state. The client is busy with this event program, so it is only asked to end: it does
// when the program has ended. The recorded client, paused while the tool starts another, is
// left alone: it serves again should the new one fail.
os::NetshState OwnedState(const std::string& folder, const std::string& name, int client,
                          int clientParent) {
    os::NetshState state = ReadState(folder, name);
    if (ClientOwnsInterface(state, client, clientParent))
        return state;
    const bool paused = state.dhcpStarter > 0 && state.dhcpClientPid == client;
    if (!paused && os::DhcpClientAlive(client, name))
        ::kill(client, SIGTERM);
    throw Failure{"The DHCP client " + std::to_string(client) + " does not serve the interface " +
                  Quoted(name) + (paused ? " while another one starts." : " any more.")};
}

// The lease's values checked, or the reason they cannot be used.
struct Lease {
    AddressSetup address;
    std::vector<std::uint32_t> routers;
    std::vector<std::string> servers;
    std::string problem;
};

Lease ReadLease(const std::map<std::string, std::string>& env) {
    Lease lease;
    try {
        const auto address = ParseAddress(Value(env, "ip"));
        const auto mask = ParseAddress(Value(env, "subnet"));
        if (!address || !mask || !PrefixOf(*mask) || *PrefixOf(*mask) == 0)
            throw Failure{"The DHCP server sent an invalid address or mask."};
        lease.routers = AddressList(Value(env, "router"), "router");
        const std::vector<std::uint32_t> servers = AddressList(Value(env, "dns"), "DNS server");
        lease.problem = CheckLease(*address, *mask, lease.routers, servers);
        lease.address = HostAddress(*address, *mask);
        lease.servers = Formatted(servers);
    } catch (const Failure& failure) {
        lease.problem = failure.message;
    }
    return lease;
}

void ApplyLease(const std::string& event, const std::string& folder, const std::string& name,
                os::NetshState state, const Lease& lease) {
    if (!lease.problem.empty()) {
        if (event == "bound") { // the tool waiting for this lease reports why it failed
            state.leaseBound = false;
            state.leaseError = lease.problem;
            WriteState(folder, name, state);
        }
        throw Failure{lease.problem};
    }
    LinkControl control;
    InterfaceChange change(&control, name, folder);
    LinkSetup wanted;
    wanted.up = true;
    wanted.addresses = {lease.address};
    if (!lease.routers.empty())
        wanted.defaults = {{lease.routers.front(), 0, RTPROT_BOOT, false}};
    try {
        change.AllOrNothing([&] {
            change.SetLink(wanted);
            state.leaseBound = true;
            state.dhcpDns = lease.servers;
            state.leaseAddress =
                FormatAddress(lease.address.local) + "/" + std::to_string(lease.address.prefix);
            state.leaseRouter = lease.routers.empty() ? "" : FormatAddress(lease.routers.front());
            state.leaseError.clear();
            if (state.staticDns.empty() && state.dhcp)
                change.SetResolvServers(state, lease.servers); // else the tool does it
            change.WriteState(state);
        });
    } catch (const Failure& failure) {
        // Renewing, the previous lease stays in force; binding, nothing of it is left.
        os::NetshState recorded = change.StateBefore();
        if (event == "bound")
            recorded.leaseBound = false;
        recorded.leaseError = failure.message.substr(0, failure.message.find('\n'));
        WriteState(folder, name, recorded);
        throw;
    }
}

void ClearLease(const std::string& folder, const std::string& name, os::NetshState state) {
    if (!state.leaseBound)
        return; // the client's start: nothing of a lease to take back
    LinkControl control;
    InterfaceChange change(&control, name, folder);
    LinkSetup wanted = change.LinkBefore();
    wanted.addresses.clear();
    wanted.defaults.clear();
    change.AllOrNothing([&] {
        change.SetLink(wanted);
        state.leaseBound = false;
        state.dhcpDns.clear();
        state.leaseAddress.clear();
        state.leaseRouter.clear();
        if (state.staticDns.empty())
            change.SetResolvServers(state, {});
        change.WriteState(state);
    });
}

} // namespace

bool ClientOwnsInterface(const os::NetshState& state, int client, int clientParent) {
    if (state.dhcpStarter > 0)
        return clientParent == state.dhcpStarter;
    if (!state.dhcp)
        return false;
    return state.dhcpClientPid <= 0 || state.dhcpClientPid == client;
}

void HandleLeaseEvent(const std::string& event, const std::map<std::string, std::string>& env,
                      int client) {
    const std::string name = Value(env, "interface");
    if (!CheckInterfaceName(name).empty())
        throw Failure{"The DHCP client named no usable interface."};
    CheckInterface(name);
    const std::string folder = os::NetshStateFolder();
    // Read before the lock is waited for: the client's parent is the tool only while it starts.
    const int clientParent = ParentProcess(client);
    const bool lease = event == "bound" || event == "renew";
    const Lease values = lease ? ReadLease(env) : Lease{};
    // Asked before the lock is waited for, as it may take NetworkManager's time.
    std::string whyNot;
    const bool nmConnected = lease && NetworkManagerRole(name, whyNot) == NmRole::Owner;
    StateLock lock(folder);
    if (nmConnected) {
        // No client of the tool may run where NetworkManager has connected the interface: its
        // lease would replace NetworkManager's address and default route.
        os::NetshState state = ReadState(folder, name);
        const std::string problem = "NetworkManager has connected the interface " + Quoted(name) +
                                    " with a connection of its own; the DHCP client of this tool "
                                    "ends.";
        if (state.dhcpStarter > 0 && clientParent == state.dhcpStarter) {
            state.leaseError = problem; // the switch starting it reports this
            WriteState(folder, name, state);
        } else {
            RetireDirectConfiguration(folder, name, client);
        }
        if (os::DhcpClientAlive(client, name))
            ::kill(client, SIGTERM); // it ends once this event program has
        throw Failure{problem};
    }
    // A switch that was ended part way is settled first: until then its starter, long gone,
    // would keep the recorded client's events out.
    if (SwitchMayBeUnfinished(folder, name))
        if (const auto unheld = SwitchLock::IfFree(folder, name))
            SettleUnfinishedSwitch(folder, name, client);
    os::NetshState state = OwnedState(folder, name, client, clientParent);
    if (lease)
        ApplyLease(event, folder, name, state, values);
    else if (event == "deconfig")
        ClearLease(folder, name, state);
    // "leasefail" and "nak" change nothing (the client keeps trying).
}

} // namespace netsh
