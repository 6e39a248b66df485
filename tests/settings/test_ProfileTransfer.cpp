// Profiles exported to a file and imported from one: the file is the settings document's own
// format, a damaged or hostile one is refused whole, and an import binds adapters that are here.
#include "SettingsTestSupport.h"
#include "WindowsRegistryLayout.h"
#include "uProfileLookup.h"
#include "uProfileTransfer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Adapter GUIDs: the fixture registers the first two as connections and never registers
// kElsewhere. kOffice and kHome are the GUIDs of the fixture's two profiles.
const QString kLan = QStringLiteral("{11111111-AAAA-BBBB-CCCC-000000000001}");
const QString kWifi = QStringLiteral("{22222222-AAAA-BBBB-CCCC-000000000002}");
const QString kElsewhere = QStringLiteral("{99999999-AAAA-BBBB-CCCC-000000000009}");
const QString kOffice = QStringLiteral("{0FF1CE00-0000-4000-8000-000000000001}");
const QString kHome = QStringLiteral("{40AE0000-0000-4000-8000-000000000002}");

// An unopenable or missing file reads as an empty array, so a comparison fails plainly instead of
// the helper throwing.
QByteArray ReadBytes(const QString& AName) {
    QFile file(AName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERTs here end only this helper on failure, not the calling test. Truncate makes the file
// hold exactly AData, even when it existed before.
void WriteBytes(const QString& AName, const QByteArray& AData) {
    QFile file(AName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(AData), AData.size());
}

// Every value of a profile, for comparing one with another.
QString Values(const TIpProfile& AProfile) {
    // Joining every field with '|' lets one string comparison cover a whole profile. An empty
    // adapter GUID shows as an empty field between two bars.
    return QStringList{AProfile.Name(),
                       AProfile.Guid(),
                       AProfile.AdapterGUID(),
                       IpToStr(AProfile.IpAddress()),
                       IpToStr(AProfile.Mask()),
                       IpToStr(AProfile.Gateway()),
                       IpToStr(AProfile.Dns()),
                       IpToStr(AProfile.AlternateDns()),
                       AProfile.AutoIp() ? "dhcp" : "static",
                       AProfile.AutoDns() ? "dns-dhcp" : "dns-static"}
        .join(u'|');
}

// Builds a fake registry with two connections and lists its adapters. It then holds two profiles:
// Office, bound to the LAN adapter with static addresses, and Home, bound to the wireless adapter
// with DHCP for address and DNS.
class ProfileTransfer : public ::testing::Test {
protected:
    ProfileTransfer() {
        // Connections must be in the registry before Refresh reads it, or FindByGUID below returns
        // no adapter.
        layout.AddConnection(kLan.toStdString(), "Office LAN");
        layout.AddConnection(kWifi.toStdString(), "Wireless");
        adapters = std::make_unique<TIpAdaptersImpl>(&layout.registry);
        adapters->Refresh();
        profiles.Add(Profile(QStringLiteral("Office"), kOffice, adapters->FindByGUID(kLan)));
        auto home = Profile(QStringLiteral("Home"), kHome, adapters->FindByGUID(kWifi));
        home->SetAutoIp(true);
        home->SetAutoDns(true);
        // List order is Office at index 0 and Home at index 1; the tests index by that order.
        profiles.Add(std::move(home));
    }

    // Every profile gets the same static addresses from the documentation ranges, so tests tell
    // profiles apart by name, GUID, adapter and DHCP flags. AAdapter may be null, as the lookup
    // test uses.
    static std::unique_ptr<TIpProfile> Profile(const QString& AName, const QString& AGuid,
                                               TIpAdapter* AAdapter) {
        auto profile = std::make_unique<TIpProfileImpl>();
        profile->SetName(AName);
        profile->SetGuid(AGuid);
        profile->SetAdapter(AAdapter);
        profile->SetIpAddress(MakeIp(192, 0, 2, 10));
        profile->SetMask(MakeIp(255, 255, 255, 0));
        profile->SetGateway(MakeIp(192, 0, 2, 1));
        profile->SetDns(MakeIp(198, 51, 100, 53));
        profile->SetAlternateDns(MakeIp(198, 51, 100, 54));
        return profile;
    }
    // Pointers in list order, the form ExportProfiles and ProfilesDocument take.
    QList<const TIpProfile*> All() const {
        QList<const TIpProfile*> all;
        for (int i = 0; i < profiles.Count(); ++i)
            all << profiles.Items(i);
        return all;
    }
    QStringList AllValues() const {
        QStringList values;
        for (const TIpProfile* profile : All())
            values << Values(*profile);
        return values;
    }
    // Paths inside a temporary folder that is removed with the fixture.
    QString FilePath(const QString& AName) const { return folder.filePath(AName); }

    QTemporaryDir folder;
    // The fake registry that adapters reads. It is declared before adapters, so it outlives it.
    WindowsRegistryLayout layout;
    std::unique_ptr<TIpAdaptersImpl> adapters;
    // Declared last, so it is destroyed first, while the adapters its profiles point at still
    // exist.
    TIpProfiles profiles;
};

TEST_F(ProfileTransfer, ExportDeleteImportGivesTheProfileBackAsItWas) {
    const QStringList before = AllValues();
    ExportProfiles(All(), FilePath("profiles.xml"));
    // Deleting Office leaves Home alone at index 0.
    profiles.Delete(profiles.Items(0));

    auto imported =
        ReadProfilesDocument(ReadProfilesFile(FilePath("profiles.xml")), FilePath("profiles.xml"));
    ASSERT_EQ(imported.size(), 2u);
    // Only Home's GUID is still in the list, so only it would be replaced.
    EXPECT_EQ(ProfilesToReplace(imported, profiles), QStringList{kHome});
    const TImportResult result =
        ImportProfiles(std::move(imported), profiles, *adapters, /*AReplace*/ false);
    EXPECT_EQ(result.Added, QStringList{"Office"});
    EXPECT_EQ(result.Kept, QStringList{"Home"});
    EXPECT_TRUE(result.Replaced.isEmpty());
    EXPECT_TRUE(result.Unbound.isEmpty());
    ASSERT_EQ(profiles.Count(), 2);
    // The added profile is appended after Home, so the order is the reverse of before.
    EXPECT_EQ(Values(*profiles.Items(0)), before[1]);
    EXPECT_EQ(Values(*profiles.Items(1)), before[0]);
    // The imported profile is bound to this list's own adapter object, looked up by its GUID.
    EXPECT_EQ(profiles.Items(1)->Adapter(), adapters->FindByGUID(kLan));
    // The import also links the profile back to the list that now owns it.
    EXPECT_EQ(profiles.Items(1)->Profiles(), &profiles);
}

TEST_F(ProfileTransfer, TheFileIsASettingsDocumentWithTheProfilesAndTheirAdapters) {
    // Only Office is exported, so only the LAN adapter it uses should appear.
    const QByteArray document = ProfilesDocument({profiles.Items(0)});
    EXPECT_TRUE(document.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // What a settings document holds of them, under the same names.
    for (const char* part :
         {"<Root>", "<Brenvo>", "<Adapters>", "<Name>Office LAN</Name>", "<GUID>", "<Profiles>",
          "<Name>Office</Name>", "<AlternateDns>198.51.100.54</AlternateDns>"})
        EXPECT_TRUE(document.contains(part)) << part << "\n" << document.toStdString();
    // The document carries only adapters that some exported profile is bound to.
    EXPECT_FALSE(document.contains("Wireless")) << "an adapter no exported profile uses";
    EXPECT_FALSE(document.contains("Home"));
}

TEST_F(ProfileTransfer, ReplacingPutsTheFilesProfileInThePlaceOfTheOneHere) {
    const QByteArray document = ProfilesDocument(All());
    // Changed after the document was made, so the document still holds the old name and static
    // addressing.
    profiles.Items(0)->SetName(QStringLiteral("Office, changed here"));
    profiles.Items(0)->SetAutoIp(true);
    auto imported = ReadProfilesDocument(document, QStringLiteral("profiles.xml"));
    // Both imported GUIDs exist here, reported in the file's order.
    EXPECT_EQ(ProfilesToReplace(imported, profiles), (QStringList{kOffice, kHome}));
    const TImportResult result = ImportProfiles(std::move(imported), profiles, *adapters, true);
    EXPECT_EQ(result.Replaced, (QStringList{"Office", "Home"}));
    EXPECT_TRUE(result.Added.isEmpty());
    ASSERT_EQ(profiles.Count(), 2);
    // Replacing restores the file's values over the local edits: the old name and AutoIp off.
    EXPECT_EQ(profiles.Items(0)->Name(), QStringLiteral("Office"));
    EXPECT_FALSE(profiles.Items(0)->AutoIp());
}

// On another machine the adapter GUIDs differ: the binding is left empty, not kept pointing at
// an adapter that is not there.
TEST_F(ProfileTransfer, AnAdapterThatIsNotHereLeavesTheProfileUnbound) {
    // kElsewhere is never added to the registry, so no adapter here has this GUID.
    profiles.Items(0)->SetAdapterGUID(kElsewhere);
    const QByteArray document = ProfilesDocument({profiles.Items(0)});
    // An empty list makes the file's profile new, so it is added rather than kept.
    TIpProfiles empty;
    const TImportResult result =
        ImportProfiles(ReadProfilesDocument(document, "profiles.xml"), empty, *adapters, false);
    EXPECT_EQ(result.Unbound, QStringList{"Office"});
    ASSERT_EQ(empty.Count(), 1);
    EXPECT_EQ(empty.Items(0)->Adapter(), nullptr);
    // Both the adapter pointer and the stored GUID are cleared, not just the pointer.
    EXPECT_TRUE(empty.Items(0)->AdapterGUID().isEmpty());
    // Kept, it is not the file's profile that is here: nothing to tell about its adapter.
    const TImportResult again =
        ImportProfiles(ReadProfilesDocument(document, "profiles.xml"), empty, *adapters, false);
    // The GUID is already in the list now and AReplace is false, so the profile is kept and not
    // reported as unbound.
    EXPECT_EQ(again.Kept, QStringList{"Office"});
    EXPECT_TRUE(again.Unbound.isEmpty());
}

// An adapter the system has that the list has not seen yet is found by reading it again.
TEST_F(ProfileTransfer, AnAdapterOfThisSystemNotYetListedIsFound) {
    const QString usb = QStringLiteral("{33333333-AAAA-BBBB-CCCC-000000000003}");
    profiles.Items(0)->SetAdapterGUID(usb);
    const QByteArray document = ProfilesDocument({profiles.Items(0)});
    // Registered only now, after the fixture's Refresh, so the adapter list does not hold it until
    // the import reads the registry again.
    layout.AddConnection(usb.toStdString(), "USB Ethernet");
    TIpProfiles empty;
    ImportProfiles(ReadProfilesDocument(document, "profiles.xml"), empty, *adapters, false);
    ASSERT_EQ(empty.Count(), 1);
    ASSERT_NE(empty.Items(0)->Adapter(), nullptr);
    EXPECT_EQ(empty.Items(0)->Adapter()->Name(), QStringLiteral("USB Ethernet"));
    // The binding keeps the GUID from the file once the adapter is found.
    EXPECT_EQ(empty.Items(0)->AdapterGUID(), usb);
}

TEST_F(ProfileTransfer, ASettingsFileImportsItsProfiles) {
    // SETTINGS_TEST_DATA is the folder of test data files; this is a full settings file, not an
    // export.
    const auto imported = ReadProfilesDocument(
        ReadBytes(QStringLiteral(SETTINGS_TEST_DATA "/Preferences.example.xml")),
        QStringLiteral("Preferences.example.xml"));
    ASSERT_EQ(imported.size(), 2u);
    EXPECT_EQ(imported[0]->Name(), QStringLiteral("Office"));
    EXPECT_EQ(imported[1]->Name(), QStringLiteral("Home (DHCP)"));
    EXPECT_TRUE(imported[1]->AutoIp());
    // The first profile in that file has no alternate DNS server.
    EXPECT_FALSE(imported[0]->HasAlternateDns());
}

// A file written by hand may leave addresses out: they read as none, not as 255.255.255.255.
TEST_F(ProfileTransfer, AddressesLeftOutAreNone) {
    const auto imported = ReadProfilesDocument(
        "<Root><Brenvo><Profiles><Item><Name>Cafe</Name><Guid>" + kHome.toUtf8() +
            "</Guid><AutoIp>True</AutoIp><AutoDns>True</AutoDns></Item></Profiles></Brenvo></Root>",
        "cafe.xml");
    ASSERT_EQ(imported.size(), 1u);
    // The empty field after the GUID is the adapter GUID, since the item has no AdapterGUID
    // element.
    EXPECT_EQ(Values(*imported[0]),
              "Cafe|" + kHome + "||0.0.0.0|0.0.0.0|0.0.0.0|0.0.0.0|0.0.0.0|dhcp|dns-dhcp");
}

// One refused document: a label for test output, the bytes, and text its error message must
// contain.
struct HostileCase {
    const char* label;
    QByteArray document;
    const char* reason; // a part of the message
};

// gtest prints a parameter with this on failure; only the label is shown, not the document bytes.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.label;
}

// Wraps items in the element path under which the reader looks for profiles.
QByteArray Item(const QByteArray& AInside) {
    return "<Root><Brenvo><Profiles>" + AInside + "</Profiles></Brenvo></Root>";
}

// An item with a name and GUID; AMore is placed after the Guid element, inside the item. The
// defaults give name "P" and kOffice.
QByteArray Valid(const QByteArray& AName = "P", const QByteArray& AGuid = kOffice.toUtf8(),
                 const QByteArray& AMore = {}) {
    return "<Item><Name>" + AName + "</Name><Guid>" + AGuid + "</Guid>" + AMore + "</Item>";
}

// Hostile documents, parameterised over HostileCase, with the fixture's setup.
class HostileFile : public ProfileTransfer, public ::testing::WithParamInterface<HostileCase> {};

// Only EProfilesFile is caught: any other exception escapes and fails the case. Returning normally
// is reported as acceptance.
TEST_P(HostileFile, IsRefusedWithAClearMessage) {
    const HostileCase& c = GetParam();
    try {
        ReadProfilesDocument(c.document, QStringLiteral("import.xml"));
        ADD_FAILURE() << c.label << ": accepted";
    } catch (const EProfilesFile& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.reason)))
            << c.label << ": " << e.what();
    }
}

