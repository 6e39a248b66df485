#pragma once
// A model on a memory registry: one connection and one profile bound to it, with the fake
// netsh as the system's tool.
#include "FakeNetsh.h"
#include "WindowsRegistryLayout.h"
#include "uIpProfiles.Impl.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

class OneAdapterModel : public testing::Test {
protected:
    // The connection AGuid named AName, with the interface values AValues to begin with.
    void Build(const std::string& AGuid, const std::string& AName,
               const WindowsRegistryLayout::Interface& AValues) {
        layout.AddConnection(AGuid, AName);
        layout.SetInterface(AGuid, AValues);
        adapters = std::make_unique<TIpAdaptersImpl>(&layout.registry);
        adapters->Refresh();
        ASSERT_EQ(adapters->Count(), 1);
        auto owned = std::make_unique<TIpProfileImpl>();
        profile = owned.get();
        profiles.Add(std::move(owned));
        profile->SetAdapter(adapters->Items(0));
    }

    FakeNetshFolder fake;
    WindowsRegistryLayout layout;
    std::unique_ptr<TIpAdaptersImpl> adapters;
    TIpProfiles profiles;
    TIpProfileImpl* profile = nullptr;
};
