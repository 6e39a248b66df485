#pragma once
// The store: copies the model's adapters and profiles to and from the settings document held
// in memory. It writes no file; the settings object does that.
#include "uBrenvoSettings.h"
#include "uIpProfiles.Impl.h"
#include "uIpProfiles.h"

// The item's text of each address field, in TIpField order, with its element name.
struct TProfileItemField {
    TIpField Field;
    const char* Name;
    const QString& (TProfileSettings::*Get)() const;
    void (TProfileSettings::*Set)(const QString&);
};
inline constexpr TProfileItemField ProfileItemFields[] = {
    {TIpField::IpAddress, "IpAddress", &TProfileSettings::IpAddress,
     &TProfileSettings::SetIpAddress},
    {TIpField::Mask, "Mask", &TProfileSettings::Mask, &TProfileSettings::SetMask},
    {TIpField::Gateway, "Gateway", &TProfileSettings::Gateway, &TProfileSettings::SetGateway},
    {TIpField::Dns, "Dns", &TProfileSettings::Dns, &TProfileSettings::SetDns},
    {TIpField::AlternateDns, "AlternateDns", &TProfileSettings::AlternateDns,
     &TProfileSettings::SetAlternateDns},
};

// One profile to and from its item of the document; the adapter binding is the caller's (the
// item's AdapterGUID is copied as it is).
void WriteProfileItem(const TIpProfile& AProfile, TProfileSettings& AItem);
std::unique_ptr<TIpProfileImpl> ReadProfileItem(const TProfileSettings& AItem);

class TIpStoreImpl : public TIpStore {
public:
    // Refers to all three; owns none of them.
    TIpStoreImpl(TIpProfiles* AProfiles, TIpAdaptersImpl* AAdapters, TBrenvoSettings* ASettings)
        : FProfiles(AProfiles), FAdapters(AAdapters), FSettings(ASettings) {}

    TIpProfiles* Profiles() const { return FProfiles; }
    void SetProfiles(TIpProfiles* AValue) { FProfiles = AValue; }
    TIpAdaptersImpl* Adapters() const { return FAdapters; }
    void SetAdapters(TIpAdaptersImpl* AValue) { FAdapters = AValue; }
    TBrenvoSettings* Settings() const { return FSettings; }
    void SetSettings(TBrenvoSettings* AValue) { FSettings = AValue; }

    // Load adapters before profiles, so that profiles find their adapters.
    void LoadProfiles() override;
    void SaveProfiles() override;
    // Rebuilds the adapter list from the document. Profiles already loaded are bound again by
    // their AdapterGUID, so none keeps a reference to a destroyed adapter.
    void LoadAdapters() override;
    void SaveAdapters() override;

private:
    TIpProfiles* FProfiles;     // not owned
    TIpAdaptersImpl* FAdapters; // not owned
    TBrenvoSettings* FSettings; // not owned
};
