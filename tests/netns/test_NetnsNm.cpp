// Switching through NetworkManager confined to namespaces of the test (see NmNamespace.h): the
// four command forms change the active connection's IPv4 settings, live and saved; what is in
// force reads back from NetworkManager; failures and refusals leave everything as it was. The
// results are checked with nmcli and ip, independently of the code under test.
#include "NmNamespace.h"
#include "QtPrinters.h"
#include "os/System.h"
#include "os/linux/NetworkView.h"
#include "os/linux/NmWatch.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <poll.h>

namespace {

// Paths fixed at build time through preprocessor definitions: the program Rights() runs, the
// scenario program that the engine test starts, and the folder holding netsh, which Switch() runs
// from.
const QString kRightsProbe = QStringLiteral(NM_RIGHTS_PROBE);
const QString kEngineClient = QStringLiteral(NM_ENGINE_CLIENT);
const QString kBinFolder = QStringLiteral(NM_BIN_FOLDER);

// The saved profile's IPv4 values, in this order.
// A static switch's gateway is a default route of the connection's own, with the command's
// metric.
const QStringList kSavedFields = {"ipv4.method", "ipv4.addresses", "ipv4.gateway",
                                  "ipv4.routes", "ipv4.dns",       "ipv4.ignore-auto-dns"};
// Values the switches must leave alone.
const QString kUntouchedFields = QStringLiteral(
    "connection.uuid,connection.autoconnect-priority,ipv4.dns-search,ipv4.route-metric,"
    "ipv6.method");

// Each test gets a fresh NmNamespace started in SetUp and a fresh temporary folder for the tool's
// state. The watch is created only on demand and torn down before the namespace.
class NmSwitch : public testing::Test {
protected:
    void SetUp() override {
        // A non-empty reason from Unavailable() skips the test instead of failing it.
        if (const QString why = NmNamespace::Unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        // The policy text comes from the virtual AuthPolkit(), so a subclass picks
        // NetworkManager's rights before the namespace starts.
        ns = std::make_unique<NmNamespace>(AuthPolkit());
        // Start() returns an error text, empty on success. A refusal to create namespaces counts
        // as an environment without them and skips the test.
        const QString failed = ns->Start();
        if (failed.contains(QLatin1String("Operation not permitted")))
            GTEST_SKIP() << "network namespaces are not available here: " << failed.toStdString();
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        // Process-wide, so every NmWatch and NetworkView built afterwards in this process talks to
        // the namespace's bus. It must precede the lazy creation of the watch in InForce().
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", ns->BusAddress().toUtf8());
    }
    void TearDown() override {
        watch.reset(); // before the bus goes
        ns.reset();
    }
    // The default policy, which lets a non-root user switch
    // (AUserNetworkManagerAllowsSwitchesWithoutRoot relies on it). NmSwitchRootOnly overrides it.
    virtual QString AuthPolkit() const { return QStringLiteral("false"); }

    // The netsh tool inside the client namespace, as root or as another user.
    // "interface ip VERB" followed by the command, run by the user.
    CommandResult Switch(const QStringList& command, const QString& user = "0",
                         const QString& verb = "set") {
        QProcessEnvironment env = ns->ClientEnvironment();
        env.insert("ZENTRIO_NETSH_STATE_DIR", state.filePath("netsh"));
        env.insert("ZENTRIO_RESOLV_CONF", ResolvConf());
        return Run(env, QStringList{ns->ip, "netns", "exec", ns->client, "setpriv",
                                    "--reuid=" + user, "--regid=" + user, "--clear-groups",
                                    kBinFolder + "/netsh", "interface", "ip", verb} +
                            command);
    }
    // "allowed" or "denied": the administrative rights for switching of that user.
    QString Rights(const QString& user) {
        // The probe's trimmed output is compared directly with "allowed" or "denied".
        return Run(ns->ClientEnvironment(), {"setpriv", "--reuid=" + user, "--regid=" + user,
                                             "--clear-groups", kRightsProbe})
            .output;
    }
    // The first element is the program and the rest are its arguments, with a 60 second limit.
    static CommandResult Run(const QProcessEnvironment& env, const QStringList& command) {
        CommandResult result = RunCommand(command.front(), command.mid(1), 60000, env);
        // Trimming drops the trailing newline, so outputs compare equal to plain strings.
        result.output = result.output.trimmed();
        return result;
    }
    // The same path Switch() gives the tool as ZENTRIO_RESOLV_CONF, so ResolverFile() sees what
    // the tool wrote.
    QString ResolvConf() const { return "/etc/netns/" + ns->client + "/resolv.conf"; }
    QByteArray ResolverFile() const {
        QFile file(ResolvConf());
        // A missing file and an empty file both read as empty, so a check for a change cannot tell
        // them apart.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList Saved() const {
        // nmcli -g prints one value per line in the requested field order. The list is cut to the
        // six fields, so it lines up with kSavedFields and Step::saved.
        return ns->Nmcli({"-g", kSavedFields.join(','), "connection", "show", ns->profile})
            .output.split('\n')
            .mid(0, kSavedFields.size());
    }
    QString Untouched() const {
        // Compared as one block of raw text before and after, so any change to any of those fields
        // shows.
        return ns->Nmcli({"-g", kUntouchedFields, "connection", "show", ns->profile}).output;
    }
    // The interface's IPv4 addresses and default route in the kernel.
    QString KernelAddresses() const {
        QStringList addresses;
        const QString out = ns->Ip({"-4", "-o", "addr", "show", "dev", ns->clientLink}).output;
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
            addresses << line.section(QRegularExpression("\\s+"), 3, 3);
        return addresses.join(' ');
    }
    QString DefaultRoute() const {
        return ns->Ip({"-4", "route", "show", "default", "dev", ns->clientLink})
            .output.section(' ', 2, 2);
    }

    // What the watch reads as in force on the managed interface, once it matches or after
    // some seconds (NetworkManager's signals arrive on their own time).
    std::string InForce(const std::string& expected) {
        // Created lazily, after SetUp has pointed the process at the namespace's bus.
        if (!watch)
            watch = std::make_unique<os::NmWatch>();
        std::string seen;
        // Polls every 50 ms for up to 10 seconds. It returns the last reading even on mismatch, so
        // the caller's EXPECT_EQ prints what was actually in force.
        const QDeadlineTimer deadline(10000);
        do {
            const auto all = watch->InForce();
            const auto found = all.find(ns->clientLink.toStdString());
            // An interface missing from the watch's map reads as "not owned".
            seen = found == all.end() ? std::string("not owned") : Describe(found->second);
            if (seen == expected)
                break;
            QThread::msleep(50);
        } while (!deadline.hasExpired());
        return seen;
    }
    static std::string Describe(const os::NmInForce& values) {
        auto join = [](const std::vector<std::string>& list) {
            std::string text;
            for (const auto& item : list)
                text += (text.empty() ? "" : ",") + item;
            return text;
        };
        return std::string(values.dhcp ? "dhcp" : "static") + " dns=" + join(values.staticDns) +
               " dhcp-dns=" + join(values.dhcpDns);
    }

    std::unique_ptr<NmNamespace> ns;
    std::unique_ptr<os::NmWatch> watch;
    QTemporaryDir state;
};

// The saved fields after the static switch of several tests.
const QStringList kStaticSaved = {"manual", "198.51.100.10/24", "", "0.0.0.0/0 198.51.100.1 1", "",
                                  "no"};

// One switch and what must hold afterwards. Only the entry whose verb is "add" differs from the
// default.
struct Step {
    QStringList command;
    QStringList saved;     // the kSavedFields afterwards
    QString kernelPattern; // the interface's addresses in the kernel
    QString defaultRoute;  // the gateway of its default route, empty for none
    std::string inForce;   // as Describe() writes it
    QString verb = "set";
};

// The steps run in order on one profile, each starting from the state the previous one left.
TEST_F(NmSwitch, EachCommandFormChangesTheConnectionLiveAndSaved) {
    // Settings of the profile that no switch may change, and a route that stays.
    const QString kRoutes = QStringLiteral("203.0.113.0/24");
    // The extra route has to survive every step. That is why every expected ipv4.routes value
    // starts with kRoutes and a static gateway is appended after it.
    ASSERT_EQ(ns->Nmcli({"connection", "modify", ns->profile, "connection.autoconnect-priority",
                         "5", "ipv4.dns-search", "example.test", "ipv4.route-metric", "50",
                         "ipv4.routes", kRoutes})
                  .exitCode,
              0);
    // Reactivation puts the modified settings in force before the snapshot is taken.
    ASSERT_EQ(ns->Nmcli({"connection", "up", ns->profile}).exitCode, 0);
    const QString untouched = Untouched();
    ASSERT_TRUE(untouched.contains("example.test")) << untouched.toStdString();

    const Step steps[] = {
        {{"address", ns->profile, "static", "198.51.100.10", "255.255.255.0", "198.51.100.1", "1"},
         {"manual", "198.51.100.10/24", "", kRoutes + ", 0.0.0.0/0 198.51.100.1 1", "", "no"},
         "^198\\.51\\.100\\.10/24$",
         "198.51.100.1",
         "static dns= dhcp-dns="},
        {{"dns", ns->profile, "static", "203.0.113.53"},
         {"manual", "198.51.100.10/24", "", kRoutes + ", 0.0.0.0/0 198.51.100.1 1", "203.0.113.53",
          "yes"},
         "^198\\.51\\.100\\.10/24$",
         "198.51.100.1",
         "static dns=203.0.113.53 dhcp-dns="},
        {{"dns", ns->profile, "203.0.113.54", "index=2"},
         {"manual", "198.51.100.10/24", "", kRoutes + ", 0.0.0.0/0 198.51.100.1 1",
          "203.0.113.53,203.0.113.54", "yes"},
         "^198\\.51\\.100\\.10/24$",
         "198.51.100.1",
         "static dns=203.0.113.53,203.0.113.54 dhcp-dns=",
         "add"},
        // Setting the first server again drops the second.
        {{"dns", ns->profile, "static", "203.0.113.53"},
         {"manual", "198.51.100.10/24", "", kRoutes + ", 0.0.0.0/0 198.51.100.1 1", "203.0.113.53",
          "yes"},
         "^198\\.51\\.100\\.10/24$",
         "198.51.100.1",
         "static dns=203.0.113.53 dhcp-dns="},
        {{"address", ns->profile, "static", "198.51.100.20", "255.255.255.128", "none"},
         {"manual", "198.51.100.20/25", "", kRoutes, "203.0.113.53", "yes"},
         "^198\\.51\\.100\\.20/25$",
         "",
         "static dns=203.0.113.53 dhcp-dns="},
        {{"address", ns->profile, "dhcp"},
         {"auto", "", "", kRoutes, "203.0.113.53", "yes"},
         "^192\\.0\\.2\\.1[0-9][0-9]/24$",
         "192.0.2.1",
         "dhcp dns=203.0.113.53 dhcp-dns=198.51.100.53"},
        {{"dns", ns->profile, "dhcp"},
         {"auto", "", "", kRoutes, "", "no"},
         "^192\\.0\\.2\\.1[0-9][0-9]/24$",
         "192.0.2.1",
         "dhcp dns= dhcp-dns=198.51.100.53"},
    };
    // Taken by value because command[1] is overwritten for each run.
    for (Step step : steps) {
        step.command[1] = ns->clientLink; // the interface, not the profile
        SCOPED_TRACE(step.command.join(' ').toStdString());
        // Zero while no watch exists yet, which happens before the first InForce() call. A zero
        // skips the change-signal check for that step.
        const std::uint64_t before = watch ? watch->Generation() : 0;
        const CommandResult result = Switch(step.command, "0", step.verb);
        ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
        EXPECT_EQ(Saved(), step.saved);
        EXPECT_TRUE(QRegularExpression(step.kernelPattern).match(KernelAddresses()).hasMatch())
            << KernelAddresses().toStdString();
        EXPECT_EQ(DefaultRoute(), step.defaultRoute);
        // InForce waits until the expected text appears, so the check tolerates NetworkManager's
        // signals arriving late.
        EXPECT_EQ(InForce(step.inForce), step.inForce);
        // The generation must have moved after the switch, showing the watch saw a signal rather
        // than only polling.
        if (before) {
            EXPECT_NE(watch->Generation(), before) << "no change signal was seen";
        }
    }
    // Checked once after all steps: none of them changed these fields.
    EXPECT_EQ(Untouched(), untouched);
}

TEST_F(NmSwitch, ASecondServerWithoutAFirstChangesNothing) {
    // The fresh profile has no static DNS server, so after this static address switch ipv4.dns is
    // empty, as in kStaticSaved.
    ASSERT_EQ(Switch({"address", ns->clientLink, "static", "198.51.100.10", "255.255.255.0",
                      "198.51.100.1", "1"})
                  .exitCode,
              0);
    const QStringList before = Saved();
    const CommandResult result =
        Switch({"dns", ns->clientLink, "203.0.113.54", "index=2"}, "0", "add");
    // The add with index 2 needs an existing first server. It fails with exit code 1 and the
    // profile stays exactly as before.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.contains("has no static DNS server")) << result.output.toStdString();
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(InForce("static dns= dhcp-dns="), "static dns= dhcp-dns=");
}

// The window waits on the live view's change descriptor: a change NetworkManager makes (here
// through the tool, in another namespace and another state folder, so that only its signals
// can tell) must wake it.
TEST_F(NmSwitch, AChangeThroughNetworkManagerWakesAViewWaitingForChanges) {
    ASSERT_EQ(ns->Nmcli({"connection", "up", ns->profile}).exitCode, 0);
    QTemporaryDir viewState;
    // The view has its own state folder and watch, so only NetworkManager's signals can carry the
    // tool's change to it.
    os::NetworkView view(viewState.path().toStdString(), std::make_shared<os::NmWatch>());
    const int fd = view.ChangeDescriptor();
    ASSERT_GE(fd, 0);
    // True only when poll reports the descriptor ready within the timeout. It reads nothing from
    // the descriptor.
    const auto readable = [fd](int timeoutMs) {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, timeoutMs) == 1;
    };
    // What the connection's activation still announces is taken first.
    std::uint64_t before = view.Generation();
    // Absorbs leftover activation signals: it stops at the first half second without a wake, or
    // after 20 wakes. The assertion below then requires a quiet descriptor.
    for (int i = 0; i < 20 && readable(500); ++i)
        before = view.Generation();
    ASSERT_FALSE(readable(0)) << "NetworkManager does not fall quiet";

