// The store: the model's adapters and profiles copied to and from the settings objects.
#include "SettingsTestSupport.h"
#include "WindowsRegistryLayout.h"
#include "uIpProfiles.StoreImpl.h"
#include "uSettings.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// kLan and kWifi are connections the fixture adds to its registry layout; kGone is never added, so
// no adapter ever matches it.
const QString kLan = QStringLiteral("{11111111-AAAA-BBBB-CCCC-000000000001}");
const QString kWifi = QStringLiteral("{22222222-AAAA-BBBB-CCCC-000000000002}");
const QString kGone = QStringLiteral("{33333333-AAAA-BBBB-CCCC-000000000003}");

class IpStore : public ::testing::Test {
protected:
    // Only kLan gets interface values (one address, one mask and a name server), so the wireless
    // adapter has none. The adapters read this registry, and the store is given the profiles, the
    // adapters and the settings, all owned by the fixture.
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

    // Appends an adapter item to the settings document, as a loaded file would hold it.
    TAdapterSettings* AddAdapterItem(const QString& AName, const QString& AGUID) {
        TAdapterSettings* item = settings.Adapters()->Add();
        item->SetName(AName);
        item->SetGUID(AGUID);
        return item;
    }
    // Appends a profile item with fixed static values; its Guid is the name in braces, so "Office"
    // gives "{Office}". AutoIp, AutoDns and AlternateDns are not set here.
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

    // Declared in this order, so the store is destroyed first and the registry layout it
    // indirectly reads is destroyed last.
    WindowsRegistryLayout layout;
    std::unique_ptr<TIpAdaptersImpl> adapters;
    TIpProfiles profiles;
    TBrenvoSettings settings;
    std::unique_ptr<TIpStoreImpl> store;
};

// The pre-added adapter checks that LoadAdapters rebuilds the list from the document. The
// lower-case GUID still finds its registry entry, while kGone yields an adapter with no registry
// and so no address.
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

// Adapters are loaded before profiles so each profile can be bound to its adapter by GUID; the
// stale model profile checks that loading replaces the list rather than appending to it.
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

// The item's text of each address field.
struct TItemField {
    TIpField Field;
    const QString& (TProfileSettings::*Get)() const;
    void (TProfileSettings::*Set)(const QString&);
};
// All five address fields; the loop below skips AlternateDns only for empty text.
const TItemField kItemFields[] = {
    {TIpField::IpAddress, &TProfileSettings::IpAddress, &TProfileSettings::SetIpAddress},
    {TIpField::Mask, &TProfileSettings::Mask, &TProfileSettings::SetMask},
    {TIpField::Gateway, &TProfileSettings::Gateway, &TProfileSettings::SetGateway},
    {TIpField::Dns, &TProfileSettings::Dns, &TProfileSettings::SetDns},
    {TIpField::AlternateDns, &TProfileSettings::AlternateDns, &TProfileSettings::SetAlternateDns},
};

// Text that is no address is never read as another address (300.1.1.1 is not 44.1.1.1): the
// field holds nothing, the profile needs attention and is not switched, and the text goes back
// into the document as it was.
class IpStoreUnreadable : public IpStore, public ::testing::WithParamInterface<const char*> {};

TEST_P(IpStoreUnreadable, TextThatIsNoAddressIsKeptAndTheProfileNeedsAttention) {
    const QString text = QString::fromUtf8(GetParam());
    AddAdapterItem(QStringLiteral("Office LAN"), kLan);
    store->LoadAdapters();
    for (const TItemField& field : kItemFields) {
        // An empty second server is a profile without one, written before there were two.
        if (field.Field == TIpField::AlternateDns && text.isEmpty())
            continue;
        // Tags failures with the field's number, since the same expectations run once per field.
        SCOPED_TRACE(int(field.Field));
        // Clearing first leaves exactly one item, so both the load and the saved text refer to
        // Items(0).
        settings.Profiles()->Clear();
        (AddProfileItem(QStringLiteral("Office"), kLan)->*field.Set)(text);
        // Each reload replaces the model's profiles, so the count stays one on every pass.
        store->LoadProfiles();
        ASSERT_EQ(profiles.Count(), 1);
        TIpProfile* profile = profiles.Items(0);
        EXPECT_EQ(profile->FieldNeedingAttention(), field.Field);
        EXPECT_EQ(profile->UnreadableText(field.Field), text);
        EXPECT_TRUE(IpEqual(profile->Address(field.Field), MakeIp(0, 0, 0, 0)));
        EXPECT_NE(profile->Adapter(), nullptr);
        EXPECT_FALSE(profile->CanSwitch());
        // Another field's text is read as ever.
        EXPECT_TRUE(field.Field == TIpField::Mask ||
                    IpEqual(profile->Mask(), MakeIp(255, 255, 255, 0)));

        store->SaveProfiles();
        EXPECT_EQ((settings.Profiles()->Items(0)->*field.Get)(), text);
    }
}

