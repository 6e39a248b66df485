/*
 * Keeps a cached copy of the Run key's string values and answers autostart questions from it,
 * reading the key again before each lookup or removal. Every registry access goes through Guarded,
 * so an os::Error reaches the caller as ERegistryException.
 */
#include "uAutoLoad.h"

#include "os/OsError.h"
#include "uParvela.RegistryUtils.h"

#include <memory>

namespace {

std::unique_ptr<TAutoLoad> gAutoLoad;

// Failures of the registry reach the user as the registry's exception class.
template <class F> auto Guarded(F&& AAction) {
    try {
        // The return type follows the action, so the same wrapper serves actions with and without
        // a value.
        return AAction();
    } catch (const os::Error& error) {
        throw ERegistryException(QString::fromStdString(error.what()));
    }
}

} // namespace

TAutoLoad::TAutoLoad(os::Registry& ARegistry) : FRegIni(ARegistry) {}

std::unique_ptr<os::RegistryKey> TAutoLoad::OpenRunKey(os::RegAccess AAccess) const {
    return FRegIni.Open(os::RegRoot::CurrentUser, kRunKey.toStdString(), AAccess);
}

void TAutoLoad::UpdateList() {
    // Cleared first, so a missing key leaves an empty list rather than the old values.
    FList.clear();
    Guarded([this] {
        const auto key = OpenRunKey(os::RegAccess::Read);
        if (!key)
            return;
        // A value that ReadString cannot give as a string is skipped.
        for (const std::string& name : key->ValueNames())
            if (const auto data = key->ReadString(name))
                FList.insert(QString::fromStdString(name), QString::fromStdString(*data));
    });
}

QString TAutoLoad::FindName(const QString& APath) const {
    if (APath.isEmpty())
        return {}; // every command line "contains" it: matching one would be a guess
    for (auto it = FList.cbegin(); it != FList.cend(); ++it)
        if (it.value().contains(APath, Qt::CaseInsensitive))
            return it.key();
    return {};
}

QString TAutoLoad::FindCommand(const QString& APath) {
    UpdateList();
    const QString name = FindName(APath);
    return name.isEmpty() ? QString() : FList.value(name);
}

void TAutoLoad::Add(const QString& AName, const QString& APath) {
    Guarded([&] {
        // When the key cannot be opened, nothing is written and nothing is thrown.
        if (const auto key = OpenRunKey(os::RegAccess::ReadWrite))
            key->WriteString(AName.toStdString(), APath.toStdString());
    });
}

void TAutoLoad::Remove(const QString& APath) {
    UpdateList();
    const QString name = FindName(APath);
    // With no matching entry the key is not opened for writing at all.
    if (name.isEmpty())
        return;
    Guarded([&] {
        // Only the first matching value is deleted; others containing the path stay.
        if (const auto key = OpenRunKey(os::RegAccess::ReadWrite))
            key->DeleteValue(name.toStdString());
    });
}

TAutoLoad& AutoLoad() {
    // Created lazily, so after FinalizeAutoLoad the next call builds it again.
    if (!gAutoLoad)
        gAutoLoad = std::make_unique<TAutoLoad>(os::SystemRegistry());
    return *gAutoLoad;
}

void FinalizeAutoLoad() {
    gAutoLoad.reset();
}
