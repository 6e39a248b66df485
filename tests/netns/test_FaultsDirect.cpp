// Faults injected into switches on the direct path, in namespaces of the test (dnsmasq serving
// DHCP): switches started while another one runs, the tool killed at each step and run again,
// an interface that goes away, a DHCP server that does not answer. After each, every "Ok." must
// have been true, the tool's state must agree with the kernel and the resolver file, and at
// most the one recorded DHCP client of the tool may run. Checked with ip and /proc, apart from
// the code under test.
#include "FaultKit.h"
#include "QtPrinters.h"
#include "os/linux/NetshState.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kBinFolder = QStringLiteral(NETNS_BIN_FOLDER);

QString Which(const QString& name) {
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
}

// A switch the program builds, without the interface, and the steps it may be stopped at.
struct Kind {
    const char* name;
    QStringList args; // after "address"/"dns": the interface goes first
    QStringList steps;
};

const Kind kStaticA = {"static A",
                       {"address", "static", "192.0.2.10", "255.255.255.0", "192.0.2.1", "1"},
                       {"static-link", "static-state", "static-stop-client"}};
const Kind kStaticB = {"static B",
                       {"address", "static", "192.0.2.20", "255.255.255.0", "none"},
                       {"static-link", "static-state", "static-stop-client"}};
const Kind kDhcp = {"dhcp", {"address", "dhcp"}, {"dhcp-wait", "dhcp-bound", "dhcp-stop-client"}};
const Kind kDnsStatic = {"dns static", {"dns", "static", "198.51.100.7"}, {"dns-state"}};
const Kind kDnsDhcp = {"dns dhcp", {"dns", "dhcp"}, {"dns-state"}};
const Kind* const kKinds[] = {&kStaticA, &kStaticB, &kDhcp, &kDnsStatic, &kDnsDhcp};

// What should be in force: the address part and the DNS part, as the last switches set them.
struct Config {
    const Kind* address = &kDhcp;
    const Kind* dns = &kDnsDhcp;
    Config Then(const Kind& kind) const {
        Config next = *this;
        (kind.args.front() == "address" ? next.address : next.dns) = &kind;
        return next;
    }
    // As Observed() describes it.
    QString Text() const {
        QString text = address == &kStaticA   ? "addresses=192.0.2.10/24 default=192.0.2.1/1"
                       : address == &kStaticB ? "addresses=192.0.2.20/24 default="
                                              : "addresses=LEASE default=192.0.2.1/0";
        text += address == &kDhcp ? " mode=dhcp clients=1" : " mode=static clients=0";
        if (dns == &kDnsStatic)
            text += " dns=198.51.100.7";
        else
            text += address == &kDhcp ? " dns=198.51.100.53" : " dns=";
        return text;
    }
};

