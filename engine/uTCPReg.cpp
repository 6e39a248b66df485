/*
 * Reads network connections and TCP/IP interface settings from the registry, where each entry is a
 * subkey named by a GUID. The two list classes clear themselves, list the subkey names under a
 * fixed key, create one item per name and let each item read its own values. Lookups by GUID
 * ignore case. Every read opens its own read-only TRegistryEx built from FRegistry, and a key that
 * cannot be opened raises ERegistryError.
 */
#include "uTCPReg.h"

#include "RegistryEx.h"

#include <QStringList>

// The trailing backslash lets a GUID be appended directly to form the subkey path.
const QString kConnectionsKey = QStringLiteral(
    "SYSTEM\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\");
const QString kInterfacesKey =
    QStringLiteral("SYSTEM\\CurrentControlSet\\services\\Tcpip\\Parameters\\Interfaces\\");

namespace {

void OpenOrFail(TRegistryEx& ARegistry, const QString& AKey) {
    if (!ARegistry.OpenKeyReadOnly(AKey))
        throw ERegistryError(QStringLiteral("Unable to open key"));
}

[[noreturn]] void IndexError(int AIndex) {
    throw EArgumentError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
}

template <class List> auto* FindIgnoringCase(const List& AList, const QString& AGUID) {
    for (const auto& item : AList) {
        if (item->GUID().compare(AGUID, Qt::CaseInsensitive) == 0)
            return item.get();
    }
    // A typed null lets both return paths deduce the same item pointer type.
    return static_cast<decltype(AList.front().get())>(nullptr);
}

// The first string of a multi-string value, when the value exists.
void ReadFirstString(const TRegistryEx& ARegistry, const QString& AName, QString& AField) {
    if (!ARegistry.ValueExists(AName))
        return;
    // The field is cleared only when the value exists: a missing value keeps the field's previous
    // text, while an unreadable or empty list leaves it empty.
    AField.clear();
    QStringList strings;
    if (ARegistry.ReadMultiString(AName, strings) && !strings.isEmpty())
        AField = strings.first();
}

} // namespace

// TRegConnection

void TRegConnection::Refresh() {
    TRegistryEx registry(FRegistry);
    OpenOrFail(registry, kConnectionsKey + FGUID + QStringLiteral("\\Connection"));
    // Each value is read only when present; an absent one leaves its field as it was.
    if (registry.ValueExists(QStringLiteral("Name")))
        FName = registry.ReadString(QStringLiteral("Name"));
    if (registry.ValueExists(QStringLiteral("PnpInstanceID")))
        FPnpInstanceID = registry.ReadString(QStringLiteral("PnpInstanceID"));
}

// TRegConnections

TRegConnection* TRegConnections::Items(int AIndex) const {
    // An index outside 0 to Count()-1 raises EArgumentError: Items(3) on three items reports
    // "(3)".
    if (AIndex < 0 || AIndex >= Count())
        IndexError(AIndex);
    return FList[std::size_t(AIndex)].get();
}

void TRegConnections::Refresh() {
    FList.clear();
    QStringList names;
    {
        // The block closes this key before the items open their own subkeys.
        TRegistryEx registry(FRegistry);
        OpenOrFail(registry, kConnectionsKey);
        names = registry.GetKeyNames();
    }
    for (const QString& name : names) {
        // Only subkeys whose names start with '{' are taken, and any without a PnpInstanceID is
        // dropped after reading.
        if (!name.startsWith(QLatin1Char('{')))
            continue;
        auto connection = std::make_unique<TRegConnection>(FRegistry);
        connection->SetGUID(name);
        connection->Refresh();
        if (!connection->PnpInstanceID().isEmpty())
            FList.push_back(std::move(connection));
    }
}

TRegConnection* TRegConnections::FindByGUID(const QString& AGUID) const {
    return FindIgnoringCase(FList, AGUID);
}

// TRegAdapter

void TRegAdapter::Refresh() {
    TRegistryEx registry(FRegistry);
    OpenOrFail(registry, kInterfacesKey + FGUID);
    ReadFirstString(registry, QStringLiteral("DefaultGateway"), FDefaultGateway);
    if (registry.ValueExists(QStringLiteral("EnableDHCP")))
        FEnableDHCP = registry.ReadInteger(QStringLiteral("EnableDHCP")) != 0;
    ReadFirstString(registry, QStringLiteral("IPAddress"), FIPAddress);
    if (registry.ValueExists(QStringLiteral("NameServer")))
        FNameServer = registry.ReadString(QStringLiteral("NameServer"));
    ReadFirstString(registry, QStringLiteral("SubnetMask"), FSubnetMask);
}

// TRegAdapters

TRegAdapter* TRegAdapters::Items(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
        IndexError(AIndex);
    return FList[std::size_t(AIndex)].get();
}

void TRegAdapters::Refresh() {
    FList.clear();
    QStringList names;
    {
        TRegistryEx registry(FRegistry);
        OpenOrFail(registry, kInterfacesKey);
        names = registry.GetKeyNames();
    }
    // Unlike connections, every subkey becomes an adapter without filtering; a subkey that cannot
    // be opened raises from Refresh.
    for (const QString& name : names) {
        auto adapter = std::make_unique<TRegAdapter>(FRegistry);
        adapter->SetGUID(name);
        adapter->Refresh();
        FList.push_back(std::move(adapter));
    }
}

TRegAdapter* TRegAdapters::FindByGUID(const QString& AGUID) const {
    return FindIgnoringCase(FList, AGUID);
}
