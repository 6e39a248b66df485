// The live view read in this machine's own network namespace (nothing is changed here; the
// namespace tests change interfaces and read the result back through the engine).
#include "FakeDhcpClient.h"
#include "os/OsError.h"
#include "os/Process.h"
#include "os/linux/NetworkView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <regex>
#include <set>
#include <unistd.h>

namespace {

// Tests os::NetworkView, which shows this machine's interfaces as two read-only key trees:
// Connections, one GUID per interface with a Connection subkey holding Name, and Interfaces, the
// same GUIDs holding addresses, masks, EnableDHCP and name servers. The values mix kernel data
// with per-interface state files written by WriteNetshState into the view's folder. Each fixture
// test gets a fresh state folder and view; checks compare against getifaddrs and the ip tool,
// watch the Generation counter, and poll ChangeDescriptor, which becomes readable on a change and
// quiet once Generation is read. NonLoopbackInterfaces collects names from getifaddrs into a set,
// each name once although one entry is listed per address, and returns an empty set if getifaddrs
// fails.
std::set<std::string> NonLoopbackInterfaces() {
    std::set<std::string> names;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return names;
    for (const ifaddrs* item = list; item; item = item->ifa_next)
        if (!(item->ifa_flags & IFF_LOOPBACK))
            names.insert(item->ifa_name);
    ::freeifaddrs(list);
    return names;
}

// The IPv4 addresses `ip` lists for the interface, as "a.b.c.d".
std::set<std::string> AddressesFromIp(const std::string& name) {
    os::ProcessOptions options;
    // The first executable of these paths is used to run the ip tool.
    for (const char* candidate : {"/usr/sbin/ip", "/sbin/ip", "/bin/ip"})
        if (::access(candidate, X_OK) == 0) {
            options.program = candidate;
            break;
        }
    options.args = {"-4", "-o", "addr", "show", "dev", name};
    auto process = os::StartProcess(options);
    std::string out;
    // Keeps reading while the process runs or output remains, so bytes written just before it
    // ended are still collected.
    while (!process->Wait(10) || process->StdOut().BytesAvailable()) {
        char buffer[4096];
        if (const std::size_t available = process->StdOut().BytesAvailable())
            out.append(buffer, process->StdOut().Read(buffer, std::min(available, sizeof buffer)));
    }
    std::set<std::string> addresses;
    for (std::size_t at = out.find(" inet "); at != std::string::npos;
         at = out.find(" inet ", at + 1)) {
        const std::size_t start = at + 6;
        addresses.insert(out.substr(start, out.find('/', start) - start));
    }
    return addresses;
}

class NetworkViewTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder name includes the process id and the test's name, so concurrent runs and
        // separate tests never share state files.
        folder = std::filesystem::temp_directory_path() /
                 ("zt-view-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // The kernel and the tool's state only, whatever NetworkManager runs on this machine.
        view = std::make_unique<os::NetworkView>(folder.string(), nullptr);
        // The trees are taken once per test; later Open calls on them show state written
        // afterwards, as the tests below rely on.
        connections = view->Connections();
        interfaces = view->Interfaces();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::vector<std::string> ConnectionGuids() {
        // An empty path opens the tree's root, whose subkey names are the connection GUIDs.
        return connections->Open("", os::RegAccess::Read, os::RegView::Default)->SubKeyNames();
    }
    std::string NameOf(const std::string& guid) {
        // Dereferences the optional, so it assumes every listed GUID has a Name value.
        return *connections->Open(guid + "\\Connection", os::RegAccess::Read, os::RegView::Default)
                    ->ReadString("Name");
    }
    std::uint32_t EnableDhcp(const std::string& guid) {
        return *interfaces->Open(guid, os::RegAccess::Read, os::RegView::Default)
                    ->ReadDWord("EnableDHCP");
    }

    std::filesystem::path folder;
    std::unique_ptr<os::NetworkView> view;
    std::shared_ptr<os::RegistryTree> connections, interfaces;
};

TEST_F(NetworkViewTest, OneConnectionPerNonLoopbackInterfaceWithAStableGuid) {
    std::set<std::string> names;
    for (const std::string& guid : ConnectionGuids()) {
        auto key =
            connections->Open(guid + "\\Connection", os::RegAccess::Read, os::RegView::Default);
        ASSERT_NE(key, nullptr) << guid;
        const auto name = key->ReadString("Name");
        ASSERT_TRUE(name);
        names.insert(*name);
        // Each GUID is the one ConnectionGuid derives from the interface's name.
        EXPECT_EQ(guid, os::ConnectionGuid(*name));
        EXPECT_FALSE(key->ReadString("PnpInstanceID").value_or("").empty());
        std::string lower = guid;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        // Lookups ignore case: a lower-case GUID with a lower-case "connection" finds the same
        // key.
        EXPECT_NE(
            connections->Open(lower + "\\connection", os::RegAccess::Read, os::RegView::Default),
            nullptr);
    }
    // Exactly one connection per non-loopback interface, and two reads list the same GUIDs in the
    // same order.
    EXPECT_EQ(names, NonLoopbackInterfaces());
    EXPECT_EQ(ConnectionGuids(), ConnectionGuids());
    // An unknown GUID opens to null rather than to an empty key.
    EXPECT_EQ(connections->Open("{00000000-0000-0000-0000-000000000000}", os::RegAccess::Read,
                                os::RegView::Default),
              nullptr);
}

TEST_F(NetworkViewTest, InterfaceValuesMatchTheKernelAndTheToolState) {
    const auto guids = ConnectionGuids();
    if (guids.empty())
        GTEST_SKIP() << "this namespace has no interface besides loopback";
    EXPECT_EQ(interfaces->Open("", os::RegAccess::Read, os::RegView::Default)->SubKeyNames(),
              guids);
    for (const std::string& guid : guids) {
        const std::string name =
            *connections->Open(guid + "\\Connection", os::RegAccess::Read, os::RegView::Default)
                 ->ReadString("Name");
        auto key = interfaces->Open(guid, os::RegAccess::Read, os::RegView::Default);
        ASSERT_NE(key, nullptr);
        const auto addresses = key->ReadMultiString("IPAddress");
        ASSERT_TRUE(addresses);
        EXPECT_EQ(std::set<std::string>(addresses->begin(), addresses->end()),
                  AddressesFromIp(name))
            << name;
        // One subnet mask is listed per address.
        EXPECT_EQ(key->ReadMultiString("SubnetMask")->size(), addresses->size());
        EXPECT_EQ(key->ReadDWord("EnableDHCP"), 0u); // no state recorded in this folder
        EXPECT_EQ(key->ReadString("NameServer"), "");
    }

    // What the tool records shows at the next read.
    const std::string name =
        *connections->Open(guids[0] + "\\Connection", os::RegAccess::Read, os::RegView::Default)
             ->ReadString("Name");
    // Supplies a live process made for this interface's name, so the recorded pid below counts as
    // its DHCP client.
    FakeDhcpClient client(name);
    ASSERT_GT(client.Pid(), 0);
    os::NetshState state;
    state.dhcp = true;
    state.dhcpClientPid = client.Pid();
    state.staticDns = "198.51.100.7";
    state.dhcpDns = {"198.51.100.53"};
    ASSERT_EQ(os::WriteNetshState(folder.string(), name, state), 0);
    auto key = interfaces->Open(guids[0], os::RegAccess::Read, os::RegView::Default);
    EXPECT_EQ(key->ReadDWord("EnableDHCP"), 1u);
    EXPECT_EQ(key->ReadString("NameServer"), "198.51.100.7");
    EXPECT_EQ(key->ReadString("DhcpNameServer"), "198.51.100.53");
    // With the static server cleared, NameServer becomes empty even though DHCP servers are still
    // recorded.
    state.staticDns.clear();
    ASSERT_EQ(os::WriteNetshState(folder.string(), name, state), 0);
    key = interfaces->Open(guids[0], os::RegAccess::Read, os::RegView::Default);
    EXPECT_EQ(key->ReadString("NameServer"), "");
    // With the state file removed the interface reads as having no recorded state again.
    ASSERT_EQ(os::RemoveNetshState(folder.string(), name), 0);
    key = interfaces->Open(guids[0], os::RegAccess::Read, os::RegView::Default);
    EXPECT_EQ(key->ReadDWord("EnableDHCP"), 0u);
}

TEST_F(NetworkViewTest, TheViewIsReadOnly) {
    // Write access is refused when opening, creating and deleting, and an opened key reports
    // itself not writable.
    EXPECT_THROW(connections->Open("", os::RegAccess::ReadWrite, os::RegView::Default), os::Error);
    EXPECT_THROW(interfaces->Create("{X}", os::RegView::Default), os::Error);
    EXPECT_THROW(interfaces->DeleteTree("", os::RegView::Default), os::Error);
    auto key = interfaces->Open("", os::RegAccess::Read, os::RegView::Default);
    EXPECT_FALSE(key->Writable());
    EXPECT_THROW(key->WriteString("x", "y"), os::Error);
}

// A state file outlives its client (an adapter unplugged and plugged in again): DHCP shows as
// on only while the recorded client serves the interface.
TEST_F(NetworkViewTest, DhcpIsOnOnlyWhileTheRecordedClientServesTheInterface) {
    const auto guids = ConnectionGuids();
    if (guids.empty())
        GTEST_SKIP() << "this namespace has no interface besides loopback";
    const std::string name =
        *connections->Open(guids[0] + "\\Connection", os::RegAccess::Read, os::RegView::Default)
             ->ReadString("Name");
    // Writes the state, then opens a fresh key so the value read reflects that write.
    const auto read = [&](const os::NetshState& state) {
        EXPECT_EQ(os::WriteNetshState(folder.string(), name, state), 0);
        return interfaces->Open(guids[0], os::RegAccess::Read, os::RegView::Default);
    };
    // The second client is made for a different name ("zt-not-" plus at most seven characters,
    // fourteen in all), so its pid serves another interface.
    FakeDhcpClient client(name), other("zt-not-" + name.substr(0, 7));
    ASSERT_GT(client.Pid(), 0);
    ASSERT_GT(other.Pid(), 0);
    os::NetshState state;
    state.dhcp = true;
    state.leaseBound = true;
    state.dhcpDns = {"198.51.100.53"};

    state.dhcpClientPid = client.Pid();
    auto key = read(state);
    EXPECT_EQ(key->ReadDWord("EnableDHCP"), 1u);
    EXPECT_EQ(key->ReadString("DhcpNameServer"), "198.51.100.53");

    // A pid of 0 means no client is recorded, and the DHCP name servers are hidden along with
    // EnableDHCP.
    state.dhcpClientPid = 0;
    key = read(state);
    EXPECT_EQ(key->ReadDWord("EnableDHCP"), 0u) << "no client recorded";
    EXPECT_EQ(key->ReadString("DhcpNameServer"), "");

    state.dhcpClientPid = other.Pid();
    EXPECT_EQ(read(state)->ReadDWord("EnableDHCP"), 0u) << "a client of another interface";

    // The test process itself is alive but is no DHCP client, so it does not count.
    state.dhcpClientPid = ::getpid();
    EXPECT_EQ(read(state)->ReadDWord("EnableDHCP"), 0u) << "a process that is no client";

    state.dhcpClientPid = client.Pid();
    client.Stop();
    EXPECT_EQ(read(state)->ReadDWord("EnableDHCP"), 0u) << "the client has ended";
}

// A window repaints when the generation moves: it must move on a change and only then.
TEST_F(NetworkViewTest, TheGenerationMovesWhenTheToolsStateChangesAndOnlyThen) {
    const auto guids = ConnectionGuids();
    if (guids.empty())
        GTEST_SKIP() << "this namespace has no interface besides loopback";
    const std::uint64_t before = view->Generation();
    // Two reads with nothing changed in between must return the same value.
    EXPECT_EQ(view->Generation(), before) << "moved although nothing changed";
    os::NetshState state;
    state.staticDns = "198.51.100.1";
    ASSERT_EQ(os::WriteNetshState(folder.string(), NameOf(guids[0]), state), 0);
    EXPECT_NE(view->Generation(), before);
}

// A client can die without any netlink or state-folder event (killed, crashed): the next read
// must see it.
TEST_F(NetworkViewTest, AClientThatEndsWithoutAnyOtherEventIsNoticed) {
    const auto guids = ConnectionGuids();
    if (guids.empty())
        GTEST_SKIP() << "this namespace has no interface besides loopback";
    const std::string name = NameOf(guids[0]);
    FakeDhcpClient first(name), second(name);
    ASSERT_GT(first.Pid(), 0);
    ASSERT_GT(second.Pid(), 0);
    os::NetshState state;
    state.dhcp = true;
    state.leaseBound = true;
    // Run for two clients in turn, so an ended client is noticed again after a first one was, not
    // only once.
    for (FakeDhcpClient* client : {&first, &second}) {
        state.dhcpClientPid = client->Pid();
        ASSERT_EQ(os::WriteNetshState(folder.string(), name, state), 0);
        EXPECT_EQ(EnableDhcp(guids[0]), 1u);
        client->Stop();
        EXPECT_EQ(EnableDhcp(guids[0]), 0u)
            << "the view still shows the ended client " << client->Pid();
    }
}

// Whether the descriptor becomes readable within the time (0: is readable now).
bool Readable(int fd, int timeoutMs) {
    // poll returns the number of ready entries; with one entry, 1 means readable, while 0
    // (timeout) and -1 (error) both count as not readable.
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) == 1;
}