class DirectFaults : public testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to create network namespaces";
        for (const char* tool : {"ip", "dnsmasq", "udhcpc"})
            if (Which(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(work.isValid());
        const QString id = QString::number(::getpid());
        server = "zf" + id + "s";
        client = "zf" + id + "c";
        serverLink = "zg" + id + "s";
        link = "zg" + id + "c";
        created = true;
        const QString failed = CreateNamespacePair(ip, server, client, serverLink, link);
        if (failed.contains(QLatin1String("Operation not permitted")))
            GTEST_SKIP() << "network namespaces are not available here: " << failed.toStdString();
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        ASSERT_EQ(Ip({"link", "set", link, "up"}).exitCode, 0);
        StartsInItsOwnSession(dnsmasq);
        dnsmasq.start(ip, QStringList{"netns", "exec", server, Which("dnsmasq")} +
                              DhcpServerArgs(serverLink, work.path()));
        ASSERT_TRUE(dnsmasq.waitForStarted(10000));
        env = QProcessEnvironment::systemEnvironment();
        env.insert("ZENTRIO_NETSH_STATE_DIR", StateFolder());
        env.insert("ZENTRIO_RESOLV_CONF", ResolvConf());
    }
    void TearDown() override {
        dnsmasq.kill();
        dnsmasq.waitForFinished(5000);
        if (created)
            for (const QString& ns : {server, client})
                RemoveNamespace(ip, ns);
    }

    QString StateFolder() const { return work.filePath("netsh"); }
    QString ResolvConf() const { return "/etc/netns/" + client + "/resolv.conf"; }
    CommandResult Ip(const QStringList& args) const {
        return RunCommand(ip, QStringList{"-n", client} + args);
    }
    QStringList Args(const Kind& kind, const QString& on = {}) const {
        return QStringList{kind.args.front(), on.isEmpty() ? link : on} + kind.args.mid(1);
    }
    std::unique_ptr<ToolRun> Start(const Kind& kind, const QString& stopAt = {},
                                   const QString& on = {}) {
        return std::make_unique<ToolRun>(ip, client, kBinFolder + "/netsh", env, Args(kind, on),
                                         stopAt);
    }
    CommandResult Switch(const Kind& kind) { return Start(kind)->Finish(); }
    // Brings the interface to a configuration by two plain switches.
    void Reset(const Config& config) {
        for (const Kind* kind : {config.address, config.dns}) {
            const CommandResult result = Switch(*kind);
            ASSERT_EQ(result.output, "Ok.") << kind->name;
        }
    }

    os::NetshState State() const {
        os::NetshState state;
        os::ReadNetshState(StateFolder().toStdString(), link.toStdString(), state);
        return state;
    }
    QStringList OwnResolverLines() const {
        QFile file(ResolvConf());
        QStringList own;
        if (file.open(QIODevice::ReadOnly))
            for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
                if (line.endsWith(" # netsh " + link))
                    own << line;
        return own;
    }
    QStringList Addresses(const char* family = "-4") const {
        QStringList addresses;
        for (const QString& line :
             Ip({family, "-o", "addr", "show", "dev", link, "scope", "global"})
                 .output.split('\n', Qt::SkipEmptyParts))
            addresses << line.section(QRegularExpression("\\s+"), 3, 3);
        return addresses;
    }

    // What is in force, in the words of Config::Text().
    QString Observed() const {
        QStringList addresses = Addresses();
        for (QString& address : addresses)
            if (QRegularExpression("^192\\.0\\.2\\.1([0-4][0-9]|50)/24$").match(address).hasMatch())
                address = "LEASE";
        const QString route = Ip({"-4", "route", "show", "default", "dev", link}).output;
        const auto via = QRegularExpression("via (\\S+)").match(route);
        const auto metric = QRegularExpression("metric (\\d+)").match(route);
        const QString defaults =
            via.hasMatch() ? via.captured(1) + "/" + (metric.hasMatch() ? metric.captured(1) : "0")
                           : QString();
        QStringList servers;
        for (const QString& line : OwnResolverLines())
            servers << line.section(' ', 1, 1);
        const os::NetshState state = State();
        return QStringLiteral("addresses=%1 default=%2 mode=%3 clients=%4 dns=%5")
            .arg(addresses.join(','), defaults, state.dhcp ? "dhcp" : "static")
            .arg(DhcpClientsIn(ip, client, link).size())
            .arg(servers.join(','));
    }

    // Where the tool's state disagrees with the kernel, the resolver file or the processes.
    QStringList Disagreements() const {
        QStringList problems;
        const os::NetshState state = State();
        const std::vector<int> clients = DhcpClientsIn(ip, client, link);
        if (state.dhcpStarter != 0)
            problems << QStringLiteral("the state names a starter %1").arg(state.dhcpStarter);
        if (QFile::exists(StateFolder() + "/private/" + link + ".switch"))
            problems << "a switch record was left behind";
        if (state.dhcp && clients != std::vector<int>{state.dhcpClientPid})
            problems << QStringLiteral("%1 clients serve, the state names %2")
                            .arg(clients.size())
                            .arg(state.dhcpClientPid);
        if (!state.dhcp && !clients.empty())
            problems
                << QStringLiteral("%1 clients run beside a static address").arg(clients.size());
        if (state.dhcp && state.leaseBound != (Addresses().size() == 1))
            problems << "the state's lease and the kernel's addresses differ";
        QStringList recorded;
        for (const std::string& line : state.resolvLines)
            recorded << QString::fromStdString(line);
        if (recorded != OwnResolverLines())
            problems << "the resolver lines differ from the recorded ones";
        return problems;
    }

    QString ip = Which(QStringLiteral("ip"));
    QString server, client, serverLink, link;
    bool created = false;
    QTemporaryDir work;
    QProcess dnsmasq;
    QProcessEnvironment env;
};

const QString kOk = QStringLiteral("Ok.");

