#pragma once
// Helpers of the update tests: the application, the trusted test authority, a timer ticked by
// hand, and answering the modal dialog the update service shows.
#include "../ui/TestApp.h"
#include "HttpsTestServer.h"
#include "OvVersion.h"
#include "QtPrinters.h"
#include "uUpdateService.h"
#include "uUpdateTimer.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// A timer that never runs by itself: Tick() stands for the countdown reaching zero.
class TManualTimer : public TUpdateTimer {
public:
    void Arm(bool AEnabled, int AIntervalMs) override {
        if (AEnabled && (!FEnabled || FInterval != AIntervalMs))
            ++FRestarts;
        FEnabled = AEnabled;
        FInterval = AIntervalMs;
    }
    bool Enabled() const override { return FEnabled; }
    int Interval() const override { return FInterval; }
    // How often a countdown has been started or restarted.
    int Restarts() const { return FRestarts; }
    // The countdown reaches zero (only while enabled).
    void Tick() {
        if (FEnabled && OnTick)
            OnTick();
    }

private:
    bool FEnabled = false;
    int FInterval = 0;
    int FRestarts = 0;
};

// Every test program of the update check: the application, only the test authority trusted,
// and the vendor's site pointed at a closed local port, so no default ever leaves the machine.
class UpdateFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestApp();
        qputenv("ZENTRIO_VENDOR_SITE", "https://127.0.0.1:9");
        TrustTestAuthority();
    }
};

// Waits (serving events) until APredicate holds; false after ATimeoutMs.
inline bool WaitFor(const std::function<bool()>& APredicate, int ATimeoutMs = 10000) {
    return QTest::qWaitFor(APredicate, ATimeoutMs);
}

// Checks against the local server: the program at version 3.4.5 build 6, a hand-ticked timer
// for the service under test, short download limits and counted reports.
class CheckFixture : public UpdateFixture {
protected:
    void SetUp() override { SetRunningAppVersion(MakeAppVersion(3, 4, 5, 6)); }
    void TearDown() override { SetRunningAppVersion(std::nullopt); }

    // The timer to give the service under test; FTimer points at it.
    std::unique_ptr<TUpdateTimer> MakeTimer() {
        auto timer = std::make_unique<TManualTimer>();
        FTimer = timer.get();
        return timer;
    }
    // Waits until AService has made AReports reports and no download runs.
    bool Reported(const TUpdateService& AService, int AReports) {
        return WaitFor([&] { return FUpdated + FFailed >= AReports && !AService.Checking(); });
    }

    static constexpr THttpLimits TestLimits{1000, 65536, 5};
    THttpsTestServer FServer;
    TManualTimer* FTimer = nullptr; // owned by the service under test
    int FUpdated = 0;
    int FFailed = 0;
};

// While it lives, answers every modal dialog of class T with AAnswer, which must close it.
template <class T> class TModalAnswerer {
public:
    explicit TModalAnswerer(std::function<void(T&)> AAnswer) : FAnswer(std::move(AAnswer)) {
        FPoll.setInterval(5);
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
                dialog && dialog->isVisible() && dialog != FLast) {
                FLast = dialog;
                ++FCount;
                FAnswer(*dialog);
            }
        });
        FPoll.start();
    }
    // How many dialogs came.
    int Count() const { return FCount; }

private:
    std::function<void(T&)> FAnswer;
    QTimer FPoll;
    QPointer<T> FLast;
    int FCount = 0;
};