// A window waits on the change descriptor instead of asking: every source of change must wake
// it, and asking the generation must leave it quiet again.
TEST_F(NetworkViewTest, TheChangeDescriptorWakesOnAStateChangeAndAskingQuietsIt) {
    const auto guids = ConnectionGuids();
    if (guids.empty())
        GTEST_SKIP() << "this namespace has no interface besides loopback";
    const int fd = view->ChangeDescriptor();
    ASSERT_GE(fd, 0);
    const std::uint64_t before = view->Generation();
    EXPECT_FALSE(Readable(fd, 0)) << "readable although nothing changed";
    os::NetshState state;
    state.staticDns = "198.51.100.1";
    ASSERT_EQ(os::WriteNetshState(folder.string(), NameOf(guids[0]), state), 0);
    // Up to five seconds are allowed for the write to be noticed.
    ASSERT_TRUE(Readable(fd, 5000)) << "a change of the tool's state woke nobody";
    const std::uint64_t after = view->Generation();
    EXPECT_NE(after, before);
    // Asking the generation drains the pending wake-up.
    EXPECT_FALSE(Readable(fd, 0)) << "still readable after the generation was asked";

    // A reader that takes the change first (a repaint) wakes the waiting window all the same.
    state.staticDns = "198.51.100.2";
    ASSERT_EQ(os::WriteNetshState(folder.string(), NameOf(guids[0]), state), 0);
    // This read picks up the change before the generation is asked, yet the descriptor must still
    // be readable afterwards.
    EXPECT_EQ(*interfaces->Open(guids[0], os::RegAccess::Read, os::RegView::Default)
                   ->ReadString("NameServer"),
              "198.51.100.2");
    EXPECT_TRUE(Readable(fd, 0)) << "the change taken by a read was not announced";
    EXPECT_NE(view->Generation(), after);
    EXPECT_FALSE(Readable(fd, 0));
}

