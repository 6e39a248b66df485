/*
 * Tests TNetsh, which builds the tool's arguments for each address and DNS operation and runs it
 * through a runner. A real child process (FakeNetshFolder) logs what it receives, so the tests can
 * check that names with any character arrive as one argument. Other tests check that a non-zero
 * exit becomes ENetsh with trimmed output, that a missing tool raises EFileNotFound, and that a
 * replaceable launcher, restored after each LauncherTest, is put in front of the tool.
 */
#include "CaseNames.h"
#include "FakeNetsh.h"
#include "uTCPIP.h"

#include <gtest/gtest.h>

namespace {

// Splits on single blanks, so expected lists can be written as text; the adapter name is always
// added as its own element because it may hold blanks.
QStringList Words(const char* AText) {
    return QString::fromUtf8(AText).split(QLatin1Char(' '));
}

struct ArgumentsCase {
    const char* address;
    const char* mask;
    const char* gateway;
    // After the words "interface ip set address" and the adapter name.
    const char* expected; // the arguments after the name, separated by blanks
};

void PrintTo(const ArgumentsCase& c, std::ostream* out) {
    *out << c.address << " gateway " << CaseText(c.gateway);
}

class IpAddressArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(IpAddressArgumentsTest, MatchesTheNetshForm) {
    const ArgumentsCase& c = GetParam();
    TNetsh netsh;
    netsh.SetAdapterName(QStringLiteral("Local Area Connection 2"));
    EXPECT_EQ(netsh.IpAddressArguments(QString::fromUtf8(c.address), QString::fromUtf8(c.mask),
                                       QString::fromUtf8(c.gateway)),
              Words("interface ip set address") + QStringList{"Local Area Connection 2"} +
                  Words(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IpAddressArgumentsTest,
    testing::Values(ArgumentsCase{"192.168.0.10", "255.255.255.0", "0.0.0.0",
                                  "static 192.168.0.10 255.255.255.0 none"},
                    ArgumentsCase{"192.168.0.10", "255.255.255.0", "192.168.0.1",
                                  "static 192.168.0.10 255.255.255.0 192.168.0.1 1"},
                    ArgumentsCase{"192.168.0.10", "255.255.255.0", "",
                                  "static 192.168.0.10 255.255.255.0 none"},
                    ArgumentsCase{"203.0.113.9", "255.255.255.128", "203.0.113.1",
                                  "static 203.0.113.9 255.255.255.128 203.0.113.1 1"}));

// The DHCP forms end in "dhcp"; the second server is added with an explicit index=2.
TEST(TNetshArguments, DhcpAndDnsForms) {
    TNetsh netsh;
    netsh.SetAdapterName(QStringLiteral("Wireless Network"));
    const QStringList name{QStringLiteral("Wireless Network")};
    EXPECT_EQ(netsh.IpDhcpArguments(), Words("interface ip set address") + name + Words("dhcp"));
    EXPECT_EQ(netsh.DnsAddressArguments(QStringLiteral("198.51.100.53")),
              Words("interface ip set dns") + name + Words("static 198.51.100.53"));
    EXPECT_EQ(netsh.DnsDhcpArguments(), Words("interface ip set dns") + name + Words("dhcp"));
    EXPECT_EQ(netsh.AddDnsArguments(QStringLiteral("198.51.100.54"), 2),
              Words("interface ip add dns") + name + Words("198.51.100.54 index=2"));
}

// Connection names with every awkward character: each reaches the tool as one argument, as it
// is, through the runner and a real child process, run directly or behind a launcher.
const QStringList kAwkwardNames = {
    QStringLiteral("Home Network"),
    QStringLiteral("Home \"Office\""),
    QStringLiteral("a\" dhcp"),
    QStringLiteral("\""),
    QStringLiteral("\"\""),
    QStringLiteral("trailing\\"),
    QStringLiteral("\\"),
    QStringLiteral("C:\\dir\\ \"x\""),
    QStringLiteral("back\\\\\"slash"),
    QStringLiteral("mid\\dle"),
    QStringLiteral("  blanks  around  "),
    QStringLiteral("tab\tand\nline"),
    QStringLiteral("-eth0"),
    QStringLiteral("--help"),
    QStringLiteral("/?"),
    QStringLiteral("B\u00fcro-Netz \u00e4\u00f6\u00fc\u00df"),
    QStringLiteral("\u7f51\u7edc\u8fde\u63a5 \U0001F6F0"),
    QStringLiteral("$HOME;rm -rf / `id` $(id) | & > <"),
    QStringLiteral("50%1 %2 %%"),
    QStringLiteral("*?[a]"),
    QStringLiteral("'single'"),
    QString(),
};

// Every operation, with the arguments the tool must see for the name AName.
struct Operation {
    // Runs one operation on a TNetsh whose adapter name is already set.
    std::function<void(TNetsh&)> run;
    // Builds the argument list the tool must receive for the given name.
    std::function<QStringList(const QString&)> expected;
};
// One entry for each of the five operations, run in this order for each name.
const Operation kOperations[] = {
    {[](TNetsh& ANetsh) { ANetsh.SetIpAddress("192.0.2.10", "255.255.255.0", "192.0.2.1"); },
     [](const QString& AName) {
         return Words("interface ip set address") + QStringList{AName} +
                Words("static 192.0.2.10 255.255.255.0 192.0.2.1 1");
     }},
    {[](TNetsh& ANetsh) { ANetsh.SetIpDhcp(); },
     [](const QString& AName) {
         return Words("interface ip set address") + QStringList{AName} + Words("dhcp");
     }},
    {[](TNetsh& ANetsh) { ANetsh.SetDnsAddress("198.51.100.53"); },
     [](const QString& AName) {
         return Words("interface ip set dns") + QStringList{AName} + Words("static 198.51.100.53");
     }},
    {[](TNetsh& ANetsh) { ANetsh.AddDnsAddress("198.51.100.54", 2); },
     [](const QString& AName) {
         return Words("interface ip add dns") + QStringList{AName} + Words("198.51.100.54 index=2");
     }},
    {[](TNetsh& ANetsh) { ANetsh.SetDnsDhcp(); },
     [](const QString& AName) {
         return Words("interface ip set dns") + QStringList{AName} + Words("dhcp");
     }},
};

// For each name, including the empty QString, runs all five operations and compares the logged
// argument lists in order.
TEST(TNetsh, ANameWithAnyCharacterReachesTheToolAsOneArgument) {
    FakeNetshFolder fake;
    for (const QString& name : kAwkwardNames) {
        SCOPED_TRACE(name.toStdString());
        fake.ClearRuns();
        TNetsh netsh;
        netsh.SetAdapterName(name);
        QList<QStringList> expected;
        for (const Operation& operation : kOperations) {
            operation.run(netsh);
            expected << operation.expected(name);
        }
        EXPECT_EQ(fake.RunArguments(), expected);
    }
}

struct FailureCase {
    int exitCode;
    const char* out;
    const char* err;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << "exit " << c.exitCode << ": " << CaseText(c.message);
}

class NetshFailureTest : public testing::TestWithParam<FailureCase> {};

// Also checks that the error message is built from the output.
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

// Stdout and stderr are joined by a blank and trimmed at both ends. In the third case the trailing
// \x02 is dropped, while \x01, now inside the text, stays. Exit 5 with no output gives an empty
// message.
INSTANTIATE_TEST_SUITE_P(Cases, NetshFailureTest,
                         testing::Values(FailureCase{1, "The interface does not exist.\r\n", "",
                                                     "The interface does not exist."},
                                         FailureCase{5, "", "", ""},
                                         FailureCase{1, "\t out part \n", "\x01 err part \x02\n",
                                                     "out part \n \x01 err part"},
                                         FailureCase{255, "", "only errors\n", "only errors"}));

// A zero exit raises nothing, even with stderr text, and the runner keeps stdout as printed.
TEST(TNetsh, ZeroExitIgnoresWhateverWasPrinted) {
    FakeNetshFolder fake;
    fake.Answer(0, "Ok.\n", "warning\n");
    TNetsh netsh;
    netsh.SetAdapterName(QStringLiteral("eth0"));
    EXPECT_NO_THROW(netsh.SetIpDhcp());
    EXPECT_EQ(netsh.Runner().StdOutput(), QStringLiteral("Ok.\n"));
}

TEST(TNetsh, MissingToolRaisesFileNotFound) {
    // With the engine's system folder pointing nowhere, the tool is not found and EFileNotFound is
    // raised.
    ScopedEngineGlobals globals(QStringLiteral("/nonexistent-zt-system"));
    TNetsh netsh;
    EXPECT_THROW(netsh.SetIpDhcp(), EFileNotFound);
}

// A launcher in front of the tool (pkexec where only the installed polkit action gives the
// rights): it gets the tool's path and arguments; its own refusals become a clear message.
class LauncherTest : public testing::Test {
protected:
    void SetUp() override {
        // The test launcher records tool|name and returns the fake program with one flag of its
        // own. The previous launcher is kept for TearDown.
        previous_ = TNetsh::SetToolLauncher([this](const QString& ATool, const QString& AName) {
            asked_ << ATool + QLatin1Char('|') + AName;
            return QStringList{QStringLiteral(FAKE_NETSH),
                               QStringLiteral("--disable-internal-agent")};
        });
    }
    // Restores the launcher so later tests see the one that was in place before.
    void TearDown() override { TNetsh::SetToolLauncher(previous_); }

    FakeNetshFolder fake_; // stands in for the launcher as well: it logs what it was given
    // One "tool|name" entry per launcher call.
    QStringList asked_;

private:
    TToolLauncher previous_;
};

// The launcher's own arguments, the tool's path and the tool's arguments reach it each as one
// argument, whatever the name holds.
TEST_F(LauncherTest, TheLauncherRunsTheToolWithItsArguments) {
    for (const QString& name : kAwkwardNames) {
        SCOPED_TRACE(name.toStdString());
        fake_.ClearRuns();
        asked_.clear();
        TNetsh netsh;
        netsh.SetAdapterName(name);
        QList<QStringList> expected;
        for (const Operation& operation : kOperations) {
            operation.run(netsh);
            // The launcher's flag comes first, then the tool's path, then the tool's own
            // arguments.
            expected << QStringList{QStringLiteral("--disable-internal-agent"),
                                    TNetsh::ToolPath()} +
                            operation.expected(name);
        }
        EXPECT_EQ(fake_.RunArguments(), expected);
        // The launcher is asked once per operation, each time with the tool path and the adapter
        // name.
        EXPECT_EQ(asked_, QStringList(std::size(kOperations), TNetsh::ToolPath() + '|' + name));
    }
}

struct LauncherCase {
    int exitCode;
    const char* err;
    const char* message;
};

// The exit code and the first line the launcher printed.
void PrintTo(const LauncherCase& c, std::ostream* out) {
    // Only the first line of stderr is printed, so multi-line refusals stay short in test names.
    const std::string_view err(c.err);
    *out << "exit " << c.exitCode << ": " << CaseText(err.substr(0, err.find('\n')));
}

class LauncherFailureTest : public LauncherTest,
                            public testing::WithParamInterface<LauncherCase> {};

TEST_P(LauncherFailureTest, ARefusalIsClearAndTheToolsOwnFailureIsItsMessage) {
    const LauncherCase& c = GetParam();
    // Only exit 1 prints the tool's own failure on stdout; 126 and 127 carry the launcher's text
    // on stderr.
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

// 126 means the authentication was dismissed and 127 that the rights were not granted. The first
// stderr line is quoted in parentheses, with none when stderr is empty. Exit 1 yields the tool's
// own message.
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

// When the tool is missing, EFileNotFound is raised before the launcher is asked anything.
TEST_F(LauncherTest, AMissingToolIsNotHandedToTheLauncher) {
    ScopedEngineGlobals globals(QStringLiteral("/nonexistent-zt-system"));
    TNetsh netsh;
    EXPECT_THROW(netsh.SetIpDhcp(), EFileNotFound);
    EXPECT_TRUE(asked_.isEmpty());
}

} // namespace
