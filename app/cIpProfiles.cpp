#include "cIpProfiles.h"

#include "fProfileExport.h"
#include "iIpApp.h"
#include "uBrenvo.Strings.h"
#include "uFileDialogs.h"
#include "uIpProfiles.Impl.h"
#include "uProfileSwitch.h"
#include "uMessageBox.h"
#include "uModuleManager.h"
#include "uProfileCommands.h"
#include "uSettings.h"

#include <QDir>
#include <QUuid>

namespace {

// Where the file dialogs start: the documents folder, or the home folder when there is none.
QString DialogFolder() {
    const QString documents = gSystemUtils->UserDocs();
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace

QString NewProfileGuid() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

TIpProfilesC::TIpProfilesC(TIpApp& AApp, TAppServices AServices)
    : FApp(AApp), FServices(std::move(AServices)), FAdapters(AApp.Adapters()),
      FProfiles(AApp.Profiles()) {}

IIpProfilesV* TIpProfilesC::View() const {
    return FViewLink ? FViewLink->Get() : nullptr;
}

void TIpProfilesC::SetViewLink(IIpProfilesVLink AValue) {
    FViewLink = std::move(AValue);
    if (IIpProfilesV* view = View()) {
        view->SetProfiles(FProfiles);
        view->FillProfiles();
    }
}

void TIpProfilesC::AddProfile() {
    if (SwitchRunning())
        return; // the list stays as it is until the switch has ended
    const IIpProfileEditorOwner owner = FApp.RunProfileEditor();
    IIpProfileEditorV* editor = owner->View();
    editor->SetAdapters(FAdapters);
    if (!editor->Execute())
        return;
    auto profile = std::make_unique<TIpProfileImpl>();
    profile->SetGuid(NewProfileGuid());
    editor->SaveToProfile(profile.get());
    FProfiles->Add(std::move(profile));
    FApp.SaveSettings();
    if (IIpProfilesV* view = View())
        view->FillProfiles();
}

void TIpProfilesC::EditProfile() {
    if (SwitchRunning())
        return;
    IIpProfilesV* view = View();
    TIpProfile* profile = view ? view->CurrentProfile() : nullptr;
    if (!profile)
        return; // offered only on a selected row
    const IIpProfileEditorOwner owner = FApp.RunProfileEditor();
    IIpProfileEditorV* editor = owner->View();
    editor->SetAdapters(FAdapters);
    editor->LoadFromProfile(profile);
    if (!editor->Execute())
        return;
    editor->SaveToProfile(profile);
    view->FillProfiles();
    FApp.SaveSettings();
}

void TIpProfilesC::DeleteProfile() {
    if (SwitchRunning())
        return; // never the profile being switched
    IIpProfilesV* view = View();
    TIpProfile* profile = view ? view->CurrentProfile() : nullptr;
    if (!profile)
        return;
    FProfiles->Delete(profile);
    FApp.SaveSettings();
    view->FillProfiles();
}

void TIpProfilesC::Restart() {
    // Only where the system restarts programs elevated: on Linux the change is elevated, never
    // the window, and the page offers no restart.
    if (!FServices.RestartElevated)
        return;
    // Saved now, so the ending instance does not write the document again at exit; only a
    // save that succeeded turns that off (a failure is raised to the user, and nothing more
    // happens: the program goes on saving).
    FServices.Settings->Save();
    FServices.Settings->SetAutoSave(false);
    FServices.RestartElevated();
}

void TIpProfilesC::ImportProfiles() {
    if (SwitchRunning())
        return; // an import may replace the profile being switched
    const TBrenvoStrings& strings = BrenvoStrings();
    const QString file =
        ChooseFile({false, strings.ImportCaption(), DialogFolder(), strings.ProfilesFileFilter()});
    if (file.isEmpty())
        return;
    TImportOutcome outcome;
    try {
        outcome = ImportIntoApp(
            FApp, ReadProfilesDocument(ReadProfilesFile(file), file),
            [&strings](const QStringList& ANames) {
                switch (MessageDlg(strings.ImportReplace().arg(ANames.join(QStringLiteral(", "))),
                                   TMsgDlgType::Confirmation,
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
                case QMessageBox::Yes:
                    return TReplaceAnswer::Replace;
                case QMessageBox::No:
                    return TReplaceAnswer::Keep;
                default:
                    return TReplaceAnswer::Cancel;
                }
            });
    } catch (const Exception& error) {
        MessageDlg(strings.ImportFailed() + QStringLiteral("\r\n") + error.Message(),
                   TMsgDlgType::Warning);
        return;
    }
    if (outcome.Cancelled)
        return;
    if (IIpProfilesV* view = View())
        view->FillProfiles();
    if (!outcome.SaveError.isEmpty())
        MessageDlg(strings.ImportNotSaved() + QStringLiteral("\r\n") + outcome.SaveError,
                   TMsgDlgType::Warning);
    if (!outcome.Result.Unbound.isEmpty())
        MessageDlg(strings.ImportUnbound().arg(outcome.Result.Unbound.join(QStringLiteral(", "))),
                   TMsgDlgType::Information);
}

void TIpProfilesC::ExportProfiles() {
    const TBrenvoStrings& strings = BrenvoStrings();
    QList<const TIpProfile*> profiles;
    for (int i = 0; i < FProfiles->Count(); ++i)
        profiles << FProfiles->Items(i);
    if (profiles.isEmpty())
        return; // nothing to export: the page offers the command only with profiles
    TProfileExport chooser;
    chooser.SetProfiles(profiles);
    if (!chooser.Execute())
        return;
    const QString file = ChooseFile({true, strings.ExportCaption(),
                                     QDir(DialogFolder()).filePath(strings.ExportFileName()),
                                     strings.ProfilesFileFilter()});
    if (file.isEmpty())
        return;
    try {
        ::ExportProfiles(chooser.Chosen(), file);
    } catch (const Exception& error) {
        MessageDlg(strings.ExportFailed() + QStringLiteral("\r\n") + error.Message(),
                   TMsgDlgType::Warning);
    }
}
