/*
 * Tests the IP profile and adapter implementation against one registry connection, "Office LAN",
 * whose interface values are static. Each test edits the registry layout or the profile, asks
 * IsActive, calls Switch, and compares the commands recorded by fake. Each recorded command is
 * written as the tool's arguments joined by '|'. The tests check that Switch runs only the parts
 * not yet in force, address before DNS, and nothing when it refuses or fails early. Other tests
 * check how adapters follow refreshes of the connection list.
 */
#include "OneAdapterModel.h"
#include "RegistryEx.h"
#include "WindowsRegistryLayout.h"
#include "uIpProfiles.Impl.h"

#include <gtest/gtest.h>

namespace {

// kLan is the connection the fixture builds; kWifi is a second GUID that some tests add as a
// connection, give interface values, or bind to a free-standing adapter.
const std::string kLan = "{11111111-2222-3333-4444-555555555555}";
const std::string kWifi = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The connection "Office LAN" with static values.
class ProfilesImplTest : public OneAdapterModel {
protected:
    // Every test starts with the profile bound to the one static adapter built from StaticValues.
    void SetUp() override { Build(kLan, "Office LAN", StaticValues()); }

    // Tests copy these values, change one field, and write them back with layout.SetInterface to
    // change what the adapter reports; enableDhcp 0 means the address is static.
    static WindowsRegistryLayout::Interface StaticValues() {
        WindowsRegistryLayout::Interface values;
        values.ipAddress = {"192.0.2.10"};
        values.subnetMask = {"255.255.255.0"};
        values.defaultGateway = {"192.0.2.1"};
        values.enableDhcp = 0;
        values.nameServer = "198.51.100.53";
        return values;
    }