// The tool makes its state folder at its first switch, long after the program started.
TEST_F(NetworkViewTest, AStateFolderMadeAfterTheViewIsWatchedFromThen) {
    const auto guids = ConnectionGuids();
    if (guids.empty())
        GTEST_SKIP() << "this namespace has no interface besides loopback";
    // Three levels below the fixture's folder, none of which exist when the view is made.
    const std::filesystem::path late = folder / "run" / "zentrio" / "netsh";
    os::NetworkView lateView(late.string(), nullptr);
    auto lateInterfaces = lateView.Interfaces();
    const int fd = lateView.ChangeDescriptor();
    ASSERT_GE(fd, 0);
    const auto nameServer = [&] {
        return *lateInterfaces->Open(guids[0], os::RegAccess::Read, os::RegView::Default)
                    ->ReadString("NameServer");
    };
    EXPECT_EQ(nameServer(), "");
    // Reading the generation quiets the descriptor, so the next readable result comes from the
    // next step and not an earlier one.
    lateView.Generation();

    // One folder of the way down at a time, and the rest at once.
    std::filesystem::create_directory(folder / "run");
    EXPECT_TRUE(Readable(fd, 5000)) << "the first folder of the way down woke nobody";
    lateView.Generation();
    os::NetshState state;
    state.staticDns = "203.0.113.1";
    // WriteNetshState makes the two remaining levels, and the view must then see the folder's
    // contents.
    ASSERT_EQ(os::WriteNetshState(late.string(), NameOf(guids[0]), state), 0);
    ASSERT_TRUE(Readable(fd, 5000)) << "the folder's making woke nobody";
    std::uint64_t generation = lateView.Generation();
    EXPECT_EQ(nameServer(), "203.0.113.1");

    // Watched from then on, and again after it was removed and made anew.
    for (const char* server : {"203.0.113.2", "203.0.113.3"}) {
        SCOPED_TRACE(server);
        state.staticDns = server;
        ASSERT_EQ(os::WriteNetshState(late.string(), NameOf(guids[0]), state), 0);
        ASSERT_TRUE(Readable(fd, 5000)) << "a change in the made folder woke nobody";
        EXPECT_NE(lateView.Generation(), generation);
        EXPECT_EQ(nameServer(), server);
        // Removing the whole way down must wake the descriptor and clear the value; the next round
        // makes the folders again and must be seen again.
        std::filesystem::remove_all(folder / "run");
        ASSERT_TRUE(Readable(fd, 5000)) << "the folder's removal woke nobody";
        generation = lateView.Generation();
        EXPECT_EQ(nameServer(), "");
    }
}

