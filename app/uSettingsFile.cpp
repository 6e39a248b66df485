/*
 * Reports settings-file problems to the user and keeps the file written. Saves are wrapped in an
 * error box, three preference signals each trigger a save, and a start-time check offers the
 * newest readable backup in place of a damaged file.
 */
#include "uSettingsFile.h"

#include "uApplication.h"
#include "uBrenvo.Strings.h"
#include "uMessageBox.h"
#include "uSettings.h"

QString DamagedSettingsMessage(const QString& AFileName, const QString& AKeptAs,
                               const QString& AError) {
    if (AError.isEmpty())
        return {};
    // With an empty AKeptAs, the message says the file stayed in place instead of naming where it
    // was moved.
    const QString kept =
        AKeptAs.isEmpty()
            ? QStringLiteral("The file was left as it is and will not be overwritten.")
            : QStringLiteral("The file was kept as \"%1\".").arg(AKeptAs);
    return QStringLiteral("The settings file \"%1\" could not be read:\r\n%2\r\n%3\r\n"
                          "Zentrio starts with default settings.")
        .arg(AFileName, AError, kept);
}

bool WriteSettingsFile(TIpSettings& ASettings) {
    try {
        ASettings.Save();
        return true;
    } catch (const Exception& error) {
        MessageDlg(BrenvoStrings().SettingsNotSaved() + QStringLiteral("\r\n") + error.Message(),
                   TMsgDlgType::Error, QMessageBox::Ok);
        return false;
    }
}

bool WriteSettingsFile() {
    return WriteSettingsFile(*IpSettings());
}

void WriteSettingsFileOnEveryChange(TIpSettings& ASettings) {
    const auto write = [&ASettings] { WriteSettingsFile(ASettings); };
    // ASettings is the context object, so these connections end when it is destroyed; this is why
    // capturing it by reference holds.
    QObject::connect(&ASettings, &TIpSettings::AutoUpdateChanged, &ASettings, write);
    QObject::connect(&ASettings, &TIpSettings::StayRunningChanged, &ASettings, write);
    QObject::connect(&ASettings, &TIpSettings::LangChanged, &ASettings, write);
}

bool OfferSettingsBackup() {
    TIpSettings* settings = IpSettings();
    if (settings->LoadError().isEmpty())
        return false;
    const QString backup = settings->NewestGoodBackup();
    if (backup.isEmpty())
        return false;
    const QString question =
        DamagedSettingsMessage(settings->FileName(), settings->DamagedFileName(),
                               settings->LoadError()) +
        QStringLiteral("\r\n\r\nInstead, the newest backup that can be read may be put in its "
                       "place:\r\n%1\r\nRestore this backup?")
            .arg(backup);
    // Returns true on No as well, because the question already announced the damaged file.
    if (MessageDlg(question, TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return true;
    // A failed restore is handled by HandleExceptions rather than leaving this function.
    HandleExceptions([&] { settings->RestoreBackup(backup); });
    return true;
}