// Each string fails a strict dotted-quad reading in its own way: an octet over 255, too many or
// too few parts, a non-digit, a leading zero, a leading space, plain text and an empty string.
INSTANTIATE_TEST_SUITE_P(Texts, IpStoreUnreadable,
                         ::testing::Values("300.1.1.1", "256.0.0.1", "1.2.3.4.5", "10.0.0",
                                           "10.0.0.x", "010.1.1.1", " 192.0.2.1", "garbage", ""));

// An unreadable field matters only if a switch would apply it. The DHCP profile is automatic in
// both parts, so its bad gateway and DNS are ignored. The second profile has a static address
// part, so its bad gateway counts, while its bad second server does not as long as AutoDns is on.
TEST_F(IpStore, OnlyAFieldASwitchAppliesMakesTheProfileNeedAttention) {
    TProfileSettings* dhcp = AddProfileItem(QStringLiteral("DHCP"), kLan);
    dhcp->SetAutoIp(true);
    dhcp->SetAutoDns(true);
    dhcp->SetGateway(QStringLiteral("300.1.1.1"));
    dhcp->SetDns(QStringLiteral("garbage"));
    TProfileSettings* dnsByDhcp = AddProfileItem(QStringLiteral("Static"), kLan);
    dnsByDhcp->SetAutoDns(true);
    dnsByDhcp->SetAlternateDns(QStringLiteral("198.51.100.300"));
    dnsByDhcp->SetGateway(QStringLiteral("192.0.2.300"));
    store->LoadProfiles();
    ASSERT_EQ(profiles.Count(), 2);
    // Kept, but nothing a switch applies.
    TIpProfile* first = profiles.Items(0);
    EXPECT_EQ(first->FieldNeedingAttention(), std::nullopt);
    EXPECT_EQ(first->UnreadableText(TIpField::Gateway), QStringLiteral("300.1.1.1"));
    // The address part is static: its gateway counts; the DNS part's servers do not.
    TIpProfile* second = profiles.Items(1);
    EXPECT_EQ(second->FieldNeedingAttention(), TIpField::Gateway);
    // Making the address part automatic removes the gateway from what a switch uses, so nothing
    // needs attention.
    second->SetAutoIp(true);
    EXPECT_EQ(second->FieldNeedingAttention(), std::nullopt);
    second->SetAutoIp(false);
    // With AutoDns off, the DNS part is static, so once the gateway is edited the unreadable
    // second server becomes the field needing attention.
    second->SetAutoDns(false);
    second->SetGateway(MakeIp(192, 0, 2, 1)); // edited: that text is gone
    EXPECT_EQ(second->UnreadableText(TIpField::Gateway), std::nullopt);
    EXPECT_EQ(second->FieldNeedingAttention(), TIpField::AlternateDns);

    // The edited gateway is written as a fresh address, while the untouched second server and the
    // first profile's DNS keep their original text.
    store->SaveProfiles();
    const TProfileSettings* saved = settings.Profiles()->Items(1);
    EXPECT_EQ(saved->Gateway(), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(saved->AlternateDns(), QStringLiteral("198.51.100.300"));
    EXPECT_EQ(settings.Profiles()->Items(0)->Dns(), QStringLiteral("garbage"));
}

// A GUID that matches no loaded adapter leaves the profile unbound but keeps its AdapterGUID as
// written, and the save writes that GUID back, so the binding survives in the document.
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

// Refresh fills the adapters from the registry's two connections; the save replaces the document's
// adapter items, dropping the stale one, with one item per adapter in the same order.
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

// After the connection is removed and the list refreshed, rebinding by GUID leaves the profile
// unbound, yet its AdapterGUID still holds kLan and the save writes it.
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

// A second LoadAdapters rebinds profiles that are already loaded. Office moves to the new adapter
// object for kLan, while Cafe loses its adapter because kWifi is gone from the document, but it
// keeps its GUID.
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
class IpStoreFile : public SettingsFolderTest {
protected:
    // The settings file read into a model, as the program does at its start.
    struct LoadedModel {
        // Loads the file first, then adapters, then profiles, since profiles bind to adapters by
        // GUID. The store is optional so it can be built in the body after settings.Load() has
        // run.
        explicit LoadedModel(os::Registry* ARegistry) : adapters(ARegistry) {
            settings.Load();
            store.emplace(&profiles, &adapters, settings.Brenvo());
            store->LoadAdapters();
            store->LoadProfiles();
        }
        TIpSettings settings;
        TIpAdaptersImpl adapters;
        TIpProfiles profiles;
        std::optional<TIpStoreImpl> store;
    };
};

// The first model is written through a store and settings.Save in an inner scope, so every
// first-round object is gone before LoadedModel reads the file, with only the registry layout
// shared between the two.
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
        // Office is the first profile but is bound to the second adapter, so the reload must bind
        // by GUID rather than by position.
        office->SetAdapter(adapters.FindByGUID(kWifi));
        office->SetIpAddress(MakeIp(198, 51, 100, 9));
        office->SetMask(MakeIp(255, 255, 255, 0));
        office->SetGateway(MakeIp(198, 51, 100, 1));
        office->SetDns(MakeIp(198, 51, 100, 2));
        profiles.Add(std::move(office));
        auto unbound = std::make_unique<TIpProfileImpl>();
        unbound->SetName(QStringLiteral("Travel"));
        unbound->SetGuid(QStringLiteral("{TRAVEL}"));
        // This profile has only a GUID and no adapter object, so it is saved unbound and must come
        // back unbound with that GUID.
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
    LoadedModel loaded(&layout.registry);
    // Streaming the load error puts the reason for a parse failure into the test output.
    ASSERT_TRUE(loaded.settings.LoadError().isEmpty()) << loaded.settings.LoadError().toStdString();
    const TIpAdaptersImpl& adapters = loaded.adapters;
    const TIpProfiles& profiles = loaded.profiles;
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

// A hand-edited file: the address that is no address stays in the file as written, through a
// load, a save that changes another profile, and a second load.
TEST_F(IpStoreFile, AnUnreadableAddressKeepsItsTextInTheFile) {
    // The hand-written document has no adapters and no AlternateDns elements; Lab's gateway is no
    // address, and Home is fully automatic with zero addresses.
    WriteFile(File(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><Brenvo><Adapters/>"
                      "<Profiles><Item><Name>Lab</Name><Guid>{LAB}</Guid>"
                      "<IpAddress>192.0.2.10</IpAddress><Mask>255.255.255.0</Mask>"
                      "<Gateway>300.1.1.1</Gateway><Dns>198.51.100.53</Dns>"
                      "<AutoDns>False</AutoDns><AutoIp>False</AutoIp></Item>"
                      "<Item><Name>Home</Name><Guid>{HOME}</Guid>"
                      "<IpAddress>0.0.0.0</IpAddress><Mask>0.0.0.0</Mask>"
                      "<Gateway>0.0.0.0</Gateway><Dns>0.0.0.0</Dns>"
                      "<AutoDns>True</AutoDns><AutoIp>True</AutoIp></Item>"
                      "</Profiles></Brenvo></Root>\n");
    WindowsRegistryLayout layout;
    // The second round loads the file the first round saved, so the text must survive a save that
    // changed only Home's name.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LoadedModel loaded(&layout.registry);
        TIpSettings& settings = loaded.settings;
        ASSERT_TRUE(settings.LoadError().isEmpty()) << settings.LoadError().toStdString();
        TIpProfiles& profiles = loaded.profiles;
        TIpStoreImpl& store = *loaded.store;
        ASSERT_EQ(profiles.Count(), 2);
        TIpProfile* lab = profiles.Items(0);
        EXPECT_EQ(lab->FieldNeedingAttention(), TIpField::Gateway);
        EXPECT_EQ(IpToStr(lab->Gateway()), QStringLiteral("0.0.0.0")); // never 44.1.1.1
        EXPECT_EQ(IpToStr(lab->IpAddress()), QStringLiteral("192.0.2.10"));
        // Renaming Home with the round number changes the file on every save, so the name check
        // proves that this round's save rewrote the file.
        profiles.Items(1)->SetName(QStringLiteral("Home %1").arg(round));
        store.SaveProfiles();
        settings.Save();
        const QByteArray written = ReadFile(File());
        EXPECT_TRUE(written.contains("<Gateway>300.1.1.1</Gateway>")) << written.toStdString();
        EXPECT_TRUE(written.contains("<Name>Home " + QByteArray::number(round) + "</Name>"));
    }
}

} // namespace
