#pragma once
// Read access to the registry through the platform layer, with the multi-string reading the
// adapter discovery needs. One object opens one key at a time.
#include "os/Registry.h"
#include "uExceptions.h"

#include <QString>
#include <QStringList>
#include <memory>

// A key that cannot be opened, or a value of another type than the one asked for.
class ERegistryError : public Exception {
    using Exception::Exception;
};

class TRegistryEx {
public:
    explicit TRegistryEx(os::Registry& ARegistry, os::RegRoot ARoot = os::RegRoot::LocalMachine);

    // Opens the key read-only; false when it does not exist.
    bool OpenKeyReadOnly(const QString& AKey);
    void CloseKey();
    bool HasCurrentKey() const { return bool(FKey); }

    // Names of the current key's subkeys in the registry's order.
    QStringList GetKeyNames() const;
    bool ValueExists(const QString& AName) const;
    // A string value; another type raises the data-type error.
    QString ReadString(const QString& AName) const;
    // A 32-bit integer value; another type raises the data-type error.
    qint32 ReadInteger(const QString& AName) const;
    // Empties Dest; false when the value does not exist. Otherwise adds the value's strings in
    // order up to the first empty one, whatever the stored type, and returns true.
    bool ReadMultiString(const QString& Name, QStringList& Dest) const;

private:
    const os::RegistryKey& Key() const;

    os::Registry& FRegistry;
    os::RegRoot FRoot;
    std::unique_ptr<os::RegistryKey> FKey;
};
