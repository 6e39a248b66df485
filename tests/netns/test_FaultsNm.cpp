// Faults injected into switches through NetworkManager, confined to namespaces of the test
// (NmNamespace.h): NetworkManager frozen (SIGSTOP) or stopped before each step of a switch, the
// tool killed at each step, other switches at once, an adapter NetworkManager manages but has
// not connected. Afterwards the saved connection and the device must agree (the addresses the
// kernel has are the saved ones), no DHCP client of the tool may run, and the tool's message
// must say what is in force. Checked with nmcli, ip and /proc, apart from the code under test.
#include "FaultKit.h"
#include "NmNamespace.h"
#include "QtPrinters.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kBinFolder = QStringLiteral(NETNS_BIN_FOLDER);
const QString kOk = QStringLiteral("Ok.");
constexpr int kAnswerMs = 1500;

struct Kind {
    const char* name;
    QStringList args; // after "address"/"dns": the interface goes first
    QString saved;    // the saved method, addresses and DNS servers afterwards (from static A)
};

const Kind kStaticA = {"static A",
                       {"address", "static", "198.51.100.10", "255.255.255.0", "198.51.100.1", "1"},
                       "manual|198.51.100.10/24|"};
const Kind kStaticB = {"static B",
                       {"address", "static", "198.51.100.20", "255.255.255.128", "none"},
                       "manual|198.51.100.20/25|"};
const Kind kDhcp = {"dhcp", {"address", "dhcp"}, "auto||"};
const Kind kDnsStatic = {
    "dns static", {"dns", "static", "203.0.113.53"}, "manual|198.51.100.10/24|203.0.113.53"};
const Kind kDnsDhcp = {"dns dhcp", {"dns", "dhcp"}, "manual|198.51.100.10/24|"};
// For an interface of its own, beside the others.
const Kind kStaticOther = {
    "static other", {"address", "static", "203.0.113.10", "255.255.255.0", "none"}, {}};