// A DHCP switch waits for its lease while another switch of the same interface starts: the
// second waits for the first, and both tell the truth.
TEST_F(DirectFaults, ASwitchStartedWhileADhcpSwitchWaitsForItsLeaseWaitsForIt) {
    for (const Kind* second : {&kStaticA, &kDhcp}) {
        SCOPED_TRACE(second->name);
        ASSERT_NO_FATAL_FAILURE(Reset(Config{}));
        auto first = Start(kDhcp);
        std::unique_ptr<ToolRun> next;
        {
            Frozen server(dnsmasq.processId()); // the new client waits for an answer
            ASSERT_TRUE(Eventually([&] { return DhcpClientsIn(ip, client, link).size() == 2; }))
                << "the new client did not start";
            next = Start(*second);
            QThread::msleep(300);
        }
        EXPECT_EQ(first->Finish().output, kOk);
        EXPECT_EQ(next->Finish().output, kOk);
        EXPECT_EQ(Disagreements(), QStringList());
        EXPECT_EQ(Observed(), Config{}.Then(kDhcp).Then(*second).Text());
    }
}

// Every kind of switch started while another one is stopped at a step in the middle: the second
// does not run before the first has ended, both print "Ok.", and the second's configuration
// is in force.
TEST_F(DirectFaults, SwitchesOfOneInterfaceNeverInterleave) {
    for (const Kind* first : kKinds)
        for (const Kind* second : kKinds) {
            const QString step = first->steps.value(first->steps.size() / 2);
            SCOPED_TRACE(std::string(first->name) + " stopped at " + step.toStdString() +
                         ", then " + second->name);
            ASSERT_NO_FATAL_FAILURE(Reset(Config{}));
            const auto [one, two] =
                OneAfterTheOther(*Start(*first, step), [&] { return Start(*second); });
            EXPECT_EQ(one.output, kOk);
            EXPECT_EQ(two.output, kOk);
            EXPECT_EQ(Disagreements(), QStringList());
            EXPECT_EQ(Observed(), Config{}.Then(*first).Then(*second).Text());
        }
}

// The tool killed at each step of each kind of switch; the next run settles what it left
// (before its state was complete: put back; after: finished) and is true itself.
TEST_F(DirectFaults, TheNextRunSettlesWhatAKilledSwitchLeft) {
    const Config fromDhcp;
    const Config fromStatic = Config{}.Then(kStaticA);
    struct Case {
        Config initial;
        const Kind* kind;
        QString step;
        bool completed; // the state was complete when it was killed
    } cases[] = {
        {fromDhcp, &kStaticA, "static-link", false},
        {fromDhcp, &kStaticA, "static-state", false},
        {fromDhcp, &kStaticA, "static-stop-client", true},
        {fromDhcp, &kDhcp, "dhcp-wait", false},
        {fromDhcp, &kDhcp, "dhcp-bound", false},
        {fromDhcp, &kDhcp, "dhcp-stop-client", true},
        {fromDhcp, &kDnsStatic, "dns-state", false},
        {fromStatic, &kDhcp, "dhcp-wait", false},
        {fromStatic, &kDhcp, "dhcp-bound", false},
        {fromStatic, &kDhcp, "dhcp-stop-client", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind->name) + " from " + c.initial.address->name +
                     " killed at " + c.step.toStdString());
        ASSERT_NO_FATAL_FAILURE(Reset(c.initial));
        auto run = Start(*c.kind, c.step);
        ASSERT_TRUE(run->WaitUntilStopped()) << run->Finish().output.toStdString();
        run->Kill();
        // A switch that leaves the address alone: the DHCP DNS server stays in force with it.
        EXPECT_EQ(Switch(kDnsDhcp).output, kOk);
        EXPECT_EQ(Disagreements(), QStringList());
        const Config settled = c.completed ? c.initial.Then(*c.kind) : c.initial;
        EXPECT_EQ(Observed(), settled.Then(kDnsDhcp).Text());
        // And the killed switch again.
        EXPECT_EQ(Switch(*c.kind).output, kOk);
        EXPECT_EQ(Disagreements(), QStringList());
        EXPECT_EQ(Observed(), settled.Then(kDnsDhcp).Then(*c.kind).Text());
    }
}

// After a DHCP switch was killed while its client waited, the client that served before is
// the interface's again: its renewal is applied, not ignored.
TEST_F(DirectFaults, AfterAKilledDhcpSwitchTheRecordedClientRenewsAgain) {
    ASSERT_NO_FATAL_FAILURE(Reset(Config{}));
    const int recorded = State().dhcpClientPid;
    ASSERT_GT(recorded, 0);
    {
        Frozen server(dnsmasq.processId());
        auto run = Start(kDhcp, "dhcp-wait");
        ASSERT_TRUE(run->WaitUntilStopped());
        run->Kill();
    }
    ASSERT_EQ(::kill(recorded, SIGUSR1), 0); // udhcpc renews its lease
    EXPECT_TRUE(Eventually([&] {
        const os::NetshState state = State();
        return state.dhcpStarter == 0 && state.leaseBound && state.dhcpClientPid == recorded &&
               Disagreements().isEmpty();
    })) << Disagreements().join("; ").toStdString();
    EXPECT_EQ(Observed(), Config{}.Text());
}

