/*
 * Keeps the program's single settings object in a function-local owner, creates it on first use,
 * loads it at start-up and at exit takes it out of the owner before saving. Because of that order,
 * the object is gone whether or not the save raises. The setters announce only real changes; the
 * file name and the defaults are overrides of the base class's hooks.
 */
#include "uSettings.h"

#include "uModuleManager.h"

#include <utility>

namespace {

std::unique_ptr<TIpSettings>& Instance() {
    static std::unique_ptr<TIpSettings> instance;
    return instance;
}

const QString FolderName = QStringLiteral("Ovalith Brenvo");
const QString DocumentName = QStringLiteral("Preferences.xml");

} // namespace

TIpSettings::TIpSettings(QObject* AParent)
    : TAppSettings(AParent), FBrenvo(std::make_unique<TBrenvoSettings>()) {}

TIpSettings::~TIpSettings() = default;

void TIpSettings::SetAutoUpdate(bool AValue) {
    // std::exchange returns the old value, so the signal fires only on a change: false to true
    // emits, true to true does not.
    if (std::exchange(FAutoUpdate, AValue) != AValue)
        emit AutoUpdateChanged(AValue);
}

void TIpSettings::SetStayRunning(bool AValue) {
    if (std::exchange(FStayRunning, AValue) != AValue)
        emit StayRunningChanged(AValue);
}

void TIpSettings::SetLang(const QString& AValue) {
    if (FLang == AValue)
        return;
    FLang = AValue;
    emit LangChanged(AValue);
}

QString TIpSettings::GetFileName() {
    // The utility objects are program-wide pointers that may still be null this early; raising
    // here keeps them from being dereferenced.
    if (!gSystemUtils || !gPathUtils || !gFolderUtils)
        throw Exception(QStringLiteral("The settings file cannot be located before the "
                                       "utility objects exist"));
    const QString folder = gPathUtils->Make(gSystemUtils->UserAppData(), FolderName);
    if (!gFolderUtils->Exists(folder))
        gFolderUtils->Force(folder);
    return gPathUtils->Make(folder, DocumentName);
}

// Sets the fields directly, so no change signals are sent; the values match the member
// initializers, and AutoSave is left as it is.
void TIpSettings::RestoreDefaults() {
    FBrenvo->Adapters()->Clear();
    FBrenvo->Profiles()->Clear();
    FAutoUpdate = true;
    FStayRunning = true;
    FLang.clear();
}

TIpSettings* IpSettings() {
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<TIpSettings>();
    return instance.get();
}

void InitializeIpSettings() {
    IpSettings()->Load();
}

void FinalizeIpSettings() {
    // Moving out empties the owner first, so a raising Save still destroys the object during
    // unwinding, and a later IpSettings() starts a fresh one.
    std::unique_ptr<TIpSettings> settings = std::move(Instance());
    if (settings && settings->AutoSave())
        settings->Save(); // on failure, the object is destroyed on the way out
}
