#include "uAppSettings.h"

#include "intf_Parvela.h"

#include <QFile>
#include <QFileInfo>

TAppSettings::TAppSettings(QObject* AParent)
    : QObject(AParent), FSerializer(std::make_unique<TDXMLSerializer>(xeUtf8)) {}

TAppSettings::~TAppSettings() = default;

void TAppSettings::Load() {
    FDamagedFileName.clear();
    FLoadError.clear();
    FFileToKeep.clear();
    QString fileName;
    try {
        fileName = FileName();
        if (fileName.isEmpty() || !QFileInfo::exists(fileName))
            return;
        FSerializer->LoadFromFile(fileName);
        FSerializer->Deserialize(this);
    } catch (const EFileException& e) {
        // Not damaged, only unreadable now (access rights, I/O): leave it where it is and
        // never overwrite it, so the profiles are there again once it can be read.
        DiscardLoaded(e);
        FFileToKeep = fileName;
    } catch (const Exception& e) {
        DiscardLoaded(e);
        if (!fileName.isEmpty() && QFileInfo::exists(fileName))
            SetAsideDamagedFile(fileName);
    }
}

void TAppSettings::DiscardLoaded(const Exception& AError) {
    FLoadError = AError.Message();
    // Half-read values and a half-loaded document must not reach the next Save.
    FSerializer = std::make_unique<TDXMLSerializer>(xeUtf8);
    RestoreDefaults();
}

void TAppSettings::SetAsideDamagedFile(const QString& AFileName) {
    const QString target = DamagedSettingsFileName(AFileName, QDateTime::currentDateTime());
    if (QFile::rename(AFileName, target))
        FDamagedFileName = target;
    else
        FFileToKeep = AFileName;
}

void TAppSettings::Save() {
    const QString fileName = FileName();
    if (fileName.isEmpty())
        return;
    if (!FFileToKeep.isEmpty() && QFileInfo(FFileToKeep) == QFileInfo(fileName) &&
        QFileInfo::exists(fileName))
        throw EFileException(
            QStringLiteral("The settings were not saved, so as not to overwrite \"%1\", which "
                           "could not be read: %2")
                .arg(fileName, FLoadError));
    FSerializer->Serialize(this);
    FSerializer->SaveToFile(fileName);
}

QString DamagedSettingsFileName(const QString& AFileName, const QDateTime& AWhen) {
    const QFileInfo info(AFileName);
    const QString stem = info.path() + u'/' + info.completeBaseName() +
                         QStringLiteral(".damaged-") +
                         AWhen.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString candidate = stem + suffix;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + u'-' + QString::number(n) + suffix;
    return candidate;
}
