#include "os/linux/NetworkView.h"

#include "os/OsError.h"
#include "os/System.h"
#include "os/linux/NetworkSnapshot.h"

#include <cerrno>
#include <cstdint>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace os {

// ---------------------------------------------------------------------------------------------
// Keys

namespace {

class ViewKey : public RegistryKey {
public:
    ViewKey(RegView view, std::vector<std::string> subkeys,
            std::vector<std::pair<std::string, RegValue>> values)
        : view_(view), subkeys_(std::move(subkeys)), values_(std::move(values)) {}

    bool Writable() const override { return false; }
    RegView View() const override { return view_; }
    std::vector<std::string> SubKeyNames() const override { return subkeys_; }
    std::vector<std::string> ValueNames() const override {
        std::vector<std::string> names;
        for (const auto& value : values_)
            names.push_back(value.first);
        return names;
    }
    std::size_t SubKeyCount() const override { return subkeys_.size(); }
    std::size_t ValueCount() const override { return values_.size(); }
    bool HasSubKey(const std::string& name) const override {
        for (const auto& subkey : subkeys_)
            if (SameKeyName(subkey, name))
                return true;
        return false;
    }
    std::optional<RegValue> ReadValue(const std::string& name) const override {
        for (const auto& value : values_)
            if (SameKeyName(value.first, name))
                return value.second;
        return std::nullopt;
    }
    void WriteValue(const std::string&, const RegValue&) override {
        throw Error(EACCES, "The network view is read-only");
    }
    bool DeleteValue(const std::string&) override {
        throw Error(EACCES, "The network view is read-only");
    }

private:
    RegView view_;
    std::vector<std::string> subkeys_;
    std::vector<std::pair<std::string, RegValue>> values_;
};

RegValue Text(const std::string& text) {
    return RegValue{RegType::String, text};
}
RegValue Texts(std::vector<std::string> texts) {
    return RegValue{RegType::MultiString, std::move(texts)};
}
RegValue Number(std::uint32_t number) {
    return RegValue{RegType::DWord, number};
}

std::string Joined(const std::vector<std::string>& words, const char* separator) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? separator : "") + words[i];
    return text;
}

std::vector<std::pair<std::string, RegValue>> InterfaceValues(const InterfaceInfo& info) {
    std::vector<std::string> gateways;
    for (const auto& gateway : info.gateways)
        gateways.push_back(gateway.second);
    // Where NetworkManager owns the interface, what it has applied is in force, not the tool's
    // state of an earlier direct switch.
    const bool dhcp = info.networkManager ? info.networkManager->dhcp : info.state.dhcp;
    const std::string staticDns =
        info.networkManager ? Joined(info.networkManager->staticDns, ",") : info.state.staticDns;
    const std::vector<std::string>& dhcpDns =
        info.networkManager ? info.networkManager->dhcpDns : info.state.dhcpDns;
    return {
        {"EnableDHCP", Number(dhcp ? 1 : 0)},
        {"IPAddress", Texts(info.addresses)},
        {"SubnetMask", Texts(info.masks)},
        {"DefaultGateway", Texts(gateways)},
        {"NameServer", Text(staticDns)},
        {"DhcpNameServer", Text(dhcp ? Joined(dhcpDns, " ") : "")},
    };
}

