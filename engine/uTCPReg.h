#pragma once
// Read-only discovery of the network connections and of the TCP/IP values of every interface
// from the registry (HKEY_LOCAL_MACHINE), laid out as Windows lays them out.
#include "os/Registry.h"

#include <QString>
#include <memory>
#include <vector>

extern const QString kConnectionsKey; // the network adapter class key
extern const QString kInterfacesKey;  // the TCP/IP interfaces key

class TRegConnection {
public:
    explicit TRegConnection(os::Registry& ARegistry) : FRegistry(ARegistry) {}

    const QString& Name() const { return FName; }
    void SetName(const QString& AValue) { FName = AValue; }
    const QString& GUID() const { return FGUID; }
    void SetGUID(const QString& AValue) { FGUID = AValue; }
    const QString& PnpInstanceID() const { return FPnpInstanceID; }
    void SetPnpInstanceID(const QString& AValue) { FPnpInstanceID = AValue; }

    // Re-reads Name and PnpInstanceID; a missing value leaves its field as it was.
    void Refresh();

private:
    os::Registry& FRegistry;
    QString FName;
    QString FGUID;
    QString FPnpInstanceID;
};

class TRegConnections {
public:
    explicit TRegConnections(os::Registry& ARegistry) : FRegistry(ARegistry) {}

    int Count() const { return int(FList.size()); }
    TRegConnection* Items(int AIndex) const;
    // Rebuilds the list: every connection subkey with a non-empty PnpInstanceID.
    void Refresh();
    // Letter case is ignored; nullptr when there is none.
    TRegConnection* FindByGUID(const QString& AGUID) const;

private:
    os::Registry& FRegistry;
    std::vector<std::unique_ptr<TRegConnection>> FList;
};

class TRegAdapter {
public:
    explicit TRegAdapter(os::Registry& ARegistry) : FRegistry(ARegistry) {}

    const QString& GUID() const { return FGUID; }
    void SetGUID(const QString& AValue) { FGUID = AValue; }
    const QString& DefaultGateway() const { return FDefaultGateway; }
    bool EnableDHCP() const { return FEnableDHCP; }
    const QString& IPAddress() const { return FIPAddress; }
    const QString& NameServer() const { return FNameServer; }
    const QString& SubnetMask() const { return FSubnetMask; }

    // Re-reads the interface's values; a missing value leaves its field as it was.
    void Refresh();

private:
    os::Registry& FRegistry;
    QString FGUID;
    QString FDefaultGateway;
    bool FEnableDHCP = false;
    QString FIPAddress;
    QString FNameServer;
    QString FSubnetMask;
};

class TRegAdapters {
public:
    explicit TRegAdapters(os::Registry& ARegistry) : FRegistry(ARegistry) {}

    int Count() const { return int(FList.size()); }
    TRegAdapter* Items(int AIndex) const;
    // Rebuilds the list: one item per interface subkey.
    void Refresh();
    // Letter case is ignored; nullptr when there is none.
    TRegAdapter* FindByGUID(const QString& AGUID) const;

private:
    os::Registry& FRegistry;
    std::vector<std::unique_ptr<TRegAdapter>> FList;
};