    const CommandResult result = Switch({"dns", ns->clientLink, "static", "203.0.113.53"});
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    // Up to 10 seconds for the signal to reach the waiting descriptor.
    EXPECT_TRUE(readable(10000)) << "NetworkManager's change woke nobody";
    EXPECT_NE(view.Generation(), before);
}

TEST_F(NmSwitch, ASwitchLastsAcrossARestartOfNetworkManager) {
    const CommandResult result = Switch({"address", ns->clientLink, "static", "198.51.100.10",
                                         "255.255.255.0", "198.51.100.1", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    ASSERT_EQ(InForce("static dns= dhcp-dns="), "static dns= dhcp-dns=");
    // Returns an empty text on success.
    ASSERT_TRUE(ns->StopNetworkManager().isEmpty());
    EXPECT_EQ(InForce("not owned"), "not owned"); // gone: the view falls back to the kernel
    ASSERT_TRUE(ns->StartNetworkManager().isEmpty());
    // NetworkManager takes the device up again by itself, with the saved switch.
    ASSERT_EQ(ns->WaitUntilConnected(), QString());
    EXPECT_EQ(Saved(), kStaticSaved);
    EXPECT_EQ(KernelAddresses(), "198.51.100.10/24");
    EXPECT_EQ(DefaultRoute(), "198.51.100.1");
    EXPECT_EQ(InForce("static dns= dhcp-dns="), "static dns= dhcp-dns=");
}

TEST_F(NmSwitch, ALeaseThatNeverComesPutsThePreviousSettingsBack) {
    ASSERT_EQ(Switch({"address", ns->clientLink, "static", "198.51.100.10", "255.255.255.0",
                      "198.51.100.1", "1"})
                  .exitCode,
              0);
    // Without a server the DHCP switch below cannot get a lease.
    ns->StopDhcpServer();
    const CommandResult result = Switch({"address", ns->clientLink, "dhcp"});
    // The failed switch must restore the previous static settings both in the profile and live in
    // the kernel, matching the state before the attempt.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.contains("No DHCP server answered")) << result.output.toStdString();
    EXPECT_EQ(Saved(), kStaticSaved);
    EXPECT_EQ(KernelAddresses(), "198.51.100.10/24");
    EXPECT_EQ(DefaultRoute(), "198.51.100.1");
    EXPECT_EQ(InForce("static dns= dhcp-dns="), "static dns= dhcp-dns=");
}

TEST_F(NmSwitch, OnlyWhatNetworkManagerDoesNotManageTakesTheDirectPathWhichNeedsTheCapability) {
    // An extra link whose name is derived from the client link.
    const QString unmanaged = ns->clientLink + QStringLiteral("u");
    ASSERT_TRUE(ns->AddUnmanagedLink(unmanaged).isEmpty());
    const QString elevation = "requires elevation (Run as administrator). ";
    // Cases run in order and their before actions persist: the connection taken down in the third
    // case stays down, and NetworkManager stopped in the fifth stays stopped for the sixth.
    // networkManagerRuns says whether the profile can still be read.
    struct Case {
        QString interfaceName;
        QString user;
        std::function<void()> before;
        int exitCode;
        QString output; // contained in the tool's output
        bool networkManagerRuns;
    } cases[] = {
        {unmanaged,
         "65534",
         {},
         1,
         elevation + "NetworkManager does not manage the interface",
         true},
        {unmanaged, "0", {}, 0, "Ok.", true},
        // Managed but not connected: a direct change would compete with NetworkManager once
        // it connects the interface, for root as for anyone else.
        {ns->clientLink, "65534",
         [&] {
             // A failing ASSERT here returns only from the lambda. The failure is recorded but the
             // loop goes on.
             ASSERT_EQ(ns->Nmcli({"connection", "down", ns->profile}).exitCode, 0);
         },
         1,
         "NetworkManager manages the interface \"" + ns->clientLink +
             "\" but has no connection active on it: connect the interface in NetworkManager",
         true},
        {ns->clientLink, "0", {}, 1, "but has no connection active on it", true},
        {ns->clientLink, "65534", [&] { ns->StopNetworkManager(); }, 1,
         elevation + "NetworkManager is not running.", false},
        {ns->clientLink, "0", {}, 0, "Ok.", false},
    };
    // Called before the non-root cases run.
    ns->OpenBusToEveryone();
    // 0x7777 sets every read, write and execute flag in QFile::Permissions, so the non-root user
    // can write the tool's state folder.
    QFile::setPermissions(state.path(), QFile::Permissions(0x7777));
    const QStringList saved = Saved();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.interfaceName + " as " + c.user + ": " + c.output).toStdString());
        if (c.before)
            c.before();
        // Every case sets the same server, 198.51.100.99. The direct path is detected as a change
        // in this file.
        const QByteArray resolverBefore = ResolverFile();
        const CommandResult result =
            Switch({"dns", c.interfaceName, "static", "198.51.100.99"}, c.user);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output.toStdString();
        EXPECT_TRUE(result.output.contains(c.output)) << result.output.toStdString();
        // The file must change exactly when the switch succeeded, so no refused case may write it.
        EXPECT_EQ(ResolverFile() != resolverBefore, c.exitCode == 0) << "the direct path ran";
        // With NetworkManager stopped the profile cannot be read back, so the comparison is
        // skipped.
        if (c.networkManagerRuns) { // its own profile stays as it was
            EXPECT_EQ(Saved(), saved);
        }
    }
}

