#include "NetshApply.h"

#include "NetshSystem.h"
#include "ResolvConf.h"
#include "os/linux/NetworkView.h"

#include <csignal>
#include <cstring>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace netsh {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

void CheckInterface(const std::string& name) {
    if (!InterfaceExists(name))
        throw Failure{"The interface " + Quoted(name) + " does not exist."};
    if (IsLoopback(name))
        throw Failure{"The interface " + Quoted(name) + " is a loopback interface."};
}

os::NetshState ReadState(const std::string& folder, const std::string& name) {
    os::NetshState state;
    os::ReadNetshState(folder, name, state);
    return state;
}

void WriteState(const std::string& folder, const std::string& name, const os::NetshState& state) {
    if (const int error = os::WriteNetshState(folder, name, state))
        throw Failure{"Cannot record the state of " + Quoted(name) + ": " + std::strerror(error)};
}

// Replaces the tool's nameserver lines for the interface by lines for these servers.
void SetResolvServers(os::NetshState& state, const std::vector<std::string>& servers) {
    const std::string path = ResolvConfPath();
    std::string text;
    if (const int error = ReadResolvConf(path, text))
        throw Failure{"Cannot read " + path + ": " + std::strerror(error)};
    const std::vector<std::string> lines = NameServerLines(servers);
    const std::string updated = AddNameServerLines(RemoveLines(text, state.resolvLines), lines);
    if (updated != text) {
        if (const int error = WriteResolvConf(path, updated))
            throw Failure{"Cannot write " + path + ": " + std::strerror(error)};
    }
    state.resolvLines = lines;
}

// The DNS servers in force for the interface when DNS comes from DHCP.
std::vector<std::string> DhcpServers(const os::NetshState& state) {
    return state.dhcp && state.leaseBound ? state.dhcpDns : std::vector<std::string>{};
}

std::string Prefixed(std::uint32_t address, std::uint32_t mask) {
    return FormatAddress(address) + "/" + std::to_string(PrefixOf(mask).value_or(32));
}

void ApplyStaticAddress(const Command& command, const std::string& folder) {
    const std::string& name = command.interfaceName;
    StateLock lock(folder);
    os::NetshState state = ReadState(folder, name);
    StopDhcpClient(state.dhcpClientPid, name);
    const bool dnsByDhcp = state.staticDns.empty();
    // Recorded before the address is touched: should a later step fail, the state must not
    // go on claiming a lease and a client that are gone.
    state.dhcp = false;
    state.leaseBound = false;
    state.dhcpClientPid = 0;
    state.dhcpDns.clear();
    if (dnsByDhcp)
        SetResolvServers(state, {}); // the lease's servers are gone with the lease
    WriteState(folder, name, state);
    std::vector<std::vector<std::string>> commands = {
        {"route", "flush", "dev", name},
        {"addr", "flush", "dev", name},
        {"addr", "add", Prefixed(command.address, command.mask), "broadcast", "+", "dev", name},
        {"link", "set", "dev", name, "up"},
    };
    // Appended: another adapter may have a default route of the same metric, and each adapter
    // keeps its own gateway, as on Windows ("add" would refuse it after the address changed).
    if (command.gateway)
        commands.push_back({"route", "append", "default", "via", FormatAddress(*command.gateway),
                            "dev", name, "metric", std::to_string(command.metric)});
    RunIpBatch(commands);
}

void ApplyDhcpAddress(const Command& command, const std::string& folder) {
    const std::string& name = command.interfaceName;
    const std::vector<std::string> client = DhcpClientCommand();
    const std::string script = DhcpScriptPath();
    if (::access(script.c_str(), X_OK) != 0)
        throw Failure{"The DHCP event program " + script + " is missing."};
    os::NetshState before;
    {
        StateLock lock(folder);
        before = ReadState(folder, name);
        StopDhcpClient(before.dhcpClientPid, name);
        os::NetshState starting = before;
        starting.leaseBound = false; // the client's first "deconfig" must not clear anything
        starting.dhcpClientPid = 0;
        starting.dhcpStarter = ::getpid(); // lets the events of the client started here through
        WriteState(folder, name, starting);
    }
    const std::string pidFile = folder + "/." + name + ".udhcpc.pid";
    ::unlink(pidFile.c_str());
    std::vector<std::string> command_line = client;
    for (const char* arg : {"-i", name.c_str(), "-s", script.c_str(), "-p", pidFile.c_str(), "-t",
                            "4", "-T", "1", "-n"})
        command_line.push_back(arg);
    const RunResult result = RunProgram(command_line, 30000);
    // With a lease, the client went on in the background; find that process before it is
    // recorded, outside the lock (its events need it).
    const int clientPid = result.exitCode == 0 ? WaitForDhcpClient(pidFile, name) : 0;
    StateLock lock(folder);
    os::NetshState state = ReadState(folder, name);
    state.dhcpStarter = 0;
    if (result.exitCode != 0 || !state.leaseBound) {
        StopDhcpClient(clientPid, name);
        before.dhcpClientPid = 0;
        before.dhcpStarter = 0;
        before.leaseBound = false;
        WriteState(folder, name, before);
        throw Failure{"No DHCP server answered on the interface " + Quoted(name) + "."};
    }
    state.dhcpClientPid = clientPid;
    state.dhcp = true;
    if (state.staticDns.empty())
        SetResolvServers(state, DhcpServers(state));
    WriteState(folder, name, state);
}

