/*
 * Describes the tree of objects the serializer walks for this section. The root exposes two object
 * properties whose collections hold one item object per adapter or per profile. Each item keeps
 * its values as plain strings and booleans behind published properties, so the serializer writes
 * one element per property and reads each back through its setter. Addresses stay as text here and
 * are not parsed.
 */
#pragma once
// The adapters and profiles section of the settings document: plain objects with published
// properties, copied from and to the model by the store.
#include "uDXMLSerializer.h"

#include <QObject>
#include <QString>

// Each property becomes one child element of the adapter's item element, named Name and GUID; both
// have setters, so both are written and read.
class TAdapterSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString GUID READ GUID WRITE SetGUID)
public:
    using QObject::QObject;
    const QString& Name() const { return FName; }
    void SetName(const QString& AValue) { FName = AValue; }
    const QString& GUID() const { return FGUID; }
    void SetGUID(const QString& AValue) { FGUID = AValue; }

private:
    QString FName;
    QString FGUID;
};

class TAdaptersSettings : public TDOwnedCollection<TAdapterSettings> {
    Q_OBJECT
public:
    using TDOwnedCollection::TDOwnedCollection;
};

// Its elements appear in the order of the Q_PROPERTY lines, not in the order of the fields below,
// because the serializer walks the meta-object's properties.
class TProfileSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Guid READ Guid WRITE SetGuid)
    Q_PROPERTY(QString AdapterGUID READ AdapterGUID WRITE SetAdapterGUID)
    Q_PROPERTY(QString IpAddress READ IpAddress WRITE SetIpAddress)
    Q_PROPERTY(QString Mask READ Mask WRITE SetMask)
    Q_PROPERTY(QString Gateway READ Gateway WRITE SetGateway)
    Q_PROPERTY(QString Dns READ Dns WRITE SetDns)
    Q_PROPERTY(bool AutoDns READ AutoDns WRITE SetAutoDns)
    Q_PROPERTY(bool AutoIp READ AutoIp WRITE SetAutoIp)
    // Added after the others: a reader that does not know it skips it, and a document without
    // it reads as a profile without a second server.
    Q_PROPERTY(QString AlternateDns READ AlternateDns WRITE SetAlternateDns)
public:
    using QObject::QObject;
    const QString& Name() const { return FName; }
    void SetName(const QString& AValue) { FName = AValue; }
    const QString& Guid() const { return FGuid; }
    void SetGuid(const QString& AValue) { FGuid = AValue; }
    const QString& AdapterGUID() const { return FAdapterGUID; }
    void SetAdapterGUID(const QString& AValue) { FAdapterGUID = AValue; }
    // Dotted address texts.
    const QString& IpAddress() const { return FIpAddress; }
    void SetIpAddress(const QString& AValue) { FIpAddress = AValue; }
    const QString& Mask() const { return FMask; }
    void SetMask(const QString& AValue) { FMask = AValue; }
    const QString& Gateway() const { return FGateway; }
    void SetGateway(const QString& AValue) { FGateway = AValue; }
    const QString& Dns() const { return FDns; }
    void SetDns(const QString& AValue) { FDns = AValue; }
    bool AutoDns() const { return FAutoDns; }
    void SetAutoDns(bool AValue) { FAutoDns = AValue; }
    bool AutoIp() const { return FAutoIp; }
    void SetAutoIp(bool AValue) { FAutoIp = AValue; }
    // Dotted text of the second DNS server; empty or "0.0.0.0" for none.
    const QString& AlternateDns() const { return FAlternateDns; }
    void SetAlternateDns(const QString& AValue) { FAlternateDns = AValue; }

private:
    // A new profile starts with both booleans false and every text empty.
    QString FName;
    bool FAutoIp = false;
    QString FDns;
    QString FMask;
    bool FAutoDns = false;
    QString FIpAddress;
    QString FAdapterGUID;
    QString FGateway;
    QString FGuid;
    QString FAlternateDns;
};

class TProfilesSettings : public TDOwnedCollection<TProfileSettings> {
    Q_OBJECT
public:
    using TDOwnedCollection::TDOwnedCollection;
};

// Adapters and Profiles have no setter, but the serializer still keeps them because they are
// objects, and it reads each element into the collection the getter returns.
class TBrenvoSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(TAdaptersSettings* Adapters READ Adapters)
    Q_PROPERTY(TProfilesSettings* Profiles READ Profiles)
public:
    explicit TBrenvoSettings(QObject* AParent = nullptr);
    ~TBrenvoSettings() override;

    TAdaptersSettings* Adapters() const { return FAdapters.get(); }
    TProfilesSettings* Profiles() const { return FProfiles.get(); }

private:
    // Both are made in the constructor and never replaced, so the pointers Adapters and Profiles
    // return stay valid as long as this object lives.
    std::unique_ptr<TProfilesSettings> FProfiles;
    std::unique_ptr<TAdaptersSettings> FAdapters;
};