class NmFaults : public testing::Test {
protected:
    void SetUp() override {
        if (const QString why = NmNamespace::Unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ns = std::make_unique<NmNamespace>();
        const QString failed = ns->Start();
        if (failed.contains(QLatin1String("Operation not permitted")))
            GTEST_SKIP() << "network namespaces are not available here: " << failed.toStdString();
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        ASSERT_TRUE(work.isValid());
        link = ns->clientLink;
        env = ns->ClientEnvironment();
        env.insert("ZENTRIO_NETSH_STATE_DIR", work.filePath("netsh"));
        env.insert("ZENTRIO_RESOLV_CONF", ResolvConf());
        env.insert("ZENTRIO_NETSH_NM_ANSWER_MS", QString::number(kAnswerMs));
        env.insert("ZENTRIO_NETSH_NM_LEASE_MS", "3000");
    }
    void TearDown() override { ns.reset(); }

    QString ResolvConf() const { return "/etc/netns/" + ns->client + "/resolv.conf"; }
    QByteArray ResolverFile() const {
        QFile file(ResolvConf());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::unique_ptr<ToolRun> Start(const Kind& kind, const QString& stopAt = {},
                                   const QString& on = {}) {
        const QStringList args =
            QStringList{kind.args.front(), on.isEmpty() ? link : on} + kind.args.mid(1);
        return std::make_unique<ToolRun>(ns->ip, ns->client, kBinFolder + "/netsh", env, args,
                                         stopAt);
    }
    CommandResult Switch(const Kind& kind, const QString& on = {}) {
        return Start(kind, {}, on)->Finish();
    }

    // The saved connection's IPv4 method, addresses and DNS servers.
    QString Saved() const {
        return ns
            ->Nmcli(
                {"-g", "ipv4.method,ipv4.addresses,ipv4.dns", "connection", "show", ns->profile})
            .output.split('\n')
            .mid(0, 3)
            .join('|');
    }
    QStringList Addresses(const char* family = "-4") const {
        QStringList addresses;
        for (const QString& line :
             ns->Ip({family, "-o", "addr", "show", "dev", link, "scope", "global"})
                 .output.split('\n', Qt::SkipEmptyParts))
            addresses << line.section(QRegularExpression("\\s+"), 3, 3);
        return addresses;
    }
    // Where the device and the saved connection disagree, or a client of the tool runs.
    QStringList Disagreements() const {
        QStringList problems;
        const QStringList saved = Saved().split('|');
        const QStringList addresses = Addresses();
        if (saved.value(0) == "manual") {
            if (addresses != saved.value(1).split(", "))
                problems << "the device has " + addresses.join(',') + ", the connection " +
                                saved.value(1);
        } else {
            for (const QString& address : addresses)
                if (!QRegularExpression("^192\\.0\\.2\\.1([0-4][0-9]|50)/24$")
                         .match(address)
                         .hasMatch())
                    problems << "the device has " + address + " beside DHCP";
            if (addresses.size() > 1)
                problems << "the device has " + addresses.join(',');
        }
        if (!DhcpClientsIn(ns->ip, ns->client, link).empty())
            problems << "a DHCP client of the tool runs";
        return problems;
    }
    // Until they agree (NetworkManager takes its time after it resumes or starts again).
    void ExpectSettledAs(const QString& saved) {
        EXPECT_TRUE(Eventually([&] { return Disagreements().isEmpty(); }))
            << Disagreements().join("; ").toStdString();
        EXPECT_EQ(Saved(), saved);
    }

    std::unique_ptr<NmNamespace> ns;
    QTemporaryDir work;
    QString link;
    QProcessEnvironment env;
};

// NetworkManager does not answer: no switch takes the direct path on an adapter it managed when
// last asked, or when that is not known; only one it did not manage may.
TEST_F(NmFaults, AFrozenNetworkManagerIsNeverBypassed) {
    const QString unmanaged = link + "u";
    ASSERT_TRUE(ns->AddUnmanagedLink(unmanaged).isEmpty());
    ASSERT_EQ(ns->Ip({"link", "set", unmanaged, "up"}).exitCode, 0);
    ASSERT_EQ(Switch(kStaticA).output, kOk);
    ASSERT_EQ(Switch(kDnsStatic, unmanaged).output, kOk); // asked: it does not manage that one
    const QString managed = "NetworkManager did not answer within 1.5 seconds whether it "
                            "manages the interface \"" +
                            link + "\".";
    for (const Kind* kind : {&kStaticB, &kDhcp, &kDnsStatic}) {
        SCOPED_TRACE(kind->name);
        const QByteArray resolver = ResolverFile();
        Frozen frozen(ns->NetworkManagerPid());
        const CommandResult result = Switch(*kind);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, managed + " It managed the interface when last asked, so the "
                                           "interface keeps its previous settings.");
        EXPECT_EQ(ResolverFile(), resolver) << "the direct path ran";
        EXPECT_TRUE(DhcpClientsIn(ns->ip, ns->client, link).empty());
        // Known to be unmanaged: the direct path.
        EXPECT_EQ(Switch(kStaticOther, unmanaged).output, kOk);
        frozen.Thaw();
        ExpectSettledAs(kStaticA.saved);
    }
    // Nothing known: nothing is changed either.
    env.insert("ZENTRIO_NETSH_STATE_DIR", work.filePath("fresh"));
    Frozen frozen(ns->NetworkManagerPid());
    const CommandResult result = Switch(kStaticB);
    EXPECT_EQ(result.output, managed + " Whether it manages the interface is not known, so the "
                                       "interface keeps its previous settings.");
    frozen.Thaw();
    ExpectSettledAs(kStaticA.saved);
}

struct StepCase {
    const Kind* kind;
    QString step;
    bool silentServer; // the DHCP server does not answer
    QString claim;     // contained in the tool's message
    QString saved;     // what is saved and in force afterwards
};

// From static A: each step of a switch, and what must be in force when it is interrupted there.
std::vector<StepCase> StepCases(const QString& cause) {
    const QString kept = cause + " The interface \"%1\" keeps its previous settings.";
    return {
        {&kStaticB, "nm-read", false, kept, kStaticA.saved},
        {&kStaticB, "nm-write", false, kept, kStaticA.saved},
        {&kDhcp, "nm-write", false, kept, kStaticA.saved},
        {&kDnsStatic, "nm-write", false, kept, "manual|198.51.100.10/24|"},
        {&kDhcp, "nm-lease", false,
         cause +
             " The interface \"%1\" is set to DHCP, saved and in force, without a lease so far.",
         kDhcp.saved},
        {&kDhcp, "nm-undo", true,
         "Putting the previous settings back failed: " + cause +
             " The new settings of the interface \"%1\" are saved and in force.",
         kDhcp.saved},
    };
}

enum class Fault { NetworkManagerFrozen, NetworkManagerStopped, ToolKilled };

// From static A, the switch interrupted at its step by the fault; afterwards the message and
// what is saved and in force are as the case says.
class NmStepFaults : public NmFaults {
protected:
    void Interrupt(const StepCase& c, Fault fault) {
        SCOPED_TRACE(std::string(c.kind->name) + " at " + c.step.toStdString());
        ASSERT_EQ(Switch(kStaticA).output, kOk);
        ASSERT_EQ(Switch(kDnsDhcp).output, kOk);
        Frozen server(c.silentServer ? ns->DhcpServerPid() : 0);
        auto run = Start(*c.kind, c.step);
        ASSERT_TRUE(run->WaitUntilStopped()) << run->Finish().output.toStdString();
        if (fault == Fault::ToolKilled) {
            run->Kill();
        } else {
            Frozen frozen(fault == Fault::NetworkManagerFrozen ? ns->NetworkManagerPid() : 0);
            if (fault == Fault::NetworkManagerStopped)
                ns->KillNetworkManager();
            run->Continue();
            const CommandResult result = run->Finish();
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_TRUE(result.output.contains(c.claim.arg(link))) << result.output.toStdString();
        }
        server.Thaw();
        if (fault == Fault::NetworkManagerStopped) {
            ASSERT_EQ(ns->StartNetworkManager(), QString());
        }
        ExpectSettledAs(c.saved);
        if (fault == Fault::ToolKilled) { // and the switch run again is true
            EXPECT_EQ(Switch(*c.kind).output, kOk);
            EXPECT_TRUE(Eventually([&] { return Disagreements().isEmpty(); }))
                << Disagreements().join("; ").toStdString();
        }
    }
};

// NetworkManager frozen at each step: the tool gives up at its deadline, and its message says
// what is in force once NetworkManager runs again (a request whose caller is gone is refused).
TEST_F(NmStepFaults, NetworkManagerFrozenAtEachStep) {
    for (const StepCase& c : StepCases("NetworkManager did not answer within 1.5 seconds."))
        Interrupt(c, Fault::NetworkManagerFrozen);
}

// NetworkManager ended at each step (as a crash ends it) and started again: what it saved is
// what it brings back, and the device agrees.
TEST_F(NmStepFaults, NetworkManagerStoppedAtEachStep) {
    for (const StepCase& c :
         StepCases("NetworkManager stopped during the switch on the interface \"%1\"."))
        Interrupt(c, Fault::NetworkManagerStopped);
}

// The tool killed at each step: the saved connection and the device agree.
TEST_F(NmStepFaults, AToolKilledAtEachStepLeavesTheConnectionAndTheDeviceAgreeing) {
    for (const StepCase& c : StepCases({}))
        Interrupt(c, Fault::ToolKilled);
}

// Switches through NetworkManager at once: the second waits for the first, both are true,
// and the second's settings are saved and in force.
TEST_F(NmFaults, SwitchesThroughNetworkManagerNeverInterleave) {
    const std::pair<const Kind*, const Kind*> pairs[] = {
        {&kStaticB, &kDhcp}, {&kDhcp, &kStaticB}, {&kDnsStatic, &kStaticB}};
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(std::string(first->name) + ", then " + second->name);
        ASSERT_EQ(Switch(kStaticA).output, kOk);
        const auto [one, two] =
            OneAfterTheOther(*Start(*first, "nm-write"), [&] { return Start(*second); });
        EXPECT_EQ(one.output, kOk);
        EXPECT_EQ(two.output, kOk);
        EXPECT_TRUE(Eventually([&] { return Disagreements().isEmpty(); }))
            << Disagreements().join("; ").toStdString();
        EXPECT_EQ(Saved().section('|', 0, 1), second->saved.section('|', 0, 1));
    }
}

