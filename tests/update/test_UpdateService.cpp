#include "UpdateTestKit.h"
#include "uUpdateService.h"
#include "uVendorSite.h"

#include <QDeadlineTimer>

namespace {

// One download on its own, from a port where nothing listens: it fails at once, without the
// test's event loop, which serves the local test server.
class UpdateThreadTest : public UpdateFixture {
protected:
    void SetUp() override {
        FThread = std::make_unique<TUpdateThread>();
        FThread->SetURL(VendorUrl("/files/zentrio-version.xml"));
        FThread->SetVersionFile(&FFile);
        FThread->OnUpdated = [this](QObject*) { ++FReports; };
        FThread->OnUpdateFailed = [this](QObject* ASender) {
            ++FReports;
            FSender = ASender;
            FReportThread = QThread::currentThreadId();
        };
    }

    void TearDown() override {
        // A thread that failed to end in time still must not be destroyed while it runs.
        if (FThread)
            WaitFor([&] { return FThread->isFinished(); });
    }

    TVersionFile FFile;
    std::unique_ptr<TUpdateThread> FThread;
    int FReports = 0;
    QObject* FSender = nullptr;
    Qt::HANDLE FReportThread = nullptr;
};

// No event is served while the test waits for the thread: one that waited for its report to
// be handled would never end.
TEST_F(UpdateThreadTest, EndsWithoutWaitingForTheGuiThreadWhichHandlesTheReportLater) {
    FThread->start();
    ASSERT_TRUE(FThread->wait(QDeadlineTimer(20000)));
    EXPECT_EQ(FReports, 0);
    EXPECT_TRUE(FThread->Busy()); // the report is still to be handled
    ASSERT_TRUE(WaitFor([&] { return FReports == 1; }));
    EXPECT_EQ(FSender, FThread.get());
    EXPECT_EQ(FReportThread, QThread::currentThreadId());
    EXPECT_FALSE(FThread->Busy());
}

TEST_F(UpdateThreadTest, AReportStillWaitingWhenTheThreadObjectGoesIsDropped) {
    FThread->start();
    ASSERT_TRUE(FThread->wait(QDeadlineTimer(20000)));
    FThread.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(FReports, 0);
}

// A service on a hand-ticked timer, counting its reports.
class UpdateServiceTest : public CheckFixture {
protected:
    void SetUp() override {
        CheckFixture::SetUp();
        FService = std::make_unique<TUpdateService>(MakeTimer());
        FService->SetURL(FServer.Url("/version.xml"));
        FService->SetHttpLimits(TestLimits);
        FService->OnUpdated = [this](QObject*) { ++FUpdated; };
        FService->OnUpdateFailed = [this](QObject*) { ++FFailed; };
    }

    bool Reported(int AReports) { return CheckFixture::Reported(*FService, AReports); }