void ApplyDns(const Command& command, const std::string& folder) {
    const std::string& name = command.interfaceName;
    StateLock lock(folder);
    os::NetshState state = ReadState(folder, name);
    if (command.operation == Operation::DnsStatic) {
        state.staticDns = FormatAddress(command.address);
        SetResolvServers(state, {state.staticDns});
    } else {
        state.staticDns.clear();
        SetResolvServers(state, DhcpServers(state));
    }
    WriteState(folder, name, state);
}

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

} // namespace

void Apply(const Command& command) {
    CheckInterface(command.interfaceName);
    const std::string folder = os::NetshStateFolder();
    switch (command.operation) {
    case Operation::AddressStatic:
        ApplyStaticAddress(command, folder);
        break;
    case Operation::AddressDhcp:
        ApplyDhcpAddress(command, folder);
        break;
    case Operation::DnsStatic:
    case Operation::DnsDhcp:
        ApplyDns(command, folder);
        break;
    }
}

bool ClientOwnsInterface(const os::NetshState& state, int client, int clientParent) {
    if (state.dhcpStarter > 0 && clientParent == state.dhcpStarter)
        return true;
    if (!state.dhcp)
        return false;
    return state.dhcpClientPid <= 0 || state.dhcpClientPid == client;
}

namespace {

// Under the state lock: ends a client that does not own the interface (throws), else returns
// the state. The client is busy with this event program, so it is only asked to end: it does
// when the program has ended.
os::NetshState OwnedState(const std::string& folder, const std::string& name, int client,
                          int clientParent) {
    os::NetshState state = ReadState(folder, name);
    if (ClientOwnsInterface(state, client, clientParent))
        return state;
    if (os::DhcpClientAlive(client, name))
        ::kill(client, SIGTERM);
    throw Failure{"The DHCP client " + std::to_string(client) + " does not serve the interface " +
                  Quoted(name) + " any more."};
}

} // namespace

void HandleLeaseEvent(const std::string& event, const std::map<std::string, std::string>& env,
                      int client) {
    const std::string name = Value(env, "interface");
    if (!CheckInterfaceName(name).empty())
        throw Failure{"The DHCP client named no usable interface."};
    CheckInterface(name);
    const std::string folder = os::NetshStateFolder();
    // Read before the lock is waited for: the client's parent is the tool only while it starts.
    const int clientParent = ParentProcess(client);
    if (event == "bound" || event == "renew") {
        const auto address = ParseAddress(Value(env, "ip"));
        const auto mask = ParseAddress(Value(env, "subnet"));
        if (!address || !mask || !PrefixOf(*mask) || *PrefixOf(*mask) == 0)
            throw Failure{"The DHCP server sent an invalid address or mask."};
        const std::vector<std::uint32_t> routerList = AddressList(Value(env, "router"), "router");
        const std::vector<std::uint32_t> serverList = AddressList(Value(env, "dns"), "DNS server");
        if (const std::string problem = CheckLease(*address, *mask, routerList, serverList);
            !problem.empty())
            throw Failure{problem};
        const std::vector<std::string> routers = Formatted(routerList);
        const std::vector<std::string> servers = Formatted(serverList);
        StateLock lock(folder);
        os::NetshState state = OwnedState(folder, name, client, clientParent);
        if (event == "bound")
            RunIpBatch({{"route", "flush", "dev", name},
                        {"addr", "flush", "dev", name},
                        {"addr", "add", Prefixed(*address, *mask), "broadcast", "+", "dev", name},
                        {"link", "set", "dev", name, "up"}});
        else
            RunIpBatch(
                {{"addr", "replace", Prefixed(*address, *mask), "broadcast", "+", "dev", name},
                 {"link", "set", "dev", name, "up"}});
        // Appended, never replaced: a replace could take over another interface's default route,
        // and one of the same metric through another interface must not stop this one.
        std::optional<Failure> routeFailure;
        if (!routers.empty()) {
            try {
                RunIp({"route", "append", "default", "via", routers.front(), "dev", name});
            } catch (const Failure& failure) {
                if (event == "bound") // on renewal the route is usually there already
                    routeFailure = failure;
            }
        }
        state.leaseBound = true;
        state.dhcpDns = servers;
        if (state.staticDns.empty() && state.dhcp)
            SetResolvServers(state, servers); // on the first lease the tool does it itself
        WriteState(folder, name, state);
        if (routeFailure)
            throw *routeFailure;
    } else if (event == "deconfig") {
        StateLock lock(folder);
        os::NetshState state = OwnedState(folder, name, client, clientParent);
        if (!state.leaseBound)
            return; // the client's start: nothing of a lease to take back
        RunIpBatch({{"route", "flush", "dev", name}, {"addr", "flush", "dev", name}});
        state.leaseBound = false;
        state.dhcpDns.clear();
        if (state.staticDns.empty())
            SetResolvServers(state, {});
        WriteState(folder, name, state);
    } else {
        // "leasefail" and "nak" change nothing (the client keeps trying), unless the client is
        // a stale one, which is ended.
        StateLock lock(folder);
        OwnedState(folder, name, client, clientParent);
    }
}

} // namespace netsh
