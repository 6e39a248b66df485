// The engine's scenario inside the client namespace (started by test_NetnsEngine.cpp under
// `ip netns exec`; not a test of its own). The interface is the veth end named by
// $ZENTRIO_NETNS_LINK; the state is checked with `ip` itself, independently of the engine.
#include "EngineScenario.h"
#include "RegistryEx.h"
#include "os/System.h"
#include "os/linux/NetworkView.h"
#include "uSwitchCheck.h"

#include "FakeDhcpClient.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <csignal>
#include <functional>
#include <thread>
#include <gtest/gtest.h>
#include <ostream>

namespace {

QString ResolvConf() {
    QFile file(qEnvironmentVariable("ZENTRIO_NETNS_RESOLV"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whether the resolver file has a nameserver line for the server (whatever follows it).
bool ListsServer(const char* server) {
    return ResolvConf().contains(QRegularExpression(
        QStringLiteral("^nameserver %1(\\s|$)").arg(QRegularExpression::escape(server)),
        QRegularExpression::MultilineOption));
}

// The udhcpc processes serving the interface.
std::vector<int> DhcpClientsOf(const QString& link) {
    std::vector<int> clients;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (number && os::DhcpClientAlive(pid, link.toStdString()))
            clients.push_back(pid);
    }
    return clients;
}

// Another program that changes the interface back as soon as the tool has changed it: the tool
// reports success, and the check after the switch reports that it did not take.
class Undoer {
public:
    // AUndo runs whenever ATriggered says the interface needs undoing, until the object goes.
    Undoer(std::function<bool()> ATriggered, std::function<void()> AUndo)
        : thread_([this, triggered = std::move(ATriggered), undo = std::move(AUndo)] {
              while (!stop_) {
                  if (triggered()) {
                      undo();
                      ++undone_;
                  }
                  QThread::msleep(5);
              }
          }) {}
    ~Undoer() {
        stop_ = true;
        thread_.join();
    }
    int Undone() const { return undone_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> undone_{0};
    std::thread thread_;
};

// Short waits: the interface never settles on the profile here.
struct ShortCheck {
    ShortCheck() {
        SwitchCheckOptions().StaticWaitMs = 2000;
        SwitchCheckOptions().DhcpWaitMs = 2000;
    }
    ~ShortCheck() { SwitchCheckOptions() = saved; }
    TSwitchCheckOptions saved = SwitchCheckOptions();
};

class EngineScenario : public EngineScenarioBase {
protected:
    static void SetUpTestSuite() {
        EngineScenarioBase::SetUpTestSuite();
        // Only with a resolver file of the namespace's own.
        ASSERT_EQ(Inode("/etc/resolv.conf"),
                  Inode(qEnvironmentVariable("ZENTRIO_NETNS_RESOLV").toLocal8Bit().constData()))
            << "/etc/resolv.conf is not the namespace's own file";
    }

    // From 192.0.2.44/24 in force, switches to the profile AProfile sets while another program
    // puts 192.0.2.44/24 back whenever ANeedsUndoing says the switch took. The message of the
    // failure, empty when the switch was reported as done.
    QString SwitchUndone(const std::function<bool()>& ANeedsUndoing,
                         const std::function<void()>& AProfile) {
        Static(MakeIp(192, 0, 2, 44), MakeIp(0, 0, 0, 0), true);
        profile->Switch();
        EXPECT_TRUE(profile->IsActive());
        ShortCheck check;
        Undoer undoer(ANeedsUndoing, [] {
            Ip({"addr", "flush", "dev", Link()});
            Ip({"addr", "add", "192.0.2.44/24", "dev", Link()});
        });
        AProfile();
        QString message;
        try {
            profile->Switch();
        } catch (const ESwitchNotTaken& e) {
            message = e.Message();
        }
        EXPECT_GT(undoer.Undone(), 0);
        EXPECT_FALSE(profile->Applying());
        return message;
    }
};

TEST_F(EngineScenario, StaticProfileWithGatewayIsAppliedOnceAndIsInForce) {
    Static(MakeIp(192, 0, 2, 10), MakeIp(192, 0, 2, 1), false, MakeIp(198, 51, 100, 7));
    profile->Switch();
    EXPECT_GT(toolOutputs, 0);
    EXPECT_TRUE(Ip({"-4", "-o", "addr", "show", "dev", Link()}).contains("inet 192.0.2.10/24"));
    const QString routes = Ip({"-4", "route", "show", "default", "dev", Link()});
    EXPECT_TRUE(routes.contains(QRegularExpression("default via 192\\.0\\.2\\.1 .*metric 1\\b")))
        << routes.toStdString();
    EXPECT_TRUE(ListsServer("198.51.100.7"));
    EXPECT_TRUE(profile->IsActive()); // reads the adapter's values again
    EXPECT_EQ(adapter->IPAddress(), QStringLiteral("192.0.2.10"));
    EXPECT_EQ(adapter->SubnetMask(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(adapter->Gateway(), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(adapter->DNS(), QStringLiteral("198.51.100.7"));
    EXPECT_FALSE(adapter->AutoIP());

    toolOutputs = 0;
    const QStringList arguments = profile->Netsh().Runner().Arguments();
    profile->Switch();
    EXPECT_EQ(toolOutputs, 0) << "switching a profile in force ran the tool";
    EXPECT_EQ(profile->Netsh().Runner().Arguments(), arguments);
}

TEST_F(EngineScenario, NoGatewayLeavesNoDefaultRouteThroughTheInterface) {
    Static(MakeIp(192, 0, 2, 10), MakeIp(192, 0, 2, 1), true);
    profile->Switch();
    ASSERT_FALSE(Ip({"-4", "route", "show", "default", "dev", Link()}).trimmed().isEmpty());
    Static(MakeIp(192, 0, 2, 11), MakeIp(0, 0, 0, 0), true);
    profile->Switch();
    EXPECT_TRUE(Ip({"-4", "route", "show", "default", "dev", Link()}).trimmed().isEmpty());
    const QString addresses = Ip({"-4", "-o", "addr", "show", "dev", Link()});
    EXPECT_TRUE(addresses.contains("inet 192.0.2.11/24"));
    EXPECT_FALSE(addresses.contains("192.0.2.10/")) << "the old address stayed";
    EXPECT_TRUE(profile->IsActive());
    EXPECT_TRUE(adapter->Gateway().isEmpty());
}

TEST_F(EngineScenario, DhcpProfileObtainsALeaseAndIsInForce) {
    profile->SetAutoIp(true);
    profile->SetAutoDns(true);
    profile->Switch();
    const QString addresses = Ip({"-4", "-o", "addr", "show", "dev", Link()});
    EXPECT_TRUE(addresses.contains(QRegularExpression("inet 192\\.0\\.2\\.1([0-4][0-9]|50)/24")))
        << addresses.toStdString();
    EXPECT_TRUE(Ip({"-4", "route", "show", "default", "dev", Link()}).contains("via 192.0.2.1"));
    EXPECT_TRUE(profile->IsActive());
    EXPECT_TRUE(adapter->AutoIP());
    EXPECT_TRUE(adapter->AutoDNS());
    EXPECT_TRUE(adapter->DNS().isEmpty());
    EXPECT_TRUE(ListsServer("198.51.100.53")) << ResolvConf().toStdString();
    EXPECT_TRUE(ResolvConf().contains("nameserver 203.0.113.53\n")) << "a foreign line was lost";
}

TEST_F(EngineScenario, StaticDnsShowsInResolvConfAndDhcpDnsBringsBackTheLeasedServer) {
    profile->SetAutoIp(true);
    profile->SetAutoDns(true);
    profile->Switch();
    ASSERT_TRUE(profile->IsActive());
    ASSERT_TRUE(adapter->AutoIP());

    profile->SetAutoDns(false);
    profile->SetDns(MakeIp(198, 51, 100, 7));
    profile->Switch();
    EXPECT_TRUE(ListsServer("198.51.100.7"));
    EXPECT_FALSE(ListsServer("198.51.100.53"));
    EXPECT_TRUE(profile->IsActive());
    EXPECT_EQ(adapter->DNS(), QStringLiteral("198.51.100.7"));

    profile->SetAutoDns(true);
    profile->Switch();
    EXPECT_TRUE(ListsServer("198.51.100.53"));
    EXPECT_FALSE(ListsServer("198.51.100.7"));
    EXPECT_TRUE(profile->IsActive());
    EXPECT_TRUE(adapter->DNS().isEmpty());
    EXPECT_TRUE(adapter->AutoDNS());
    EXPECT_TRUE(ResolvConf().contains("nameserver 203.0.113.53\n")) << "a foreign line was lost";
}

TEST_F(EngineScenario, TwoDnsServersAreInForceInTheirOrder) {
    Static(MakeIp(192, 0, 2, 10), MakeIp(192, 0, 2, 1), false, MakeIp(198, 51, 100, 7));
    profile->SetAlternateDns(MakeIp(198, 51, 100, 8));
    profile->Switch();
    EXPECT_TRUE(ResolvConf().contains(QRegularExpression(
        "^nameserver 198\\.51\\.100\\.7\\b.*\\nnameserver 198\\.51\\.100\\.8\\b.*\\n"
        "nameserver 203\\.0\\.113\\.53\\n",
        QRegularExpression::MultilineOption)))
        << ResolvConf().toStdString();
    EXPECT_EQ(adapter->DNS(), QStringLiteral("198.51.100.7,198.51.100.8"));
    EXPECT_TRUE(profile->IsActive());
    toolOutputs = 0;
    profile->Switch();
    EXPECT_EQ(toolOutputs, 0) << "switching a profile in force ran the tool";

    // Without the second server, the second line goes.
    profile->SetAlternateDns({});
    EXPECT_FALSE(profile->IsActive());
    profile->Switch();
    EXPECT_TRUE(ListsServer("198.51.100.7"));
    EXPECT_FALSE(ListsServer("198.51.100.8"));
    EXPECT_EQ(adapter->DNS(), QStringLiteral("198.51.100.7"));
    EXPECT_TRUE(profile->IsActive());
}

TEST_F(EngineScenario, AStaticSwitchAnotherProgramUndoesIsReportedAsNotTaken) {
    const QString message = SwitchUndone(
        [] {
            return Ip({"-4", "-o", "addr", "show", "dev", Link()})
                .contains(QLatin1String("inet 192.0.2.10/"));
        },
        [this] { Static(MakeIp(192, 0, 2, 10), MakeIp(0, 0, 0, 0), true); });
    EXPECT_EQ(message,
              QStringLiteral("The adapter has the address 192.0.2.44 instead of 192.0.2.10."));
}

TEST_F(EngineScenario, ADhcpSwitchAnotherProgramUndoesIsReportedAsNotTaken) {
    // The other program ends the DHCP client the tool started once the tool has recorded it
    // (that is, once the lease was in place).
    const QString message = SwitchUndone(
        [] {
            os::NetshState state;
            return os::ReadNetshState(os::NetshStateFolder(), Link().toStdString(), state) &&
                   state.dhcpClientPid > 0 &&
                   os::DhcpClientAlive(state.dhcpClientPid, Link().toStdString()) &&
                   ::kill(state.dhcpClientPid, SIGKILL) == 0;
        },
        [this] { Dhcp(true); });
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("The adapter still has 192.0.2.44; DHCP did not take.")))
        << message.toStdString();
}

TEST_F(EngineScenario, TwoAdaptersEachKeepTheirOwnDefaultGateway) {
    Static(MakeIp(192, 0, 2, 10), MakeIp(192, 0, 2, 1), true);
    profile->Switch();

    // A second adapter, as a machine with wired and wireless networks has.
    const QString second = QStringLiteral("ztsecond%1").arg(::getpid() % 1000);
    const QString created =
        Ip({"link", "add", second, "type", "veth", "peer", "name", second + "p"});
    ASSERT_TRUE(created.trimmed().isEmpty()) << created.toStdString();
    struct Remove {
        QString link;
        ~Remove() { Ip({"link", "del", link}); }
    } remove{second};
    Ip({"link", "set", "dev", second + "p", "up"});
    adapters->Refresh();
    TIpAdapter* other = Find(second);
    ASSERT_NE(other, nullptr);
    auto ownedProfile = std::make_unique<TIpProfileImpl>();
    TIpProfileImpl* otherProfile = ownedProfile.get();
    profiles.Add(std::move(ownedProfile));
    otherProfile->SetAdapter(other);
    otherProfile->SetAutoIp(false);
    otherProfile->SetIpAddress(MakeIp(198, 51, 100, 10));
    otherProfile->SetMask(MakeIp(255, 255, 255, 0));
    otherProfile->SetGateway(MakeIp(198, 51, 100, 1));
    otherProfile->SetAutoDns(true);

    otherProfile->Switch();
    const QString routes = Ip({"-4", "route", "show", "default", "dev", second});
    EXPECT_TRUE(routes.contains(QRegularExpression("default via 198\\.51\\.100\\.1 .*metric 1\\b")))
        << routes.toStdString();
    EXPECT_TRUE(otherProfile->IsActive());
    // The first adapter's gateway is untouched.
    EXPECT_FALSE(Ip({"-4", "route", "show", "default", "dev", Link()}).trimmed().isEmpty());
    adapters->Refresh();
    profile->SetAdapter(Find(Link()));
    EXPECT_TRUE(profile->IsActive());
}

// udhcpc goes on in a process of its own after the lease: that one is recorded, and a switch
// to a static address ends it, so it cannot bring its lease back later.
TEST_F(EngineScenario, SwitchingFromDhcpToStaticLeavesNoClientBehind) {
    profile->SetAutoIp(true);
    profile->SetAutoDns(true);
    profile->Switch();
    os::NetshState state;
    ASSERT_TRUE(os::ReadNetshState(os::NetshStateFolder(), Link().toStdString(), state));
    EXPECT_TRUE(os::DhcpClientAlive(state.dhcpClientPid, Link().toStdString()))
        << "recorded client " << state.dhcpClientPid;
    EXPECT_EQ(DhcpClientsOf(Link()), std::vector<int>{state.dhcpClientPid});
    EXPECT_TRUE(profile->IsActive());

    Static(MakeIp(192, 0, 2, 10), MakeIp(0, 0, 0, 0), true);
    profile->Switch();
    EXPECT_TRUE(DhcpClientsOf(Link()).empty()) << "a DHCP client still serves the interface";
    EXPECT_TRUE(profile->IsActive());
}

// A client the tool no longer records (left over from an earlier DHCP mode) gets a lease: it
// must neither change the static address nor go on running.
TEST_F(EngineScenario, AClientThatNoLongerOwnsTheInterfaceCannotApplyItsLease) {
    Static(MakeIp(192, 0, 2, 10), MakeIp(0, 0, 0, 0), true);
    profile->Switch();
    ASSERT_TRUE(DhcpClientsOf(Link()).empty());
    const QString udhcpc =
        QStandardPaths::findExecutable(QStringLiteral("udhcpc"), {"/usr/sbin", "/sbin", "/bin"});
    ASSERT_FALSE(udhcpc.isEmpty());
    // In the foreground, ending after its lease (-q) should nobody end it before.
    const CommandResult result =
        RunCommand(udhcpc, {"-f", "-q", "-n", "-t", "4", "-T", "1", "-i", Link(), "-s",
                            qEnvironmentVariable("ZENTRIO_SYSTEM_DIR") + "/netsh-dhcp-script"});
    EXPECT_NE(result.output.indexOf(QLatin1String("does not serve the interface")), -1)
        << result.output.toStdString();
    const QString addresses = Ip({"-4", "-o", "addr", "show", "dev", Link()});
    EXPECT_TRUE(addresses.contains("inet 192.0.2.10/24")) << addresses.toStdString();
    EXPECT_FALSE(addresses.contains(QRegularExpression("inet 192\\.0\\.2\\.1([0-4][0-9]|50)/")))
        << "the lease was applied: " << addresses.toStdString();
    EXPECT_TRUE(DhcpClientsOf(Link()).empty());
    EXPECT_TRUE(profile->IsActive());
}

// Interfaces without a permanent hardware address share another's current one: a bridge takes
// its port's. Both are listed, each under a GUID of its own.
TEST_F(EngineScenario, ABridgeAndItsPortAreListedUnderGuidsOfTheirOwn) {
    const QString id = QString::number(::getpid() % 1000);
    const QString port = QStringLiteral("ztport") + id, bridge = QStringLiteral("ztbr") + id;
    struct Remove {
        QStringList links;
        ~Remove() {
            for (const QString& link : links)
                Ip({"link", "del", link});
        }
    } remove{{bridge, port}};
    ASSERT_TRUE(
        Ip({"link", "add", port, "type", "veth", "peer", "name", port + "p"}).trimmed().isEmpty());
    const QString made = Ip({"link", "add", bridge, "type", "bridge"});
    ASSERT_TRUE(made.trimmed().isEmpty()) << made.toStdString();
    ASSERT_TRUE(Ip({"link", "set", "dev", port, "master", bridge}).trimmed().isEmpty());
    const auto macOf = [](const QString& link) {
        const QString text = Ip({"-o", "link", "show", "dev", link});
        return QRegularExpression("link/ether (\\S+)").match(text).captured(1);
    };
    ASSERT_EQ(macOf(bridge), macOf(port)) << "the bridge did not take its port's address";

    adapters->Refresh();
    TIpAdapter* bridgeAdapter = Find(bridge);
    TIpAdapter* portAdapter = Find(port);
    ASSERT_NE(bridgeAdapter, nullptr) << "the bridge is hidden";
    ASSERT_NE(portAdapter, nullptr) << "the port is hidden";
    EXPECT_NE(bridgeAdapter->GUID(), portAdapter->GUID());
    const QString bridgeGuid = bridgeAdapter->GUID();
    adapters->Refresh();
    ASSERT_NE(Find(bridge), nullptr);
    EXPECT_EQ(Find(bridge)->GUID(), bridgeGuid) << "the GUID changed with a refresh";
    TRegistryEx registry(os::SystemRegistry());
    for (TIpAdapter* adapter : {Find(bridge), Find(port)}) {
        ASSERT_TRUE(registry.OpenKeyReadOnly(QString::fromLatin1(os::kNetworkConnectionsKey) +
                                             "\\" + adapter->GUID() + "\\Connection"));
        EXPECT_EQ(registry.ReadString("Name"), adapter->Name());
    }
    // Each adapter is listed once.
    QStringList guids;
    for (int i = 0; i < adapters->Count(); ++i)
        guids << adapters->Items(i)->GUID();
    EXPECT_EQ(guids.removeDuplicates(), 0) << guids.join(' ').toStdString();
}

// What a failed change must leave exactly as it was.
struct Configuration {
    QString addresses, routes, link, resolv, state;
    bool operator==(const Configuration&) const = default;
};

QString StateText(const QString& link) {
    QFile file(QString::fromStdString(os::NetshStateFolder()) + "/" + link);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

Configuration ConfigurationOf(const QString& link) {
    QString flags = Ip({"-o", "link", "show", "dev", link});
    flags = QRegularExpression("<[^>]*>").match(flags).captured(0);
    return {Ip({"-4", "-o", "addr", "show", "dev", link}), Ip({"-4", "route", "show"}), flags,
            ResolvConf(), StateText(link)};
}

void PrintTo(const Configuration& c, std::ostream* out) {
    *out << "\naddresses: " << c.addresses.toStdString() << "routes: " << c.routes.toStdString()
         << "link: " << c.link.toStdString() << "\nresolv.conf: " << c.resolv.toStdString()
         << "state: " << c.state.toStdString();
}

CommandResult RunTool(const QStringList& args) {
    return RunCommand(qEnvironmentVariable("ZENTRIO_SYSTEM_DIR") + QStringLiteral("/netsh"), args);
}

// A change the kernel refuses part way (the link cannot come up once the new address is in
// place) puts back the previous addresses, the tool's state and resolver lines, and leaves the
// DHCP client serving.
TEST_F(EngineScenario, AStepTheKernelRefusesPutsBackThePreviousConfiguration) {
    // Two macvlans with one hardware address: the second cannot come up.
    const QString id = QString::number(::getpid() % 1000);
    const QString lower = QStringLiteral("ztlow") + id, first = QStringLiteral("ztmv1") + id,
                  second = QStringLiteral("ztmv2") + id;
    struct Remove {
        QString link;
        ~Remove() { Ip({"link", "del", link}); }
    } remove{lower};
    ASSERT_TRUE(Ip({"link", "add", lower, "type", "veth", "peer", "name", lower + "p"})
                    .trimmed()
                    .isEmpty());
    const QString made = Ip({"link", "add", "link", lower, "name", first, "type", "macvlan"});
    if (made.contains(QLatin1String("Unknown device type")))
        GTEST_SKIP() << "macvlan interfaces are not available here";
    ASSERT_TRUE(made.trimmed().isEmpty()) << made.toStdString();
    ASSERT_TRUE(
        Ip({"link", "add", "link", lower, "name", second, "type", "macvlan"}).trimmed().isEmpty());
    for (const QString& link : {first, second})
        Ip({"link", "set", "dev", link, "address", "02:00:00:00:00:01"});
    Ip({"link", "set", "dev", lower, "up"});
    Ip({"link", "set", "dev", first, "up"});
    ASSERT_TRUE(Ip({"addr", "add", "203.0.113.10/24", "dev", second}).trimmed().isEmpty());

    // As a DHCP lease leaves it: a client serving it and the lease's DNS server.
    const std::string name = second.toStdString();
    FakeDhcpClient client(name);
    ASSERT_TRUE(os::DhcpClientAlive(client.Pid(), name));
    os::NetshState state;
    state.dhcp = true;
    state.leaseBound = true;
    state.dhcpClientPid = client.Pid();
    state.dhcpDns = {"198.51.100.99"};
    state.resolvLines = {"nameserver 198.51.100.99 # netsh " + name};
    ASSERT_EQ(os::WriteNetshState(os::NetshStateFolder(), name, state), 0);
    {
        QFile resolv(qEnvironmentVariable("ZENTRIO_NETNS_RESOLV"));
        ASSERT_TRUE(resolv.open(QIODevice::Append));
        resolv.write(QByteArray::fromStdString(state.resolvLines[0] + "\n"));
    }
    const Configuration before = ConfigurationOf(second);

    const CommandResult result = RunTool({"interface", "ip", "set", "address", second, "static",
                                          "198.51.100.10", "255.255.255.0", "none"});
    EXPECT_NE(result.exitCode, 0) << "the macvlan came up: " << result.output.toStdString();
    EXPECT_EQ(result.output.trimmed().count('\n'), 0) << result.output.toStdString();
    EXPECT_EQ(ConfigurationOf(second), before);
    EXPECT_TRUE(os::DhcpClientAlive(client.Pid(), name)) << "the DHCP client was stopped";
    os::RemoveNetshState(os::NetshStateFolder(), name);
}

// A gateway the kernel would refuse is refused before anything changes, and the DHCP client of
// the previous configuration keeps serving.
TEST_F(EngineScenario, ARefusedStaticSwitchLeavesTheDhcpConfigurationAsItWas) {
    profile->SetAutoIp(true);
    profile->SetAutoDns(true);
    profile->Switch();
    ASSERT_TRUE(profile->IsActive());
    os::NetshState state;
    ASSERT_TRUE(os::ReadNetshState(os::NetshStateFolder(), Link().toStdString(), state));
    const Configuration before = ConfigurationOf(Link());
    for (const char* gateway : {"192.0.2.255", "192.0.2.0", "198.51.100.1"}) {
        const CommandResult result = RunTool({"interface", "ip", "set", "address", Link(), "static",
                                              "192.0.2.10", "255.255.255.0", gateway, "1"});
        EXPECT_EQ(result.exitCode, 1) << gateway;
        EXPECT_TRUE(result.output.contains(QLatin1String("is not another host of the subnet")))
            << result.output.toStdString();
        EXPECT_EQ(ConfigurationOf(Link()), before) << gateway;
        EXPECT_TRUE(os::DhcpClientAlive(state.dhcpClientPid, Link().toStdString()));
    }
}

// A DHCP server whose router lies outside the leased subnet: the lease cannot be used, the
// switch fails and the previous static configuration comes back. The server gives that router
// to one hardware address only, which the interface takes for this test.
TEST_F(EngineScenario, ALeaseWhoseRouterCannotBeUsedFailsAndPutsBackThePreviousConfiguration) {
    const QString badRouterMac = qEnvironmentVariable("ZENTRIO_NETNS_BAD_ROUTER_MAC");
    ASSERT_FALSE(badRouterMac.isEmpty());
    const QString mac = QRegularExpression("link/ether (\\S+)")
                            .match(Ip({"-o", "link", "show", "dev", Link()}))
                            .captured(1);
    struct PutBack {
        QString link, mac;
        ~PutBack() {
            Ip({"link", "set", "dev", link, "down"});
            Ip({"link", "set", "dev", link, "address", mac});
            Ip({"link", "set", "dev", link, "up"});
        }
    } putBack{Link(), mac};
    Ip({"link", "set", "dev", Link(), "down"});
    Ip({"link", "set", "dev", Link(), "address", badRouterMac});
    Ip({"link", "set", "dev", Link(), "up"});
    const CommandResult set = RunTool({"interface", "ip", "set", "address", Link(), "static",
                                       "192.0.2.10", "255.255.255.0", "192.0.2.1", "1"});
    ASSERT_EQ(set.exitCode, 0) << set.output.toStdString();
    ASSERT_EQ(RunTool({"interface", "ip", "set", "dns", Link(), "static", "198.51.100.7"}).exitCode,
              0);
    const Configuration before = ConfigurationOf(Link());
    ASSERT_TRUE(before.routes.contains("default via 192.0.2.1")) << before.routes.toStdString();

    const CommandResult result = RunTool({"interface", "ip", "set", "address", Link(), "dhcp"});
    EXPECT_EQ(result.exitCode, 1) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains(QLatin1String("router 198.51.100.1")))
        << result.output.toStdString();
    EXPECT_EQ(ConfigurationOf(Link()), before);
    EXPECT_TRUE(DhcpClientsOf(Link()).empty()) << "a DHCP client was left running";
}

// Only what a static switch replaces goes: the interface's addresses and its default route.
TEST_F(EngineScenario, RoutesAddedByHandSurviveAStaticSwitch) {
    Static(MakeIp(192, 0, 2, 10), MakeIp(192, 0, 2, 1), true);
    profile->Switch();
    const QStringList hand[] = {{"198.51.100.0/24", "via", "192.0.2.254"},
                                {"203.0.113.128/25", "scope", "link"}};
    for (const QStringList& route : hand) {
        const QString added = Ip(QStringList{"route", "add"} + route + QStringList{"dev", Link()});
        ASSERT_TRUE(added.trimmed().isEmpty()) << added.toStdString();
    }
    for (const int host : {11, 12}) {
        Static(MakeIp(192, 0, 2, std::uint8_t(host)), MakeIp(192, 0, 2, 1), true);
        profile->Switch();
        ASSERT_TRUE(profile->IsActive());
        const QString routes = Ip({"-4", "route", "show", "dev", Link()});
        EXPECT_TRUE(routes.contains("198.51.100.0/24 via 192.0.2.254")) << routes.toStdString();
        EXPECT_TRUE(routes.contains("203.0.113.128/25 scope link")) << routes.toStdString();
        EXPECT_TRUE(routes.contains("default via 192.0.2.1")) << routes.toStdString();
    }
}

// The DHCP client can end without any change of addresses or routes: the profile stops being
// in force, and switching to it starts a client again.
TEST_F(EngineScenario, AKilledDhcpClientNoLongerReadsAsDhcpOn) {
    profile->SetAutoIp(true);
    profile->SetAutoDns(true);
    profile->Switch();
    os::NetshState state;
    ASSERT_TRUE(os::ReadNetshState(os::NetshStateFolder(), Link().toStdString(), state));
    ASSERT_TRUE(profile->IsActive());
    ASSERT_EQ(::kill(state.dhcpClientPid, SIGKILL), 0);
    for (int i = 0; i < 200 && os::DhcpClientAlive(state.dhcpClientPid, Link().toStdString()); ++i)
        QThread::msleep(10);
    EXPECT_FALSE(profile->IsActive());
    EXPECT_FALSE(adapter->AutoIP());
    toolOutputs = 0;
    profile->Switch();
    EXPECT_GT(toolOutputs, 0) << "no command ran";
    EXPECT_TRUE(profile->IsActive());
}

TEST_F(EngineScenario, SwitchingOnAVanishedInterfaceRaisesTheToolsMessage) {
    const QString gone = QStringLiteral("ztgone%1").arg(::getpid() % 1000);
    // A veth pair inside this namespace: it needs no kernel module beyond the test's own.
    const QString created = Ip({"link", "add", gone, "type", "veth", "peer", "name", gone + "p"});
    ASSERT_TRUE(created.trimmed().isEmpty()) << created.toStdString();
    adapters->Refresh();
    TIpAdapter* dummy = Find(gone);
    ASSERT_NE(dummy, nullptr);
    profile->SetAdapter(dummy);
    Ip({"link", "del", gone});
    Static(MakeIp(203, 0, 113, 20), MakeIp(0, 0, 0, 0), true);
    int ends = 0;
    profiles.SetOnEndWork([&](void*) { ++ends; });
    try {
        profile->Switch();
        FAIL() << "switching on a vanished interface succeeded";
    } catch (const ENetsh& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The interface \"%1\" does not exist.").arg(gone));
    }
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(profile->Applying());
    EXPECT_EQ(profiles.WorkingProfile(), nullptr);
    adapters->Refresh();
    EXPECT_EQ(Find(gone), nullptr);
}

TEST_F(EngineScenario, BadInputIsRefusedByTheToolWithAClearMessage) {
    TIpAdapterImpl quoted;
    quoted.SetName(Link() + QStringLiteral("\" dhcp"));
    quoted.SetGUID(QStringLiteral("{5A454E54-0000-0000-0000-000000000000}"));
    profile->SetAdapter(&quoted);
    profile->SetAutoIp(true);
    profile->SetAutoDns(true);
    try {
        profile->Switch();
        ADD_FAILURE() << "a name with a double quote was accepted";
    } catch (const ENetsh& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("double quote"))) << e.what();
    }
    profile->SetAdapter(adapter);
    Static(MakeIp(0, 0, 0, 0), MakeIp(0, 0, 0, 0), true);
    try {
        profile->Switch();
        ADD_FAILURE() << "0.0.0.0 was accepted as an address";
    } catch (const ENetsh& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("\"0.0.0.0\" is not a valid IPv4 host address."));
    }
    profile->SetAdapter(nullptr);
}

TEST_F(EngineScenario, RefreshFindsTheInterfaceUnderItsNameWithTheSameGuid) {
    const QString guid = adapter->GUID();
    EXPECT_EQ(guid, QString::fromStdString(os::ConnectionGuid(Link().toStdString())));
    EXPECT_TRUE(
        QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")
            .match(guid)
            .hasMatch())
        << guid.toStdString();
    for (int i = 0; i < 3; ++i) {
        adapters->Refresh();
        TIpAdapter* again = Find(Link());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GUID(), guid);
    }
    EXPECT_EQ(Find(QStringLiteral("lo")), nullptr) << "the loopback interface is listed";
    // The connection carries a plug-and-play instance, which is what lists it.
    TRegistryEx registry(os::SystemRegistry());
    ASSERT_TRUE(registry.OpenKeyReadOnly(QString::fromLatin1(os::kNetworkConnectionsKey) + "\\" +
                                         guid + "\\Connection"));
    EXPECT_FALSE(registry.ReadString("PnpInstanceID").isEmpty());
    EXPECT_EQ(registry.ReadString("Name"), Link());
}

} // namespace
