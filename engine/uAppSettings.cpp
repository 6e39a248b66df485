#include "uAppSettings.h"

#include "intf_Parvela.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSignalBlocker>
#include <algorithm>
#include <tuple>
#include <vector>

namespace {

QByteArray ReadWholeFile(const QString& AFileName) {
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Writes AData to AFileName through a temporary file renamed over it. ABeforeCommit runs once
// the new content is written in full, just before it replaces the old file.
template <class TBeforeCommit>
void WriteFileAtomically(const QString& AFileName, const QByteArray& AData,
                         TBeforeCommit&& ABeforeCommit) {
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(AData) != AData.size() || !file.flush())
        throw EFileException(
            QStringLiteral("Unable to write \"%1\": %2").arg(AFileName, file.errorString()));
    ABeforeCommit();
    if (!file.commit())
        throw EFileException(
            QStringLiteral("Unable to write \"%1\": %2").arg(AFileName, file.errorString()));
}

// "<name>.<what>-<stamp>[-<n>].<suffix>" beside AFileName, the first that is free.
QString StampedName(const QString& AFileName, const QString& AWhat, const QString& AStamp) {
    const QFileInfo info(AFileName);
    const QString stem =
        info.path() + u'/' + info.completeBaseName() + u'.' + AWhat + u'-' + AStamp;
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString candidate = stem + suffix;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + u'-' + QString::number(n) + suffix;
    return candidate;
}

} // namespace

TAppSettings::TAppSettings(QObject* AParent)
    : QObject(AParent), FSerializer(std::make_unique<TDXMLSerializer>(xeUtf8)) {}

TAppSettings::~TAppSettings() = default;

void TAppSettings::Load() {
    const QVariantList before = AnnouncedValues();
    {
        // A subscriber that saved or read in the middle would see half a document.
        const QSignalBlocker quiet(this);
        LoadQuietly();
    }
    AnnounceChanges(before);
}

QVariantList TAppSettings::AnnouncedValues() const {
    QVariantList values;
    const QMetaObject* meta = metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        if (const QMetaProperty property = meta->property(i); property.hasNotifySignal())
            values << property.read(this);
    return values;
}

void TAppSettings::AnnounceChanges(const QVariantList& ABefore) {
    const QMetaObject* meta = metaObject();
    qsizetype n = 0;
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.hasNotifySignal())
            continue;
        const QVariant value = property.read(this);
        if (value == ABefore.value(n++))
            continue;
        const QMetaMethod signal = property.notifySignal();
        if (signal.parameterCount() == 0)
            signal.invoke(this, Qt::DirectConnection);
        else
            signal.invoke(this, Qt::DirectConnection,
                          QGenericArgument(value.typeName(), value.constData()));
    }
}

void TAppSettings::LoadQuietly() {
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
        if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
            if (FMoveDamagedFile)
                SetAsideDamagedFile(fileName);
            else
                FFileToKeep = fileName;
        }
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
    const QByteArray data = FSerializer->SaveToBytes();
    // Nothing new (the save at exit after a save on every change): no write, and no backup
    // that would push an older version out.
    const bool exists = QFileInfo::exists(fileName);
    if (exists && ReadWholeFile(fileName) == data)
        return;
    // The version replaced is a good one: it was read or written by this program, or it is
    // not there (an unreadable one stops the save above, a damaged one was moved aside).
    WriteFileAtomically(fileName, data, [&] {
        if (exists)
            KeepBackup(fileName);
    });
}

bool TAppSettings::KeepBackup(const QString& AFileName) {
    const QString backup = BackupSettingsFileName(AFileName, QDateTime::currentDateTime());
    if (!QFile::copy(AFileName, backup))
        return false;
    const QStringList backups = SettingsBackups(AFileName);
    for (qsizetype i = KeptBackups; i < backups.size(); ++i)
        QFile::remove(backups[i]);
    return true;
}

QStringList TAppSettings::Backups() {
    const QString fileName = FileName();
    return fileName.isEmpty() ? QStringList() : SettingsBackups(fileName);
}

QString TAppSettings::NewestGoodBackup() {
    for (const QString& backup : Backups()) {
        // Read into an object of this class of its own, so this one stays as it is.
        std::unique_ptr<QObject> scratch(metaObject()->newInstance());
        if (!scratch)
            return {};
        try {
            TDXMLSerializer reader(xeUtf8);
            reader.LoadFromFile(backup);
            reader.Deserialize(scratch.get());
            return backup;
        } catch (const Exception&) {
            // not a good one; try the next older
        }
    }
    return {};
}

void TAppSettings::RestoreBackup(const QString& ABackup) {
    const QString fileName = FileName();
    if (fileName.isEmpty())
        return;
    QFile backup(ABackup);
    if (!backup.open(QIODevice::ReadOnly))
        throw EFileException(
            QStringLiteral("Unable to read \"%1\": %2").arg(ABackup, backup.errorString()));
    WriteFileAtomically(fileName, backup.readAll(), [] {});
    Load();
}

QString BackupSettingsFileName(const QString& AFileName, const QDateTime& AWhen) {
    return StampedName(AFileName, QStringLiteral("backup"),
                       AWhen.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
}

QStringList SettingsBackups(const QString& AFileName) {
    const QFileInfo info(AFileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QRegularExpression pattern(
        u'^' + QRegularExpression::escape(info.completeBaseName()) +
        QStringLiteral("\\.backup-(\\d{8}-\\d{6}-\\d{3})(?:-(\\d+))?") +
        QRegularExpression::escape(suffix) + u'$');
    struct TBackup {
        QString Stamp;
        int Number;
        QString Path;
    };
    std::vector<TBackup> found;
    const QDir folder = info.dir();
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch())
            found.push_back({match.captured(1),
                             match.captured(2).isEmpty() ? 1 : match.captured(2).toInt(),
                             folder.filePath(name)});
    }
    std::sort(found.begin(), found.end(), [](const TBackup& ALeft, const TBackup& ARight) {
        return std::tie(ALeft.Stamp, ALeft.Number) > std::tie(ARight.Stamp, ARight.Number);
    });
    QStringList result;
    for (const TBackup& backup : found)
        result << backup.Path;
    return result;
}

QString DamagedSettingsFileName(const QString& AFileName, const QDateTime& AWhen) {
    return StampedName(AFileName, QStringLiteral("damaged"),
                       AWhen.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}