// A DHCP client the tool started while NetworkManager was not running ends once NetworkManager
// has connected the adapter: at its next lease event (here a renewal asked for), and at once
// when the tool switches the adapter through NetworkManager. NetworkManager's address and
// default route stay.
TEST_F(NmFaults, ADhcpClientOfTheToolEndsWhereNetworkManagerConnects) {
    for (const bool byRenewal : {true, false}) {
        SCOPED_TRACE(byRenewal ? "renewal" : "switch");
        ASSERT_EQ(Switch(kStaticA).output, kOk);
        ASSERT_EQ(ns->StopNetworkManager(), QString());
        ASSERT_EQ(Switch(kDhcp).output, kOk);
        const std::vector<int> clients = DhcpClientsIn(ns->ip, ns->client, link);
        ASSERT_EQ(clients.size(), 1u);
        ASSERT_EQ(ns->StartNetworkManager(), QString());
        ASSERT_EQ(ns->WaitUntilConnected(), QString());
        if (byRenewal)
            ASSERT_EQ(::kill(clients.front(), SIGUSR1), 0);
        else
            ASSERT_EQ(Switch(kStaticB).output, kOk);
        EXPECT_TRUE(Eventually([&] { return DhcpClientsIn(ns->ip, ns->client, link).empty(); }));
        ExpectSettledAs(byRenewal ? kStaticA.saved : kStaticB.saved);
        EXPECT_TRUE(ns->Ip({"-4", "route", "show", "default", "dev", link})
                        .output.contains(byRenewal ? "via 198.51.100.1" : ""));
    }
}