    std::unique_ptr<TUpdateService> FService;
};

struct CheckCase {
    const char* Name;
    THttpResponse Response;
    bool Succeeds;
    QString ServerVersion;
    QString Description;
    bool NewVersion;
};

void PrintTo(const CheckCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Name;
}

class UpdateServiceCheck : public UpdateServiceTest,
                           public ::testing::WithParamInterface<CheckCase> {};

TEST_P(UpdateServiceCheck, ReportsTheOutcomeOnTheGuiThreadAndKeepsOnlyASuccess) {
    const CheckCase& c = GetParam();
    FServer.Serve(c.Response);
    Qt::HANDLE reportThread = nullptr;
    FService->OnUpdated = [&](QObject*) {
        reportThread = QThread::currentThreadId();
        ++FUpdated;
    };
    FService->OnUpdateFailed = [&](QObject*) {
        reportThread = QThread::currentThreadId();
        ++FFailed;
    };
    FService->Check();
    ASSERT_TRUE(Reported(1));
    EXPECT_EQ(reportThread, QThread::currentThreadId());
    EXPECT_EQ(FUpdated, c.Succeeds ? 1 : 0);
    EXPECT_EQ(FFailed, c.Succeeds ? 0 : 1);
    EXPECT_EQ(FService->Checked(), c.Succeeds);
    EXPECT_EQ(AppVersionToStr(FService->ServerVersion()), c.ServerVersion);
    EXPECT_EQ(FService->Description(), c.Description);
    EXPECT_EQ(FService->NewVersionAvailable(), c.NewVersion);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateServiceCheck,
    ::testing::Values(
        CheckCase{"newer release", HttpOk(VersionXml(3, 5, 0, 1, "<Description>New</Description>")),
                  true, "3.5.0 build 1", "New", true},
        CheckCase{"same release, higher build", HttpOk(VersionXml(3, 4, 5, 99)), true,
                  "3.4.5 build 99", "", false},
        CheckCase{"no Minor",
                  HttpOk("<Info><Version><Major>3</Major><Release>0</Release><Build>1</Build>"
                         "</Version></Info>"),
                  false, "0.0.0 build 0", "", false},
        CheckCase{"not XML", HttpOk("<html>"), false, "0.0.0 build 0", "", false},
        CheckCase{"HTTP error", HttpStatus(503), false, "0.0.0 build 0", "", false},
        CheckCase{"never answers", HttpHang(), false, "0.0.0 build 0", "", false}));

TEST_F(UpdateServiceTest, AnEmptyUrlReportsNothing) {
    FService->SetURL("");
    FService->Check();
    ASSERT_TRUE(WaitFor([&] { return !FService->Checking(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(FUpdated + FFailed, 0);
    EXPECT_TRUE(FServer.Requests().isEmpty());
}

TEST_F(UpdateServiceTest, ACheckDuringADownloadStartsNothingNew) {
    FServer.Serve(HttpHang());
    FService->Check();
    ASSERT_TRUE(WaitFor([&] { return FServer.Requests().size() == 1; }));
    FService->Check();
    FService->Check();
    ASSERT_TRUE(Reported(1));
    EXPECT_EQ(FFailed, 1);
    EXPECT_EQ(FServer.Requests().size(), 1);
    // Once it has ended, the next check downloads again.
    FServer.Serve(HttpOk(VersionXml(3, 5, 0, 0)));
    FService->Check();
    ASSERT_TRUE(Reported(2));
    EXPECT_EQ(FUpdated, 1);
    EXPECT_EQ(FServer.Requests().size(), 2);
}

TEST_F(UpdateServiceTest, TimerFollowsAutoCheckFirstDelayThenInterval) {
    EXPECT_FALSE(FTimer->Enabled()); // created disabled: AutoCheck is off
    FService->SetFirstCheckDelay(10);
    EXPECT_FALSE(FTimer->Enabled());
    FService->SetAutoCheck(true);
    EXPECT_TRUE(FTimer->Enabled());
    EXPECT_EQ(FTimer->Interval(), 10000);
    const int restarts = FTimer->Restarts();
    FService->SetAutoCheck(true); // same state and interval: the countdown runs on
    EXPECT_EQ(FTimer->Restarts(), restarts);

    FServer.Serve(HttpStatus(500));
    FTimer->Tick(); // the first check; later ticks every CheckInterval minutes
    EXPECT_EQ(FTimer->Interval(), 300 * 60000);
    EXPECT_EQ(FTimer->Restarts(), restarts + 1);
    ASSERT_TRUE(Reported(1));
    FService->SetCheckInterval(7);
    EXPECT_EQ(FTimer->Interval(), 7 * 60000);
    FService->SetAutoCheck(false);
    EXPECT_FALSE(FTimer->Enabled());
}

TEST_F(UpdateServiceTest, WithCheckOnceTicksCheckUntilTheFirstSuccess) {
    FService->SetAutoCheck(true);
    FServer.Serve(HttpStatus(500));
    FTimer->Tick();
    ASSERT_TRUE(Reported(1));
    FTimer->Tick(); // after a failure the next tick tries again
    ASSERT_TRUE(Reported(2));
    EXPECT_EQ(FFailed, 2);

    FServer.Serve(HttpOk(VersionXml(3, 4, 5, 0)));
    FTimer->Tick();
    ASSERT_TRUE(Reported(3));
    EXPECT_EQ(FUpdated, 1);
    FTimer->Tick(); // after a success ticks do nothing
    FTimer->Tick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(FService->Checking());
    EXPECT_EQ(FServer.Requests().size(), 3);
    EXPECT_TRUE(FTimer->Enabled()); // the timer keeps ticking

    FService->SetCheckOnce(false); // without CheckOnce every tick checks
    FTimer->Tick();
    ASSERT_TRUE(Reported(4));
    EXPECT_EQ(FServer.Requests().size(), 4);
}

TEST_F(UpdateServiceTest, DestroyingDuringADownloadEndsItAndReportsNothing) {
    FService->SetHttpLimits({}); // the default time-out: far longer than this test waits
    FServer.Serve(HttpHang());
    FService->Check();
    ASSERT_TRUE(WaitFor([&] { return FServer.Requests().size() == 1; }));
    FService.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(FUpdated + FFailed, 0);
}

TEST(UpdateQtTimer, ArmingTheSameAgainLeavesTheCountdownAlone) {
    TestApp();
    TUpdateQtTimer timer;
    int ticks = 0;
    timer.OnTick = [&] { ++ticks; };
    timer.Arm(true, 60000);
    QTest::qWait(200);
    const int running = timer.RemainingTime();
    timer.Arm(true, 60000);
    EXPECT_LE(timer.RemainingTime(), running);
    timer.Arm(true, 600000); // a new interval restarts the countdown
    EXPECT_GT(timer.RemainingTime(), 60000);
    timer.Arm(false, 600000);
    EXPECT_FALSE(timer.Enabled());
    timer.Arm(true, 20);
    EXPECT_TRUE(WaitFor([&] { return ticks >= 2; }));
}

} // namespace
