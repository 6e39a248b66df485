#pragma once
// The base of a settings object that loads itself from and saves itself to an XML document
// through the object serializer. Only published properties of the derived classes are stored.
#include "uDXMLSerializer.h"

#include <QObject>
#include <QString>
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
    // itself then returns normally, so the program starts.
    void Load();
    // Writes the settings to FileName through a temporary file renamed over the old one, so the
    // old file stays whole when writing fails. Raises EFileException when the file cannot be
    // written, and when an unreadable file could not be moved aside and would be overwritten;
    // EXmlError, writing nothing, when the document would not read back.
    void Save();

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
    void SetAsideDamagedFile(const QString& AFileName);
    void DiscardLoaded(const Exception& AError);

    std::unique_ptr<TDXMLSerializer> FSerializer;
    QString FDamagedFileName;
    QString FLoadError;
    // An unreadable file is still at FFileToKeep: Save must not overwrite it.
    QString FFileToKeep;
};

// The name an unreadable settings file is moved to: beside it, saying so and when, e.g.
// "Preferences.damaged-20240131-235959.xml"; a number is added when that name is taken.
QString DamagedSettingsFileName(const QString& AFileName, const QDateTime& AWhen);
