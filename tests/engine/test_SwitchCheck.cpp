// The check after a switch: what a profile and its adapter disagree on, and a switch the tool
// reports as done that the adapter does not show.
#include "OneAdapterModel.h"
#include "uSwitchCheck.h"

#include <gtest/gtest.h>

namespace {

// The GUID of the single adapter the fixture builds. The same GUID is used for every profile.
const std::string kLan = "{11111111-2222-3333-4444-555555555555}";

using Kind = TProfileDifference::TKind;

// These are the values written into the adapter's registry interface through InterfaceOf.
struct AdapterValues {
    const char* address;
    const char* mask;
    const char* gateway; // empty: none
    bool dhcp;
    const char* dns; // empty: DNS by DHCP
};

struct ProfileValues {
    bool autoIp;
    const char* address;
    const char* mask;
    const char* gateway;
    bool autoDns;
    const char* dns;
    const char* alternate;
};

// The gateway is added only when its text has a first character, so an empty text leaves
// DefaultGateway without a string rather than holding an empty one. The DNS text is copied as one
// comma-separated NameServer string.
WindowsRegistryLayout::Interface InterfaceOf(const AdapterValues& AValues) {
    WindowsRegistryLayout::Interface values;
    values.ipAddress = {AValues.address};
    values.subnetMask = {AValues.mask};
    if (*AValues.gateway)
        values.defaultGateway = {AValues.gateway};
    values.enableDhcp = AValues.dhcp ? 1 : 0;
    values.nameServer = AValues.dns;
    return values;
}

// Each adapter state is paired with the profile that should compare equal to it. A DHCP adapter
// with an empty NameServer matches a profile with automatic IP and DNS.
const AdapterValues kStatic = {"192.0.2.44", "255.255.255.0", "192.0.2.1", false, "198.51.100.53"};
const ProfileValues kStaticProfile = {false, "192.0.2.44",    "255.255.255.0", "192.0.2.1",
                                      false, "198.51.100.53", "0.0.0.0"};
const AdapterValues kDhcpLease = {"192.0.2.120", "255.255.255.0", "192.0.2.1", true, ""};
const ProfileValues kDhcpProfile = {true, "0.0.0.0", "0.0.0.0", "0.0.0.0",
                                    true, "0.0.0.0", "0.0.0.0"};

class SwitchCheckTest : public OneAdapterModel {
protected:
    // Every test starts with the adapter in the kStatic state. "Office LAN" is the connection name
    // that appears in the fake tool's recorded commands.
    void SetUp() override { Build(kLan, "Office LAN", InterfaceOf(kStatic)); }

    // Rewrites the registry interface only. The adapter object sees the change at its next
    // Refresh.
    void Adapter(const AdapterValues& AValues) { layout.SetInterface(kLan, InterfaceOf(AValues)); }

    void Profile(const ProfileValues& AValues) {
        profile->SetAutoIp(AValues.autoIp);
        profile->SetIpAddress(TestIp(AValues.address));
        profile->SetMask(TestIp(AValues.mask));
        profile->SetGateway(TestIp(AValues.gateway));
        profile->SetAutoDns(AValues.autoDns);
        profile->SetDns(TestIp(AValues.dns));
        profile->SetAlternateDns(TestIp(AValues.alternate));
    }