// The interface goes away while a switch is under way: that is what the message says, and
// nothing claims a DHCP server stayed silent or that putting back failed.
TEST_F(DirectFaults, AnInterfaceThatGoesAwayIsNamedAsTheCause) {
    const QString gone = "zh" + QString::number(::getpid());
    for (const auto& [kind, step] : {std::pair{&kDhcp, "dhcp-wait"}, {&kStaticA, "static-link"}}) {
        SCOPED_TRACE(kind->name);
        ASSERT_EQ(Ip({"link", "add", gone, "type", "veth", "peer", "name", gone + "p"}).exitCode,
                  0);
        ASSERT_EQ(Ip({"link", "set", gone, "up"}).exitCode, 0);
        auto run = Start(*kind, step, gone);
        ASSERT_TRUE(run->WaitUntilStopped()) << run->Finish().output.toStdString();
        ASSERT_EQ(Ip({"link", "del", gone}).exitCode, 0);
        run->Continue();
        const CommandResult result = run->Finish();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, "The interface \"" + gone + "\" went away during the switch.");
        EXPECT_TRUE(DhcpClientsIn(ip, client, gone).empty());
    }
}

TEST_F(DirectFaults, ASilentDhcpServerIsReportedAsSuchAndThePreviousConfigurationStays) {
    const Config before = Config{}.Then(kStaticA).Then(kDnsStatic);
    ASSERT_NO_FATAL_FAILURE(Reset(before));
    Frozen server(dnsmasq.processId());
    const CommandResult result = Switch(kDhcp);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "No DHCP server answered on the interface \"" + link + "\" within 4 seconds.");
    EXPECT_EQ(Disagreements(), QStringList());
    EXPECT_EQ(Observed(), before.Text());
}

// IPv6 belongs to others: no switch of either kind touches its addresses or routes.
TEST_F(DirectFaults, IPv6AddressesAndRoutesSurviveEverySwitch) {
    ASSERT_EQ(Ip({"-6", "addr", "add", "2001:db8::10/64", "dev", link, "nodad"}).exitCode, 0);
    ASSERT_EQ(
        Ip({"-6", "route", "add", "2001:db8:1::/64", "via", "2001:db8::1", "dev", link}).exitCode,
        0);
    for (const Kind* kind : kKinds) {
        SCOPED_TRACE(kind->name);
        EXPECT_EQ(Switch(*kind).output, kOk);
        EXPECT_EQ(Addresses("-6"), QStringList{"2001:db8::10/64"});
        EXPECT_TRUE(Ip({"-6", "route", "show", "dev", link})
                        .output.contains("2001:db8:1::/64 via 2001:db8::1"));
    }
}

// Whatever the caller's umask, what the tool makes can be read by every user; and a link
// planted where its state file goes is not followed.
TEST_F(DirectFaults, TheToolsFilesAreReadableByEveryUserAndALinkIsNotFollowed) {
    const QString fresh = work.filePath("fresh");
    env.insert("ZENTRIO_NETSH_STATE_DIR", fresh + "/netsh");
    env.insert("ZENTRIO_RESOLV_CONF", fresh + "/resolv.conf");
    ASSERT_TRUE(QDir().mkpath(fresh));
    const mode_t old = ::umask(077);
    const CommandResult result = Switch(kDnsStatic);
    ::umask(old);
    ASSERT_EQ(result.output, kOk);
    const auto mode = [](const QString& path) {
        struct stat info {};
        return ::lstat(path.toLocal8Bit().constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    };
    EXPECT_EQ(mode(fresh + "/resolv.conf"), 0644u);
    EXPECT_EQ(mode(fresh + "/netsh"), 0755u);
    EXPECT_EQ(mode(fresh + "/netsh/" + link), 0644u);

    const QString target = work.filePath("target");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("untouched\n");
    }
    QFile::remove(fresh + "/netsh/" + link);
    ASSERT_TRUE(QFile::link(target, fresh + "/netsh/" + link));
    ASSERT_EQ(Switch(kDnsDhcp).output, kOk);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "untouched\n");
    EXPECT_FALSE(QFileInfo(fresh + "/netsh/" + link).isSymLink());
}

} // namespace
