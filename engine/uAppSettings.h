#pragma once
// The base of a settings object that loads itself from and saves itself to an XML document
// through the object serializer. Only published properties of the derived classes are stored.
#include "uDXMLSerializer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class TAppSettings : public QObject {
    Q_OBJECT
public:
    explicit TAppSettings(QObject* AParent = nullptr);
    ~TAppSettings() override;

    // Empty here: a plain settings object has no file.
    QString FileName() { return GetFileName(); }
    void SetFileName(const QString& AValue) { DoSetFileName(AValue); }

    // Reads the settings from FileName. Nothing happens without a file name or a file. A file
    // that cannot be read or converted is never lost: it is moved aside intact (see
    // DamagedFileName), the settings go back to their defaults and LoadError says why; Load
    // itself then returns normally, so the program starts. Nothing is announced while the
    // object is half read: afterwards each property that announces its changes (NOTIFY) and
    // now holds another value announces it once.
    void Load();
    // Writes the settings to FileName through a temporary file renamed over the old one, so the
    // old file stays whole when writing fails. The version it replaces is kept as a backup
    // beside it (see Backups); a document equal to the file writes nothing. Raises
    // EFileException when the file cannot be written, and when an unreadable file could not be
    // moved aside and would be overwritten; EXmlError, writing nothing, when the document would
    // not read back.
    void Save();

    // The backups of FileName, newest first; at most KeptBackups are kept.
    QStringList Backups();
    static constexpr int KeptBackups = 5;
    // The newest backup that reads without error, or empty. This object is left as it is.
    QString NewestGoodBackup();
    // Puts the backup ABackup in the place of FileName (atomically) and loads it. Raises
    // EFileException when it cannot be copied; the backup itself is left as it is.
    void RestoreBackup(const QString& ABackup);
    // Whether Load moves an unreadable file aside (the program at start) or leaves it where it
    // is (a reader that only looks, as the command line does); either way Save never
    // overwrites it.
    bool MoveDamagedFile() const { return FMoveDamagedFile; }
    void SetMoveDamagedFile(bool AValue) { FMoveDamagedFile = AValue; }

    // Where the last Load moved an unreadable settings file; empty when it did not.
    const QString& DamagedFileName() const { return FDamagedFileName; }
    // Why the last Load could not use the settings file; empty when it could or there was none.
    const QString& LoadError() const { return FLoadError; }

    TDXMLSerializer& Serializer() { return *FSerializer; }

protected:
    virtual QString GetFileName() { return QString(); }
    virtual void DoSetFileName(const QString& AValue) { Q_UNUSED(AValue); }
    // Puts every published value back to what a new object has.
    virtual void RestoreDefaults() {}

private:
    void LoadQuietly();
    // The values of the properties that announce their changes, in declaration order.
    QVariantList AnnouncedValues() const;
    // Announces each of those properties whose value differs from ABefore.
    void AnnounceChanges(const QVariantList& ABefore);
    void SetAsideDamagedFile(const QString& AFileName);
    // Copies AFileName to a new backup beside it and removes the oldest beyond KeptBackups.
    // A backup that cannot be made is no reason to lose the save: the answer is only false.
    bool KeepBackup(const QString& AFileName);
    void DiscardLoaded(const Exception& AError);

    std::unique_ptr<TDXMLSerializer> FSerializer;
    QString FDamagedFileName;
    QString FLoadError;
    // An unreadable file is still at FFileToKeep: Save must not overwrite it.
    QString FFileToKeep;
    bool FMoveDamagedFile = true;
};

// The name a backup of a settings file made at AWhen gets: beside it, saying so and when, e.g.
// "Preferences.backup-20240131-235959-123.xml"; a number is added when that name is taken.
QString BackupSettingsFileName(const QString& AFileName, const QDateTime& AWhen);
// The backups of AFileName that lie beside it, newest first.
QStringList SettingsBackups(const QString& AFileName);

// The name an unreadable settings file is moved to: beside it, saying so and when, e.g.
// "Preferences.damaged-20240131-235959.xml"; a number is added when that name is taken.
QString DamagedSettingsFileName(const QString& AFileName, const QDateTime& AWhen);
