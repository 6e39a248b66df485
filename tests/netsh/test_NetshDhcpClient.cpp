// The tool's handling of its DHCP client processes: which client owns an interface, finding the
// client after it went to the background, and ending one. Fake clients stand in for udhcpc
// (only their arguments are read); no interface is changed.
#include "FakeDhcpClient.h"
#include "LeaseEvents.h"
#include "NetshSystem.h"
#include "os/linux/NetshState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

struct OwnerCase {
    const char* what;
    bool dhcp;
    int recorded; // the recorded client
    int starter;  // the tool starting a client
    int client;
    int clientParent;
    bool owns;
};

void PrintTo(const OwnerCase& c, std::ostream* out) {
    *out << c.what;
}

class NetshOwnerTest : public testing::TestWithParam<OwnerCase> {};

TEST_P(NetshOwnerTest, OnlyTheClientThatOwnsTheInterfaceMayApplyItsLease) {
    const OwnerCase& c = GetParam();
    os::NetshState state;
    state.dhcp = c.dhcp;
    state.dhcpClientPid = c.recorded;
    state.dhcpStarter = c.starter;
    EXPECT_EQ(netsh::ClientOwnsInterface(state, c.client, c.clientParent), c.owns) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetshOwnerTest,
    testing::Values(
        OwnerCase{"the recorded client", true, 500, 0, 500, 1, true},
        OwnerCase{"another client", true, 500, 0, 501, 1, false},
        OwnerCase{"the interface is static", false, 0, 0, 500, 1, false},
        OwnerCase{"static, with a client still recorded", false, 500, 0, 500, 1, false},
        OwnerCase{"the client the tool starts", false, 0, 700, 600, 700, true},
        OwnerCase{"another client while one starts", false, 0, 700, 600, 1, false},
        OwnerCase{"the client started, the old one recorded", true, 500, 700, 600, 700, true},
        OwnerCase{"the recorded client while another starts", true, 500, 700, 500, 1, false},
        OwnerCase{"DHCP without a recorded client", true, 0, 0, 600, 1, true}));

class DhcpClientProcessTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("zt-dhcp-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        pidFile = (folder / "client.pid").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void WritePid(int pid) {
        std::ofstream((pidFile + ".new").c_str()) << pid << "\n";
        std::filesystem::rename(pidFile + ".new", pidFile);
    }

    std::filesystem::path folder;
    std::string pidFile;
};

TEST_F(DhcpClientProcessTest, TheClientIsFoundOnceItsPidFileNamesIt) {
    FakeDhcpClient client("zteth0"), ended("zteth0"), other("zteth1");
    ASSERT_GT(client.Pid(), 0);
    const int endedPid = ended.Pid();
    ASSERT_GT(endedPid, 0);
    ended.Stop();
    // First the process the tool started, which has ended, then the one that goes on.
    WritePid(endedPid);
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        WritePid(client.Pid());
    });
    const int found = netsh::WaitForDhcpClient(pidFile, "zteth0", 5000);
    later.join();
    EXPECT_EQ(found, client.Pid());

    // A file that names no client of the interface yields none.
    WritePid(other.Pid());
    EXPECT_EQ(netsh::WaitForDhcpClient(pidFile, "zteth0", 100), 0);
    std::filesystem::remove(pidFile);
    EXPECT_EQ(netsh::WaitForDhcpClient(pidFile, "zteth0", 100), 0);
}

TEST_F(DhcpClientProcessTest, AClientThatDoesNotEndWhenAskedIsKilled) {
    FakeDhcpClient stubborn("zteth0", true), other("zteth1");
    ASSERT_GT(stubborn.Pid(), 0);
    ASSERT_TRUE(os::DhcpClientAlive(stubborn.Pid(), "zteth0"));
    netsh::StopDhcpClient(stubborn.Pid(), "zteth0");
    EXPECT_FALSE(os::DhcpClientAlive(stubborn.Pid(), "zteth0"));

    // Only a client of that interface is ended.
    netsh::StopDhcpClient(other.Pid(), "zteth0");
    EXPECT_TRUE(os::DhcpClientAlive(other.Pid(), "zteth1"));
}

TEST_F(DhcpClientProcessTest, TheParentOfAProcessIsKnown) {
    FakeDhcpClient client("zteth0");
    ASSERT_GT(client.Pid(), 0);
    EXPECT_EQ(netsh::ParentProcess(client.Pid()), ::getpid());
    EXPECT_EQ(netsh::ParentProcess(::getpid()), ::getppid());
    EXPECT_EQ(netsh::ParentProcess(0), 0);
}

} // namespace
