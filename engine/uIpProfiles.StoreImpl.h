#pragma once
// The store: copies the model's adapters and profiles to and from the settings document held
// in memory. It writes no file; the settings object does that.
#include "uBrenvoSettings.h"
#include "uIpProfiles.Impl.h"
#include "uIpProfiles.h"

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