// A DHCP client ends without any other event: a window waiting for changes must learn of it.
TEST_F(NetworkViewTest, AnEndingClientWakesTheChangeDescriptor) {
    const auto guids = ConnectionGuids();
    if (guids.empty())
        GTEST_SKIP() << "this namespace has no interface besides loopback";
    FakeDhcpClient client(NameOf(guids[0]));
    ASSERT_GT(client.Pid(), 0);
    os::NetshState state;
    state.dhcp = true;
    state.dhcpClientPid = client.Pid();
    ASSERT_EQ(os::WriteNetshState(folder.string(), NameOf(guids[0]), state), 0);
    const std::uint64_t before = view->Generation();
    ASSERT_EQ(EnableDhcp(guids[0]), 1u);
    // Nothing has changed yet after the generation was read, so the descriptor is quiet before the
    // client stops.
    EXPECT_FALSE(Readable(view->ChangeDescriptor(), 0));
    client.Stop();
    ASSERT_TRUE(Readable(view->ChangeDescriptor(), 5000)) << "the client's end woke nobody";
    EXPECT_NE(view->Generation(), before);
    EXPECT_EQ(EnableDhcp(guids[0]), 0u);
}

TEST(ConnectionGuids, EveryInterfaceGetsADifferentStableGuid) {
    // Each row is a name, a permanent hardware address and a current one; rows share addresses in
    // different ways.
    const std::vector<os::InterfaceIdentity> interfaces = {
        {"eth0", "001122334455", "001122334455"},
        {"eth0.5", "", "001122334455"},           // a VLAN: its parent's current address
        {"br0", "", "0A1122334466"},              // a bridge: one of its ports' current address
        {"veth1", "", "0A1122334466"},            // that port
        {"tun0", "", ""},                         // no hardware address
        {"eth1", "001122334455", "020000000001"}, // a second card with the same permanent one
    };
    const std::vector<std::string> guids = os::ConnectionGuids(interfaces);
    ASSERT_EQ(guids.size(), interfaces.size());
    // All six GUIDs differ, including eth0 and eth1, which share a permanent address.
    EXPECT_EQ(std::set<std::string>(guids.begin(), guids.end()).size(), guids.size())
        << testing::PrintToString(guids);
    // A permanent address alone decides, so a card keeps its GUID under another name.
    EXPECT_EQ(guids[0], "{5A454E54-4D41-4300-8000-001122334455}");
    EXPECT_EQ(os::ConnectionGuids({{"eth9", "001122334455", "0A0000000009"}}).front(), guids[0]);
    // Without one the name takes part: the same address under two names gives two GUIDs.
    EXPECT_NE(guids[2], guids[3]);
    EXPECT_EQ(os::ConnectionGuids({{"br0", "", "0A1122334466"}}).front(), guids[2]);
    // The same interfaces give the same GUIDs again.
    EXPECT_EQ(os::ConnectionGuids(interfaces), guids);
    for (const std::string& guid : guids)
        EXPECT_TRUE(std::regex_match(
            guid, std::regex("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}")))
            << guid;
}