    void MatchStatic() {
        profile->SetAutoIp(false);
        profile->SetAutoDns(false);
        profile->SetIpAddress(MakeIp(192, 0, 2, 10));
        profile->SetMask(MakeIp(255, 255, 255, 0));
        profile->SetGateway(MakeIp(192, 0, 2, 1));
        profile->SetDns(MakeIp(198, 51, 100, 53));
    }
};

// Each adapter getter reflects one registry value: enableDhcp 0 gives AutoIP false, and a
// non-empty nameServer gives AutoDNS false.
TEST_F(ProfilesImplTest, AdapterReportsTheRegistryValues) {
    const TIpAdapter* adapter = profile->Adapter();
    EXPECT_EQ(adapter->Name(), QStringLiteral("Office LAN"));
    EXPECT_EQ(adapter->GUID(), Q(kLan));
    EXPECT_EQ(adapter->IPAddress(), QStringLiteral("192.0.2.10"));
    EXPECT_EQ(adapter->SubnetMask(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(adapter->Gateway(), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(adapter->DNS(), QStringLiteral("198.51.100.53"));
    EXPECT_FALSE(adapter->AutoIP());
    EXPECT_FALSE(adapter->AutoDNS());
}

// When every wanted value is already in force, Switch succeeds without running the tool.
TEST_F(ProfilesImplTest, AProfileFullyInForceIsActiveAndRunsNoCommand) {
    MatchStatic();
    EXPECT_TRUE(profile->IsActive());
    profile->Switch();
    EXPECT_TRUE(fake.Runs().isEmpty());
}

// A field whose stored text was no address is not applied as any address: the switch is
// refused before the list announces work, and the profile is not in force, even where the
// adapter shows every value the profile holds (0.0.0.0 in that field).
TEST_F(ProfilesImplTest, AProfileWithAnUnreadableFieldIsNeitherSwitchedNorInForce) {
    // Counts start-work notices to prove the refusal comes before the profile list announces any
    // work.
    int announced = 0;
    profiles.SetOnStartWork([&](TObject*) { ++announced; });
    MatchStatic();
    auto values = StaticValues();
    values.defaultGateway = {};
    layout.SetInterface(kLan, values);
    profile->SetGateway(MakeIp(0, 0, 0, 0));
    ASSERT_TRUE(profile->IsActive());
    profile->SetUnreadableText(TIpField::Gateway, QStringLiteral("300.1.1.1"));
    EXPECT_FALSE(profile->IsActive());
    EXPECT_FALSE(profile->CanSwitch());
    try {
        profile->Switch();
        ADD_FAILURE() << "switched";
    } catch (const EUnreadableAddress& error) {
        EXPECT_EQ(error.Field(), TIpField::Gateway);
        EXPECT_EQ(error.Text(), QStringLiteral("300.1.1.1"));
        EXPECT_TRUE(error.Message().contains(QStringLiteral("\"300.1.1.1\" as its gateway")))
            << error.Message().toStdString();
    }
    // The refusal leaves no run, no announcement and no applying state behind.
    EXPECT_TRUE(fake.Runs().isEmpty());
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(profile->Applying());

    // Setting a real gateway clears the unreadable mark; the switch then needs the full static
    // address command, with the gateway followed by 1.
    profile->SetGateway(MakeIp(192, 0, 2, 1)); // edited
    EXPECT_TRUE(profile->CanSwitch());
    profile->Switch();
    EXPECT_EQ(fake.Runs(),
              QStringList{QStringLiteral("interface|ip|set|address|Office LAN|static|192.0.2.10|"
                                         "255.255.255.0|192.0.2.1|1")});
}

// IsActive does not cache: changing the layout's address after a true result makes the next call
// false.
TEST_F(ProfilesImplTest, IsActiveReadsTheRegistryAgainEachTime) {
    MatchStatic();
    ASSERT_TRUE(profile->IsActive());
    auto values = StaticValues();
    values.ipAddress = {"192.0.2.11"};
    layout.SetInterface(kLan, values);
    EXPECT_FALSE(profile->IsActive());
}

// One row per case: autoIp and autoDns are what the profile wants, adapterDhcp and adapterDns what
// the adapter reports. An empty expectedRuns means the profile is already in force.
struct SwitchCase {
    const char* label;
    bool autoIp;
    bool autoDns;
    bool adapterDhcp;
    const char* adapterDns;
    const char* gateway; // the profile's
    QStringList expectedRuns;
    const char* alternate = "0.0.0.0"; // the profile's second DNS server
};

// Lets gtest name each case by its label.
void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << c.label;
}

class SwitchCommandsTest : public ProfilesImplTest,
                           public testing::WithParamInterface<SwitchCase> {};

// For each case, IsActive is true exactly when no command is expected, and Switch runs the
// expected commands in order.
TEST_P(SwitchCommandsTest, RunsExactlyThePartsNotInForceInOrder) {
    const SwitchCase& c = GetParam();
    auto values = StaticValues();
    // The adapter's DHCP flag and name-server text come from the case; the address, mask and
    // gateway stay static.
    values.enableDhcp = c.adapterDhcp ? 1 : 0;
    values.nameServer = c.adapterDns;
    layout.SetInterface(kLan, values);
    MatchStatic();
    profile->SetAutoIp(c.autoIp);
    profile->SetAutoDns(c.autoDns);
    profile->SetGateway(TestIp(QString::fromLatin1(c.gateway)));
    profile->SetAlternateDns(TestIp(QString::fromLatin1(c.alternate)));
    EXPECT_EQ(profile->IsActive(), c.expectedRuns.isEmpty()) << c.label;
    profile->Switch();
    EXPECT_EQ(fake.Runs(), c.expectedRuns) << c.label;
}

// The full static address command for the profile set by MatchStatic.
const QString kStaticRun = QStringLiteral(
    "interface|ip|set|address|Office LAN|static|192.0.2.10|255.255.255.0|192.0.2.1|1");

// Cases worth tracing: an adapter with two servers never matches a profile with one. Servers count
// as in force whether separated by a comma or a blank, but only in the same order; the reversed
// order needs a set and an add at index=2. With autoDns wanted, an alternate server is ignored.
// With DHCP on and an empty name server, DNS by DHCP is in force.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchCommandsTest,
    testing::Values(
        SwitchCase{
            "dhcp+dhcp on static",
            true,
            true,
            false,
            "198.51.100.53",
            "192.0.2.1",
            {"interface|ip|set|address|Office LAN|dhcp", "interface|ip|set|dns|Office LAN|dhcp"}},
        SwitchCase{
            "dhcp ip, static dns in force", true, false, true, "198.51.100.53", "192.0.2.1", {}},
        SwitchCase{"dhcp ip, other dns",
                   true,
                   false,
                   true,
                   "198.51.100.99",
                   "192.0.2.1",
                   {"interface|ip|set|dns|Office LAN|static|198.51.100.53"}},
        SwitchCase{"static ip on dhcp, dhcp dns", false, true, true, "", "192.0.2.1", {kStaticRun}},
        SwitchCase{"static ip in force, dhcp dns wanted",
                   false,
                   true,
                   false,
                   "198.51.100.53",
                   "192.0.2.1",
                   {"interface|ip|set|dns|Office LAN|dhcp"}},
        SwitchCase{
            "other gateway",
            false,
            false,
            false,
            "198.51.100.53",
            "192.0.2.254",
            {"interface|ip|set|address|Office LAN|static|192.0.2.10|255.255.255.0|192.0.2.254|1"}},
        SwitchCase{"no gateway wanted",
                   false,
                   false,
                   false,
                   "198.51.100.53",
                   "0.0.0.0",
                   {"interface|ip|set|address|Office LAN|static|192.0.2.10|255.255.255.0|none"}},
        SwitchCase{"two name servers never match one",
                   false,
                   false,
                   false,
                   "198.51.100.53,198.51.100.54",
                   "192.0.2.1",
                   {"interface|ip|set|dns|Office LAN|static|198.51.100.53"}},
        SwitchCase{"both servers in force",
                   false,
                   false,
                   false,
                   "198.51.100.53,198.51.100.54",
                   "192.0.2.1",
                   {},
                   "198.51.100.54"},
        SwitchCase{"both servers in force, listed with a blank",
                   false,
                   false,
                   false,
                   "198.51.100.53 198.51.100.54",
                   "192.0.2.1",
                   {},
                   "198.51.100.54"},
        SwitchCase{"alternate server missing",
                   false,
                   false,
                   false,
                   "198.51.100.53",
                   "192.0.2.1",
                   {"interface|ip|set|dns|Office LAN|static|198.51.100.53",
                    "interface|ip|add|dns|Office LAN|198.51.100.54|index=2"},
                   "198.51.100.54"},
        SwitchCase{"servers in the other order",
                   false,
                   false,
                   false,
                   "198.51.100.54,198.51.100.53",
                   "192.0.2.1",
                   {"interface|ip|set|dns|Office LAN|static|198.51.100.53",
                    "interface|ip|add|dns|Office LAN|198.51.100.54|index=2"},
                   "198.51.100.54"},
        SwitchCase{"alternate server from dhcp dns",
                   true,
                   false,
                   true,
                   "",
                   "192.0.2.1",
                   {"interface|ip|set|dns|Office LAN|static|198.51.100.53",
                    "interface|ip|add|dns|Office LAN|198.51.100.54|index=2"},
                   "198.51.100.54"},
        SwitchCase{"an alternate server does not count with dhcp dns",
                   true,
                   true,
                   true,
                   "",
                   "192.0.2.1",
                   {},
                   "198.51.100.54"}));

// Each case gives the adapter's servers before the switch and the runs that should put them back
// after the new second server is refused.
struct AlternateFailureCase {
    const char* label;
    const char* adapterDns;     // before the switch; empty: DNS by DHCP
    const char* restoreFailure; // output of a failing restore run, or null
    QStringList expectedRuns;   // after the two runs of the switch
    const char* expectedMessage;
};

void PrintTo(const AlternateFailureCase& c, std::ostream* out) {
    *out << c.label;
}

class AlternateFailureTest : public ProfilesImplTest,
                             public testing::WithParamInterface<AlternateFailureCase> {};

// The two servers are one change: when the second cannot be added, the servers of before come
// back and the switch fails.
TEST_P(AlternateFailureTest, PutsTheServersOfBeforeBack) {
    const AlternateFailureCase& c = GetParam();
    auto values = StaticValues();
    values.nameServer = c.adapterDns;
    layout.SetInterface(kLan, values);
    MatchStatic();
    profile->SetDns(MakeIp(198, 51, 100, 7));
    profile->SetAlternateDns(MakeIp(198, 51, 100, 8));
    fake.FailRunsWith("198.51.100.8", "The DNS server 198.51.100.8 was refused.\n");
    if (c.restoreFailure)
        fake.FailRunsWith("index=2", c.restoreFailure);
    try {
        profile->Switch();
        FAIL() << c.label << ": no error";
    } catch (const ENetsh& e) {
        // The error carries the refused add's trimmed output. If the restore fails as well, its
        // output is appended after "could not be put back:".
        EXPECT_EQ(e.Message(), QString::fromUtf8(c.expectedMessage)) << c.label;
    }
    QStringList expected = {"interface|ip|set|dns|Office LAN|static|198.51.100.7",
                            "interface|ip|add|dns|Office LAN|198.51.100.8|index=2"};
    // The first two runs are the attempted switch; the case's runs after them are the restore.
    EXPECT_EQ(fake.Runs(), expected + c.expectedRuns) << c.label;
}

// Restores: one old server is set back alone; two old servers are set and then added at index=2;
// an empty name server is restored as DNS by DHCP.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlternateFailureTest,
    testing::Values(AlternateFailureCase{"one server before",
                                         "198.51.100.53",
                                         nullptr,
                                         {"interface|ip|set|dns|Office LAN|static|198.51.100.53"},
                                         "The DNS server 198.51.100.8 was refused."},
                    AlternateFailureCase{"two servers before",
                                         "198.51.100.53,198.51.100.54",
                                         nullptr,
                                         {"interface|ip|set|dns|Office LAN|static|198.51.100.53",
                                          "interface|ip|add|dns|Office LAN|198.51.100.54|index=2"},
                                         "The DNS server 198.51.100.8 was refused."},
                    AlternateFailureCase{"dns by dhcp before",
                                         "",
                                         nullptr,
                                         {"interface|ip|set|dns|Office LAN|dhcp"},
                                         "The DNS server 198.51.100.8 was refused."},
                    AlternateFailureCase{
                        "the second server of before fails too",
                        "198.51.100.53,198.51.100.54",
                        "No.",
                        {"interface|ip|set|dns|Office LAN|static|198.51.100.53",
                         "interface|ip|add|dns|Office LAN|198.51.100.54|index=2"},
                        "No. The previous DNS servers could not be put back: No."}));

TEST_F(ProfilesImplTest, NoGatewayIsInForceOnAnAdapterWithoutOne) {
    auto values = StaticValues();
    values.defaultGateway = {};
    layout.SetInterface(kLan, values);
    MatchStatic();
    profile->SetGateway(MakeIp(0, 0, 0, 0));
    EXPECT_TRUE(profile->IsActive());
    profile->Switch();
    EXPECT_TRUE(fake.Runs().isEmpty());
    // A gateway the adapter does not have is still applied.
    profile->SetGateway(MakeIp(192, 0, 2, 1));
    EXPECT_FALSE(profile->IsActive());
}

// The adapter's address differs and its name server is empty with DHCP off, so both an address and
// a DNS command are needed. The address run is made to fail with exit 1, and only that run
// happens. End-work still fires once, and no profile stays working.
TEST_F(ProfilesImplTest, AFailedAddressCommandLeavesTheDnsCommandUnattempted) {
    auto values = StaticValues();
    values.ipAddress = {"192.0.2.99"};
    values.nameServer = "";
    layout.SetInterface(kLan, values);
    MatchStatic();
    fake.Answer(1, "The interface \"Office LAN\" does not exist.\n");
    int ends = 0;
    profiles.SetOnEndWork([&](void*) { ++ends; });
    try {
        profile->Switch();
        FAIL() << "no error";
    } catch (const ENetsh& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The interface \"Office LAN\" does not exist."));
    }
    EXPECT_EQ(fake.Runs().size(), 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(profile->Applying());
    EXPECT_EQ(profiles.WorkingProfile(), nullptr);
}

