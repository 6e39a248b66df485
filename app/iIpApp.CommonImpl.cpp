/*
 * Owns the adapter and profile lists from construction and the store from Initialize. After each
 * adapter refresh it saves the adapters and binds every profile again to the adapter its GUID
 * names.
 */
#include "iIpApp.CommonImpl.h"

#include "uIpProfiles.Impl.h"
#include "uIpProfiles.StoreImpl.h"

TIpAppCommonImpl::TIpAppCommonImpl(os::Registry* ARegistry)
    : FAdapters(std::make_unique<TIpAdaptersImpl>(ARegistry)),
      FProfiles(std::make_unique<TIpProfiles>()) {
    // Captures this; FAdapters is owned here, so the callback cannot outlive the object.
    FAdapters->SetAfterRefresh([this](auto*) { AdaptersRefreshed(); });
}

TIpAppCommonImpl::~TIpAppCommonImpl() {
    // Profiles refer to adapters, the store to both.
    FProfiles.reset();
    FAdapters.reset();
    FStore.reset();
}

TIpProfiles* TIpAppCommonImpl::Profiles() const {
    return FProfiles.get();
}

TIpAdapters* TIpAppCommonImpl::Adapters() const {
    return FAdapters.get();
}

void TIpAppCommonImpl::Initialize() {
    FStore = std::make_unique<TIpStoreImpl>(FProfiles.get(), FAdapters.get(), GetSettings());
    LoadSettings();
}

void TIpAppCommonImpl::AdaptersRefreshed() {
    FStore->SaveAdapters();
    for (int i = 0; i < FProfiles->Count(); ++i) {
        TIpProfile* profile = FProfiles->Items(i);
        profile->SetAdapter(FAdapters->FindByGUID(profile->AdapterGUID()));
    }
}
