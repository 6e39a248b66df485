#include "uIpProfiles.StoreImpl.h"

#include "uIpAddress.h"

void TIpStoreImpl::LoadAdapters() {
    FAdapters->Clear();
    TAdaptersSettings* items = FSettings->Adapters();
    for (int i = 0; i < items->Count(); ++i) {
        const TAdapterSettings* item = items->Items(i);
        auto adapter = std::make_unique<TIpAdapterImpl>();
        adapter->SetName(item->Name());
        adapter->SetGUID(item->GUID());
        // The registry's interface names are matched ignoring letter case.
        adapter->SetRegistry(FAdapters->Registry() ? FAdapters->Registry()->FindByGUID(item->GUID())
                                                   : nullptr);
        FAdapters->Add(std::move(adapter));
    }
    if (FProfiles)
        for (int i = 0; i < FProfiles->Count(); ++i) {
            TIpProfile* profile = FProfiles->Items(i);
            profile->SetAdapter(FAdapters->FindByGUID(profile->AdapterGUID()));
        }
}

void TIpStoreImpl::LoadProfiles() {
    FProfiles->Clear();
    TProfilesSettings* items = FSettings->Profiles();
    for (int i = 0; i < items->Count(); ++i) {
        const TProfileSettings* item = items->Items(i);
        std::unique_ptr<TIpProfileImpl> profile = ReadProfileItem(*item);
        // Exact match; a profile whose adapter is not in the list keeps the binding by GUID,
        // so a later refresh that finds the adapter binds it again.
        profile->SetAdapter(FAdapters->FindByGUID(item->AdapterGUID()));
        profile->SetAdapterGUID(item->AdapterGUID());
        FProfiles->Add(std::move(profile));
    }
}

void TIpStoreImpl::SaveAdapters() {
    TAdaptersSettings* items = FSettings->Adapters();
    items->Clear();
    for (int i = 0; i < FAdapters->Count(); ++i) {
        const TIpAdapter* adapter = FAdapters->Items(i);
        TAdapterSettings* item = items->Add();
        item->SetName(adapter->Name());
        item->SetGUID(adapter->GUID());
    }
}

void TIpStoreImpl::SaveProfiles() {
    TProfilesSettings* items = FSettings->Profiles();
    items->Clear();
    for (int i = 0; i < FProfiles->Count(); ++i)
        WriteProfileItem(*FProfiles->Items(i), *items->Add());
}

void WriteProfileItem(const TIpProfile& AProfile, TProfileSettings& AItem) {
    AItem.SetGuid(AProfile.Guid());
    AItem.SetName(AProfile.Name());
    // The adapter it was last bound to, also while it has none.
    AItem.SetAdapterGUID(AProfile.AdapterGUID());
    // Text that was no address goes back as it came, until the user sets the field.
    for (const TProfileItemField& field : ProfileItemFields)
        (AItem.*field.Set)(
            AProfile.UnreadableText(field.Field).value_or(IpToStr(AProfile.Address(field.Field))));
    AItem.SetAutoDns(AProfile.AutoDns());
    AItem.SetAutoIp(AProfile.AutoIp());
}

std::unique_ptr<TIpProfileImpl> ReadProfileItem(const TProfileSettings& AItem) {
    auto profile = std::make_unique<TIpProfileImpl>();
    profile->SetGuid(AItem.Guid());
    profile->SetName(AItem.Name());
    profile->SetAdapterGUID(AItem.AdapterGUID());
    for (const TProfileItemField& field : ProfileItemFields) {
        const QString& text = (AItem.*field.Get)();
        // A document written before the second server existed has no text for it: none.
        if (field.Field == TIpField::AlternateDns && text.isEmpty())
            continue;
        // Never another address than the text says: what is no address stays text, and the
        // profile is not switched until the field is edited.
        const std::optional<TIpAddress> address = ParseIp(text);
        profile->SetAddress(field.Field, address.value_or(MakeIp(0, 0, 0, 0)));
        if (!address)
            profile->SetUnreadableText(field.Field, text);
    }
    profile->SetAutoDns(AItem.AutoDns());
    profile->SetAutoIp(AItem.AutoIp());
    return profile;
}