TEST(NetshStateFile, RoundTripsEveryField) {
    // Written under a folder that does not exist yet, so the write must create the missing levels.
    const std::string folder = std::filesystem::temp_directory_path() /
                               ("zt-state-" + std::to_string(::getpid()) + "/nested");
    os::NetshState state;
    state.dhcp = true;
    state.leaseBound = true;
    state.dhcpClientPid = 4321;
    state.dhcpStarter = 8765;
    state.staticDns = "203.0.113.53";
    state.dhcpDns = {"198.51.100.1", "198.51.100.2"};
    state.resolvLines = {"nameserver 203.0.113.53"};
    state.leaseAddress = "192.0.2.100/24";
    state.leaseRouter = "192.0.2.1";
    state.leaseError = "a reason";
    state.switchId = "123.456";
    state.nmManaged = 0;
    ASSERT_EQ(os::WriteNetshState(folder, "eth7", state), 0);
    os::NetshState read;
    ASSERT_TRUE(os::ReadNetshState(folder, "eth7", read));
    // Comparing the formatted text covers fields that are not checked one by one below, such as
    // the lease and switch values.
    EXPECT_EQ(os::FormatNetshState(read), os::FormatNetshState(state));
    EXPECT_TRUE(read.dhcp);
    EXPECT_TRUE(read.leaseBound);
    EXPECT_EQ(read.dhcpClientPid, 4321);
    EXPECT_EQ(read.dhcpStarter, 8765);
    EXPECT_EQ(read.staticDns, state.staticDns);
    EXPECT_EQ(read.dhcpDns, state.dhcpDns);
    EXPECT_EQ(read.resolvLines, state.resolvLines);
    EXPECT_FALSE(os::ReadNetshState(folder, "eth8", read));
    // A failed read resets the output: dhcp was true from the previous read and must be false now.
    EXPECT_FALSE(read.dhcp);
    // Names that would leave the folder or start with a dot are refused.
    EXPECT_NE(os::WriteNetshState(folder, "../escape", state), 0);
    EXPECT_NE(os::WriteNetshState(folder, ".hidden", state), 0);
    // Removes the per-process folder above "nested", not only the folder written to.
    std::filesystem::remove_all(std::filesystem::path(folder).parent_path());
}

TEST(NetshStateFile, FolderComesFromTheEnvironment) {
    ::setenv("ZENTRIO_NETSH_STATE_DIR", "/tmp/zt-elsewhere", 1);
    EXPECT_EQ(os::NetshStateFolder(), "/tmp/zt-elsewhere");
    ::unsetenv("ZENTRIO_NETSH_STATE_DIR");
    EXPECT_EQ(os::NetshStateFolder(), "/run/zentrio/netsh");
}

} // namespace