// Nested(2) gives "<a><a></a></a>"; with 100 inside Root the depth is 101 elements.
QByteArray Nested(int ADepth) {
    return QByteArray("<a>").repeated(ADepth) + QByteArray("</a>").repeated(ADepth);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFile,
    ::testing::Values(
        HostileCase{"not XML", "profiles", "is not a profiles file Zentrio can read"},
        HostileCase{"cut short", Item(Valid()).left(40), "is not a profiles file"},
        HostileCase{"nested deeper than any settings file", "<Root>" + Nested(100) + "</Root>",
                    "nested deeper"},
        HostileCase{"no profiles", "<Root><Brenvo><Adapters/></Brenvo></Root>",
                    "holds no profiles"},
        HostileCase{"another document", "<html><body>x</body></html>", "holds no profiles"},
        HostileCase{"a Boolean that is none",
                    Item(Valid("P", kOffice.toUtf8(), "<AutoIp>yes</AutoIp>")),
                    "is not a profiles file"},
        HostileCase{"a blank name", Item(Valid("  ")), "Profile 1 has no name"},
        HostileCase{"a line break in the name", Item(Valid("a&#10;b")), "control character"},
        HostileCase{"a tab in the name", Item(Valid("a\tb")), "control character"},
        HostileCase{"an endless name", Item(Valid(QByteArray(300, 'n'))), "longer than 256"},
        HostileCase{"no GUID", Item(Valid("P", "")), "has no valid GUID"},
        HostileCase{"a GUID that is none", Item(Valid("P", "{not-a-guid}")), "has no valid GUID"},
        HostileCase{"one GUID twice", Item(Valid("A") + Valid("B", kOffice.toLower().toUtf8())),
                    "more than once"},
        HostileCase{"an adapter GUID that is none",
                    Item(Valid("P", kOffice.toUtf8(), "<AdapterGUID>../../x</AdapterGUID>")),
                    "no valid adapter GUID"},
        HostileCase{"three pieces",
                    Item(Valid("P", kOffice.toUtf8(), "<IpAddress>1.2.3</IpAddress>")),
                    "no valid IpAddress"},
        HostileCase{"a piece past 255",
                    Item(Valid("P", kOffice.toUtf8(), "<Mask>255.256.0.0</Mask>")),
                    "no valid Mask"},
        HostileCase{"a piece with a leading zero",
                    Item(Valid("P", kOffice.toUtf8(), "<Gateway>192.0.2.010</Gateway>")),
                    "no valid Gateway"},
        HostileCase{"words for an address",
                    Item(Valid("P", kOffice.toUtf8(), "<AlternateDns>dns.example</AlternateDns>")),
                    "no valid AlternateDns"},
        HostileCase{"too large", Item(Valid() + QByteArray(cMaxProfilesFileSize, ' ')),
                    "larger than a profiles file can be"}));