// NetworkManager that lets only root change anything.
class NmSwitchRootOnly : public NmSwitch {
protected:
    QString AuthPolkit() const override { return QStringLiteral("root-only"); }
};

// Under the root-only policy the probe must report denied for the non-root uid and allowed for
// root. Then the non-root switch must fail with a clear message.
TEST_F(NmSwitchRootOnly, ADeniedUserGetsAClearMessageAndNothingChanges) {
    ns->OpenBusToEveryone();
    const QStringList saved = Saved();
    const QString addresses = KernelAddresses();
    const struct {
        QString user;
        QString allows;
    } users[] = {{"65534", "denied"}, {"0", "allowed"}};
    for (const auto& user : users)
        EXPECT_EQ(Rights(user.user), user.allows) << user.user.toStdString();
    const CommandResult result = Switch({"address", ns->clientLink, "static", "198.51.100.10",
                                         "255.255.255.0", "198.51.100.1", "1"},
                                        "65534");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.contains("does not allow this user")) << result.output.toStdString();
    // Both the saved profile and the kernel's addresses stay as captured before the attempt.
    EXPECT_EQ(Saved(), saved);
    EXPECT_EQ(KernelAddresses(), addresses);
}

TEST_F(NmSwitch, AUserNetworkManagerAllowsSwitchesWithoutRoot) {
    ns->OpenBusToEveryone();
    EXPECT_EQ(Rights("65534"), "allowed");
    const CommandResult result = Switch({"dns", ns->clientLink, "static", "203.0.113.53"}, "65534");
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    // Index 4 is ipv4.dns in kSavedFields. value() yields an empty string if fewer lines came
    // back, so a short output fails the comparison instead of crashing.
    EXPECT_EQ(Saved().value(4), "203.0.113.53");
}