// The profile list takes ownership; lonely stays usable only while profiles holds it. Without an
// adapter, the profile is never active, and Switch neither throws nor runs anything.
TEST_F(ProfilesImplTest, AProfileWithoutAdapterDoesNothingAndIsNeverActive) {
    auto owned = std::make_unique<TIpProfileImpl>();
    TIpProfileImpl* lonely = owned.get();
    profiles.Add(std::move(owned));
    lonely->SetAutoIp(true);
    EXPECT_FALSE(lonely->IsActive());
    EXPECT_NO_THROW(lonely->Switch());
    EXPECT_TRUE(fake.Runs().isEmpty());
}

// An adapter never given registry values reports AutoIP and AutoDNS false with empty addresses, so
// a profile wanting DHCP for both needs both commands.
TEST_F(ProfilesImplTest, AnAdapterWithoutInterfaceValuesRunsBothDhcpCommands) {
    TIpAdapterImpl adapter;
    adapter.SetName(QStringLiteral("Gone"));
    adapter.SetGUID(Q(kWifi));
    EXPECT_FALSE(adapter.AutoIP());
    EXPECT_FALSE(adapter.AutoDNS());
    EXPECT_TRUE(adapter.IPAddress().isEmpty());
    EXPECT_TRUE(adapter.DNS().isEmpty());
    EXPECT_NO_THROW(adapter.Refresh());
    profile->SetAdapter(&adapter);
    profile->SetAutoIp(true);
    profile->SetAutoDns(true);
    EXPECT_FALSE(profile->IsActive());
    profile->Switch();
    EXPECT_EQ(fake.Runs(), (QStringList{"interface|ip|set|address|Gone|dhcp",
                                        "interface|ip|set|dns|Gone|dhcp"}));
    // The adapter is local to this test and is destroyed at its end, so the profile must drop its
    // pointer first.
    profile->SetAdapter(nullptr);
}

