#pragma once
// The in-memory model: adapters, profiles, their owning lists and the switching protocol.
// Everything that touches the system lives in the implementation classes (uIpProfiles.Impl.h).
#include "uExceptions.h"
#include "uIpAddress.h"
#include "uNotifyEvent.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TIpProfiles;

// The address fields of a profile, for code that treats them alike.
enum class TIpField { IpAddress, Mask, Gateway, Dns, AlternateDns };

class TIpAdapter {
public:
    virtual ~TIpAdapter() = default;

    const QString& Name() const { return FName; }
    void SetName(const QString& AValue) { FName = AValue; }
    const QString& GUID() const { return FGUID; }
    void SetGUID(const QString& AValue) { FGUID = AValue; }

    // The adapter's TCP/IP configuration as last read from the system.
    virtual bool AutoDNS() const = 0;
    virtual bool AutoIP() const = 0;
    virtual QString DNS() const = 0;
    virtual QString Gateway() const = 0;
    virtual QString IPAddress() const = 0;
    virtual QString SubnetMask() const = 0;
    virtual void Refresh() = 0;

private:
    QString FName;
    QString FGUID;
};

class TIpAdapters : public TObject {
public:
    TIpAdapters() = default;
    virtual ~TIpAdapters() = default;
    TIpAdapters(const TIpAdapters&) = delete;
    TIpAdapters& operator=(const TIpAdapters&) = delete;

    int Count() const { return int(FAdapters.size()); }
    TIpAdapter* Items(int AIndex) const;

    const TNotifyEvent& AfterRefresh() const { return FAfterRefresh; }
    void SetAfterRefresh(TNotifyEvent AValue) { FAfterRefresh = std::move(AValue); }

    // The list owns the adapter from now on.
    void Add(std::unique_ptr<TIpAdapter> AAdapter);
    void Clear();
    // Exact, case-sensitive match; nullptr when there is none.
    TIpAdapter* FindByGUID(const QString& AGUID) const;
    void Refresh();

protected:
    virtual void DoRefresh() {}

private:
    TNotifyEvent FAfterRefresh;
    std::vector<std::unique_ptr<TIpAdapter>> FAdapters;
};

class TIpProfile {
public:
    TIpProfile() = default;
    virtual ~TIpProfile() = default;
    TIpProfile(const TIpProfile&) = delete;
    TIpProfile& operator=(const TIpProfile&) = delete;

    bool Applying() const { return FApplying; }
    const QString& Name() const { return FName; }
    void SetName(const QString& AValue) { FName = AValue; }
    const QString& Guid() const { return FGuid; }
    void SetGuid(const QString& AValue) { FGuid = AValue; }
    // A reference into the adapter list; never owned, may be nullptr.
    TIpAdapter* Adapter() const { return FAdapter; }
    void SetAdapter(TIpAdapter* AValue) {
        if (AValue)
            FAdapterName = AValue->Name();
        DoSetAdapter(AValue);
    }
    // The name of the adapter the profile was last bound to during this run; kept when the
    // adapter goes, so the user can be told which one is missing.
    const QString& AdapterName() const { return FAdapterName; }
    const QString& AdapterGUID() const { return FAdapterGUID; }
    // For the store: a profile loaded while its adapter is not in the list keeps its binding.
    void SetAdapterGUID(const QString& AValue) { FAdapterGUID = AValue; }
    // Setting a field ends its unreadable text (below).
    const TIpAddress& IpAddress() const { return FIpAddress; }
    void SetIpAddress(const TIpAddress& AValue) { SetAddress(TIpField::IpAddress, AValue); }
    const TIpAddress& Mask() const { return FMask; }
    void SetMask(const TIpAddress& AValue) { SetAddress(TIpField::Mask, AValue); }
    const TIpAddress& Gateway() const { return FGateway; }
    void SetGateway(const TIpAddress& AValue) { SetAddress(TIpField::Gateway, AValue); }
    const TIpAddress& Dns() const { return FDns; }
    void SetDns(const TIpAddress& AValue) { SetAddress(TIpField::Dns, AValue); }
    // The second DNS server; 0.0.0.0 means none. Used only with a static Dns.
    const TIpAddress& AlternateDns() const { return FAlternateDns; }
    void SetAlternateDns(const TIpAddress& AValue) { SetAddress(TIpField::AlternateDns, AValue); }
    bool HasAlternateDns() const;
    const TIpAddress& Address(TIpField AField) const;
    void SetAddress(TIpField AField, const TIpAddress& AValue);
    // Text the settings held for AField that is no address. The field reads 0.0.0.0 meanwhile;
    // the text is kept, so that saving writes it back as it was, until the field is set.
    const std::optional<QString>& UnreadableText(TIpField AField) const;
    void SetUnreadableText(TIpField AField, const QString& AText);
    // The first field a switch would apply (address, mask and gateway unless by DHCP; the DNS
    // servers unless by DHCP) that holds unreadable text. Such a profile needs the user's
    // attention: it is neither switched nor in force until that field is edited.
    std::optional<TIpField> FieldNeedingAttention() const;
    bool AutoDns() const { return FAutoDns; }
    void SetAutoDns(bool AValue) { FAutoDns = AValue; }
    bool AutoIp() const { return FAutoIp; }
    void SetAutoIp(bool AValue) { FAutoIp = AValue; }
    // The list that holds the profile; nullptr while it is in no list.
    TIpProfiles* Profiles() const { return FProfiles; }
    void SetProfiles(TIpProfiles* AValue) { FProfiles = AValue; }
    bool IsActive() { return !FieldNeedingAttention() && GetIsActive(); }
    // It has an adapter, and no field needs attention.
    bool CanSwitch() const { return FAdapter && !FieldNeedingAttention(); }