// The same scenario program runs twice, as root and as the non-root uid. Each run gets its own
// HOME, XDG folders and state folder inside a temporary directory opened to every user.
TEST_F(NmSwitch, TheEngineSwitchesThroughNetworkManagerAsRootAndAsAnAllowedUser) {
    ns->OpenBusToEveryone();
    for (const QString& user : QStringList{"0", "65534"}) {
        SCOPED_TRACE(user.toStdString());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QFile::setPermissions(home.path(), QFile::Permissions(0x7777));
        QProcessEnvironment env = ns->ClientEnvironment();
        env.insert("ZENTRIO_NETNS_LINK", ns->clientLink);
        env.insert("ZENTRIO_NM_PROFILE", ns->profile);
        env.insert("ZENTRIO_SYSTEM_DIR", kBinFolder);
        env.insert("ZENTRIO_NETSH_STATE_DIR", home.filePath("netsh-state"));
        env.insert("ZENTRIO_RESOLV_CONF", "/etc/netns/" + ns->client + "/resolv.conf");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        QProcess client;
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::MergedChannels);
        client.start(ns->ip, {"netns", "exec", ns->client, "setpriv", "--reuid=" + user,
                              "--regid=" + user, "--clear-groups", kEngineClient});
        // On a three-minute timeout the client is killed before its output is read, so the failure
        // message still shows what it printed.
        const bool finished = client.waitForFinished(180000);
        if (!finished)
            client.kill();
        const QString output = QString::fromUtf8(client.readAll());
        ASSERT_TRUE(finished) << output.toStdString();
        EXPECT_EQ(client.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ]"))) << output.toStdString();
        EXPECT_FALSE(output.contains(QLatin1String("SKIPPED"))) << output.toStdString();
    }
}

// Where no bus can be reached, NetworkManager owns nothing and allows nothing; the rights are
// the capability's alone.
TEST(NmWatchWithoutBus, OwnsNothingAndAllowsNothing) {
    // An address at a path that does not exist. It also replaces whatever an earlier fixture
    // exported in this process.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zentrio-test-bus");
    os::NmWatch watch;
    EXPECT_TRUE(watch.InForce().empty());
    EXPECT_FALSE(watch.AllowsChanges());
    // Two calls give the same value, since with no bus nothing arrives to change the generation.
    EXPECT_EQ(watch.Generation(), watch.Generation());
    // With no NetworkManager rights, permission to change the configuration reduces to the
    // administrative capability check.
    EXPECT_EQ(os::MayChangeNetworkConfiguration(), os::HasNetworkAdminRights());
}

} // namespace