// The gateway's metric of the command, as on the direct path; other routes keep theirs.
TEST_F(NmFaults, TheGatewayKeepsTheCommandsMetric) {
    const Kind metric7 = {
        "metric 7",
        {"address", "static", "198.51.100.10", "255.255.255.0", "198.51.100.1", "7"},
        kStaticA.saved};
    ASSERT_EQ(Switch(metric7).output, kOk);
    const QString routes = ns->Ip({"-4", "route", "show", "dev", link}).output;
    EXPECT_TRUE(routes.contains(QRegularExpression("default via 198\\.51\\.100\\.1 .*metric 7\\b")))
        << routes.toStdString();
    EXPECT_EQ(routes.count("default"), 1) << routes.toStdString();
}

// IPv6 is the connection's own business: its addresses and routes stay in force through every
// switch, and the device's IPv6 is not started anew (its link-local address stays).
// NetworkManager may take them off for a moment while it applies the IPv4 change.
TEST_F(NmFaults, IPv6AddressesAndRoutesSurviveEverySwitch) {
    ASSERT_EQ(
        ns->Nmcli({"connection", "modify", ns->profile, "ipv6.method", "manual", "ipv6.addresses",
                   "2001:db8::10/64", "ipv6.routes", "2001:db8:1::/64 2001:db8::1"})
            .exitCode,
        0);
    ASSERT_EQ(ns->Nmcli({"connection", "up", ns->profile}).exitCode, 0);
    const auto linkLocal = [&] {
        return ns->Ip({"-6", "-o", "addr", "show", "dev", link, "scope", "link"})
            .output.section(QRegularExpression("\\s+"), 3, 3);
    };
    ASSERT_TRUE(Eventually([&] { return !linkLocal().isEmpty(); }));
    const QString before = linkLocal();
    for (const Kind* kind : {&kStaticA, &kDhcp, &kDnsStatic, &kStaticB, &kDnsDhcp}) {
        SCOPED_TRACE(kind->name);
        ASSERT_EQ(Switch(*kind).output, kOk);
        const auto kept = [&] {
            return Addresses("-6") == QStringList{"2001:db8::10/64"} && linkLocal() == before &&
                   ns->Ip({"-6", "route", "show", "dev", link})
                       .output.contains("2001:db8:1::/64 via 2001:db8::1");
        };
        EXPECT_TRUE(Eventually(kept, 10000))
            << Addresses("-6").join(',').toStdString() << " " << linkLocal().toStdString();
    }
}

// Switches that must not happen, refused with nothing changed: on an adapter NetworkManager
// manages but has not connected (a direct change would compete with NetworkManager once it
// connects it; nothing of the tool may run there), and on a connection that shares its
// network with other computers (set up on purpose).
TEST_F(NmFaults, SwitchesThatMustNotHappenAreRefusedWithNothingChanged) {
    ASSERT_EQ(Switch(kStaticA).output, kOk);
    const struct {
        const char* what;
        QList<QStringList> prepare; // nmcli commands
        std::vector<const Kind*> kinds;
        QString message;
        QString saved;
        QStringList addresses;
    } cases[] = {
        {"managed, not connected",
         {{"connection", "down", ns->profile}},
         {&kDhcp, &kStaticB, &kDnsStatic},
         "NetworkManager manages the interface \"" + link +
             "\" but has no connection active on it: connect the interface in NetworkManager, "
             "then switch again. Nothing was changed.",
         kStaticA.saved,
         {}},
        {"sharing",
         {{"connection", "modify", ns->profile, "ipv4.method", "shared", "ipv4.addresses",
           "203.0.113.1/24"},
          {"connection", "up", ns->profile}},
         {&kStaticA, &kDhcp},
         "The connection of the interface \"" + link +
             "\" shares its network with other computers (IPv4 method \"shared\"), which a "
             "switch of its address would end; it was left as it is.",
         "shared|203.0.113.1/24|",
         {"203.0.113.1/24"}},
    };
    for (const auto& c : cases) {
        for (const QStringList& command : c.prepare)
            ASSERT_EQ(ns->Nmcli(command).exitCode, 0) << command.join(' ').toStdString();
        for (const Kind* kind : c.kinds) {
            SCOPED_TRACE(std::string(c.what) + ": " + kind->name);
            const QByteArray resolver = ResolverFile();
            const CommandResult result = Switch(*kind);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.output, c.message);
            EXPECT_EQ(ResolverFile(), resolver);
            EXPECT_EQ(Saved(), c.saved);
            EXPECT_EQ(Addresses(), c.addresses);
            EXPECT_TRUE(DhcpClientsIn(ns->ip, ns->client, link).empty());
        }
        if (c.addresses.isEmpty()) { // connected again, undisturbed
            ASSERT_EQ(ns->Nmcli({"connection", "up", ns->profile}).exitCode, 0);
            ExpectSettledAs(kStaticA.saved);
        }
    }
}

} // namespace
