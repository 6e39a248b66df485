/*
 * Settles what an interrupted switch, or NetworkManager taking over an interface, leaves of the
 * tool's direct configuration. OwnDhcpClients scans /proc for live DHCP client processes whose
 * arguments carry the interface's pid file after "-p", and StopOwnClientsBut ends all but one of
 * them. SettleUnfinishedSwitch compares the switch record with the state: when the state does not
 * carry the record's id, the record is put back through PutBack; otherwise the state is trusted
 * and only repaired. RetireDirectConfiguration stops every client and takes the lease's address
 * and default route off the link. It then passes PutBack an empty record and no link control.
 */
#include "Recovery.h"

#include "InterfaceChange.h"
#include "LinkSetup.h"
#include "NetshCommand.h"
#include "NetshSystem.h"
#include "StateLock.h"
#include "SwitchRecord.h"
#include "os/linux/NetshState.h"

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <linux/if_addr.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/stat.h>

namespace netsh {

namespace {

// Looks for the option directly followed by the value. The bound i + 1 < size keeps args[i + 1]
// inside the list, so a trailing "-p" with no value never matches; with {"udhcpc", "-p", F} and
// option "-p", the match is at i = 1.
bool Has(const std::vector<std::string>& args, const char* option, const std::string& value) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == option && args[i + 1] == value)
            return true;
    return false;
}

// Stops the clients of the tool for the interface except the one to keep.
void StopOwnClientsBut(const std::string& folder, const std::string& name, int keep,
                       int eventClient) {
    for (const int pid : OwnDhcpClients(folder, name)) {
        if (pid == keep)
            continue;
        if (pid == eventClient)
            ::kill(pid, SIGTERM); // it ends once its event program has
        else
            StopDhcpClient(pid, name);
    }
}

// Takes the lease's address and default route off the link, but what NetworkManager made
// (it marks its addresses "noprefixroute" and adds routes of other kinds).
void TakeOffLease(const std::string& name, const os::NetshState& state) {
    // For "X/24", slash marks where X ends and the prefix below reads 24. Without a slash the
    // whole text is parsed, but the check below returns before the prefix is read.
    const std::size_t slash = state.leaseAddress.find('/');
    const auto address = ParseAddress(state.leaseAddress.substr(0, slash));
    const auto router = ParseAddress(state.leaseRouter);
    const int index = int(::if_nametoindex(name.c_str()));
    if (!address || slash == std::string::npos || index <= 0)
        return;
    const int prefix = std::atoi(state.leaseAddress.c_str() + slash + 1);
    LinkControl control;
    const LinkSetup now = control.Read(index);
    LinkSetup wanted = now;
    // Only the lease's exact address and prefix without the noprefixroute flag goes, so
    // NetworkManager's copy of the same address, which carries that flag, stays.
    std::erase_if(wanted.addresses, [&](const AddressSetup& a) {
        return a.local == *address && a.prefix == prefix && !(a.flags & IFA_F_NOPREFIXROUTE);
    });
    // A default route goes only when the lease named a router, and only the route through it with
    // metric 0 and protocol boot; routes with other metrics or protocols stay.
    std::erase_if(wanted.defaults, [&](const DefaultRouteSetup& r) {
        return router && r.gateway == *router && r.metric == 0 && r.protocol == RTPROT_BOOT;
    });
    // Applies only when something was taken out, so an unchanged link is not rewritten.
    if (wanted.addresses.size() != now.addresses.size() ||
        wanted.defaults.size() != now.defaults.size())
        control.Apply(index, name, wanted);
}

} // namespace

std::vector<int> OwnDhcpClients(const std::string& stateFolder, const std::string& interfaceName) {
    const std::string pidFile = DhcpPidFile(stateFolder, interfaceName);
    std::vector<int> clients;
    // If /proc cannot be opened the list is empty, and callers then stop nothing.
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return clients;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        // Skips entries that are not all digits, such as "self", leaving only process directories.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int pid = std::stoi(name);
        // A process counts only when its arguments hold "-p" followed by this interface's pid file
        // and DhcpClientAlive confirms it for the interface, so clients of other interfaces are
        // left out.
        if (Has(os::ProcessArguments(pid), "-p", pidFile) &&
            os::DhcpClientAlive(pid, interfaceName))
            clients.push_back(pid);
    }
    ::closedir(proc);
    return clients;
}

