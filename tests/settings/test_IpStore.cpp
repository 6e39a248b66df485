// The store: the model's adapters and profiles copied to and from the settings objects.
#include "SettingsTestSupport.h"
#include "WindowsRegistryLayout.h"
#include "uIpProfiles.StoreImpl.h"
#include "uSettings.h"

#include <gtest/gtest.h>

namespace {

const QString kLan = QStringLiteral("{11111111-AAAA-BBBB-CCCC-000000000001}");
const QString kWifi = QStringLiteral("{22222222-AAAA-BBBB-CCCC-000000000002}");
const QString kGone = QStringLiteral("{33333333-AAAA-BBBB-CCCC-000000000003}");

class IpStore : public ::testing::Test {
protected:
    IpStore() {
        layout.AddConnection(kLan.toStdString(), "Office LAN");
        WindowsRegistryLayout::Interface values;
        values.ipAddress = {"192.0.2.10"};
        values.subnetMask = {"255.255.255.0"};
        values.nameServer = "198.51.100.53";
        layout.SetInterface(kLan.toStdString(), values);
        layout.AddConnection(kWifi.toStdString(), "Wireless");
        adapters = std::make_unique<TIpAdaptersImpl>(&layout.registry);
        store = std::make_unique<TIpStoreImpl>(&profiles, adapters.get(), &settings);
    }

    TAdapterSettings* AddAdapterItem(const QString& AName, const QString& AGUID) {
        TAdapterSettings* item = settings.Adapters()->Add();
        item->SetName(AName);
        item->SetGUID(AGUID);
        return item;
    }
    TProfileSettings* AddProfileItem(const QString& AName, const QString& AAdapterGUID) {
        TProfileSettings* item = settings.Profiles()->Add();
        item->SetName(AName);
        item->SetGuid(QStringLiteral("{%1}").arg(AName));
        item->SetAdapterGUID(AAdapterGUID);
        item->SetIpAddress(QStringLiteral("192.0.2.20"));
        item->SetMask(QStringLiteral("255.255.255.0"));
        item->SetGateway(QStringLiteral("192.0.2.1"));
        item->SetDns(QStringLiteral("198.51.100.1"));
        return item;
    }
    std::unique_ptr<TIpProfile> NewProfile(const QString& AName, TIpAdapter* AAdapter) {
        auto profile = std::make_unique<TIpProfileImpl>();
        profile->SetName(AName);
        profile->SetGuid(QStringLiteral("{%1}").arg(AName));
        profile->SetAdapter(AAdapter);
        profile->SetIpAddress(MakeIp(203, 0, 113, 7));
        profile->SetMask(MakeIp(255, 255, 255, 128));
        profile->SetGateway(MakeIp(0, 0, 0, 0));
        profile->SetDns(MakeIp(203, 0, 113, 53));
        profile->SetAutoDns(true);
        profile->SetAutoIp(false);
        return profile;
    }

