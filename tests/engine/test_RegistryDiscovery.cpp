/*
 * Tests the registry readers for network connections and adapters against an in-memory
 * WindowsRegistryLayout. TRegConnections lists GUID subkeys whose Connection subkey has a
 * non-empty PnpInstanceID. TRegAdapters and TRegAdapter read each interface's address values, and
 * TRegistryEx::ReadMultiString turns several value types into a string list. Each test builds a
 * layout, hands its registry to a reader, calls Refresh and then checks the items or the
 * ERegistryError message. Refresh must run before Count, Items or FindByGUID are read, and a
 * TRegAdapter needs SetGUID before its Refresh.
 */
#include "RegistryEx.h"
#include "WindowsRegistryLayout.h"
#include "uTCPReg.h"

#include <gtest/gtest.h>

namespace {

const std::string kGuid1 = "{11111111-2222-3333-4444-555555555555}";
const std::string kGuid2 = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
const std::string kGuid3 = "{99999999-8888-7777-6666-000000000000}";

// Converts the std::string test constants so they can be compared with the readers' QString
// results.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// kGuid2 is added before kGuid1 and is expected first, so items follow the registry's order and
// not the GUID text. Only entries with a non-empty PnpInstanceID are kept.
TEST(TRegConnections, ListsConnectionsWithAPnpInstanceInRegistryOrder) {
    WindowsRegistryLayout layout;
    layout.AddConnection(kGuid2, "Local Area Connection");
    layout.AddConnection(kGuid3, "Hidden", ""); // no PnpInstanceID
    // Writes the value explicitly with empty text, so this entry checks an existing but empty
    // PnpInstanceID while the next one checks a missing value.
    layout.connections->Edit(kGuid3 + "\\Connection")->WriteString("PnpInstanceID", "");
    layout.AddConnection("{00000000-0000-0000-0000-00000000000A}", "NoPnp", ""); // missing value
    // "Descriptions" and "NotAGuid" have no Connection subkey, yet the listing is expected to
    // succeed. Subkeys that are not GUID-shaped are therefore passed over before the Connection
    // lookup that makes the next-but-one test throw.
    layout.connections->Edit("Descriptions")->WriteString("x", "y"); // has no Connection subkey
    layout.connections->Edit("NotAGuid")->WriteString("x", "y");
    layout.AddConnection(kGuid1, "Wireless Network Connection");

    TRegConnections connections(layout.registry);
    connections.Refresh();
    // Of the six subkeys, only kGuid2 and kGuid1 qualify, which gives 2.
    ASSERT_EQ(connections.Count(), 2);
    EXPECT_EQ(connections.Items(0)->GUID(), Q(kGuid2));
    EXPECT_EQ(connections.Items(0)->Name(), QStringLiteral("Local Area Connection"));
    // The two-argument AddConnection calls are expected to leave this instance ID.
    EXPECT_EQ(connections.Items(0)->PnpInstanceID(), QStringLiteral("PCI\\VEN_8086&DEV_100E\\3&1"));
    EXPECT_EQ(connections.Items(1)->GUID(), Q(kGuid1));
    EXPECT_EQ(connections.Items(1)->Name(), QStringLiteral("Wireless Network Connection"));
}

TEST(TRegConnections, FindByGUIDIgnoresLetterCase) {
    WindowsRegistryLayout layout;
    layout.AddConnection(kGuid2, "LAN");
    TRegConnections connections(layout.registry);
    connections.Refresh();
    // The lower-case form of kGuid2 must still find the upper-case entry. kGuid1 was never added,
    // so it gives nullptr.
    ASSERT_NE(connections.FindByGUID(Q(kGuid2).toLower()), nullptr);
    EXPECT_EQ(connections.FindByGUID(Q(kGuid2).toLower())->Name(), QStringLiteral("LAN"));
    EXPECT_EQ(connections.FindByGUID(Q(kGuid1)), nullptr);
}

// kGuid2 is GUID-shaped but has no Connection subkey. Refresh is expected to throw at it and keep
// the item already read before it. kGuid3 comes after the failure and is never listed.
TEST(TRegConnections, AGuidSubkeyWithoutConnectionStopsTheRefreshKeepingEarlierItems) {
    WindowsRegistryLayout layout;
    layout.AddConnection(kGuid1, "First");
    layout.connections->Edit(kGuid2)->WriteString("x", "y");
    layout.AddConnection(kGuid3, "Third");
    TRegConnections connections(layout.registry);
    try {
        connections.Refresh();
        FAIL() << "no error";
    } catch (const ERegistryError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to open key"));
    }
    // Count is 1 and not 0, so items are added as they are read rather than swapped in at the end.
    ASSERT_EQ(connections.Count(), 1);
    EXPECT_EQ(connections.Items(0)->Name(), QStringLiteral("First"));
}

// An empty registry has none of the expected keys, so each of the three readers must raise the
// same message.
TEST(Discovery, MissingKeysRaiseUnableToOpenKey) {
    os::Registry empty;
    TRegConnections connections(empty);
    TRegAdapters adapters(empty);
    TRegAdapter adapter(empty);
    adapter.SetGUID(Q(kGuid1));
    // ADD_FAILURE is used rather than FAIL because FAIL returns from the test. That would skip the
    // remaining readers.
    for (auto refresh : std::vector<std::function<void()>>{[&] { connections.Refresh(); },
                                                           [&] { adapters.Refresh(); },
                                                           [&] { adapter.Refresh(); }}) {
        try {
            refresh();
            ADD_FAILURE() << "no error";
        } catch (const ERegistryError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Unable to open key"));
        }
    }
}

// Multi-string values yield only their first string, while NameServer is one plain string kept
// whole, commas included.
TEST(TRegAdapters, ReadsTheFirstStringsTheFlagAndTheWholeNameServerText) {
    WindowsRegistryLayout layout;
    WindowsRegistryLayout::Interface a;
    a.ipAddress = {"192.168.1.5", "10.0.0.5"};
    a.subnetMask = {"255.255.255.0", "255.0.0.0"};
    a.defaultGateway = {"192.168.1.1"};
    a.enableDhcp = 0;
    a.nameServer = "198.51.100.1,198.51.100.2";
    layout.SetInterface(kGuid1, a);
    WindowsRegistryLayout::Interface b;
    // A non-zero flag other than 1 still reads as DHCP on.
    b.enableDhcp = 7;
    b.defaultGateway = {}; // holds no string
    layout.SetInterface(kGuid2, b);

    TRegAdapters adapters(layout.registry);
    adapters.Refresh();
    ASSERT_EQ(adapters.Count(), 2);
    const TRegAdapter* first = adapters.Items(0);
    EXPECT_EQ(first->GUID(), Q(kGuid1));
    EXPECT_EQ(first->IPAddress(), QStringLiteral("192.168.1.5"));
    EXPECT_EQ(first->SubnetMask(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(first->DefaultGateway(), QStringLiteral("192.168.1.1"));
    EXPECT_FALSE(first->EnableDHCP());
    EXPECT_EQ(first->NameServer(), QStringLiteral("198.51.100.1,198.51.100.2"));
    const TRegAdapter* second = adapters.FindByGUID(Q(kGuid2).toLower());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->EnableDHCP());
    EXPECT_TRUE(second->DefaultGateway().isEmpty());
    // b sets no address of its own, and the test expects it to read as 0.0.0.0.
    EXPECT_EQ(second->IPAddress(), QStringLiteral("0.0.0.0"));
    EXPECT_TRUE(second->NameServer().isEmpty());
}

// The adapter first sees a key holding only an unrelated value, so every field keeps its starting
// state: empty text and DHCP off.
TEST(TRegAdapter, MissingValuesKeepTheirLastTextAndANewAdapterStartsEmpty) {
    WindowsRegistryLayout layout;
    layout.interfaces->Edit(kGuid1)->WriteString("Unrelated", "x");
    TRegAdapter adapter(layout.registry);
    adapter.SetGUID(Q(kGuid1));
    adapter.Refresh();
    EXPECT_FALSE(adapter.EnableDHCP());
    EXPECT_TRUE(adapter.IPAddress().isEmpty());
    EXPECT_TRUE(adapter.NameServer().isEmpty());

    WindowsRegistryLayout::Interface values;
    values.ipAddress = {"203.0.113.7"};
    values.enableDhcp = 1;
    values.nameServer = "198.51.100.53";
    layout.SetInterface(kGuid1, values);
    adapter.Refresh();
    EXPECT_EQ(adapter.NameServer(), QStringLiteral("198.51.100.53"));
    EXPECT_TRUE(adapter.EnableDHCP());

    // RemoveValue must report success, so the next Refresh really meets missing values. Those are
    // expected to leave the previously read texts and flag in place.
    ASSERT_TRUE(layout.interfaces->RemoveValue(kGuid1, "NameServer"));
    ASSERT_TRUE(layout.interfaces->RemoveValue(kGuid1, "EnableDHCP"));
    ASSERT_TRUE(layout.interfaces->RemoveValue(kGuid1, "IPAddress"));
    adapter.Refresh();
    EXPECT_EQ(adapter.NameServer(), QStringLiteral("198.51.100.53"));
    EXPECT_TRUE(adapter.EnableDHCP());
    EXPECT_EQ(adapter.IPAddress(), QStringLiteral("203.0.113.7"));
}

// This is the contrast to the previous test: a DefaultGateway value that exists but holds no
// string clears the field instead of keeping the old text.
TEST(TRegAdapter, AnExistingEmptyMultiStringEmptiesTheField) {
    WindowsRegistryLayout layout;
    WindowsRegistryLayout::Interface values;
    values.defaultGateway = {"192.0.2.1"};
    layout.SetInterface(kGuid1, values);
    TRegAdapter adapter(layout.registry);
    adapter.SetGUID(Q(kGuid1));
    adapter.Refresh();
    ASSERT_EQ(adapter.DefaultGateway(), QStringLiteral("192.0.2.1"));
    layout.interfaces->Edit(kGuid1)->WriteMultiString("DefaultGateway", {});
    adapter.Refresh();
    EXPECT_TRUE(adapter.DefaultGateway().isEmpty());
}

TEST(TRegAdapter, AFlagOfTheWrongTypeRaisesTheDataTypeError) {
    WindowsRegistryLayout layout;
    // EnableDHCP is written as a string instead of a number, and Refresh is expected to reject it
    // with an error naming the value.
    layout.interfaces->Edit(kGuid1)->WriteString("EnableDHCP", "1");
    TRegAdapter adapter(layout.registry);
    adapter.SetGUID(Q(kGuid1));
    try {
        adapter.Refresh();
        FAIL() << "no error";
    } catch (const ERegistryError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid data type for 'EnableDHCP'"));
    }
}

// The label is both the name of the value written to the key and the text streamed into each
// failure message.
struct MultiCase {
    const char* label;
    os::RegValue value;
    QStringList expected;
};

// A string list ends at its first empty string, so "gap" keeps only "a". A plain String value
// gives a one-element list, or no element when empty. The Binary case is read as UTF-16 text and
// is expected to give two strings.
TEST(TRegistryEx, ReadMultiStringStopsAtTheFirstEmptyStringWhateverTheType) {
    const std::vector<MultiCase> cases = {
        {"empty multi", {os::RegType::MultiString, std::vector<std::string>{}}, {}},
        {"two", {os::RegType::MultiString, std::vector<std::string>{"a", "b"}}, {"a", "b"}},
        {"gap", {os::RegType::MultiString, std::vector<std::string>{"a", "", "c"}}, {"a"}},
        {"string", {os::RegType::String, std::string("192.0.2.1")}, {"192.0.2.1"}},
        {"empty string", {os::RegType::String, std::string()}, {}},
        {"raw utf16",
         {os::RegType::Binary, std::vector<std::uint8_t>{'x', 0, 0, 0, 'y', 0, 'z', 0, 0, 0, 0, 0}},
         {"x", "yz"}},
    };
    WindowsRegistryLayout layout;
    auto key = layout.interfaces->Edit(kGuid1);
    for (const MultiCase& c : cases)
        key->WriteValue(c.label, c.value);
    TRegistryEx registry(layout.registry);
    // The path uses the lower-case GUID while the key was written upper-case, so opening is
    // expected to ignore letter case. ASSERT stops here because no read could work without the
    // key.
    ASSERT_TRUE(registry.OpenKeyReadOnly(QString::fromLatin1(WindowsRegistryLayout::kInterfaces) +
                                         "\\" + Q(kGuid1).toLower()));
    for (const MultiCase& c : cases) {
        // Starting from "stale" proves each read replaces the list instead of appending to it.
        QStringList dest{"stale"};
        EXPECT_TRUE(registry.ReadMultiString(QString::fromLatin1(c.label), dest)) << c.label;
        EXPECT_EQ(dest, c.expected) << c.label;
    }
    QStringList dest{"stale"};
    // A missing value returns false and still leaves the list empty.
    EXPECT_FALSE(registry.ReadMultiString(QStringLiteral("missing"), dest));
    EXPECT_TRUE(dest.isEmpty());
}

} // namespace