// Unbinding clears the adapter pointer but keeps the GUID and the tool's adapter name, so the
// profile can be rebound later.
TEST_F(ProfilesImplTest, BindingSetsTheNameAndGuidAndUnbindingKeepsThem) {
    EXPECT_EQ(profile->AdapterGUID(), Q(kLan));
    EXPECT_EQ(profile->Netsh().AdapterName(), QStringLiteral("Office LAN"));
    profile->SetAdapter(nullptr);
    EXPECT_EQ(profile->Adapter(), nullptr);
    EXPECT_EQ(profile->AdapterGUID(), Q(kLan));
    EXPECT_EQ(profile->Netsh().AdapterName(), QStringLiteral("Office LAN"));
}

// Rebinds the profile by GUID after each refresh. The entry named "Not a device" is not listed, so
// Count stays 2. Wireless has no interface values, so its Registry() is null.
TEST_F(ProfilesImplTest, ARefreshFollowsTheConnectionListAndDropsVanishedAdapters) {
    layout.AddConnection(kWifi, "Wireless");
    layout.connections->Edit("{CCCCCCCC-0000-0000-0000-000000000000}\\Connection")
        ->WriteString("Name", "Not a device");
    adapters->SetAfterRefresh(
        [&](void*) { profile->SetAdapter(adapters->FindByGUID(profile->AdapterGUID())); });
    adapters->Refresh();
    ASSERT_EQ(adapters->Count(), 2);
    EXPECT_EQ(adapters->Items(0)->Name(), QStringLiteral("Office LAN"));
    EXPECT_EQ(adapters->Items(1)->Name(), QStringLiteral("Wireless"));
    EXPECT_EQ(dynamic_cast<TIpAdapterImpl*>(adapters->Items(1))->Registry(), nullptr);
    EXPECT_EQ(profile->Adapter(), adapters->Items(0));

    // After the LAN connection is removed, the profile has no adapter but keeps its GUID.
    // Re-adding the connection under a new name binds it again with that name.
    ASSERT_TRUE(layout.connections->Remove(kLan));
    adapters->Refresh();
    ASSERT_EQ(adapters->Count(), 1);
    EXPECT_EQ(profile->Adapter(), nullptr);
    EXPECT_EQ(profile->AdapterGUID(), Q(kLan));

    layout.AddConnection(kLan, "Office LAN renamed");
    adapters->Refresh();
    ASSERT_NE(profile->Adapter(), nullptr);
    EXPECT_EQ(profile->Adapter()->Name(), QStringLiteral("Office LAN renamed"));
}