    // The adapter is refreshed first, so the comparison uses the registry as it is now. Address
    // differences come before DNS differences, and the expected lists rely on that order.
    QList<TProfileDifference> Differences() {
        TIpAdapter& adapter = *profile->Adapter();
        adapter.Refresh();
        return AddressDifferences(*profile, adapter, true) + DnsDifferences(*profile, adapter);
    }
};

struct DifferenceCase {
    const char* label;
    AdapterValues adapter;
    ProfileValues profile;
    QList<TProfileDifference> expected;
    const char* message;
};

// Lets gtest print a case by its label instead of dumping the struct's bytes.
void PrintTo(const DifferenceCase& c, std::ostream* out) {
    *out << c.label;
}

class DifferencesTest : public SwitchCheckTest,
                        public testing::WithParamInterface<DifferenceCase> {};

TEST_P(DifferencesTest, NameWhatTheAdapterShowsAgainstWhatTheProfileAsks) {
    const DifferenceCase& c = GetParam();
    Adapter(c.adapter);
    Profile(c.profile);
    const QList<TProfileDifference> differences = Differences();
    EXPECT_EQ(differences, c.expected) << c.label;
    EXPECT_EQ(DescribeDifferences(differences), QString::fromUtf8(c.message)) << c.label;
    // What IsActive says follows from the same comparison (a lease aside).
    EXPECT_EQ(profile->IsActive(), c.expected.isEmpty()) << c.label;
}

// In each difference, the first value is what the adapter shows and the second is what the profile
// asks for, empty where there is none. For example, "second dns server missing" joins the
// profile's two servers with ", " against the adapter's single one. Several differences become
// sentences joined by a space.
INSTANTIATE_TEST_SUITE_P(
    Cases, DifferencesTest,
    testing::Values(
        DifferenceCase{"static in force", kStatic, kStaticProfile, {}, ""},
        DifferenceCase{"dhcp with a lease", kDhcpLease, kDhcpProfile, {}, ""},
        DifferenceCase{"dhcp did not take",
                       kStatic,
                       {true, "0.0.0.0", "0.0.0.0", "0.0.0.0", false, "198.51.100.53", "0.0.0.0"},
                       {{Kind::DhcpNotTaken, "192.0.2.44", ""}},
                       "The adapter still has 192.0.2.44; DHCP did not take."},
        DifferenceCase{
            "static did not take",
            kDhcpLease,
            {false, "192.0.2.44", "255.255.255.0", "192.0.2.1", true, "0.0.0.0", "0.0.0.0"},
            {{Kind::StaticNotTaken, "192.0.2.120", "192.0.2.44"}},
            "The adapter still gets its address by DHCP (192.0.2.120); 192.0.2.44 did "
            "not take."},
        DifferenceCase{
            "other address, mask and gateway",
            kStatic,
            {false, "192.0.2.45", "255.255.0.0", "0.0.0.0", false, "198.51.100.53", "0.0.0.0"},
            {{Kind::AddressDiffers, "192.0.2.44", "192.0.2.45"},
             {Kind::MaskDiffers, "255.255.255.0", "255.255.0.0"},
             {Kind::GatewayDiffers, "192.0.2.1", ""}},
            "The adapter has the address 192.0.2.44 instead of 192.0.2.45. The adapter "
            "has the mask 255.255.255.0 instead of 255.255.0.0. The adapter has the "
            "gateway 192.0.2.1 instead of none."},
        DifferenceCase{"second dns server missing",
                       kStatic,
                       {false, "192.0.2.44", "255.255.255.0", "192.0.2.1", false, "198.51.100.53",
                        "198.51.100.54"},
                       {{Kind::DnsDiffers, "198.51.100.53", "198.51.100.53, 198.51.100.54"}},
                       "The adapter has the DNS servers 198.51.100.53 instead of 198.51.100.53, "
                       "198.51.100.54."},
        DifferenceCase{
            "dns by dhcp did not take",
            {"192.0.2.44", "255.255.255.0", "192.0.2.1", false, "198.51.100.53,198.51.100.54"},
            {false, "192.0.2.44", "255.255.255.0", "192.0.2.1", true, "0.0.0.0", "0.0.0.0"},
            {{Kind::DnsDhcpNotTaken, "198.51.100.53, 198.51.100.54", ""}},
            "The adapter still has the DNS servers 198.51.100.53, 198.51.100.54; DNS by "
            "DHCP did not take."},
        DifferenceCase{"static dns did not take",
                       {"192.0.2.44", "255.255.255.0", "192.0.2.1", false, ""},
                       kStaticProfile,
                       {{Kind::DnsStaticNotTaken, "", "198.51.100.53"}},
                       "The adapter still gets its DNS servers by DHCP; 198.51.100.53 did not "
                       "take."}));

// The texts come from the caller, and a translation may leave either value out.
TEST(DescribeDifferences, TakesTheCallersTextsAndTheirOwnOrderOfValues) {
    TDifferenceTexts texts;
    // %1 is the adapter's value and %2 the profile's, so a text may put them in either order. The
    // gateway text uses only %1.
    texts.AddressDiffers = QStringLiteral("Statt %2 hat der Adapter %1.");
    texts.GatewayDiffers = QStringLiteral("Das Gateway ist falsch (%1).");
    texts.None = QStringLiteral("keins");
    // The gateway difference has an empty adapter side, so %1 becomes texts.None and the result
    // reads "keins".
    EXPECT_EQ(DescribeDifferences({{Kind::AddressDiffers, "192.0.2.44", "192.0.2.45"},
                                   {Kind::GatewayDiffers, "", "192.0.2.1"}},
                                  texts),
              QStringLiteral("Statt 192.0.2.45 hat der Adapter 192.0.2.44. Das Gateway ist falsch "
                             "(keins)."));
}

TEST_F(SwitchCheckTest, ASwitchTheAdapterShowsAMomentLaterIsTaken) {
    // The adapter starts static while the profile asks for DHCP, so the switch runs both commands
    // and then waits for the adapter to match.
    Adapter({"192.0.2.44", "255.255.255.0", "192.0.2.1", false, "198.51.100.53"});
    Profile(kDhcpProfile);
    int pauses = 0;
    // The lease arrives while the check waits.
    ScopedSwitchCheck check(true, 5000, [&](int) {
        // The lease appears at the third pause, so the check must re-read the adapter after each
        // pause rather than compare once.
        if (++pauses == 3)
            Adapter(kDhcpLease);
    });
    EXPECT_NO_THROW(profile->Switch());
    EXPECT_GE(pauses, 3);
    // Automatic address and DNS each become one command naming the connection by its name.
    EXPECT_EQ(fake.Runs(), (QStringList{"interface|ip|set|address|Office LAN|dhcp",
                                        "interface|ip|set|dns|Office LAN|dhcp"}));
}

TEST_F(SwitchCheckTest, ASwitchTheAdapterNeverShowsFailsSayingWhatDiffers) {
    // The adapter stays at kStatic for the whole check, so both the address and the DNS
    // differences remain when the check gives up.
    Profile(kDhcpProfile);
    int pauses = 0;
    ScopedSwitchCheck check(true, 100, [&](int) { ++pauses; });
    int ends = 0;
    profiles.SetOnEndWork([&](void*) { ++ends; });
    try {
        profile->Switch();
        FAIL() << "no error";
    } catch (const ESwitchNotTaken& e) {
        EXPECT_EQ(e.Differences(),
                  (QList<TProfileDifference>{{Kind::DhcpNotTaken, "192.0.2.44", ""},
                                             {Kind::DnsDhcpNotTaken, "198.51.100.53", ""}}));
        EXPECT_EQ(e.Message(), QStringLiteral("The adapter still has 192.0.2.44; DHCP did not "
                                              "take. The adapter still has the DNS servers "
                                              "198.51.100.53; DNS by DHCP did not take."));
    }
    EXPECT_GT(pauses, 0);
    // The end-of-work notice runs exactly once even though Switch throws, and Applying is cleared
    // afterwards.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(profile->Applying());
}

// Another program puts its own settings back right after the tool changed them.
TEST_F(SwitchCheckTest, ASwitchUndoneRightAfterItShowedIsNotTaken) {
    Profile(kDhcpProfile);
    int pauses = 0;
    ScopedSwitchCheck check(
        true, 300,
        [&](int) {
            ++pauses;
            // The lease shows only at the first pause and kStatic returns after it. The switch is
            // expected to fail rather than pass on the first sight of the lease.
            Adapter(pauses == 1 ? kDhcpLease : kStatic);
        },
        100);
    try {
        profile->Switch();
        FAIL() << "no error";
    } catch (const ESwitchNotTaken& e) {
        EXPECT_EQ(e.Differences().value(0).Kind, Kind::DhcpNotTaken);
    }
    EXPECT_GE(pauses, 2);
}

TEST_F(SwitchCheckTest, DhcpWithoutAnAddressIsNotTaken) {
    Profile(kDhcpProfile);
    // The DHCP flag is on but the address is 0.0.0.0. That is reported as the single NoLease
    // difference, and the empty DNS agrees with automatic DNS.
    ScopedSwitchCheck check(true, 100, [&](int) { Adapter({"0.0.0.0", "0.0.0.0", "", true, ""}); });
    try {
        profile->Switch();
        FAIL() << "no error";
    } catch (const ESwitchNotTaken& e) {
        EXPECT_EQ(e.Differences(), (QList<TProfileDifference>{{Kind::NoLease, "0.0.0.0", ""}}));
    }
}

// Nothing to change, nothing to check; a tool that fails is its own error.
TEST_F(SwitchCheckTest, OnlyASwitchTheToolCarriedOutIsChecked) {
    int pauses = 0;
    ScopedSwitchCheck check(true, 100, [&](int) { ++pauses; });
    // The profile already matches the adapter, so Switch runs no command and has nothing to check.
    Profile(kStaticProfile);
    EXPECT_NO_THROW(profile->Switch());
    EXPECT_TRUE(fake.Runs().isEmpty());
    Profile(kDhcpProfile);
    // With the fake tool answering with a failure, Switch is expected to raise ENetsh and never
    // reach the check, which keeps pauses at 0.
    fake.Answer(1, "No DHCP server answered.\n");
    EXPECT_THROW(profile->Switch(), ENetsh);
    EXPECT_EQ(pauses, 0);
}

TEST_F(SwitchCheckTest, TheCheckOffTrustsTheTool) {
    // With the check off, Switch is expected to succeed even though the adapter never changes. The
    // two recorded commands are all it does.
    ScopedSwitchCheck check(false);
    Profile(kDhcpProfile);
    EXPECT_NO_THROW(profile->Switch());
    EXPECT_EQ(fake.Runs().size(), 2);
}

} // namespace
