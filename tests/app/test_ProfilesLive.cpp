// The Profiles page against the live network view, in a network namespace of the test's own
// (the whole test process moves into it): a change made outside the program, with `ip` or in
// the netsh tool's state, repaints the rows once and they show it. Needs root; skipped
// otherwise.
#include "AppTestKit.h"
#include "NetnsSupport.h"

#include "uBrenvo.Strings.h"

#include "os/linux/InterfaceIdentity.h"
#include "os/linux/NetshState.h"
#include "os/linux/NetworkView.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sched.h>

namespace {

constexpr const char* kLink = "zl0";

QString Ip() {
    return QStandardPaths::findExecutable("ip", {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
}

// The test process's namespace, pid-based.
QString& LiveNamespace() {
    static QString name;
    return name;
}

class LivePage_ : public AppFixture {
protected:
    // One namespace for the process: the view of every test reads it.
    static void SetUpTestSuite() {
        if (::geteuid() != 0) {
            Unavailable() = "needs root to make a network namespace";
            return;
        }
        LiveNamespace() = QStringLiteral("zentrio-live-%1").arg(::getpid());
        const QString folder = "/etc/netns/" + LiveNamespace();
        QFile resolv(folder + "/resolv.conf");
        if (!QDir().mkpath(folder) || !resolv.open(QIODevice::WriteOnly)) {
            Unavailable() = "cannot write " + resolv.fileName();
            return;
        }
        resolv.write("nameserver 203.0.113.53\n");
        resolv.close();
        const QList<QStringList> steps = {
            {"netns", "add", LiveNamespace()},
            // Left down: bringing it up would announce its carrier a while later, by itself.
            {"-n", LiveNamespace(), "link", "add", kLink, "type", "veth", "peer", "name", "zl1"},
        };
        for (const QStringList& step : steps)
            if (const CommandResult result = RunCommand(Ip(), step); result.exitCode != 0) {
                Unavailable() = "ip " + step.join(' ') + ": " + result.output;
                return;
            }
        Home() = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
        const int inside =
            ::open(("/run/netns/" + LiveNamespace()).toLocal8Bit(), O_RDONLY | O_CLOEXEC);
        if (Home() < 0 || inside < 0 || ::setns(inside, CLONE_NEWNET) != 0)
            Unavailable() = "cannot enter the namespace " + LiveNamespace();
        if (inside >= 0)
            ::close(inside);
    }
    static void TearDownTestSuite() {
        if (Home() >= 0) {
            [[maybe_unused]] const int back = ::setns(Home(), CLONE_NEWNET);
            ::close(Home());
            Home() = -1;
        }
        if (!LiveNamespace().isEmpty())
            RemoveNamespace(Ip(), LiveNamespace());
    }
    static QString& Unavailable() {
        static QString why;
        return why;
    }
    static int& Home() {
        static int fd = -1;
        return fd;
    }

    void SetUp() override {
        if (!Unavailable().isEmpty())
            GTEST_SKIP() << Unavailable().toStdString();
        ASSERT_TRUE(FState.isValid());
        FGuid = os::ConnectionGuid(kLink);
        // The tool has never run: its folder and the one above are made by the first change.
        FView = std::make_unique<os::NetworkView>(StateFolder().toStdString(), nullptr);
        os::MountNetworkView(FLayout.registry, *FView);
        AppFixture::SetUp();
        IpApp()->Adapters()->Refresh(); // the namespace's, in place of the stored ones
        ASSERT_NE(Model().Items(0)->Adapter(), nullptr) << "the view does not show " << kLink;
        Page().NetworkWatch()->SetSource(
            {[this] { return FView->ChangeDescriptor(); }, [this] { return FView->Generation(); }});
        QObject::connect(Page().NetworkWatch(), &TNetworkWatch::Changed, [this] { ++FTold; });
        const TOnGetEditor original = Page().clProfiles->OnGetEditor;
        Page().clProfiles->OnGetEditor = [this, original](auto ASender, TComplexItem* AItem,
                                                          auto AState) {
            ++FRowsPainted;
            return original(ASender, AItem, AState);
        };
        FMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain.get()));
    }
    void TearDown() override {
        if (!Unavailable().isEmpty())
            return;
        AppFixture::TearDown();
    }

    std::vector<TProfileRow> Profiles() const override {
        return {{"Lab", FGuid.c_str(), "192.0.2.10", "255.255.255.0", false}};
    }
    QString StateFolder() const { return FState.filePath("zentrio/netsh"); }
    QString RowDescription() {
        return Page().clProfiles->OnGetItemText(Page().clProfiles, Page().clProfiles->Items(0),
                                                ictDescription);
    }

    QTemporaryDir FState;
    std::string FGuid;
    std::unique_ptr<os::NetworkView> FView;
    int FTold = 0;
    int FRowsPainted = 0;
};

struct Change {
    const char* what;
    std::function<void()> make; // runs to its end before the window sees anything
    bool inForce;               // the row afterwards
};

// Runs ip in the namespace with each argument list in turn.
std::function<void()> RunIp(QList<QStringList> ACommands) {
    return [ACommands] {
        for (const QStringList& args : ACommands) {
            const CommandResult result =
                RunCommand(Ip(), QStringList{"-n", LiveNamespace()} + args);
            ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
        }
    };
}

TEST_F(LivePage_, AChangeFromOutsideRepaintsTheRowsOnceAndTheyShowIt) {
    ASSERT_EQ(RowDescription(), "") << "in force before anything was changed";
    const Change changes[] = {
        // A burst: three addresses, a netlink message each.
        {"addresses added",
         RunIp({{"addr", "add", "192.0.2.10/24", "dev", kLink},
                {"addr", "add", "198.51.100.7/24", "dev", kLink},
                {"addr", "add", "203.0.113.9/24", "dev", kLink}}),
         true},
        {"a static DNS server recorded by the tool, whose first run makes its folders",
         [this] {
             os::NetshState state;
             state.staticDns = "203.0.113.53";
             ASSERT_EQ(os::WriteNetshState(StateFolder().toStdString(), kLink, state), 0);
         },
         false},
        {"the tool's state removed",
         [this] { ASSERT_EQ(os::RemoveNetshState(StateFolder().toStdString(), kLink), 0); }, true},
        {"the address removed", RunIp({{"addr", "del", "192.0.2.10/24", "dev", kLink}}), false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        QCoreApplication::processEvents();
        FTold = 0;
        FRowsPainted = 0;
        change.make();
        ASSERT_TRUE(QTest::qWaitFor([this] { return FTold > 0; }, 5000))
            << "the page was not told of the change";
        // The rest of the burst, had it been told apart, would have come by now.
        QTest::qWait(3 * TNetworkWatch::SettleInterval);
        EXPECT_EQ(FTold, 1);
        EXPECT_GT(FRowsPainted, 0) << "the rows were not repainted";
        EXPECT_EQ(RowDescription(), change.inForce ? BrenvoStrings().InForce() : QString());
    }

    // Nothing changes: nothing is told.
    FTold = 0;
    QTest::qWait(3 * TNetworkWatch::SettleInterval);
    EXPECT_EQ(FTold, 0);
}

} // namespace