TEST_F(ProfileTransfer, AFileThatIsMissingOrTooLargeIsRefusedUnread) {
    // A missing file is an EProfilesFile error, not an empty document.
    EXPECT_THROW(ReadProfilesFile(FilePath("missing.xml")), EProfilesFile);
    QFile large(FilePath("large.xml"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // One byte past the limit; the file is refused by its size, which is checked before reading.
    ASSERT_TRUE(large.resize(cMaxProfilesFileSize + 1));
    large.close();
    try {
        ReadProfilesFile(large.fileName());
        ADD_FAILURE() << "a file past the limit was read";
    } catch (const EProfilesFile& e) {
        EXPECT_TRUE(e.Message().contains("larger than a profiles file can be")) << e.what();
    }
}

TEST_F(ProfileTransfer, AnExportThatCannotBeWrittenLeavesTheOldFile) {
    WriteBytes(FilePath("old.xml"), "old");
    // The folder does not exist, so the write fails with EFileException. The file already in the
    // temporary folder must keep its bytes.
    EXPECT_THROW(ExportProfiles(All(), FilePath("no-such-folder/profiles.xml")), EFileException);
    EXPECT_EQ(ReadBytes(FilePath("old.xml")), "old");
}

TEST_F(ProfileTransfer, ProfilesAreFoundByGuidOrByName) {
    // A second profile named Office with a different GUID and no adapter.
    profiles.Add(Profile(QStringLiteral("Office"),
                         QStringLiteral("{0FF1CE00-0000-4000-8000-0000000000FF}"), nullptr));
    EXPECT_EQ(FindProfiles(profiles, kHome), QList<TIpProfile*>{profiles.Items(1)});
    EXPECT_EQ(FindProfiles(profiles, kHome.toLower()), QList<TIpProfile*>{profiles.Items(1)});
    // The GUID without braces: mid(1, 36) drops the first and last characters of the 38.
    EXPECT_EQ(FindProfiles(profiles, kHome.mid(1, 36)), QList<TIpProfile*>{profiles.Items(1)});
    EXPECT_EQ(FindProfiles(profiles, QStringLiteral("Home")),
              QList<TIpProfile*>{profiles.Items(1)});
    // A name matches every profile that has it, in list order.
    EXPECT_EQ(FindProfiles(profiles, QStringLiteral("Office")),
              (QList<TIpProfile*>{profiles.Items(0), profiles.Items(2)}));
    // Names are compared with case, so a lower-case name matches nothing.
    EXPECT_TRUE(FindProfiles(profiles, QStringLiteral("office")).isEmpty());
    // An empty query matches no profile, neither by GUID nor by name.
    EXPECT_TRUE(FindProfiles(profiles, QStringLiteral("")).isEmpty());
}

} // namespace
