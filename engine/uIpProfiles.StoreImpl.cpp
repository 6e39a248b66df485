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
        auto profile = std::make_unique<TIpProfileImpl>();
        profile->SetGuid(item->Guid());
        profile->SetName(item->Name());
        // Exact match; a profile whose adapter is not in the list keeps the binding by GUID,
        // so a later refresh that finds the adapter binds it again.
        profile->SetAdapter(FAdapters->FindByGUID(item->AdapterGUID()));
        profile->SetAdapterGUID(item->AdapterGUID());
        profile->SetIpAddress(StrToIp(item->IpAddress()));
        profile->SetMask(StrToIp(item->Mask()));
        profile->SetGateway(StrToIp(item->Gateway()));
        profile->SetDns(StrToIp(item->Dns()));
        // A document written before the second server existed has no text for it: none.
        profile->SetAlternateDns(item->AlternateDns().isEmpty() ? MakeIp(0, 0, 0, 0)
                                                                : StrToIp(item->AlternateDns()));
        profile->SetAutoDns(item->AutoDns());
        profile->SetAutoIp(item->AutoIp());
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
    for (int i = 0; i < FProfiles->Count(); ++i) {
        const TIpProfile* profile = FProfiles->Items(i);
        TProfileSettings* item = items->Add();
        item->SetGuid(profile->Guid());
        item->SetName(profile->Name());
        // The adapter it was last bound to, also while it has none.
        item->SetAdapterGUID(profile->AdapterGUID());
        item->SetIpAddress(IpToStr(profile->IpAddress()));
        item->SetMask(IpToStr(profile->Mask()));
        item->SetGateway(IpToStr(profile->Gateway()));
        item->SetDns(IpToStr(profile->Dns()));
        item->SetAlternateDns(IpToStr(profile->AlternateDns()));
        item->SetAutoDns(profile->AutoDns());
        item->SetAutoIp(profile->AutoIp());
    }
}