    WindowsRegistryLayout layout;
    std::unique_ptr<TIpAdaptersImpl> adapters;
    TIpProfiles profiles;
    TBrenvoSettings settings;
    std::unique_ptr<TIpStoreImpl> store;
};

TEST_F(IpStore, RefersToWhatItWasGiven) {
    EXPECT_EQ(store->Profiles(), &profiles);
    EXPECT_EQ(store->Adapters(), adapters.get());
    EXPECT_EQ(store->Settings(), &settings);
}

TEST_F(IpStore, LoadAdaptersInOrderWithTheirRegistryIgnoringCase) {
    adapters->Add(std::make_unique<TIpAdapterImpl>()); // replaced by the load
    AddAdapterItem(QStringLiteral("Office LAN"), kLan.toLower());
    AddAdapterItem(QStringLiteral("Old card"), kGone);
    store->LoadAdapters();
    ASSERT_EQ(adapters->Count(), 2);
    auto* lan = dynamic_cast<TIpAdapterImpl*>(adapters->Items(0));
    auto* old = dynamic_cast<TIpAdapterImpl*>(adapters->Items(1));
    ASSERT_NE(lan, nullptr);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(lan->Name(), QStringLiteral("Office LAN"));
    EXPECT_EQ(lan->GUID(), kLan.toLower()); // as the document spells it
    ASSERT_NE(lan->Registry(), nullptr);
    EXPECT_EQ(lan->IPAddress(), QStringLiteral("192.0.2.10"));
    EXPECT_EQ(old->Name(), QStringLiteral("Old card"));
    EXPECT_EQ(old->Registry(), nullptr);
    EXPECT_TRUE(old->IPAddress().isEmpty());
}

TEST_F(IpStore, LoadProfilesWithTheirValuesAndAdapters) {
    AddAdapterItem(QStringLiteral("Office LAN"), kLan);
    TProfileSettings* item = AddProfileItem(QStringLiteral("Office"), kLan);
    item->SetAutoDns(true);
    AddProfileItem(QStringLiteral("DHCP"), kLan)->SetAutoIp(true);
    profiles.Add(NewProfile(QStringLiteral("stale"), nullptr)); // replaced by the load
    store->LoadAdapters();
    store->LoadProfiles();

    ASSERT_EQ(profiles.Count(), 2);
    TIpProfile* office = profiles.Items(0);
    EXPECT_NE(dynamic_cast<TIpProfileImpl*>(office), nullptr);
    EXPECT_EQ(office->Name(), QStringLiteral("Office"));
    EXPECT_EQ(office->Guid(), QStringLiteral("{Office}"));
    EXPECT_EQ(office->Adapter(), adapters->Items(0));
    EXPECT_EQ(office->AdapterGUID(), kLan);
    EXPECT_EQ(office->Profiles(), &profiles);
    EXPECT_TRUE(IpEqual(office->IpAddress(), MakeIp(192, 0, 2, 20)));
    EXPECT_TRUE(IpEqual(office->Mask(), MakeIp(255, 255, 255, 0)));
    EXPECT_TRUE(IpEqual(office->Gateway(), MakeIp(192, 0, 2, 1)));
    EXPECT_TRUE(IpEqual(office->Dns(), MakeIp(198, 51, 100, 1)));
    EXPECT_TRUE(office->AutoDns());
    EXPECT_FALSE(office->AutoIp());
    EXPECT_FALSE(profiles.Items(1)->AutoDns());
    EXPECT_TRUE(profiles.Items(1)->AutoIp());
}

struct TAddressCase {
    const char* Text;
    TIpAddress Expected;
};

class IpStoreAddresses : public IpStore, public ::testing::WithParamInterface<TAddressCase> {};

TEST_P(IpStoreAddresses, TextsReadAsAddressesWithoutError) {
    TProfileSettings* item = AddProfileItem(QStringLiteral("P"), QString());
    const QString text = QString::fromUtf8(GetParam().Text);
    item->SetIpAddress(text);
    item->SetMask(text);
    item->SetGateway(text);
    item->SetDns(text);
    store->LoadProfiles();
    ASSERT_EQ(profiles.Count(), 1);
    const TIpProfile* p = profiles.Items(0);
    for (const TIpAddress& value : {p->IpAddress(), p->Mask(), p->Gateway(), p->Dns()})
        EXPECT_EQ(IpToStr(value), IpToStr(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(Texts, IpStoreAddresses,
                         ::testing::Values(TAddressCase{"192.0.2.1", MakeIp(192, 0, 2, 1)},
                                           TAddressCase{"0.0.0.0", MakeIp(0, 0, 0, 0)},
                                           TAddressCase{"", MakeIp(255, 255, 255, 255)},
                                           TAddressCase{"10.0.0", MakeIp(255, 255, 255, 255)},
                                           TAddressCase{"garbage", MakeIp(255, 255, 255, 255)},
                                           TAddressCase{"10.0.0.x", MakeIp(10, 0, 0, 255)}));

TEST_F(IpStore, ProfileWhoseAdapterIsNotLoadedKeepsItsBinding) {
    AddAdapterItem(QStringLiteral("Office LAN"), kLan);
    AddProfileItem(QStringLiteral("Gone"), kGone);
    // Differs only in letter case: the model matches exactly, so no adapter either.
    AddProfileItem(QStringLiteral("Case"), kLan.toLower());
    store->LoadAdapters();
    store->LoadProfiles();
    ASSERT_EQ(profiles.Count(), 2);
    EXPECT_EQ(profiles.Items(0)->Adapter(), nullptr);
    EXPECT_EQ(profiles.Items(0)->AdapterGUID(), kGone);
    EXPECT_EQ(profiles.Items(1)->Adapter(), nullptr);
    EXPECT_EQ(profiles.Items(1)->AdapterGUID(), kLan.toLower());

    store->SaveProfiles();
    EXPECT_EQ(settings.Profiles()->Items(0)->AdapterGUID(), kGone);
    EXPECT_EQ(settings.Profiles()->Items(1)->AdapterGUID(), kLan.toLower());
}

TEST_F(IpStore, SaveAdaptersReplacesTheItems) {
    AddAdapterItem(QStringLiteral("stale"), kGone);
    adapters->Refresh(); // the two connections of the registry
    store->SaveAdapters();
    ASSERT_EQ(settings.Adapters()->Count(), adapters->Count());
    ASSERT_EQ(settings.Adapters()->Count(), 2);
    for (int i = 0; i < adapters->Count(); ++i) {
        EXPECT_EQ(settings.Adapters()->Items(i)->Name(), adapters->Items(i)->Name());
        EXPECT_EQ(settings.Adapters()->Items(i)->GUID(), adapters->Items(i)->GUID());
    }
}

TEST_F(IpStore, SaveProfilesWritesEveryField) {
    adapters->Refresh();
    TIpAdapter* lan = adapters->FindByGUID(kLan);
    ASSERT_NE(lan, nullptr);
    AddProfileItem(QStringLiteral("stale"), kGone);
    profiles.Add(NewProfile(QStringLiteral("Lab"), lan));
    store->SaveProfiles();
    ASSERT_EQ(settings.Profiles()->Count(), 1);
    const TProfileSettings* item = settings.Profiles()->Items(0);
    EXPECT_EQ(item->Name(), QStringLiteral("Lab"));
    EXPECT_EQ(item->Guid(), QStringLiteral("{Lab}"));
    EXPECT_EQ(item->AdapterGUID(), kLan);
    EXPECT_EQ(item->IpAddress(), QStringLiteral("203.0.113.7"));
    EXPECT_EQ(item->Mask(), QStringLiteral("255.255.255.128"));
    EXPECT_EQ(item->Gateway(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(item->Dns(), QStringLiteral("203.0.113.53"));
    EXPECT_TRUE(item->AutoDns());
    EXPECT_FALSE(item->AutoIp());
    EXPECT_EQ(item->AlternateDns(), QStringLiteral("0.0.0.0"));
    profiles.Items(0)->SetAlternateDns(MakeIp(203, 0, 113, 54));
    store->SaveProfiles();
    EXPECT_EQ(settings.Profiles()->Items(0)->AlternateDns(), QStringLiteral("203.0.113.54"));
}

// A document written before profiles had a second server has no element for it.
TEST_F(IpStore, TheSecondServerIsReadAndItsAbsenceMeansNone) {
    AddProfileItem(QStringLiteral("Earlier"), kLan);
    AddProfileItem(QStringLiteral("Later"), kLan)->SetAlternateDns(QStringLiteral("198.51.100.2"));
    AddProfileItem(QStringLiteral("Written without"), kLan)
        ->SetAlternateDns(QStringLiteral("0.0.0.0"));
    store->LoadProfiles();
    ASSERT_EQ(profiles.Count(), 3);
    EXPECT_FALSE(profiles.Items(0)->HasAlternateDns());
    EXPECT_TRUE(IpEqual(profiles.Items(0)->AlternateDns(), MakeIp(0, 0, 0, 0)));
    EXPECT_TRUE(profiles.Items(1)->HasAlternateDns());
    EXPECT_TRUE(IpEqual(profiles.Items(1)->AlternateDns(), MakeIp(198, 51, 100, 2)));
    EXPECT_FALSE(profiles.Items(2)->HasAlternateDns());
}

TEST_F(IpStore, AdapterDroppedByARefreshIsStillSavedWithItsGUID) {
    adapters->Refresh();
    profiles.Add(NewProfile(QStringLiteral("Lab"), adapters->FindByGUID(kLan)));
    ASSERT_TRUE(layout.connections->Remove(kLan.toStdString()));
    adapters->Refresh();
    // What the application does after every refresh: bind again by GUID.
    TIpProfile* profile = profiles.Items(0);
    profile->SetAdapter(adapters->FindByGUID(profile->AdapterGUID()));
    EXPECT_EQ(profile->Adapter(), nullptr);
    store->SaveProfiles();
    EXPECT_EQ(settings.Profiles()->Items(0)->AdapterGUID(), kLan);
}

TEST_F(IpStore, LoadingAdaptersAgainBindsLoadedProfilesToTheNewAdapters) {
    AddAdapterItem(QStringLiteral("Office LAN"), kLan);
    AddAdapterItem(QStringLiteral("Wireless"), kWifi);
    AddProfileItem(QStringLiteral("Office"), kLan);
    AddProfileItem(QStringLiteral("Cafe"), kWifi);
    store->LoadAdapters();
    store->LoadProfiles();
    settings.Adapters()->Clear();
    AddAdapterItem(QStringLiteral("Office LAN"), kLan);
    store->LoadAdapters();
    ASSERT_EQ(adapters->Count(), 1);
    EXPECT_EQ(profiles.Items(0)->Adapter(), adapters->Items(0));
    EXPECT_EQ(profiles.Items(1)->Adapter(), nullptr);
    EXPECT_EQ(profiles.Items(1)->AdapterGUID(), kWifi);
}

// The model through the store and the settings file into a new model.
class IpStoreFile : public SettingsFolderTest {};

TEST_F(IpStoreFile, ModelSurvivesARestart) {
    WindowsRegistryLayout layout;
    layout.AddConnection(kLan.toStdString(), "Office LAN");
    layout.AddConnection(kWifi.toStdString(), "Wireless");
    {
        TIpAdaptersImpl adapters(&layout.registry);
        adapters.Refresh();
        TIpProfiles profiles;
        auto office = std::make_unique<TIpProfileImpl>();
        office->SetName(QStringLiteral("Office"));
        office->SetGuid(QStringLiteral("{OFFICE}"));
        office->SetAdapter(adapters.FindByGUID(kWifi));
        office->SetIpAddress(MakeIp(198, 51, 100, 9));
        office->SetMask(MakeIp(255, 255, 255, 0));
        office->SetGateway(MakeIp(198, 51, 100, 1));
        office->SetDns(MakeIp(198, 51, 100, 2));
        profiles.Add(std::move(office));
        auto unbound = std::make_unique<TIpProfileImpl>();
        unbound->SetName(QStringLiteral("Travel"));
        unbound->SetGuid(QStringLiteral("{TRAVEL}"));
        unbound->SetAdapterGUID(kGone);
        unbound->SetAutoIp(true);
        unbound->SetAutoDns(true);
        profiles.Add(std::move(unbound));
        TIpSettings settings;
        TIpStoreImpl store(&profiles, &adapters, settings.Brenvo());
        store.SaveAdapters();
        store.SaveProfiles();
        settings.Save();
    }
    TIpSettings settings;
    settings.Load();
    ASSERT_TRUE(settings.LoadError().isEmpty()) << settings.LoadError().toStdString();
    TIpAdaptersImpl adapters(&layout.registry);
    TIpProfiles profiles;
    TIpStoreImpl store(&profiles, &adapters, settings.Brenvo());
    store.LoadAdapters();
    store.LoadProfiles();
    ASSERT_EQ(adapters.Count(), 2);
    EXPECT_EQ(adapters.Items(0)->Name(), QStringLiteral("Office LAN"));
    EXPECT_EQ(adapters.Items(1)->GUID(), kWifi);
    ASSERT_EQ(profiles.Count(), 2);
    const TIpProfile* office = profiles.Items(0);
    EXPECT_EQ(office->Name(), QStringLiteral("Office"));
    EXPECT_EQ(office->Adapter(), adapters.FindByGUID(kWifi));
    EXPECT_EQ(IpToStr(office->IpAddress()), QStringLiteral("198.51.100.9"));
    EXPECT_EQ(IpToStr(office->Gateway()), QStringLiteral("198.51.100.1"));
    const TIpProfile* travel = profiles.Items(1);
    EXPECT_EQ(travel->Adapter(), nullptr);
    EXPECT_EQ(travel->AdapterGUID(), kGone);
    EXPECT_TRUE(travel->AutoIp());
    EXPECT_TRUE(travel->AutoDns());
}

} // namespace