// An interface that went away keeps a key without configuration for the rest of the run, as
// Windows keeps the key of a removed adapter: its connection can still be addressed (and the
// netsh tool then says it does not exist).
std::vector<std::pair<std::string, RegValue>> VanishedValues() {
    return {
        {"EnableDHCP", Number(0)},     {"IPAddress", Texts({})}, {"SubnetMask", Texts({})},
        {"DefaultGateway", Texts({})}, {"NameServer", Text("")},
    };
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The shared state of both views

struct NetworkView::Shared {
    Shared(std::string folder, std::shared_ptr<NmWatch> watch)
        : stateFolder(std::move(folder)), networkManager(std::move(watch)) {
        netlink = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
        if (netlink >= 0) {
            sockaddr_nl address{};
            address.nl_family = AF_NETLINK;
            address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE;
            if (::bind(netlink, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ::close(netlink);
                netlink = -1;
            }
        }
        inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (netlink < 0 || inotify < 0)
            return; // no notifications: every read reads everything, and nothing is announced
        WatchFolder();
        wakeUp = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        changes = ::epoll_create1(EPOLL_CLOEXEC);
        if (wakeUp < 0 || changes < 0 || !Announces(netlink) || !Announces(inotify) ||
            !Announces(wakeUp)) {
            CloseIfOpen(changes);
            CloseIfOpen(wakeUp);
            return;
        }
        if (networkManager)
            networkManager->AddWakeUp(wakeUp);
    }
    ~Shared() {
        if (networkManager && wakeUp >= 0)
            networkManager->RemoveWakeUp(wakeUp);
        CloseClientWatches();
        for (int* fd : {&netlink, &inotify, &wakeUp, &changes})
            CloseIfOpen(*fd);
    }

    static void CloseIfOpen(int& fd) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    // Makes the change descriptor readable while fd is.
    bool Announces(int fd) const {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        return ::epoll_ctl(changes, EPOLL_CTL_ADD, fd, &event) == 0;
    }

    void WakeUp() const {
        if (wakeUp < 0)
            return;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeUp, &one, sizeof one);
    }

    void CloseClientWatches() {
        for (int& fd : clientWatches) {
            if (changes >= 0)
                ::epoll_ctl(changes, EPOLL_CTL_DEL, fd, nullptr);
            CloseIfOpen(fd);
        }
        clientWatches.clear();
    }

    // The DHCP clients the snapshot counts on can end without any other event: a descriptor
    // of each becomes readable when it ends. Where the kernel has none, every read looks at
    // the clients instead (one /proc read each).
    void WatchClients(const NetworkSnapshot& taken) {
        CloseClientWatches();
        checkClients = false;
        for (const InterfaceInfo& info : taken.interfaces) {
            if (!info.state.dhcp)
                continue;
            const int fd = int(::syscall(SYS_pidfd_open, info.state.dhcpClientPid, 0));
            const int failure = fd < 0 ? errno : 0;
            if (fd >= 0) {
                clientWatches.push_back(fd);
                if (changes >= 0)
                    Announces(fd);
            }
            // Opened after the snapshot: the client may have ended in between, and then its
            // descriptor tells nothing (a new process may have its id by now).
            if (fd < 0 || !DhcpClientAlive(info.state.dhcpClientPid, info.name)) {
                checkClients = true;
                if (fd >= 0 || failure == ESRCH)
                    WakeUp(); // the next read sees it ended
            }
        }
    }

    bool ClientEnded() const {
        if (!checkClients)
            return false;
        for (const InterfaceInfo& info : snapshot->interfaces)
            if (info.state.dhcp && !DhcpClientAlive(info.state.dhcpClientPid, info.name))
                return true;
        return false;
    }

    static bool Drain(int fd) {
        bool any = false;
        char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0 || (got < 0 && errno == ENOBUFS)) { // ENOBUFS: messages were lost
                any = true;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            return any;
        }
    }

    // Watches the state folder; while it is missing, the nearest folder above it that exists,
    // for the making of the next folder down (the tool makes them at its first switch). True
    // when the state folder is watched anew.
    bool WatchFolder() {
        if (folderWatch >= 0)
            return false;
        constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_TO |
                                                IN_MOVED_FROM | IN_CLOSE_WRITE | IN_MODIFY |
                                                IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
        folderWatch = ::inotify_add_watch(inotify, stateFolder.c_str(), kFolderEvents);
        if (folderWatch < 0) {
            for (std::string above = stateFolder; !above.empty();) {
                const std::size_t slash = above.find_last_of('/');
                if (slash == std::string::npos)
                    break;
                above.resize(slash);
                const int watched = ::inotify_add_watch(
                    inotify, above.empty() ? "/" : above.c_str(),
                    IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
                if (watched >= 0) {
                    if (aboveWatch >= 0 && aboveWatch != watched)
                        ::inotify_rm_watch(inotify, aboveWatch);
                    aboveWatch = watched;
                    break;
                }
            }
            // Made between the two attempts: no event will tell.
            folderWatch = ::inotify_add_watch(inotify, stateFolder.c_str(), kFolderEvents);
            if (folderWatch < 0)
                return false;
        }
        if (aboveWatch >= 0 && aboveWatch != folderWatch)
            ::inotify_rm_watch(inotify, aboveWatch);
        aboveWatch = -1;
        return true;
    }

    // Reads the watches' events; true when the tool's state may have changed.
    bool FolderChanged() {
        bool changed = false, watchAgain = false;
        char buffer[4096] __attribute__((aligned(__alignof__(inotify_event))));
        for (ssize_t got; (got = ::read(inotify, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                at += sizeof(inotify_event) + event->len;
                const bool ended = event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF);
                if (event->mask & IN_Q_OVERFLOW) {
                    changed = true; // events were lost
                    continue;
                }
                if (event->wd == aboveWatch) {
                    watchAgain = true; // something was made up there: perhaps the way down
                    if (ended) {
                        ::inotify_rm_watch(inotify, aboveWatch);
                        aboveWatch = -1;
                    }
                    continue;
                }
                if (event->wd != folderWatch)
                    continue; // the end of a watch removed here
                changed = true;
                if (ended) {
                    // A removed or moved folder ends its watch.
                    ::inotify_rm_watch(inotify, folderWatch);
                    folderWatch = -1;
                    watchAgain = true;
                }
            }
        }
        if (watchAgain && WatchFolder())
            changed = true; // the folder appeared
        return changed;
    }

    // Whether the kernel's state or the tool's state may have changed since the last call. One
    // system call when nothing happened: a poll of the kernel's route notifications, of the
    // watch on the state folder and of the DHCP clients' descriptors.
    bool Changed() {
        if (netlink < 0 || inotify < 0)
            return true; // no notifications: read everything every time
        bool changed = false;
        std::vector<pollfd> fds = {{netlink, POLLIN, 0}, {inotify, POLLIN, 0}};
        for (const int fd : clientWatches)
            fds.push_back({fd, POLLIN, 0});
        if (::poll(fds.data(), nfds_t(fds.size()), 0) > 0) {
            for (std::size_t i = 2; i < fds.size(); ++i)
                changed = changed || fds[i].revents != 0; // a client ended
            if (fds[0].revents && Drain(netlink))
                changed = true;
            if (fds[1].revents && FolderChanged())
                changed = true;
        }
        return changed;
    }

    // Under the lock: the snapshot of the current state. A snapshot taken anew because a
    // change was announced to this call is announced on the change descriptor when announce
    // is set, as others may be waiting there for what this call took away.
    const std::shared_ptr<const NetworkSnapshot>& Refresh(bool announce) {
        // NetworkManager's announcements count as the kernel's do.
        const std::uint64_t generation = networkManager ? networkManager->Generation() : 0;
        const bool announced = Changed() || generation != networkManagerGeneration;
        const bool first = !snapshot;
        if (announced || stale || first || ClientEnded()) {
            stale = true; // until a snapshot was taken: what announced it has been read
            networkManagerGeneration = generation;
            snapshot =
                TakeSnapshot(stateFolder, networkManager ? networkManager->InForce()
                                                         : std::map<std::string, NmInForce>{});
            stale = false;
            WatchClients(*snapshot);
            for (const auto& info : snapshot->interfaces)
                seen[FoldKeyName(info.guid)] = info.guid;
            ++snapshots;
            if (announce && announced && !first)
                WakeUp();
        }
        return snapshot;
    }

    std::shared_ptr<const NetworkSnapshot> Current() {
        std::lock_guard lock(mutex);
        return Refresh(true);
    }

    std::uint64_t Generation() {
        std::lock_guard lock(mutex);
        // Cleared first: what is announced from here on is either in the answer or wakes the
        // descriptor again.
        if (wakeUp >= 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = ::read(wakeUp, &count, sizeof count);
        }
        Refresh(false);
        return snapshots;
    }

    bool Seen(const std::string& guid) {
        std::lock_guard lock(mutex);
        return seen.count(FoldKeyName(guid)) > 0;
    }

    std::string stateFolder;
    int netlink = -1;
    int inotify = -1;
    int folderWatch = -1; // on the state folder
    int aboveWatch = -1;  // on the nearest folder above it while it is missing
    int wakeUp = -1;      // an eventfd: NetworkManager's signals and snapshots taken by readers
    int changes = -1;     // an epoll descriptor over all of them: the change descriptor
    std::mutex mutex;
    std::shared_ptr<const NetworkSnapshot> snapshot;
    bool stale = false;                      // a change was read but no snapshot taken yet
    std::vector<int> clientWatches;          // one per DHCP client in the snapshot
    bool checkClients = false;               // some client could not be watched
    std::map<std::string, std::string> seen; // folded GUID -> GUID of every interface seen
    std::shared_ptr<NmWatch> networkManager; // null: NetworkManager is not asked
    std::uint64_t networkManagerGeneration = 0;
    std::uint64_t snapshots = 0; // how often the snapshot was taken
};

namespace {

const InterfaceInfo* Find(const NetworkSnapshot& snapshot, const std::string& guid) {
    const auto found = snapshot.byGuid.find(FoldKeyName(guid));
    return found == snapshot.byGuid.end() ? nullptr : &snapshot.interfaces[found->second];
}

std::vector<std::string> Guids(const NetworkSnapshot& snapshot) {
    std::vector<std::string> guids;
    for (const auto& info : snapshot.interfaces)
        guids.push_back(info.guid);
    return guids;
}

using Values = std::vector<std::pair<std::string, RegValue>>;

class ReadOnlyTree : public RegistryTree {
public:
    explicit ReadOnlyTree(std::shared_ptr<NetworkView::Shared> shared)
        : shared_(std::move(shared)) {}

    std::unique_ptr<RegistryKey> Open(const std::string& path, RegAccess access,
                                      RegView view) override {
        if (access != RegAccess::Read)
            throw Error(EACCES, "The network view is read-only");
        const std::vector<std::string> parts = SplitKeyPath(path);
        const auto snapshot = shared_->Current();
        if (parts.empty()) // the mount point: one subkey per connection, named by its GUID
            return std::make_unique<ViewKey>(view, Guids(*snapshot), Values{});
        return OpenConnection(*snapshot, parts[0], {parts.begin() + 1, parts.end()}, view);
    }
    std::unique_ptr<RegistryKey> Create(const std::string&, RegView) override {
        throw Error(EACCES, "The network view is read-only");
    }
    bool DeleteTree(const std::string&, RegView) override {
        throw Error(EACCES, "The network view is read-only");
    }

protected:
    // The key of the connection AGuid, or the key ABelow names under it.
    virtual std::unique_ptr<RegistryKey> OpenConnection(const NetworkSnapshot& snapshot,
                                                        const std::string& guid,
                                                        const std::vector<std::string>& below,
                                                        RegView view) = 0;
    std::shared_ptr<NetworkView::Shared> shared_;
};

class ConnectionsTree : public ReadOnlyTree {
public:
    using ReadOnlyTree::ReadOnlyTree;

protected:
    std::unique_ptr<RegistryKey> OpenConnection(const NetworkSnapshot& snapshot,
                                                const std::string& guid,
                                                const std::vector<std::string>& below,
                                                RegView view) override {
        const InterfaceInfo* info = Find(snapshot, guid);
        if (!info || below.size() > 1)
            return nullptr;
        if (below.empty())
            return std::make_unique<ViewKey>(view, std::vector<std::string>{"Connection"},
                                             Values{});
        if (!SameKeyName(below[0], "Connection"))
            return nullptr;
        return std::make_unique<ViewKey>(
            view, std::vector<std::string>{},
            Values{{"Name", Text(info->name)},
                   {"PnpInstanceID", Text("LINUX\\NET\\" + info->name)}});
    }
};

class InterfacesTree : public ReadOnlyTree {
public:
    using ReadOnlyTree::ReadOnlyTree;

protected:
    std::unique_ptr<RegistryKey> OpenConnection(const NetworkSnapshot& snapshot,
                                                const std::string& guid,
                                                const std::vector<std::string>& below,
                                                RegView view) override {
        if (!below.empty())
            return nullptr;
        if (const InterfaceInfo* info = Find(snapshot, guid))
            return std::make_unique<ViewKey>(view, std::vector<std::string>{},
                                             InterfaceValues(*info));
        if (shared_->Seen(guid))
            return std::make_unique<ViewKey>(view, std::vector<std::string>{}, VanishedValues());
        return nullptr;
    }
};

} // namespace

NetworkView::NetworkView(std::string stateFolder, std::shared_ptr<NmWatch> networkManager)
    : shared_(std::make_shared<Shared>(std::move(stateFolder), std::move(networkManager))) {}

NetworkView::~NetworkView() = default;

std::shared_ptr<RegistryTree> NetworkView::Connections() {
    return std::make_shared<ConnectionsTree>(shared_);
}

std::shared_ptr<RegistryTree> NetworkView::Interfaces() {
    return std::make_shared<InterfacesTree>(shared_);
}

std::uint64_t NetworkView::Generation() {
    return shared_->Generation();
}

int NetworkView::ChangeDescriptor() const {
    return shared_->changes;
}

NetworkView& SystemNetworkView() {
    // Never destroyed: the system registry, which is not either, reads through it.
    static NetworkView* const view = new NetworkView();
    return *view;
}

std::uint64_t NetworkConfigurationGeneration() {
    return SystemNetworkView().Generation();
}

int NetworkConfigurationChangeDescriptor() {
    return SystemNetworkView().ChangeDescriptor();
}

void MountNetworkView(Registry& registry, NetworkView& view) {
    registry.Mount(RegRoot::LocalMachine, kNetworkConnectionsKey, view.Connections());
    registry.Mount(RegRoot::LocalMachine, kTcpipInterfacesKey, view.Interfaces());
}

} // namespace os