bool SwitchMayBeUnfinished(const std::string& stateFolder, const std::string& interfaceName) {
    struct stat info {};
    // lstat does not follow a link, so the record's name being present is enough for a true
    // answer.
    if (::lstat((PrivateFolder(stateFolder) + "/" + interfaceName + ".switch").c_str(), &info) == 0)
        return true;
    // Otherwise only a starter pid above zero in the state points to a switch ended part way.
    return ReadState(stateFolder, interfaceName).dhcpStarter > 0;
}

void SettleUnfinishedSwitch(const std::string& stateFolder, const std::string& interfaceName,
                            int eventClient) noexcept {
    try {
        const std::optional<SwitchRecord> record = ReadSwitchRecord(stateFolder, interfaceName);
        os::NetshState state = ReadState(stateFolder, interfaceName);
        // With neither a record nor a starter, nothing was left part way.
        if (!record && state.dhcpStarter <= 0)
            return;
        // An empty record id, or one the state does not carry, means the switch never wrote its
        // finished state, so the record rules. The client its state named is kept when it was on
        // DHCP, and the link is put back as recorded.
        if (record && (record->id.empty() || state.switchId != record->id)) {
            StopOwnClientsBut(stateFolder, interfaceName,
                              record->state.dhcp ? record->state.dhcpClientPid : 0, eventClient);
            LinkControl control;
            PutBack(&control, interfaceName, stateFolder, *record, {});
            // The record goes only after the put-back, so a run ended before this point still
            // finds it next time.
            RemoveSwitchRecord(stateFolder, interfaceName);
            return;
        }
        // The state is complete here: the client it names is kept and every other client of the
        // tool is stopped.
        const int keep = state.dhcp ? state.dhcpClientPid : 0;
        StopOwnClientsBut(stateFolder, interfaceName, keep, eventClient);
        // A starter is still named, so the state is repaired from the kernel. leaseBound holds
        // only when the link has some address and the kept client is alive.
        if (state.dhcpStarter > 0) {
            state.dhcpStarter = 0;
            bool addressed = false;
            if (const int index = int(::if_nametoindex(interfaceName.c_str())); index > 0) {
                LinkControl control;
                addressed = !control.Read(index).addresses.empty();
            }
            state.leaseBound = addressed && os::DhcpClientAlive(keep, interfaceName);
            WriteState(stateFolder, interfaceName, state);
        }
        // The record is removed last, after the repaired state is written.
        if (record)
            RemoveSwitchRecord(stateFolder, interfaceName);
    } catch (...) {
        // Left to the switch that follows, which sets a configuration of its own.
    }
}

void RetireDirectConfiguration(const std::string& stateFolder, const std::string& interfaceName,
                               int eventClient) noexcept {
    try {
        os::NetshState state;
        // Returns at once when no state can be read, or when it holds no DHCP setting, client,
        // starter or resolver data, which keeps the call cheap.
        if (!os::ReadNetshState(stateFolder, interfaceName, state) ||
            (!state.dhcp && state.dhcpClientPid == 0 && state.dhcpStarter == 0 &&
             state.staticDns.empty() && state.resolvLines.empty()))
            return;
        // keep is 0, which no listed pid equals, so every client of the tool for the interface is
        // stopped.
        StopOwnClientsBut(stateFolder, interfaceName, 0, eventClient);
        // The lease's address and route are taken off while the state that names them is still at
        // hand, before PutBack clears it.
        TakeOffLease(interfaceName, state);
        SwitchRecord nothing; // no lines, no link: only the resolver lines and the state go
        nothing.state.nmManaged = 1;
        PutBack(nullptr, interfaceName, stateFolder, nothing, {});
    } catch (...) {
        // Tried again at the next switch or lease event.
    }
}

} // namespace netsh
