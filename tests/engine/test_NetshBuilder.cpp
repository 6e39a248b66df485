#include "FakeNetsh.h"
#include "uTCPIP.h"

#include <gtest/gtest.h>

namespace {

struct ParamsCase {
    const char* name;
    const char* address;
    const char* mask;
    const char* gateway;
    const char* expected;
};

class IpAddressParamsTest : public testing::TestWithParam<ParamsCase> {};

TEST_P(IpAddressParamsTest, MatchesTheNetshForm) {
    const ParamsCase& c = GetParam();
    TNetsh netsh;
    netsh.SetAdapterName(QString::fromUtf8(c.name));
    EXPECT_EQ(netsh.IpAddressParams(QString::fromUtf8(c.address), QString::fromUtf8(c.mask),
                                    QString::fromUtf8(c.gateway)),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IpAddressParamsTest,
    testing::Values(
        ParamsCase{"Office", "192.168.0.10", "255.255.255.0", "0.0.0.0",
                   R"(interface ip set address "Office" static 192.168.0.10 255.255.255.0 none)"},
        ParamsCase{
            "Office", "192.168.0.10", "255.255.255.0", "192.168.0.1",
            R"(interface ip set address "Office" static 192.168.0.10 255.255.255.0 192.168.0.1 1)"},
        ParamsCase{"Office", "192.168.0.10", "255.255.255.0", "",
                   R"(interface ip set address "Office" static 192.168.0.10 255.255.255.0 none)"},
        ParamsCase{
            "Local Area Connection 2", "203.0.113.9", "255.255.255.128", "203.0.113.1",
            R"(interface ip set address "Local Area Connection 2" static 203.0.113.9 255.255.255.128 203.0.113.1 1)"},
        ParamsCase{"", "192.0.2.1", "255.255.255.0", "0.0.0.0",
                   R"(interface ip set address "" static 192.0.2.1 255.255.255.0 none)"},
        ParamsCase{"50%1 %2", "192.0.2.1", "255.0.0.0", "",
                   R"(interface ip set address "50%1 %2" static 192.0.2.1 255.0.0.0 none)"}));

TEST(TNetshParams, DhcpAndDnsForms) {
    TNetsh netsh;
    netsh.SetAdapterName(QStringLiteral("Wireless Network"));
    EXPECT_EQ(netsh.IpDhcpParams(),
              QStringLiteral(R"(interface ip set address "Wireless Network" dhcp)"));
    EXPECT_EQ(netsh.DnsAddressParams(QStringLiteral("198.51.100.53")),
              QStringLiteral(R"(interface ip set dns "Wireless Network" static 198.51.100.53)"));
    EXPECT_EQ(netsh.DnsDhcpParams(),
              QStringLiteral(R"(interface ip set dns "Wireless Network" dhcp)"));
    EXPECT_EQ(netsh.AddDnsParams(QStringLiteral("198.51.100.54"), 2),
              QStringLiteral(R"(interface ip add dns "Wireless Network" 198.51.100.54 index=2)"));
}

TEST(TNetshParams, AQuoteOrATrailingBackslashInTheNameCannotEndTheGroup) {
    TNetsh netsh;
    netsh.SetAdapterName(QStringLiteral(R"(a" dhcp)"));
    EXPECT_EQ(netsh.IpDhcpParams(), QStringLiteral(R"(interface ip set address "a\" dhcp" dhcp)"));
    netsh.SetAdapterName(QStringLiteral(R"(name\)"));
    EXPECT_EQ(netsh.DnsDhcpParams(), QStringLiteral(R"(interface ip set dns "name\\" dhcp)"));
    netsh.SetAdapterName(QStringLiteral(R"(mid\dle)"));
    EXPECT_EQ(netsh.DnsDhcpParams(), QStringLiteral(R"(interface ip set dns "mid\dle" dhcp)"));
}

TEST(TNetsh, ToolIsTheSystemFolderJoinedWithItsFileName) {
    ScopedEngineGlobals globals(QStringLiteral("/opt/system"));
    EXPECT_EQ(TNetsh::ToolFileName(), QStringLiteral("netsh"));
    EXPECT_EQ(TNetsh::ToolPath(), QStringLiteral("/opt/system/netsh"));
}

TEST(TNetsh, EachOperationRunsTheToolOnceWithItsArguments) {
    FakeNetshFolder fake;
    TNetsh netsh;
    netsh.SetAdapterName(QStringLiteral("Home Network"));
    netsh.SetIpAddress(QStringLiteral("192.0.2.10"), QStringLiteral("255.255.255.0"),
                       QStringLiteral("192.0.2.1"));
    netsh.SetIpDhcp();
    netsh.SetDnsAddress(QStringLiteral("198.51.100.53"));
    netsh.SetDnsDhcp();
    EXPECT_EQ(
        fake.Runs(),
        (QStringList{
            "interface|ip|set|address|Home Network|static|192.0.2.10|255.255.255.0|192.0.2.1|1",
            "interface|ip|set|address|Home Network|dhcp",
            "interface|ip|set|dns|Home Network|static|198.51.100.53",
            "interface|ip|set|dns|Home Network|dhcp"}));
}

struct FailureCase {
    int exitCode;
    const char* out;
    const char* err;
    const char* message;
};

class NetshFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(NetshFailureTest, NonZeroExitRaisesENetshWithTheTrimmedOutput) {
    const FailureCase& c = GetParam();
    FakeNetshFolder fake;
    fake.Answer(c.exitCode, c.out, c.err);
    TNetsh netsh;
    netsh.SetAdapterName(QStringLiteral("eth9"));
    try {
        netsh.SetDnsDhcp();
        FAIL() << "no error for exit code " << c.exitCode;
    } catch (const ENetsh& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NetshFailureTest,
                         testing::Values(FailureCase{1, "The interface does not exist.\r\n", "",
                                                     "The interface does not exist."},
                                         FailureCase{5, "", "", ""},
                                         FailureCase{1, "\t out part \n", "\x01 err part \x02\n",
                                                     "out part \n \x01 err part"},
                                         FailureCase{255, "", "only errors\n", "only errors"}));

TEST(TNetsh, ZeroExitIgnoresWhateverWasPrinted) {
    FakeNetshFolder fake;
    fake.Answer(0, "Ok.\n", "warning\n");
    TNetsh netsh;
    netsh.SetAdapterName(QStringLiteral("eth0"));
    EXPECT_NO_THROW(netsh.SetIpDhcp());
    EXPECT_EQ(netsh.Runner().StdOutput(), QStringLiteral("Ok.\n"));
}

TEST(TNetsh, MissingToolRaisesFileNotFound) {
    ScopedEngineGlobals globals(QStringLiteral("/nonexistent-zt-system"));
    TNetsh netsh;
    EXPECT_THROW(netsh.SetIpDhcp(), EFileNotFound);
}

// A launcher in front of the tool (pkexec where only the installed polkit action gives the
// rights): it gets the tool's path and arguments; its own refusals become a clear message.
class LauncherTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = TNetsh::SetToolLauncher([this](const QString& ATool, const QString& AName) {
            asked_ << ATool + QLatin1Char('|') + AName;
            return QStringList{QStringLiteral(FAKE_NETSH),
                               QStringLiteral("--disable-internal-agent")};
        });
    }
    void TearDown() override { TNetsh::SetToolLauncher(previous_); }

    FakeNetshFolder fake_; // stands in for the launcher as well: it logs what it was given
    QStringList asked_;

private:
    TToolLauncher previous_;
};

TEST_F(LauncherTest, TheLauncherRunsTheToolWithItsArguments) {
    TNetsh netsh;
    netsh.SetAdapterName(QStringLiteral("Home \"Network\""));
    netsh.SetDnsAddress(QStringLiteral("198.51.100.53"));
    EXPECT_EQ(asked_, QStringList{TNetsh::ToolPath() + QStringLiteral("|Home \"Network\"")});
    EXPECT_EQ(fake_.Runs(),
              QStringList{QStringLiteral("--disable-internal-agent|") + TNetsh::ToolPath() +
                          QStringLiteral("|interface|ip|set|dns|Home \"Network\"|"
                                         "static|198.51.100.53")});
}

struct LauncherCase {
    int exitCode;
    const char* err;
    const char* message;
};

class LauncherFailureTest : public LauncherTest,
                            public testing::WithParamInterface<LauncherCase> {};

TEST_P(LauncherFailureTest, ARefusalIsClearAndTheToolsOwnFailureIsItsMessage) {
    const LauncherCase& c = GetParam();
    fake_.Answer(c.exitCode, c.exitCode == 1 ? "The interface does not exist.\n" : "", c.err);
    TNetsh netsh;
    netsh.SetAdapterName(QStringLiteral("eth9"));
    try {
        netsh.SetIpDhcp();
        FAIL() << "no error for exit code " << c.exitCode;
    } catch (const ENetsh& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherFailureTest,
    testing::Values(
        LauncherCase{126, "Error executing command as another user: Request dismissed\n",
                     "The authentication was dismissed (Error executing command as another "
                     "user: Request dismissed); nothing was changed."},
        LauncherCase{127,
                     "Error executing command as another user: Not authorized\n\nThis "
                     "incident has been reported.\n",
                     "The rights to change the network settings were not granted (Error "
                     "executing command as another user: Not authorized); nothing was changed."},
        LauncherCase{127, "",
                     "The rights to change the network settings were not granted; nothing was "
                     "changed."},
        LauncherCase{1, "", "The interface does not exist."}));

TEST_F(LauncherTest, AMissingToolIsNotHandedToTheLauncher) {
    ScopedEngineGlobals globals(QStringLiteral("/nonexistent-zt-system"));
    TNetsh netsh;
    EXPECT_THROW(netsh.SetIpDhcp(), EFileNotFound);
    EXPECT_TRUE(asked_.isEmpty());
}

} // namespace
