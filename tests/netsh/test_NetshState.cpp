// The tool's lock and its DNS changes on the direct path, in a folder and resolver file of the
// test's own (no interface is touched: DNS changes need none).
#include "NetshBackend.h"
#include "NetshSystem.h"
#include "ResolvConf.h"
#include "StateLock.h"
#include "SwitchRecord.h"
#include "os/linux/NetshState.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test works in a folder named by the process id and the test's name, holding the state
// folder and a resolver file; the environment variable set in SetUp points the DNS changes in
// these tests at that file.
class NetshStateTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("zt-netsh-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root);
        folder = (root / "state").string();
        resolv = (root / "resolv.conf").string();
        // A search line and one nameserver: the DNS tests expect the tool's lines above this
        // nameserver and the search line left in place.
        std::ofstream(resolv) << "search example.test\nnameserver 203.0.113.53\n";
        ::setenv("ZENTRIO_RESOLV_CONF", resolv.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("ZENTRIO_RESOLV_CONF");
        fs::remove_all(root);
    }

    // lstat reports a link's own mode rather than its target's, and a missing path gives 0, which
    // matches none of the modes the tests expect; the mask keeps the setuid, setgid and sticky
    // bits too.
    static unsigned Mode(const std::string& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    std::string Resolv() const {
        std::ifstream in(resolv);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string Lock() const { return netsh::PrivateFolder(folder) + "/lock"; }
    static std::string FileText(const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path root;
    std::string folder, resolv;
};

// The first StateLock creates folder and lock and lets go at the end of its scope; the second must
// narrow modes loosened to 0755 and 0666 back to 0700 and 0600.
TEST_F(NetshStateTest, TheLockIsAPrivateFileInAPrivateFolder) {
    { netsh::StateLock lock(folder); }
    EXPECT_EQ(Mode(netsh::PrivateFolder(folder)), 0700u);
    EXPECT_EQ(Mode(Lock()), 0600u);
    // Left open to others by an earlier version or by hand: closed again.
    ASSERT_EQ(::chmod(netsh::PrivateFolder(folder).c_str(), 0755), 0);
    ASSERT_EQ(::chmod(Lock().c_str(), 0666), 0);
    { netsh::StateLock lock(folder); }
    EXPECT_EQ(Mode(netsh::PrivateFolder(folder)), 0700u);
    EXPECT_EQ(Mode(Lock()), 0600u);
}

TEST_F(NetshStateTest, ALinkInPlaceOfTheLockOrItsFolderIsNotFollowed) {
    const std::string target = (root / "elsewhere").string();
    std::ofstream(target) << "x";
    const unsigned targetMode = Mode(target);
    { netsh::StateLock lock(folder); }
    // The lock's name becomes a link to a file outside; taking the lock must throw rather than
    // open the target.
    fs::remove(Lock());
    fs::create_symlink(target, Lock());
    EXPECT_THROW(netsh::StateLock lock(folder), netsh::Failure);
    // Then the whole private folder becomes a link to root: had it been followed, the lock would
    // appear as root/lock, which the last check rules out.
    fs::remove_all(netsh::PrivateFolder(folder));
    fs::create_directory_symlink(root, netsh::PrivateFolder(folder));
    EXPECT_THROW(netsh::StateLock lock(folder), netsh::Failure);
    EXPECT_EQ(Mode(target), targetMode);
    EXPECT_FALSE(fs::exists(root / "lock"));
}

TEST_F(NetshStateTest, ALockHeldElsewhereEndsInAClearErrorAtTheDeadline) {
    { netsh::StateLock lock(folder); }
    // Another descriptor takes an exclusive flock on the lock file, so StateLock, given 200 as its
    // bound on waiting, has to give up.
    const int holder = ::open(Lock().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    try {
        netsh::StateLock lock(folder, 200);
        ADD_FAILURE() << "the lock was taken twice";
    } catch (const netsh::Failure& failure) {
        // The refusal must name the deadline in a single line; once the holder closes, the same
        // call succeeds, so only the held flock caused it.
        EXPECT_NE(failure.message.find("did not end within"), std::string::npos) << failure.message;
        EXPECT_EQ(failure.message.find('\n'), std::string::npos);
    }
    ::close(holder);
    netsh::StateLock lock(folder, 200); // free again
}

TEST_F(NetshStateTest, AnotherUserCannotOpenTheLock) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    { netsh::StateLock lock(folder); }
    // The test folder is opened to 0755 so the child can reach the private folder; a refusal must
    // then come from the private folder's or the lock's own modes.
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, since after setuid the process can no longer change it; exit 2
        // marks a failed drop, 1 an open that worked or failed otherwise, 0 the expected EACCES,
        // and _exit keeps the child from running the framework's exit handlers.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::open(Lock().c_str(), O_RDONLY);
        ::_exit(fd < 0 && errno == EACCES ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another user opened the lock";
}

// A umask a caller may run the tool with: nothing the tool makes may inherit it, as the live
// view reads the state without privileges and every program reads the resolver file.
class StrictUmask {
public:
    // umask 077 would strip every group and other bit from what the tool creates; the old mask
    // comes back when the object leaves scope.
    StrictUmask() : old_(::umask(077)) {}
    ~StrictUmask() { ::umask(old_); }

private:
    mode_t old_;
};

TEST_F(NetshStateTest, WhateverTheUmaskTheFilesGetFixedModes) {
    const std::string nested = (root / "made" / "state").string();
    const std::string newResolv = (root / "new-resolv.conf").string();
    {
        StrictUmask strict;
        ASSERT_EQ(netsh::WriteResolvConf(newResolv, "nameserver 192.0.2.53\n"), 0);
        // The state goes into a folder that does not exist yet, so the modes of the folders made
        // on the way are checked too.
        ASSERT_EQ(os::WriteNetshState(nested, "zt-none0", os::NetshState{}), 0);
        netsh::StateLock lock(nested);
    }
    const struct {
        std::string path;
        unsigned mode;
    } expected[] = {
        {newResolv, 0644u},
        {(root / "made").string(), 0755u},
        {nested, 0755u},
        {nested + "/zt-none0", 0644u},
        {netsh::PrivateFolder(nested), 0700u},
        {netsh::PrivateFolder(nested) + "/lock", 0600u},
    };
    for (const auto& file : expected)
        EXPECT_EQ(Mode(file.path), file.mode) << file.path;
    // An existing resolver file keeps the mode it has.
    ASSERT_EQ(::chmod(newResolv.c_str(), 0640), 0);
    ASSERT_EQ(netsh::WriteResolvConf(newResolv, "nameserver 192.0.2.54\n"), 0);
    EXPECT_EQ(Mode(newResolv), 0640u);
}

TEST_F(NetshStateTest, ALinkPlantedWhereAStateFileGoesIsNotFollowed) {
    const std::string target = (root / "elsewhere").string();
    std::ofstream(target) << "not a state";
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    os::NetshState state;
    state.staticDns = "198.51.100.7";
    // Writing a state for another interface creates the state folder, so links can be planted in
    // it.
    ASSERT_EQ(os::WriteNetshState(folder, "zt-none1", state), 0);
    // At the file's own name, and at the name of the temporary file it is written through.
    const std::string places[] = {folder + "/zt-none0",
                                  folder + "/.zt-none0." + std::to_string(::getpid())};
    for (const std::string& place : places) {
        SCOPED_TRACE(place);
        fs::remove(folder + "/zt-none0");
        fs::create_symlink(target, place);
        os::NetshState read;
        EXPECT_FALSE(os::ReadNetshState(folder, "zt-none0", read)) << "read through a link";
        // The write must succeed despite the link without writing through it: the target keeps its
        // text and its 0600 mode, the final name is a regular file, and the state reads back.
        ASSERT_EQ(os::WriteNetshState(folder, "zt-none0", state), 0);
        EXPECT_EQ(FileText(target), "not a state");
        EXPECT_EQ(Mode(target), 0600u);
        EXPECT_FALSE(fs::is_symlink(folder + "/zt-none0"));
        ASSERT_TRUE(os::ReadNetshState(folder, "zt-none0", read));
        EXPECT_EQ(read.staticDns, "198.51.100.7");
        // Removes the planted link, or at the file's own name the file written over it, so the
        // next place starts clean.
        fs::remove(place);
    }
}

TEST_F(NetshStateTest, AStateFolderOthersMayWriteToOrALinkInItsPlaceIsRefused) {
    ASSERT_EQ(os::WriteNetshState(folder, "zt-none0", os::NetshState{}), 0);
    // Group write counts as others too, so 0775 is refused like 0777: the write returns EPERM and
    // the lock throws.
    for (const mode_t mode : {0777, 0775}) {
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        EXPECT_EQ(os::WriteNetshState(folder, "zt-none0", os::NetshState{}), EPERM) << mode;
        try {
            netsh::StateLock lock(folder);
            ADD_FAILURE() << "the lock was taken in a folder others may write to";
        } catch (const netsh::Failure& failure) {
            EXPECT_NE(failure.message.find("others may write to it"), std::string::npos)
                << failure.message;
        }
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const std::string linked = (root / "linked").string();
    // A link to a folder that is itself acceptable (0755) is still refused by both the state write
    // and the lock.
    fs::create_directory_symlink(folder, linked);
    EXPECT_NE(os::WriteNetshState(linked, "zt-none0", os::NetshState{}), 0);
    EXPECT_THROW(netsh::StateLock lock(linked), netsh::Failure);
}

// What a switch keeps to put back should it be killed part way.
TEST(SwitchRecord, KeepsEveryPartOfWhatItPutsBack) {
    netsh::SwitchRecord record;
    record.id = netsh::NewSwitchId();
    record.state.dhcp = true;
    record.state.dhcpClientPid = 4321;
    record.state.resolvLines = {"nameserver 198.51.100.53 # netsh eth7"};
    record.hadState = false;
    record.index = 7;
    record.resolvLines = {"nameserver 198.51.100.53 # netsh eth7"};
    netsh::LinkSetup link;
    link.up = true;
    link.addresses = {netsh::HostAddress(*netsh::ParseAddress("192.0.2.10"), 0xFFFFFF00u)};
    link.addresses[0].label = "eth7:1";
    link.addresses[0].flags = 0x200;
    link.addresses[0].validLifetime = 3600;
    link.addresses[0].preferredLifetime = 1800;
    link.defaults = {{*netsh::ParseAddress("192.0.2.1"), 5, 4, true}};
    record.link = link;
    const netsh::SwitchRecord read = netsh::ParseSwitchRecord(netsh::FormatSwitchRecord(record));
    EXPECT_EQ(netsh::FormatSwitchRecord(read), netsh::FormatSwitchRecord(record));
    EXPECT_EQ(read.id, record.id);
    EXPECT_FALSE(read.hadState);
    EXPECT_EQ(read.index, 7);
    ASSERT_TRUE(read.link);
    ASSERT_EQ(read.link->addresses.size(), 1u);
    EXPECT_EQ(read.link->addresses[0].label, "eth7:1");
    EXPECT_EQ(read.link->addresses[0].broadcast, *netsh::ParseAddress("192.0.2.255"));
    ASSERT_EQ(read.link->defaults.size(), 1u);
    EXPECT_TRUE(read.link->defaults[0].onlink);
    EXPECT_EQ(read.state.dhcpClientPid, 4321);
    // A switch of the DNS only keeps no link.
    record.link.reset();
    EXPECT_FALSE(netsh::ParseSwitchRecord(netsh::FormatSwitchRecord(record)).link);
    EXPECT_NE(netsh::NewSwitchId(), netsh::NewSwitchId());
}

// A null server gives a DHCP command with address 0, anything else a static one; the text must
// parse, as the optional result is dereferenced.
netsh::Command Dns(const char* server) {
    netsh::Command command;
    command.interfaceName = "zt-none0";
    command.operation = server ? netsh::Operation::DnsStatic : netsh::Operation::DnsDhcp;
    command.address = server ? *netsh::ParseAddress(server) : 0;
    return command;
}

netsh::Command SecondDns(const char* server) {
    netsh::Command command = Dns(server);
    command.operation = netsh::Operation::DnsAddSecond;
    return command;
}

// The read's result is not checked, so with no state file this returns the field of a
// default-constructed state.
std::string StaticDnsState(const std::string& folder) {
    os::NetshState state;
    os::ReadNetshState(folder, "zt-none0", state);
    return state.staticDns;
}

// The tool's two lines, each tagged with the interface, go above the existing nameserver, and the
// state keeps both servers joined by a comma, first one first.
TEST_F(NetshStateTest, TheSecondServerFollowsTheFirstAndGoesWithIt) {
    const auto backend = netsh::MakeDirectBackend(folder);
    backend->SetStaticDns(Dns("198.51.100.7"));
    backend->AddSecondDns(SecondDns("198.51.100.8"));
    EXPECT_EQ(Resolv(), "search example.test\nnameserver 198.51.100.7 # netsh zt-none0\n"
                        "nameserver 198.51.100.8 # netsh zt-none0\nnameserver 203.0.113.53\n");
    EXPECT_EQ(StaticDnsState(folder), "198.51.100.7,198.51.100.8");
    // The second place is replaced, never a third one added.
    backend->AddSecondDns(SecondDns("198.51.100.9"));
    EXPECT_EQ(Resolv(), "search example.test\nnameserver 198.51.100.7 # netsh zt-none0\n"
                        "nameserver 198.51.100.9 # netsh zt-none0\nnameserver 203.0.113.53\n");
    // Setting a new first server drops the second as well: one tool line is left, and the state
    // holds only 198.51.100.10.
    backend->SetStaticDns(Dns("198.51.100.10"));
    EXPECT_EQ(Resolv(), "search example.test\nnameserver 198.51.100.10 # netsh zt-none0\n"
                        "nameserver 203.0.113.53\n");
    EXPECT_EQ(StaticDnsState(folder), "198.51.100.10");
}

TEST_F(NetshStateTest, ASecondServerWithoutAFirstOrEqualToItChangesNothing) {
    const auto backend = netsh::MakeDirectBackend(folder);
    const std::string before = Resolv();
    // With no first server the add throws and leaves the file byte for byte as before.
    EXPECT_THROW(backend->AddSecondDns(SecondDns("198.51.100.8")), netsh::Failure);
    EXPECT_EQ(Resolv(), before);
    backend->SetStaticDns(Dns("198.51.100.7"));
    const std::string withFirst = Resolv();
    try {
        backend->AddSecondDns(SecondDns("198.51.100.7"));
        ADD_FAILURE() << "the first server was added as the second";
    } catch (const netsh::Failure& failure) {
        EXPECT_NE(failure.message.find("already the first DNS server"), std::string::npos)
            << failure.message;
    }
    EXPECT_EQ(Resolv(), withFirst);
    EXPECT_EQ(StaticDnsState(folder), "198.51.100.7");
    // Going back to DHCP removes the first server, so a second one has nothing to follow again.
    backend->SetDhcpDns(Dns(nullptr));
    EXPECT_THROW(backend->AddSecondDns(SecondDns("198.51.100.8")), netsh::Failure);
    EXPECT_EQ(Resolv(), before);
}

// The tool's state lives under /run and is gone after a reboot; its lines in the resolver file
// are not.
TEST_F(NetshStateTest, TheToolsResolverLinesAreFoundWithoutItsState) {
    const auto backend = netsh::MakeDirectBackend(folder);
    backend->SetStaticDns(Dns("198.51.100.7"));
    fs::remove_all(folder);
    backend->SetStaticDns(Dns("198.51.100.8"));
    EXPECT_EQ(Resolv(), "search example.test\nnameserver 198.51.100.8 # netsh zt-none0\n"
                        "nameserver 203.0.113.53\n");
    fs::remove_all(folder);
    backend->SetDhcpDns(Dns(nullptr));
    EXPECT_EQ(Resolv(), "search example.test\nnameserver 203.0.113.53\n");
}

} // namespace
