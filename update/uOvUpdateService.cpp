/*
 * Wraps a TUpdateService pointed at a version file and decides what the user sees when a check
 * ends. Check marks the run as forced. For a forced run, ServiceUpdated shows the version dialog
 * even when nothing newer exists, and ServiceFailed adds an error box; both clear the mark on
 * exit. ShowForm fills the dialog with the running and server versions and copies its auto-check
 * box back through SetAutoCheck.
 */
#include "uOvUpdateService.h"

#include "fVersionStatus.h"
#include "uMessageBox.h"
#include "uShellOpen.h"
#include "uVendorSite.h"

#include <QApplication>
#include <QScopeGuard>

namespace {

// Centres ADialog over the window that is active when it opens.
void CentreOverActiveWindow(QWidget* ADialog) {
    // Sizes the dialog first, so its rectangle is final before the centring arithmetic.
    ADialog->adjustSize();
    QWidget* active = QApplication::activeWindow();
    if (!active || active == ADialog)
        return;
    ADialog->move(active->frameGeometry().center() - ADialog->rect().center());
}

} // namespace

QString UpdateFailedMessage() {
    // The "\r\n" breaks are turned into "\n" by the real box that MessageDlg shows.
    return QStringLiteral("Unable to obtain version information.\r\n"
                          "This may be caused by the problems with the internet connection.\r\n"
                          "\r\n"
                          "Please check your internet connection and firewall settings, then "
                          "try to update again.");
}

TOvUpdateService::TOvUpdateService(QObject* AOwner, const QString& AName,
                                   std::unique_ptr<TUpdateTimer> ATimer)
    : QObject(AOwner), TComponent(this), FDownloadUrl(VendorUrl("/product/default/download")),
      FUpdater(std::make_unique<TUpdateService>(std::move(ATimer))) {
    setObjectName(AName);
    FUpdater->SetURL(VendorUrl("/files/default-version.xml"));
    FUpdater->SetFirstCheckDelay(60);
    FUpdater->SetAutoCheck(true);
    FUpdater->OnUpdated = [this](QObject*) { ServiceUpdated(); };
    FUpdater->OnUpdateFailed = [this](QObject*) { ServiceFailed(); };
    // Without an owner nobody marks this component loaded.
    if (!AOwner)
        Loaded();
}

TOvUpdateService::~TOvUpdateService() = default;

void TOvUpdateService::SetAutoCheck(bool AValue) {
    const bool changed = AValue != FUpdater->AutoCheck();
    FUpdater->SetAutoCheck(AValue);
    // OnAutoCheckChanged is raised only for a real change, and not while IsLoading is true.
    if (changed && !IsLoading() && OnAutoCheckChanged)
        OnAutoCheckChanged(this);
}

void TOvUpdateService::Check() {
    FForcedCheck = true;
    FUpdater->Check();
}

void TOvUpdateService::ServiceUpdated() {
    auto clearForced = qScopeGuard([this] { FForcedCheck = false; });
    // Without FDefaultForm nothing is shown. With it, an automatic check shows the dialog only
    // when something newer exists, while a check started by Check shows it either way.
    if (FDefaultForm && (FUpdater->NewVersionAvailable() || FForcedCheck))
        ShowForm();
    if (OnUpdated)
        OnUpdated(this);
}

void TOvUpdateService::ServiceFailed() {
    auto clearForced = qScopeGuard([this] { FForcedCheck = false; });
    if (OnUpdateFailed)
        OnUpdateFailed(this);
    if (FForcedCheck)
        MessageDlg(UpdateFailedMessage(), TMsgDlgType::Error, QMessageBox::Ok);
}

void TOvUpdateService::ShowForm() {
    // Keeps a second dialog from opening when another check ends while this dialog's modal loop is
    // running.
    if (FFormShown)
        return;
    TNewVersion dialog(FUpdater->NewVersionAvailable());
    FFormShown = true;
    auto clearShown = qScopeGuard([this] { FFormShown = false; });
    dialog.SetYourVersion(AppVersionToStr(RunningAppVersion()));
    dialog.SetLatestVersion(AppVersionToStr(FUpdater->ServerVersion()));
    dialog.SetAutoCheck(AutoCheck());
    dialog.SetAppName(FAppName);
    CentreOverActiveWindow(&dialog);
    if (dialog.ShowModal() == QDialog::Accepted)
        ShellOpen(QUrl(FDownloadUrl));
    // The user's choice goes back through SetAutoCheck, so OnAutoCheckChanged fires for it.
    if (dialog.AutoCheck() != AutoCheck())
        SetAutoCheck(dialog.AutoCheck());
}
