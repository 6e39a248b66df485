#pragma once
// The update check as a component of a window: it owns the background service, carries its
// settings as properties and turns a result into the new-version dialog or an error box.
//
// An automatic check shows the dialog only when a newer version exists and never an error;
// a check the user started (Check) always ends with the dialog or the error box.
#include "uComponents.h"
#include "uUpdateService.h"

#include <QObject>
#include <memory>

class TNewVersion;

class TOvUpdateService : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    // Addresses are not stored: translation never changes where the program fetches from.
    Q_PROPERTY(QString URL READ URL WRITE SetURL STORED false)
    Q_PROPERTY(bool AutoCheck READ AutoCheck WRITE SetAutoCheck)
    Q_PROPERTY(int IntervalMin READ IntervalMin WRITE SetIntervalMin)
    Q_PROPERTY(int FirstCheckDelaySec READ FirstCheckDelaySec WRITE SetFirstCheckDelaySec)
    Q_PROPERTY(bool DefaultForm READ DefaultForm WRITE SetDefaultForm)
    Q_PROPERTY(QString DownloadURL READ DownloadURL WRITE SetDownloadURL STORED false)
    Q_PROPERTY(bool CheckOnce READ CheckOnce WRITE SetCheckOnce)
    Q_PROPERTY(QString AppName READ AppName WRITE SetAppName)

public:
    // ATimer drives the automatic checks; none means the GUI thread's timer.
    explicit TOvUpdateService(QObject* AOwner, const QString& AName = {},
                              std::unique_ptr<TUpdateTimer> ATimer = {});
    // Waits for a running download (its result then goes nowhere).
    ~TOvUpdateService() override;

    QString URL() const { return FUpdater->URL(); }
    void SetURL(const QString& AValue) { FUpdater->SetURL(AValue); }
    // The owned service's: no copy is kept here.
    bool AutoCheck() const { return FUpdater->AutoCheck(); }
    // Re-arms the schedule; a change calls OnAutoCheckChanged once the owner is loaded.
    void SetAutoCheck(bool AValue);
    int IntervalMin() const { return FUpdater->CheckInterval(); }
    void SetIntervalMin(int AValue) { FUpdater->SetCheckInterval(AValue); }
    int FirstCheckDelaySec() const { return FUpdater->FirstCheckDelay(); }
    void SetFirstCheckDelaySec(int AValue) { FUpdater->SetFirstCheckDelay(AValue); }
    // Show the new-version dialog for a result.
    bool DefaultForm() const { return FDefaultForm; }
    void SetDefaultForm(bool AValue) { FDefaultForm = AValue; }
    QString DownloadURL() const { return FDownloadUrl; }
    void SetDownloadURL(const QString& AValue) { FDownloadUrl = AValue; }
    bool CheckOnce() const { return FUpdater->CheckOnce(); }
    void SetCheckOnce(bool AValue) { FUpdater->SetCheckOnce(AValue); }
    QString AppName() const { return FAppName; }
    void SetAppName(const QString& AValue) { FAppName = AValue; }

    TUpdateService* Service() const { return FUpdater.get(); }
    // True while a check the user started waits for its result.
    bool ForcedCheck() const { return FForcedCheck; }

    // A check started by the user.
    void Check();

    TNotifyEvent OnUpdated;
    TNotifyEvent OnUpdateFailed;
    TNotifyEvent OnAutoCheckChanged;

private:
    void ServiceUpdated();
    void ServiceFailed();
    void ShowForm();

    bool FDefaultForm = true;
    QString FDownloadUrl;
    QString FAppName;
    bool FForcedCheck = false;
    bool FFormShown = false;
    std::unique_ptr<TUpdateService> FUpdater;
};

// The error box text of a failed check the user started.
QString UpdateFailedMessage();