TEST_F(ProfilesImplTest, AFailedInterfaceRefreshLeavesNoAdapterPointingAtFreedValues) {
    // A string where EnableDHCP is read makes the interface refresh throw. The list must still
    // hold the LAN adapter, pointing at the registry's current entry for its GUID.
    layout.interfaces->Edit(kWifi)->WriteString("EnableDHCP", "wrong type");
    EXPECT_THROW(adapters->Refresh(), ERegistryError);
    ASSERT_EQ(adapters->Count(), 1);
    auto* adapter = dynamic_cast<TIpAdapterImpl*>(adapters->Items(0));
    ASSERT_NE(adapter, nullptr);
    ASSERT_NE(adapter->Registry(), nullptr);
    EXPECT_EQ(adapter->Registry(), adapters->Registry()->FindByGUID(Q(kLan)));
    EXPECT_EQ(adapter->IPAddress(), QStringLiteral("192.0.2.10"));
}

// Without the interface key, Switch throws a registry error before running any command.
TEST_F(ProfilesImplTest, ARegistryErrorEndsTheSwitchBeforeAnyCommand) {
    ASSERT_TRUE(layout.interfaces->Remove(kLan));
    profile->SetAutoIp(true);
    try {
        profile->Switch();
        FAIL() << "no error";
    } catch (const ERegistryError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to open key"));
    }
    EXPECT_TRUE(fake.Runs().isEmpty());
}

} // namespace
