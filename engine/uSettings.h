#pragma once
// The program's settings document "Preferences.xml": adapters, profiles and preferences.
#include "uAppSettings.h"
#include "uBrenvoSettings.h"

#include <memory>

class TIpSettings : public TAppSettings {
    Q_OBJECT
    Q_PROPERTY(TBrenvoSettings* Brenvo READ Brenvo)
    Q_PROPERTY(bool AutoUpdate READ AutoUpdate WRITE SetAutoUpdate NOTIFY AutoUpdateChanged)
    Q_PROPERTY(bool StayRunning READ StayRunning WRITE SetStayRunning NOTIFY StayRunningChanged)
    Q_PROPERTY(QString Lang READ Lang WRITE SetLang NOTIFY LangChanged)
public:
    Q_INVOKABLE explicit TIpSettings(QObject* AParent = nullptr);
    ~TIpSettings() override;

    TBrenvoSettings* Brenvo() const { return FBrenvo.get(); }
    // Not part of the document: whether the settings are written at exit.
    bool AutoSave() const { return FAutoSave; }
    void SetAutoSave(bool AValue) { FAutoSave = AValue; }
    // Each preference announces a change of its value (and only a change) once it is made;
    // this object is the only place that holds it.
    bool AutoUpdate() const { return FAutoUpdate; }
    void SetAutoUpdate(bool AValue);
    bool StayRunning() const { return FStayRunning; }
    void SetStayRunning(bool AValue);
    // Full path of the chosen language file; empty for the built-in language.
    const QString& Lang() const { return FLang; }
    void SetLang(const QString& AValue);

signals:
    void AutoUpdateChanged(bool AValue);
    void StayRunningChanged(bool AValue);
    void LangChanged(const QString& AValue);

protected:
    // "Preferences.xml" in the folder "Ovalith Brenvo" of the local application-data folder,
    // which is created when missing; through the program-wide utility objects.
    QString GetFileName() override;
    void RestoreDefaults() override;

private:
    std::unique_ptr<TBrenvoSettings> FBrenvo;
    bool FAutoSave = true;
    bool FAutoUpdate = true;
    bool FStayRunning = true;
    QString FLang;
};

// The program's settings object, created on first use.
TIpSettings* IpSettings();

// Start-up: creates the settings object and loads the document. A damaged document does not
// stop the program: see DamagedFileName and LoadError of IpSettings().
void InitializeIpSettings();
// Exit: saves the document when AutoSave is set, then destroys the settings object. A failed
// write is raised after the object is gone, for the caller to show; nothing is lost on disk.
void FinalizeIpSettings();