    // Applies the profile to its adapter, announcing the work on the owning list. Errors of
    // the application pass through after the list's state has been restored. A profile whose
    // field needs attention raises EUnreadableAddress and changes nothing.
    void Switch();

protected:
    virtual void DoSetAdapter(TIpAdapter* AValue) { FAdapter = AValue; }
    virtual void DoSwitch() {}
    virtual bool GetIsActive() { return false; }

    TIpAdapter* FAdapter = nullptr; // not owned
    QString FAdapterGUID;
    QString FAdapterName;

private:
    TIpAddress FMask;
    TIpAddress FIpAddress;
    TIpAddress FGateway;
    bool FAutoIp = false;
    TIpAddress FDns;
    TIpAddress FAlternateDns;
    bool FAutoDns = false;
    QString FName;
    QString FGuid;
    bool FApplying = false;
    TIpProfiles* FProfiles = nullptr;                  // not owned
    std::array<std::optional<QString>, 5> FUnreadable; // by TIpField

    static TIpAddress TIpProfile::*FieldMember(TIpField AField);
};

// A profile was to be switched while a field it applies holds text that is no address.
class EUnreadableAddress : public Exception {
public:
    EUnreadableAddress(const QString& AProfileName, TIpField AField, const QString& AText);
    TIpField Field() const { return FField; }
    const QString& Text() const { return FText; }

private:
    TIpField FField;
    QString FText;
};

class TIpProfiles : public TObject {
public:
    TIpProfiles() = default;
    ~TIpProfiles() override;
    TIpProfiles(const TIpProfiles&) = delete;
    TIpProfiles& operator=(const TIpProfiles&) = delete;

    int Count() const { return int(FProfiles.size()); }
    TIpProfile* Items(int AIndex) const;
    TIpProfile* WorkingProfile() const { return FWorkingProfile; }

    const TNotifyEvent& OnStartWork() const { return FOnStartWork; }
    void SetOnStartWork(TNotifyEvent AValue) { FOnStartWork = std::move(AValue); }
    const TNotifyEvent& OnEndWork() const { return FOnEndWork; }
    void SetOnEndWork(TNotifyEvent AValue) { FOnEndWork = std::move(AValue); }

    // The list owns the profile from now on.
    void Add(std::unique_ptr<TIpProfile> AProfile);
    // Destroys the profile; a profile of another list is left alone.
    void Delete(TIpProfile* AProfile);
    // Puts ANew in the place of AOld, which is destroyed. False, changing nothing, when AOld is
    // not in the list or is being switched.
    bool Replace(TIpProfile* AOld, std::unique_ptr<TIpProfile> ANew);
    void Clear();
    // Exact, case-sensitive match; nullptr when there is none.
    TIpProfile* FindByGUID(const QString& AGUID) const;

private:
    friend class TIpProfile;
    void StartWork(TIpProfile* AProfile);
    void EndWork();

    std::vector<std::unique_ptr<TIpProfile>> FProfiles;
    TIpProfile* FWorkingProfile = nullptr; // not owned
    TNotifyEvent FOnStartWork;
    TNotifyEvent FOnEndWork;
};

// The store copies the model to and from the settings document.
class TIpStore {
public:
    virtual ~TIpStore() = default;
    virtual void LoadProfiles() = 0;
    virtual void SaveProfiles() = 0;
    virtual void LoadAdapters() = 0;
    virtual void SaveAdapters() = 0;
};
