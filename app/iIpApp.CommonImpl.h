#pragma once
// The part of the application object that owns the model.
#include "iIpApp.h"

#include <memory>

class TBrenvoSettings;
class TIpAdaptersImpl;

namespace os {
class Registry;
}

class TIpAppCommonImpl : public TIpApp {
public:
    ~TIpAppCommonImpl() override;

    TIpProfiles* Profiles() const override;
    TIpAdapters* Adapters() const override;
    TIpStore* Store() const override { return FStore.get(); }

    // The settings section the store works on.
    virtual TBrenvoSettings* GetSettings() = 0;

protected:
    // Creates the adapter list (over ARegistry, or the system's when none) and the profile list.
    explicit TIpAppCommonImpl(os::Registry* ARegistry = nullptr);
    // Creates the store and loads the settings. The derived class calls it once its
    // GetSettings can answer.
    void Initialize();

private:
    // Keeps the document's adapters current and binds every profile to its adapter again.
    void AdaptersRefreshed();

    std::unique_ptr<TIpAdaptersImpl> FAdapters;
    std::unique_ptr<TIpProfiles> FProfiles;
    std::unique_ptr<TIpStore> FStore;
};
