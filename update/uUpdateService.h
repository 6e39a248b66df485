#pragma once
// The background check for a newer release: a thread that downloads and reads the version
// file, and the service that decides when to check and keeps the last result.
#include "OvVersion.h"
#include "uHttpGet.h"
#include "uUpdateTimer.h"
#include "uVersionFile.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

// A completion callback of the update thread and service; the sender is the thread or service.
using TUpdateEvent = std::function<void(QObject* Sender)>;

// One download of the version file. Created suspended (start() runs it); reports the outcome
// to the GUI thread (the thread this object was created in) without waiting for it, so the
// thread ends as soon as the download has. The report runs there later, from the event loop,
// unless this object is destroyed first: then it is dropped. An empty URL ends the thread
// without a report.
class TUpdateThread : public QThread {
    Q_OBJECT

public:
    TUpdateThread() = default;

    QString URL() const { return FUrl; }
    void SetURL(const QString& AValue) { FUrl = AValue; }
    // Filled by the thread; read by the GUI thread only inside OnUpdated. Not owned.
    TVersionFile* VersionFile() const { return FFile; }
    void SetVersionFile(TVersionFile* AValue) { FFile = AValue; }
    const THttpLimits& Limits() const { return FLimits; }
    void SetLimits(const THttpLimits& AValue) { FLimits = AValue; }

    // Whether the download runs, or its report waits for the GUI thread or is being handled
    // there; until then no other download may fill the version file.
    bool Busy() const { return !isFinished() || FReportDue.load(); }

    // Run on the GUI thread; set and cleared only there.
    TUpdateEvent OnUpdated;
    TUpdateEvent OnUpdateFailed;

protected:
    void run() override;

private:
    void Report(bool ASuccess);

    QString FUrl;
    TVersionFile* FFile = nullptr; // not owned
    THttpLimits FLimits;
    std::atomic<bool> FReportDue{false};
};

class TUpdateService : public QObject {
    Q_OBJECT

public:
    // ATimer drives the automatic checks; none means the GUI thread's timer.
    explicit TUpdateService(std::unique_ptr<TUpdateTimer> ATimer = {});
    // Ends a running download and waits for it; its result goes nowhere.
    ~TUpdateService() override;

    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool AValue);
    // Minutes between automatic checks after the first one.
    int CheckInterval() const { return FCheckInterval; }
    void SetCheckInterval(int AValue);
    // Seconds before the first automatic check.
    int FirstCheckDelay() const { return FFirstCheckDelay; }
    void SetFirstCheckDelay(int AValue);
    QString URL() const { return FUrl; }
    void SetURL(const QString& AValue) { FUrl = AValue; }
    // Automatic checks stop after the first success.
    bool CheckOnce() const { return FCheckOnce; }
    void SetCheckOnce(bool AValue) { FCheckOnce = AValue; }

    // The running program is older than the version the last successful check announced.
    bool NewVersionAvailable() const;
    TAppVersion ServerVersion() const { return FServerVersion; }
    QString Description() const { return FDescription; }
    QString FollowURL() const { return FFollowURL; }
    // A check has succeeded.
    bool Checked() const { return FChecked; }
    TVersionFile& VersionFile() { return *FFile; }
    // Whether a download runs now, or its result has not been handled yet.
    bool Checking() const { return FThread && FThread->Busy(); }
    const THttpLimits& HttpLimits() const { return FLimits; }
    void SetHttpLimits(const THttpLimits& AValue) { FLimits = AValue; }
    TUpdateTimer& Timer() { return *FTimer; }

    // Starts a download unless one runs already (which then answers for this one).
    void Check();

    TUpdateEvent OnUpdated;
    TUpdateEvent OnUpdateFailed;

private:
    void RearmTimer();
    void TimerTick();
    void ThreadUpdated();
    void ThreadFailed();

    bool FAutoCheck = false;
    int FCheckInterval = 300;
    int FFirstCheckDelay = 60;
    QString FUrl;
    TAppVersion FServerVersion;
    QString FDescription;
    QString FFollowURL;
    bool FCheckOnce = true;
    bool FChecked = false;
    int FChecks = 0;
    THttpLimits FLimits;
    std::unique_ptr<TVersionFile> FFile;
    std::unique_ptr<TUpdateTimer> FTimer;
    std::unique_ptr<TUpdateThread> FThread;
};
