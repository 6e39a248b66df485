#include "uUpdateService.h"

#include "uApplication.h"
#include "uVendorSite.h"

#include <QBuffer>
#include <QScopeGuard>
#include <algorithm>
#include <climits>

namespace {

// Timer intervals in milliseconds, kept within what a timer takes.
int ToMs(qint64 ACount, qint64 AUnitMs) {
    return int(std::clamp<qint64>(ACount * AUnitMs, 1, INT_MAX));
}

} // namespace

void TUpdateThread::run() {
    if (FUrl.isEmpty())
        return;
    bool success = false;
    try {
        // The HTTP client lives in this thread, which is the one that uses it.
        QByteArray body = HttpGet(QUrl(FUrl), FLimits, VendorSiteAuthorities());
        QBuffer stream(&body);
        stream.open(QIODevice::ReadOnly);
        FFile->LoadFromStream(stream);
        success = true;
    } catch (...) {
        // Any failure counts the same; the service learns no detail.
    }
    if (!isInterruptionRequested())
        Report(success);
}

void TUpdateThread::Report(bool ASuccess) {
    FReportDue = true;
    // Queued to this object, which lives in the GUI thread: the call waits in that thread's
    // queue and is discarded with this object, so a report never reaches an owner that has gone.
    QMetaObject::invokeMethod(
        this,
        [this, ASuccess] {
            auto handled = qScopeGuard([this] { FReportDue = false; });
            const TUpdateEvent& handler = ASuccess ? OnUpdated : OnUpdateFailed;
            if (handler)
                HandleExceptions([&] { handler(this); });
        },
        Qt::QueuedConnection);
}

TUpdateService::TUpdateService(std::unique_ptr<TUpdateTimer> ATimer)
    : FFile(std::make_unique<TVersionFile>()),
      FTimer(ATimer ? std::move(ATimer) : std::make_unique<TUpdateQtTimer>()) {
    FTimer->OnTick = [this] { TimerTick(); };
    RearmTimer();
}

TUpdateService::~TUpdateService() {
    if (FThread) {
        FThread->OnUpdated = nullptr;
        FThread->OnUpdateFailed = nullptr;
        // The download ends early when asked; the thread waits for nobody, and a report it
        // made goes with it.
        FThread->requestInterruption();
        FThread->wait();
    }
    FTimer->OnTick = nullptr;
}

void TUpdateService::SetAutoCheck(bool AValue) {
    FAutoCheck = AValue;
    RearmTimer();
}

void TUpdateService::SetCheckInterval(int AValue) {
    FCheckInterval = AValue;
    RearmTimer();
}

void TUpdateService::SetFirstCheckDelay(int AValue) {
    FFirstCheckDelay = AValue;
    RearmTimer();
}

bool TUpdateService::NewVersionAvailable() const {
    return IsOlderVersion(RunningAppVersion(), FServerVersion);
}

void TUpdateService::RearmTimer() {
    FTimer->Arm(FAutoCheck,
                FChecks > 0 ? ToMs(FCheckInterval, 60000) : ToMs(FFirstCheckDelay, 1000));
}

void TUpdateService::TimerTick() {
    if (!FCheckOnce || !FChecked)
        Check();
}

void TUpdateService::Check() {
    ++FChecks;
    RearmTimer();
    if (Checking())
        return;
    if (FThread)
        FThread->wait(); // reported and handled: only its last instructions may still run
    auto thread = std::make_unique<TUpdateThread>();
    thread->SetURL(FUrl);
    thread->SetVersionFile(FFile.get());
    thread->SetLimits(FLimits);
    thread->OnUpdated = [this](QObject*) { ThreadUpdated(); };
    thread->OnUpdateFailed = [this](QObject*) { ThreadFailed(); };
    FThread = std::move(thread);
    FThread->start();
}

void TUpdateService::ThreadUpdated() {
    FChecked = true;
    FDescription = FFile->Description();
    FServerVersion = FFile->Version();
    FFollowURL = FFile->FollowURL();
    if (OnUpdated)
        OnUpdated(this);
}

void TUpdateService::ThreadFailed() {
    if (OnUpdateFailed)
        OnUpdateFailed(this);
}
