// The settings document: its place, its defaults, its exact layout, and what happens to a file
// that cannot be read or written.
#include "QtPrinters.h"
#include "SettingsTestSupport.h"
#include "uAppSettings.h"
#include "uSettings.h"
#include "uXmlDocument.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFileInfo>
#include <QPointer>
#include <QStringEncoder>
#include <csignal>
#include <sys/resource.h>
#include <utility>

namespace {

// The element tree below ANode as "Name(Child,Child(...))", for comparing layouts.
QString Layout(const QDomElement& AElement) {
    // Recurses over child elements only, so text, comments and attributes do not show. An element
    // without element children appears as its bare tag, e.g. Root(Lang) for a Root holding a Lang
    // with text.
    QStringList children;
    for (QDomElement c = AElement.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        children.append(Layout(c));
    if (children.isEmpty())
        return AElement.tagName();
    return AElement.tagName() + u'(' + children.join(u',') + u')';
}

// On a parse failure the test fails with the raw data printed, and an empty document is returned.
QDomDocument Parse(const QByteArray& AData) {
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(AData)) << AData.toStdString();
    return doc;
}

// Gives one adapter and one profile that refers to it by GUID. The profile name holds "&" and "<",
// which the writer has to escape. AutoUpdate is turned off, and the language path carries a
// non-ASCII letter.
void FillExample(TIpSettings& ASettings) {
    TAdapterSettings* adapter = ASettings.Brenvo()->Adapters()->Add();
    adapter->SetName(QStringLiteral("Office LAN"));
    adapter->SetGUID(QStringLiteral("{AAAAAAAA-1111-2222-3333-444444444444}"));
    TProfileSettings* profile = ASettings.Brenvo()->Profiles()->Add();
    profile->SetName(QStringLiteral("Office & Lab <2>"));
    profile->SetGuid(QStringLiteral("{BBBBBBBB-1111-2222-3333-444444444444}"));
    profile->SetAdapterGUID(adapter->GUID());
    profile->SetIpAddress(QStringLiteral("192.0.2.10"));
    profile->SetMask(QStringLiteral("255.255.255.0"));
    profile->SetGateway(QStringLiteral("0.0.0.0"));
    profile->SetDns(QStringLiteral("198.51.100.53"));
    profile->SetAutoDns(false);
    profile->SetAutoIp(true);
    profile->SetAlternateDns(QStringLiteral("198.51.100.54"));
    ASettings.SetAutoUpdate(false);
    ASettings.SetStayRunning(true);
    ASettings.SetLang(QStringLiteral("/usr/share/zentrio/Lang/Fran\u00e7ais.lng"));
}

// The values of a new object: both switches on, no language, and no adapters or profiles.
void ExpectDefaults(TIpSettings& ASettings) {
    EXPECT_TRUE(ASettings.AutoUpdate());
    EXPECT_TRUE(ASettings.StayRunning());
    EXPECT_TRUE(ASettings.Lang().isEmpty());
    EXPECT_EQ(ASettings.Brenvo()->Adapters()->Count(), 0);
    EXPECT_EQ(ASettings.Brenvo()->Profiles()->Count(), 0);
}

// The exact first bytes the writer produces, the line feed included.
const QByteArray Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class SettingsDocument : public SettingsFolderTest {};

TEST_F(SettingsDocument, NewObjectHasTheDefaults) {
    TIpSettings settings;
    ExpectDefaults(settings);
    // AutoSave is on unless turned off.
    EXPECT_TRUE(settings.AutoSave());
    ASSERT_NE(settings.Brenvo(), nullptr);
    EXPECT_EQ(settings.Serializer().Encoding(), xeUtf8);
}

// The base class has no file. The name given is ignored, Load and Save do nothing, and not even
// the folder is created.
TEST_F(SettingsDocument, PlainSettingsObjectHasNoFileAndTouchesNone) {
    TAppSettings plain;
    plain.SetFileName(File());
    EXPECT_TRUE(plain.FileName().isEmpty());
    plain.Load();
    plain.Save();
    EXPECT_FALSE(QFileInfo::exists(Folder()));
}

TEST_F(SettingsDocument, FileIsPreferencesInItsOwnFolderCreatedWhenMissing) {
    // The data folder is absent before the object is made; constructing the settings object
    // creates it.
    ASSERT_FALSE(QFileInfo::exists(FDataHome));
    TIpSettings settings;
    EXPECT_EQ(settings.FileName(), File());
    EXPECT_TRUE(QFileInfo(Folder()).isDir());
    // Writing the name changes nothing.
    settings.SetFileName(FTemp.path() + QStringLiteral("/elsewhere.xml"));
    EXPECT_EQ(settings.FileName(), File());
}

// A missing file is no error: no message, nothing moved aside, and Load does not create the file.
TEST_F(SettingsDocument, MissingFileKeepsDefaults) {
    TIpSettings settings;
    settings.Load();
    ExpectDefaults(settings);
    EXPECT_TRUE(settings.LoadError().isEmpty());
    EXPECT_TRUE(settings.DamagedFileName().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(File()));
}

// Elements come in property declaration order with the property names as tags, and AutoSave does
// not appear. Booleans are written as "True" and "False", and the name with "&" and "<" parses
// back to the same text.
TEST_F(SettingsDocument, LayoutIsExactlyThePropertyNames) {
    TIpSettings settings;
    FillExample(settings);
    settings.Save();
    const QByteArray data = ReadFile(File());
    EXPECT_TRUE(data.startsWith(Declaration)) << data.left(60).toStdString();
    const QDomDocument doc = Parse(data);
    EXPECT_EQ(
        Layout(doc.documentElement()),
        QStringLiteral("Root(Brenvo(Adapters(Item(Name,GUID)),Profiles(Item(Name,Guid,"
                       "AdapterGUID,IpAddress,Mask,Gateway,Dns,AutoDns,AutoIp,AlternateDns))),"
                       "AutoUpdate,StayRunning,Lang)"));
    const QDomElement root = doc.documentElement();
    const QDomElement profile =
        root.firstChildElement("Brenvo").firstChildElement("Profiles").firstChildElement("Item");
    EXPECT_EQ(profile.firstChildElement("Gateway").text(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(profile.firstChildElement("AutoDns").text(), QStringLiteral("False"));
    EXPECT_EQ(profile.firstChildElement("AutoIp").text(), QStringLiteral("True"));
    EXPECT_EQ(profile.firstChildElement("Name").text(), QStringLiteral("Office & Lab <2>"));
    EXPECT_EQ(root.firstChildElement("AutoUpdate").text(), QStringLiteral("False"));
    EXPECT_EQ(root.firstChildElement("Lang").text(), settings.Lang());
}

// Every announcement of ASettings' preferences as "Name value", in order.
class TAnnouncements {
public:
    // Each of the three signals adds one entry to FHeard in the order emitted.
    explicit TAnnouncements(TIpSettings& ASettings) {
        QObject::connect(&ASettings, &TIpSettings::AutoUpdateChanged, [this](bool AValue) {
            FHeard << QStringLiteral("AutoUpdate ") + (AValue ? "True" : "False");
        });
        QObject::connect(&ASettings, &TIpSettings::StayRunningChanged, [this](bool AValue) {
            FHeard << QStringLiteral("StayRunning ") + (AValue ? "True" : "False");
        });
        QObject::connect(&ASettings, &TIpSettings::LangChanged,
                         [this](const QString& AValue) { FHeard << "Lang " + AValue; });
    }
    // Returns what was heard since the last call and empties the list, so each check sees only the
    // changes made since the one before.
    QStringList Take() { return std::exchange(FHeard, {}); }

private:
    QStringList FHeard;
};

// A setter announces only a real change. Setting a default again is silent, and the second
// identical SetLang adds nothing.
TEST_F(SettingsDocument, EachPreferenceAnnouncesAChangeOfItsValueAndOnlyAChange) {
    TIpSettings settings;
    TAnnouncements heard(settings);
    settings.SetAutoUpdate(true); // the defaults again: nothing changes
    settings.SetStayRunning(true);
    settings.SetLang({});
    EXPECT_EQ(heard.Take(), QStringList());
    settings.SetAutoUpdate(false);
    settings.SetStayRunning(false);
    settings.SetLang("/l/de.lng");
    settings.SetLang("/l/de.lng");
    settings.SetAutoUpdate(true);
    EXPECT_EQ(heard.Take(), QStringList({"AutoUpdate False", "StayRunning False", "Lang /l/de.lng",
                                         "AutoUpdate True"}));
    // Written by name, as the serializer writes, the same.
    settings.setProperty("StayRunning", true);
    EXPECT_EQ(heard.Take(), QStringList({"StayRunning True"}));
}

// Announced once the whole document is in: a subscriber never sees half of it.
TEST_F(SettingsDocument, LoadingAnnouncesWhatItChangedOnceTheDocumentIsWhole) {
    // StayRunning is true both in the file and by default, so it is not announced; only AutoUpdate
    // and Lang change.
    TIpSettings written;
    FillExample(written); // AutoUpdate off, StayRunning on, a language, one profile
    written.Save();
    TIpSettings settings;
    TAnnouncements heard(settings);
    QString langWhenAnnounced; // Lang is read after AutoUpdate
    // Records Lang at the moment of the AutoUpdate signal. Finding the file's value there means
    // the later Lang element had already been applied.
    QObject::connect(&settings, &TIpSettings::AutoUpdateChanged,
                     [&] { langWhenAnnounced = settings.Lang(); });
    settings.Load();
    EXPECT_EQ(heard.Take(), QStringList({"AutoUpdate False", "Lang " + written.Lang()}));
    EXPECT_EQ(langWhenAnnounced, written.Lang());
    settings.Load(); // the same again: nothing changed
    EXPECT_EQ(heard.Take(), QStringList());

    // A damaged file puts the defaults back, and says so.
    WriteFile(File(), "<Root><AutoUpdate>perhaps</AutoUpdate></Root>");
    settings.Load();
    ASSERT_FALSE(settings.LoadError().isEmpty());
    // Going back to the defaults announces AutoUpdate True and an empty Lang, the only two values
    // that change.
    EXPECT_EQ(heard.Take(), QStringList({"AutoUpdate True", "Lang "}));
}

// The second profile has only a name, so empty fields have to survive the round trip as well.
TEST_F(SettingsDocument, WrittenAndReadBackGivesTheSameSettings) {
    TIpSettings written;
    FillExample(written);
    written.Brenvo()->Profiles()->Add()->SetName(QStringLiteral("second"));
    written.Save();

    TIpSettings read;
    read.Load();
    EXPECT_TRUE(read.LoadError().isEmpty()) << read.LoadError().toStdString();
    EXPECT_EQ(read.AutoUpdate(), written.AutoUpdate());
    EXPECT_EQ(read.StayRunning(), written.StayRunning());
    EXPECT_EQ(read.Lang(), written.Lang());
    ASSERT_EQ(read.Brenvo()->Adapters()->Count(), 1);
    EXPECT_EQ(read.Brenvo()->Adapters()->Items(0)->Name(), QStringLiteral("Office LAN"));
    EXPECT_EQ(read.Brenvo()->Adapters()->Items(0)->GUID(),
              written.Brenvo()->Adapters()->Items(0)->GUID());
    ASSERT_EQ(read.Brenvo()->Profiles()->Count(), 2);
    const TProfileSettings* a = written.Brenvo()->Profiles()->Items(0);
    const TProfileSettings* b = read.Brenvo()->Profiles()->Items(0);
    EXPECT_EQ(b->Name(), a->Name());
    EXPECT_EQ(b->Guid(), a->Guid());
    EXPECT_EQ(b->AdapterGUID(), a->AdapterGUID());
    EXPECT_EQ(b->IpAddress(), a->IpAddress());
    EXPECT_EQ(b->Mask(), a->Mask());
    EXPECT_EQ(b->Gateway(), a->Gateway());
    EXPECT_EQ(b->Dns(), a->Dns());
    EXPECT_EQ(b->AutoDns(), a->AutoDns());
    EXPECT_EQ(b->AutoIp(), a->AutoIp());
    EXPECT_EQ(b->AlternateDns(), a->AlternateDns());
    EXPECT_EQ(read.Brenvo()->Profiles()->Items(1)->Name(), QStringLiteral("second"));
    // Saving what was read gives the same file.
    const QByteArray first = ReadFile(File());
    read.Save();
    EXPECT_EQ(ReadFile(File()), first);
}

TEST_F(SettingsDocument, HandWrittenExampleLoadsIntoTheExpectedObjects) {
    // SETTINGS_TEST_DATA names the test data folder. The hand-written example is copied to the
    // settings file's place before loading.
    WriteFile(File(), ReadFile(QStringLiteral(SETTINGS_TEST_DATA "/Preferences.example.xml")));
    TIpSettings settings;
    settings.Load();
    ASSERT_TRUE(settings.LoadError().isEmpty()) << settings.LoadError().toStdString();
    EXPECT_FALSE(settings.AutoUpdate());
    EXPECT_TRUE(settings.StayRunning());
    EXPECT_EQ(settings.Lang(), QStringLiteral("/opt/zentrio/Lang/Deutsch.lng"));
    const TAdaptersSettings* adapters = settings.Brenvo()->Adapters();
    ASSERT_EQ(adapters->Count(), 2);
    EXPECT_EQ(adapters->Items(0)->Name(), QStringLiteral("Local Area Connection"));
    EXPECT_EQ(adapters->Items(0)->GUID(), QStringLiteral("{2A1F6C3E-8B4D-4E0A-9C71-5D3B2E8F4A10}"));
    EXPECT_EQ(adapters->Items(1)->Name(), QStringLiteral("Wireless Network Connection"));
    const TProfilesSettings* profiles = settings.Brenvo()->Profiles();
    ASSERT_EQ(profiles->Count(), 2);
    const TProfileSettings* office = profiles->Items(0);
    EXPECT_EQ(office->Name(), QStringLiteral("Office"));
    EXPECT_EQ(office->Guid(), QStringLiteral("{E3B0C442-98FC-4C14-9AFB-F4C8996FB924}"));
    // The profile refers to its adapter by that adapter's GUID.
    EXPECT_EQ(office->AdapterGUID(), adapters->Items(0)->GUID());
    EXPECT_EQ(office->IpAddress(), QStringLiteral("192.0.2.10"));
    EXPECT_EQ(office->Mask(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(office->Gateway(), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(office->Dns(), QStringLiteral("198.51.100.53"));
    EXPECT_FALSE(office->AutoDns());
    EXPECT_FALSE(office->AutoIp());
    const TProfileSettings* home = profiles->Items(1);
    EXPECT_EQ(home->Name(), QStringLiteral("Home (DHCP)"));
    EXPECT_TRUE(home->AutoDns());
    EXPECT_TRUE(home->AutoIp());
}

TEST_F(SettingsDocument, MissingPreferencesKeepTheirDefaults) {
    // Among the preferences only StayRunning is present. AutoUpdate and Lang keep their defaults,
    // and empty collection elements give empty collections.
    WriteFile(File(), Declaration + "<Root><Brenvo><Adapters/><Profiles/></Brenvo>"
                                    "<StayRunning>False</StayRunning></Root>");
    TIpSettings settings;
    settings.Load();
    EXPECT_TRUE(settings.LoadError().isEmpty());
    EXPECT_TRUE(settings.AutoUpdate());
    EXPECT_FALSE(settings.StayRunning());
    EXPECT_TRUE(settings.Lang().isEmpty());
}

// A second save must not add to the first document. The count is checked both in the raw bytes and
// in the parsed tree.
TEST_F(SettingsDocument, SavingTwiceWritesOneBrenvoEachTime) {
    TIpSettings settings;
    FillExample(settings);
    settings.Save();
    const QByteArray first = ReadFile(File());
    settings.Save();
    const QByteArray second = ReadFile(File());
    EXPECT_EQ(second, first);
    EXPECT_EQ(second.count("<Brenvo>"), 1);
    EXPECT_EQ(Parse(second).documentElement().elementsByTagName("Brenvo").count(), 1);
}

// AutoSave is a runtime switch, not a stored preference.
TEST_F(SettingsDocument, AutoSaveIsNotInTheDocument) {
    TIpSettings settings;
    settings.SetAutoSave(false);
    settings.Save();
    EXPECT_FALSE(ReadFile(File()).contains("AutoSave"));
}

// The first save has no earlier file to back up, and the second changes nothing. The folder
// therefore holds the settings file alone, with no temporary file or backup.
TEST_F(SettingsDocument, SaveLeavesNoTemporaryFiles) {
    TIpSettings settings;
    settings.Save();
    settings.Save();
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("Preferences.xml")});
}

// Files that cannot be read: each is moved aside intact and the program starts with defaults.
struct TDamagedCase {
    // The case name shown in test output, and the exact bytes put in the settings file.
    const char* Name;
    QByteArray Content;
};

void PrintTo(const TDamagedCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Name;
}

class SettingsDamaged : public SettingsFolderTest,
                        public ::testing::WithParamInterface<TDamagedCase> {};

// Load must not throw. It moves the file into the same folder under a name starting
// "Preferences.damaged-" and ending ".xml", bytes unchanged, and keeps the defaults.
TEST_P(SettingsDamaged, MovedAsideIntactAndDefaultsUsed) {
    const QByteArray content = GetParam().Content;
    WriteFile(File(), content);
    TIpSettings settings;
    ASSERT_NO_THROW(settings.Load());
    ExpectDefaults(settings);
    EXPECT_FALSE(settings.LoadError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(File()));
    const QString aside = settings.DamagedFileName();
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_EQ(QFileInfo(aside).path(), Folder());
    EXPECT_TRUE(QFileInfo(aside).fileName().startsWith(QStringLiteral("Preferences.damaged-")))
        << aside.toStdString();
    EXPECT_TRUE(aside.endsWith(QStringLiteral(".xml")));
    EXPECT_EQ(ReadFile(aside), content);

    // The next save writes a fresh document and leaves the damaged one alone.
    settings.SetLang(QStringLiteral("new"));
    settings.Save();
    EXPECT_EQ(ReadFile(aside), content);
    TIpSettings reread;
    reread.Load();
    // The fresh file loads without error, so nothing of the damaged state lingers.
    EXPECT_TRUE(reread.LoadError().isEmpty()) << reread.LoadError().toStdString();
    EXPECT_EQ(reread.Lang(), QStringLiteral("new"));
}

// A well-formed document with one adapter, one profile, AutoUpdate off and a language. Its first
// half makes the truncated case, and the lifetime tests load it whole.
const QByteArray ValidDocument =
    Declaration + "<Root><Brenvo><Adapters><Item><Name>LAN</Name><GUID>{A}</GUID></Item>"
                  "</Adapters><Profiles><Item><Name>P</Name><Guid>{P}</Guid></Item></Profiles>"
                  "</Brenvo><AutoUpdate>False</AutoUpdate><Lang>x</Lang></Root>";

// The binary case states its length, 11, because the data holds a NUL byte that would end a C
// string. Only True and False count as booleans, so "yes", an empty element and "1" are damage,
// and so is an element inside a text preference.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsDamaged,
    ::testing::Values(
        TDamagedCase{"NotXml", "this is not XML at all"}, TDamagedCase{"Empty", ""},
        TDamagedCase{"Truncated", ValidDocument.left(ValidDocument.size() / 2)},
        TDamagedCase{"Binary", QByteArray("\x00\xff\xfe\x01garbage", 11)},
        // Values read before the bad one must not survive either.
        TDamagedCase{"BooleanYes", Declaration + "<Root><Brenvo><Adapters><Item><Name>LAN</Name>"
                                                 "</Item></Adapters></Brenvo><AutoUpdate>False"
                                                 "</AutoUpdate><StayRunning>yes</StayRunning>"
                                                 "</Root>"},
        TDamagedCase{"BooleanEmpty", Declaration + "<Root><AutoUpdate/></Root>"},
        TDamagedCase{"BooleanNumber",
                     Declaration + "<Root><Lang>x</Lang><Brenvo><Profiles><Item><Name>P</Name>"
                                   "<AutoIp>1</AutoIp></Item></Profiles></Brenvo></Root>"},
        TDamagedCase{"ElementsWhereTextBelongs",
                     Declaration + "<Root><AutoUpdate>False</AutoUpdate><Lang><Path>x</Path>"
                                   "</Lang></Root>"}));

// Deeper than any settings document can be: the limit of the program's reader plus one.
QByteArray NestedDocument(int ADepth) {
    // Root is level one and each loop adds ADepth - 1 nested X elements, so the deepest lies at
    // level ADepth; for ADepth 3 that is Root, X, X. Lang sits outside the nesting, so a document
    // that is accepted yields Lang "x".
    QByteArray inner;
    for (int i = 1; i < ADepth; ++i)
        inner += "<X>";
    for (int i = 1; i < ADepth; ++i)
        inner += "</X>";
    return Declaration + "<Root><Lang>x</Lang>" + inner + "</Root>";
}

QByteArray Utf16Document(const QString& AInner) {
    // Encodes as little-endian UTF-16 with a byte-order mark, to match the "Unicode" declaration.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Unicode\"?>\n<Root>") +
                          AInner + QStringLiteral("</Root>"));
}

// What the program's reader refuses is refused at once, not written back into a file that
// would be refused at the next start.
INSTANTIATE_TEST_SUITE_P(
    RefusedByTheReader, SettingsDamaged,
    ::testing::Values(
        TDamagedCase{"NestedBeyondTheLimit", NestedDocument(cXmlMaxDepth + 1)},
        TDamagedCase{"NestedAHundredThousandDeep", NestedDocument(100000)},
        TDamagedCase{"ControlCharacterInAProcessingInstruction",
                     Declaration + "<Root><?a\x01?><Lang>x</Lang></Root>"},
        TDamagedCase{
            "LoneSurrogateInUtf16",
            Utf16Document(QStringLiteral("<Lang>A") + QChar(0xD800) + QStringLiteral("B</Lang>"))},
        TDamagedCase{"EncodedSurrogateInUtf8", Declaration + "<Root><Lang>A\xed\xa0\x80"
                                                             "B</Lang></Root>"},
        TDamagedCase{"SurrogateReference", Declaration + "<Root><Lang>A&#xD800;B</Lang></Root>"}));

// Exactly cXmlMaxDepth levels is still accepted; the refused case above has one level more.
TEST_F(SettingsDocument, NestingUpToTheLimitIsRead) {
    WriteFile(File(), NestedDocument(cXmlMaxDepth));
    TIpSettings settings;
    settings.Load();
    EXPECT_TRUE(settings.LoadError().isEmpty()) << settings.LoadError().toStdString();
    EXPECT_EQ(settings.Lang(), QStringLiteral("x"));
}

// Documents the reader takes: whatever else they hold, what is written reads back the same.
struct TReadBackCase {
    const char* Name;
    QByteArray Content;
};

void PrintTo(const TReadBackCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Name;
}

class SettingsReadBack : public SettingsFolderTest,
                         public ::testing::WithParamInterface<TReadBackCase> {};

// The first Load accepts the unusual input, and Save rewrites it in the program's own form, UTF-8
// with its declaration. A second load and save must then give the same bytes, so the rewritten
// file is stable.
TEST_P(SettingsReadBack, WrittenDocumentLoadsAgainWithTheSameContent) {
    WriteFile(File(), GetParam().Content);
    TIpSettings first;
    first.Load();
    ASSERT_TRUE(first.LoadError().isEmpty()) << first.LoadError().toStdString();
    first.Save();
    const QByteArray written = ReadFile(File());
    EXPECT_TRUE(written.startsWith(Declaration)) << written.toStdString();

    TIpSettings second;
    second.Load();
    ASSERT_TRUE(second.LoadError().isEmpty()) << second.LoadError().toStdString();
    EXPECT_EQ(second.Lang(), first.Lang());
    ASSERT_EQ(second.Brenvo()->Profiles()->Count(), first.Brenvo()->Profiles()->Count());
    for (int i = 0; i < first.Brenvo()->Profiles()->Count(); ++i)
        EXPECT_EQ(second.Brenvo()->Profiles()->Items(i)->Name(),
                  first.Brenvo()->Profiles()->Items(i)->Name());
    second.Save();
    EXPECT_EQ(ReadFile(File()), written);
}

// One profile named P gives the read-back loop something to compare.
const QByteArray OneProfile = "<Brenvo><Profiles><Item><Name>P</Name></Item></Profiles></Brenvo>";

// The following document parts must not stop a load: instructions with an unusual target in
// various places, comments, a document type, attributes and CDATA. A UTF-16 file comes back
// written as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsReadBack,
    ::testing::Values(
        TReadBackCase{"InvalidTargetInsideTheRoot",
                      Declaration + "<Root><?a~?>" + OneProfile + "<Lang>x</Lang></Root>"},
        TReadBackCase{"InvalidTargetBeforeTheRoot",
                      Declaration + "<?a~?><Root>" + OneProfile + "</Root>"},
        TReadBackCase{"InstructionAfterTheRoot",
                      Declaration + "<Root>" + OneProfile + "</Root><?b c?>"},
        TReadBackCase{"CommentsAndDocumentType",
                      "<?xml version=\"1.0\"?><!DOCTYPE Root><!-- c --><Root><!--x-->" +
                          OneProfile + "</Root><!-- d -->"},
        TReadBackCase{"AttributesAndCData", Declaration +
                                                "<Root a=\"1\"><Lang><![CDATA[x<y]]></Lang>" +
                                                OneProfile + "</Root>"},
        TReadBackCase{"Utf16Unicode",
                      Utf16Document(QStringLiteral("<Lang>\u00fc\U0001F600</Lang>"))}));

// The names include blanks only, a tab, a lone line feed, CR LF and a lone CR, and the empty
// string. XML readers turn CR and CR LF into LF, so exact read-back shows that line breaks and
// blanks are kept through the write.
TEST_F(SettingsDocument, TextsOfBlanksAndLineBreaksReadBackExactly) {
    const QStringList names{QStringLiteral("   "),       QStringLiteral(" \t "),
                            QStringLiteral(" a "),       QStringLiteral("\n"),
                            QStringLiteral("a\r\nb\rc"), QString()};
    {
        // The writing object lives in its own scope, so it is gone before the reading one loads.
        TIpSettings settings;
        for (const QString& name : names) {
            settings.Brenvo()->Profiles()->Add()->SetName(name);
            settings.Brenvo()->Adapters()->Add()->SetName(name);
        }
        settings.SetLang(QStringLiteral(" "));
        settings.Save();
    }
    TIpSettings read;
    read.Load();
    ASSERT_TRUE(read.LoadError().isEmpty()) << read.LoadError().toStdString();
    ASSERT_EQ(read.Brenvo()->Profiles()->Count(), names.size());
    ASSERT_EQ(read.Brenvo()->Adapters()->Count(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(read.Brenvo()->Profiles()->Items(i)->Name(), names[i]) << i;
        EXPECT_EQ(read.Brenvo()->Adapters()->Items(i)->Name(), names[i]) << i;
    }
    EXPECT_EQ(read.Lang(), QStringLiteral(" "));
}

// Blank text between elements of a collection makes no item; only Item elements count.
TEST_F(SettingsDocument, BlanksBetweenItemsMakeNoItems) {
    WriteFile(File(), Declaration + "<Root><Brenvo>\n <Adapters>\n  </Adapters>\n <Profiles> "
                                    "<Item><Name>P</Name></Item>  </Profiles></Brenvo></Root>");
    TIpSettings settings;
    settings.Load();
    ASSERT_TRUE(settings.LoadError().isEmpty()) << settings.LoadError().toStdString();
    EXPECT_EQ(settings.Brenvo()->Adapters()->Count(), 0);
    EXPECT_EQ(settings.Brenvo()->Profiles()->Count(), 1);
}

TEST_F(SettingsDocument, UnreadableFileStaysInPlaceAndIsNeverOverwritten) {
    // A folder where the file belongs cannot be read, whoever runs the test; like a file the
    // user may not read, it is not damaged and must survive until it can be read again.
    ASSERT_TRUE(QDir().mkpath(File()));
    // The inner file lets the test show that nothing below the settings path was removed or
    // replaced.
    WriteFile(File() + QStringLiteral("/inside.txt"), "kept");
    TIpSettings settings;
    settings.Load();
    ExpectDefaults(settings);
    EXPECT_FALSE(settings.LoadError().isEmpty());
    // An unreadable file is not damaged, so nothing is moved aside. Save refuses with
    // EFileException rather than replace what it could not read.
    EXPECT_TRUE(settings.DamagedFileName().isEmpty());
    EXPECT_THROW(settings.Save(), EFileException);
    EXPECT_EQ(ReadFile(File() + QStringLiteral("/inside.txt")), "kept");
}

TEST_F(SettingsDocument, OtherDeclaredEncodingsAreReadAndWrittenBackAsUtf8) {
    // A document written by another tool, in Latin-1 and saying so.
    WriteFile(File(), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                 "<Root><Brenvo><Profiles><Item><Name>B\xfcro</Name>"
                                 "</Item></Profiles></Brenvo></Root>\n"));
    {
        // The Latin-1 byte 0xFC reads as ü because the declared encoding is honoured; saving then
        // writes UTF-8.
        TIpSettings settings;
        settings.Load();
        ASSERT_TRUE(settings.LoadError().isEmpty()) << settings.LoadError().toStdString();
        ASSERT_EQ(settings.Brenvo()->Profiles()->Count(), 1);
        EXPECT_EQ(settings.Brenvo()->Profiles()->Items(0)->Name(), QStringLiteral("B\u00fcro"));
        settings.Save();
    }
    EXPECT_TRUE(ReadFile(File()).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    TIpSettings reread;
    reread.Load();
    ASSERT_TRUE(reread.LoadError().isEmpty()) << reread.LoadError().toStdString();
    ASSERT_EQ(reread.Brenvo()->Profiles()->Count(), 1);
    EXPECT_EQ(reread.Brenvo()->Profiles()->Items(0)->Name(), QStringLiteral("B\u00fcro"));
}

TEST_F(SettingsDocument, TwoDamagedFilesGetTwoNames) {
    // DamagedSettingsFileName puts the time into the name as yyyyMMdd-HHmmss, and appends -2 when
    // that name is taken.
    const QDateTime when(QDate(2024, 1, 31), QTime(23, 59, 58));
    const QString first = DamagedSettingsFileName(File(), when);
    EXPECT_EQ(first, Folder() + QStringLiteral("/Preferences.damaged-20240131-235958.xml"));
    WriteFile(first, "one");
    const QString second = DamagedSettingsFileName(File(), when);
    EXPECT_EQ(second, Folder() + QStringLiteral("/Preferences.damaged-20240131-235958-2.xml"));

    // Two damaged loads in a row move two files aside, clobbering neither each other nor the
    // hand-made one.
    WriteFile(File(), "bad");
    TIpSettings settings;
    settings.Load();
    WriteFile(File(), "bad again");
    settings.Load();
    QStringList damaged = FolderEntries().filter(QStringLiteral("damaged"));
    EXPECT_GE(damaged.size(), 3); // the hand-made one and two moved aside
    EXPECT_EQ(ReadFile(first), "one");
}

// A settings object whose file is one that cannot be moved, even by root.
class TPinnedSettings : public TAppSettings {
    Q_OBJECT
    Q_PROPERTY(bool Flag MEMBER FFlag)
public:
    // The file name is fixed at construction. Flag is the only stored preference, and
    // RestoreDefaults puts it back to true.
    explicit TPinnedSettings(QString AFileName) : FName(std::move(AFileName)) {}
    bool FFlag = true;

protected:
    // Overriding GetFileName is what points Load and Save at any path.
    QString GetFileName() override { return FName; }
    void RestoreDefaults() override { FFlag = true; }

private:
    QString FName;
};

TEST_F(SettingsDocument, ADocumentThatWouldNotReadBackNeverReplacesTheFile) {
    const QString file = FTemp.path() + QStringLiteral("/pinned.xml");
    // A first save has to succeed so there is a good file to protect.
    TPinnedSettings settings(file);
    settings.Save();
    const QByteArray good = ReadFile(file);
    ASSERT_FALSE(good.isEmpty());
    // A hook that adds what XML cannot carry: a bad element name, then a bad character.
    for (const QString& name : {QStringLiteral("not a name"), QStringLiteral("Bad")}) {
        // Each pass replaces the hook, which runs after every object is written. It adds to that
        // object's element an element named by the loop value, holding a control character. The
        // first name is not a valid XML name; "Bad" is, so the second pass fails on the character
        // alone.
        settings.Serializer().SetObjectSerialized(
            [&](TDXMLSerializer* ASender, QObject*, const QDomElement& AParent) {
                QDomElement element = ASender->XMLDoc().createElement(name);
                element.appendChild(ASender->XMLDoc().createTextNode(QStringLiteral("a\x01")));
                // A QDomElement is a handle to shared node data, so appending through a copy of
                // the const parameter changes the document itself.
                QDomElement(AParent).appendChild(element);
            });
        // The failure is raised as EXmlError, and the file on disk keeps its earlier bytes.
        EXPECT_THROW(settings.Save(), EXmlError) << name.toStdString();
        EXPECT_EQ(ReadFile(file), good);
    }
}

TEST_F(SettingsDocument, DamagedFileThatCannotBeMovedIsNeverOverwritten) {
    // /proc/version can be read but is not settings XML and cannot be renamed. Load therefore
    // reports an error without moving it aside.
    const QString pinned = QStringLiteral("/proc/version");
    const QByteArray before = ReadFile(pinned);
    if (before.isEmpty())
        GTEST_SKIP() << "no readable /proc/version on this machine";
    TPinnedSettings settings(pinned);
    settings.Load();
    EXPECT_FALSE(settings.LoadError().isEmpty());
    EXPECT_TRUE(settings.DamagedFileName().isEmpty());
    // Save must refuse with a message that names the file and says "not saved"; reaching FAIL
    // means it wrote.
    try {
        settings.Save();
        FAIL() << "saved over a file that could not be read";
    } catch (const EFileException& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("not saved"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(pinned));
    }
    EXPECT_EQ(ReadFile(pinned), before);
}

// Limits the size of files this process may write, for the duration of a scope.
class FileSizeLimit {
public:
    // Lowers the soft RLIMIT_FSIZE to ABytes and ignores SIGXFSZ, so a write past the limit fails
    // with an error rather than ending the process. Active reports whether the limit was set.
    explicit FileSizeLimit(rlim_t ABytes) {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = ABytes;
        FActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the old limit and signal handler when the scope ends.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    bool Active() const { return FActive; }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
    bool FActive = false;
};

TEST_F(SettingsDocument, FailedWriteLeavesTheOldFileWhole) {
    TIpSettings settings;
    FillExample(settings);
    settings.Save();
    const QByteArray old = ReadFile(File());
    ASSERT_FALSE(old.isEmpty());
    // Two hundred extra profiles make the new document far larger than the old one plus 64 bytes.
    for (int i = 0; i < 200; ++i)
        settings.Brenvo()->Profiles()->Add()->SetName(QStringLiteral("profile %1").arg(i));
    {
        // The new document is far larger than the limit: the disk is "full" half-way.
        FileSizeLimit limit(rlim_t(old.size() + 64));
        ASSERT_TRUE(limit.Active());
        EXPECT_THROW(settings.Save(), EFileException);
    }
    // The old file keeps its bytes, and no partial or temporary file is left in the folder.
    EXPECT_EQ(ReadFile(File()), old);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("Preferences.xml")});
}

TEST_F(SettingsDocument, WriteIntoAMissingPlaceIsAnError) {
    // The data folder lies below a plain file, so the settings folder cannot be made.
    WriteFile(FTemp.path() + QStringLiteral("/plain"), "x");
    SetDataHome(FTemp.path() + QStringLiteral("/plain/share"));
    TIpSettings settings;
    // Loading from a place that cannot exist still gives the defaults; only saving fails.
    settings.Load();
    ExpectDefaults(settings);
    EXPECT_THROW(settings.Save(), EFileException);
}

// Every save keeps the version it replaces, so a user can go back a few changes.
TEST_F(SettingsDocument, EachChangeKeepsTheReplacedVersionAndTheNewestFiveStay) {
    // Each of the eight changed saves backs up the file it replaces, giving backups holding v1 to
    // v7. Only the newest KeptBackups, five, remain. Backups() lists them newest first, so v7 down
    // to v3, while the file itself holds v8.
    TIpSettings settings;
    for (int version = 1; version <= 8; ++version) {
        settings.SetLang(QStringLiteral("v%1").arg(version));
        settings.Save();
        settings.Save(); // nothing new: no write, no backup
    }
    const QStringList backups = settings.Backups();
    ASSERT_EQ(backups.size(), TAppSettings::KeptBackups);
    QStringList kept;
    for (const QString& backup : backups) {
        EXPECT_EQ(QFileInfo(backup).path(), Folder());
        EXPECT_TRUE(QFileInfo(backup).fileName().startsWith(QStringLiteral("Preferences.backup-")))
            << backup.toStdString();
        // Each backup is read with a plain serializer, apart from Load, so the settings file is
        // not touched.
        TIpSettings reader;
        TDXMLSerializer serializer(xeUtf8);
        serializer.LoadFromFile(backup);
        serializer.Deserialize(&reader);
        kept << reader.Lang();
    }
    EXPECT_EQ(kept, QStringList({"v7", "v6", "v5", "v4", "v3"}));
    TIpSettings reread;
    reread.Load();
    EXPECT_EQ(reread.Lang(), QStringLiteral("v8"));
}

// SettingsBackups takes only names with the settings file's base, "backup-" and a complete time
// stamp. The damaged file, the other base name and "backup-2025" are left out. Newest time comes
// first, and within one time a higher number comes first, compared as numbers (10 before 2), with
// the unnumbered name last.
TEST_F(SettingsDocument, BackupsAreOrderedByTheirTimeAndThenTheirNumber) {
    QDir().mkpath(Folder());
    const QStringList names = {"Preferences.backup-20240101-120000-000.xml",
                               "Preferences.backup-20240101-120000-000-2.xml",
                               "Preferences.backup-20240101-120000-000-10.xml",
                               "Preferences.backup-20231231-235959-999.xml",
                               "Preferences.damaged-20250101-000000.xml",
                               "Other.backup-20250101-000000-000.xml",
                               "Preferences.backup-2025.xml"};
    for (const QString& name : names)
        WriteFile(Folder() + u'/' + name, "x");
    QStringList order;
    for (const QString& backup : SettingsBackups(File()))
        order << QFileInfo(backup).fileName();
    EXPECT_EQ(order, QStringList({"Preferences.backup-20240101-120000-000-10.xml",
                                  "Preferences.backup-20240101-120000-000-2.xml",
                                  "Preferences.backup-20240101-120000-000.xml",
                                  "Preferences.backup-20231231-235959-999.xml"}));
    // The base, -2 and -10 names exist for this time. The result is the first free number counting
    // up from 2, which is 3, not one past the highest.
    const QDateTime when(QDate(2024, 1, 1), QTime(12, 0));
    EXPECT_EQ(QFileInfo(BackupSettingsFileName(File(), when)).fileName(),
              QStringLiteral("Preferences.backup-20240101-120000-000-3.xml"));
}

TEST_F(SettingsDocument, ADamagedFileCanBeReplacedByTheNewestGoodBackup) {
    TIpSettings settings;
    settings.SetLang(QStringLiteral("good"));
    settings.Save();
    settings.SetLang(QStringLiteral("newer"));
    settings.Save(); // backup: "good"
    settings.SetLang(QStringLiteral("newest"));
    settings.Save(); // backup: "newer"
    // The newest backup is damaged as well, the file itself more so.
    ASSERT_EQ(settings.Backups().size(), 2);
    // Backups() is newest first, so first() holds "newer", and this makes it damaged.
    WriteFile(settings.Backups().first(), "<Root><AutoUpdate>maybe</AutoUpdate></Root>");
    WriteFile(File(), "not XML");

    TIpSettings started;
    started.Load();
    ASSERT_FALSE(started.LoadError().isEmpty());
    // The damaged newest backup is passed over, and the older one holding "good" is offered.
    const QString good = started.NewestGoodBackup();
    ASSERT_EQ(good, started.Backups().at(1));
    ExpectDefaults(started); // looking does not load
    const QString aside = started.DamagedFileName();
    // Restoring loads the backup, clears the error and makes it the settings file, as the reread
    // shows.
    started.RestoreBackup(good);
    EXPECT_TRUE(started.LoadError().isEmpty()) << started.LoadError().toStdString();
    EXPECT_EQ(started.Lang(), QStringLiteral("good"));
    EXPECT_EQ(ReadFile(aside), "not XML"); // still kept aside
    EXPECT_TRUE(QFileInfo::exists(good));  // the backup stays a backup
    TIpSettings reread;
    reread.Load();
    EXPECT_EQ(reread.Lang(), QStringLiteral("good"));
}

// With no backups, or with only an empty backup file, nothing is offered.
TEST_F(SettingsDocument, NoGoodBackupIsNoneOffered) {
    TIpSettings settings;
    EXPECT_TRUE(settings.NewestGoodBackup().isEmpty());
    WriteFile(BackupSettingsFileName(File(), QDateTime::currentDateTime()), "");
    EXPECT_TRUE(settings.NewestGoodBackup().isEmpty());
}

class SettingsLifetime : public SettingsFolderTest {
protected:
    // AutoSave is turned off first so finalising does not write into this test's folder. The
    // shared object is then destroyed before the base fixture cleans up.
    void TearDown() override {
        // Leave no settings object for the next test.
        if (TIpSettings* s = IpSettings())
            s->SetAutoSave(false);
        FinalizeIpSettings();
        SettingsFolderTest::TearDown();
    }
};

TEST_F(SettingsLifetime, OneObjectCreatedOnFirstUse) {
    // IpSettings makes the shared object on its first call and returns the same pointer
    // afterwards.
    TIpSettings* first = IpSettings();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(IpSettings(), first);
}

TEST_F(SettingsLifetime, StartLoadsAndExitSavesWhenAutoSaveIsSet) {
    WriteFile(File(), ValidDocument);
    // InitializeIpSettings loads the file. FinalizeIpSettings saves, because AutoSave is on by
    // default, and deletes the object, as the QPointer shows.
    InitializeIpSettings();
    EXPECT_FALSE(IpSettings()->AutoUpdate());
    EXPECT_EQ(IpSettings()->Brenvo()->Profiles()->Count(), 1);
    IpSettings()->SetStayRunning(false);
    QPointer<TIpSettings> object = IpSettings();
    FinalizeIpSettings();
    EXPECT_TRUE(object.isNull());
    TIpSettings reread;
    reread.Load();
    EXPECT_FALSE(reread.StayRunning());
    EXPECT_FALSE(reread.AutoUpdate());
}

TEST_F(SettingsLifetime, ExitWithoutAutoSaveWritesNothing) {
    // With AutoSave off, finalising writes nothing, so no file appears.
    InitializeIpSettings();
    IpSettings()->SetAutoSave(false);
    IpSettings()->SetLang(QStringLiteral("unsaved"));
    FinalizeIpSettings();
    EXPECT_FALSE(QFileInfo::exists(File()));
}

// An explicit Save still writes with AutoSave off, and the changes made after it are dropped at
// exit.
TEST_F(SettingsLifetime, SaveBeforeRestartIsNotRepeatedAtExit) {
    InitializeIpSettings();
    IpSettings()->SetLang(QStringLiteral("before restart"));
    IpSettings()->SetAutoSave(false);
    IpSettings()->Save();
    const QByteArray written = ReadFile(File());
    // Changes after that stay unsaved: the new instance owns the file now.
    IpSettings()->SetLang(QStringLiteral("after"));
    FinalizeIpSettings();
    EXPECT_EQ(ReadFile(File()), written);
}

TEST_F(SettingsLifetime, StartUpCanTellWhereADamagedFileWent) {
    WriteFile(File(), "<Root><AutoUpdate>maybe</AutoUpdate></Root>");
    // Start-up does not throw on a damaged file. The message quotes the bad value, and the file is
    // kept aside intact.
    ASSERT_NO_THROW(InitializeIpSettings());
    const QString aside = IpSettings()->DamagedFileName();
    EXPECT_FALSE(aside.isEmpty());
    EXPECT_TRUE(IpSettings()->LoadError().contains(QLatin1String("maybe")))
        << IpSettings()->LoadError().toStdString();
    EXPECT_EQ(ReadFile(aside), "<Root><AutoUpdate>maybe</AutoUpdate></Root>");
    ExpectDefaults(*IpSettings());
}

TEST_F(SettingsLifetime, FailedWriteAtExitIsReportedAndTheObjectIsGone) {
    // The settings folder cannot be made, so the save at exit throws; the object is deleted all
    // the same.
    WriteFile(FTemp.path() + QStringLiteral("/plain"), "x");
    SetDataHome(FTemp.path() + QStringLiteral("/plain/share"));
    InitializeIpSettings();
    QPointer<TIpSettings> object = IpSettings();
    EXPECT_THROW(FinalizeIpSettings(), EFileException);
    EXPECT_TRUE(object.isNull());
}

} // namespace

// The settings document as the program read it before profiles had a second DNS server.
class TEarlierProfileSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER FName)
    Q_PROPERTY(QString Guid MEMBER FGuid)
    Q_PROPERTY(QString AdapterGUID MEMBER FAdapterGUID)
    Q_PROPERTY(QString IpAddress MEMBER FIpAddress)
    Q_PROPERTY(QString Mask MEMBER FMask)
    Q_PROPERTY(QString Gateway MEMBER FGateway)
    Q_PROPERTY(QString Dns MEMBER FDns)
    Q_PROPERTY(bool AutoDns MEMBER FAutoDns)
    Q_PROPERTY(bool AutoIp MEMBER FAutoIp)
public:
    // MEMBER properties let the serializer read straight into these fields, with no setters or
    // signals.
    QString FName, FGuid, FAdapterGUID, FIpAddress, FMask, FGateway, FDns;
    bool FAutoDns = false;
    bool FAutoIp = false;
};

// Takes the base constructors and holds items of the earlier profile type.
class TEarlierProfilesSettings : public TDOwnedCollection<TEarlierProfileSettings> {
    Q_OBJECT
public:
    using TDOwnedCollection::TDOwnedCollection;
};

// The current adapter type is reused; only the profile type differs.
class TEarlierBrenvoSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(TAdaptersSettings* Adapters READ Adapters)
    Q_PROPERTY(TEarlierProfilesSettings* Profiles READ Profiles)
public:
    TAdaptersSettings* Adapters() { return &FAdapters; }
    TEarlierProfilesSettings* Profiles() { return &FProfiles; }

private:
    TAdaptersSettings FAdapters;
    TEarlierProfilesSettings FProfiles;
};

class TEarlierSettings : public TAppSettings {
    Q_OBJECT
    Q_PROPERTY(TEarlierBrenvoSettings* Brenvo READ Brenvo)
    Q_PROPERTY(bool AutoUpdate MEMBER FAutoUpdate)
    Q_PROPERTY(bool StayRunning MEMBER FStayRunning)
    Q_PROPERTY(QString Lang MEMBER FLang)
public:
    explicit TEarlierSettings(QString AFileName) : FName(std::move(AFileName)) {}
    TEarlierBrenvoSettings* Brenvo() { return &FBrenvo; }
    bool FAutoUpdate = true;
    bool FStayRunning = true;
    QString FLang;

protected:
    QString GetFileName() override { return FName; }

private:
    QString FName;
    TEarlierBrenvoSettings FBrenvo;
};

// A new element of a profile is skipped by a reader that does not know it; the rest of the
// document means what it meant.
TEST_F(SettingsDocument, AnEarlierReaderReadsADocumentWithTheSecondServer) {
    TIpSettings written;
    FillExample(written);
    written.Save();
    // The written file does hold the new element, so the earlier reader really meets it.
    ASSERT_TRUE(ReadFile(File()).contains("<AlternateDns>198.51.100.54</AlternateDns>"));

    TEarlierSettings earlier(File());
    earlier.Load();
    // The unknown element causes no error and no moving aside, and every known field matches.
    EXPECT_TRUE(earlier.LoadError().isEmpty()) << earlier.LoadError().toStdString();
    EXPECT_TRUE(earlier.DamagedFileName().isEmpty());
    EXPECT_FALSE(earlier.FAutoUpdate);
    EXPECT_EQ(earlier.FLang, written.Lang());
    ASSERT_EQ(earlier.Brenvo()->Adapters()->Count(), 1);
    ASSERT_EQ(earlier.Brenvo()->Profiles()->Count(), 1);
    const TProfileSettings* a = written.Brenvo()->Profiles()->Items(0);
    const TEarlierProfileSettings* b = earlier.Brenvo()->Profiles()->Items(0);
    EXPECT_EQ(b->FName, a->Name());
    EXPECT_EQ(b->FGuid, a->Guid());
    EXPECT_EQ(b->FAdapterGUID, a->AdapterGUID());
    EXPECT_EQ(b->FIpAddress, a->IpAddress());
    EXPECT_EQ(b->FMask, a->Mask());
    EXPECT_EQ(b->FGateway, a->Gateway());
    EXPECT_EQ(b->FDns, a->Dns());
    EXPECT_EQ(b->FAutoDns, a->AutoDns());
    EXPECT_EQ(b->FAutoIp, a->AutoIp());
}

// The example file has no AlternateDns element, so that property keeps its empty default.
TEST_F(SettingsDocument, ADocumentFromBeforeTheSecondServerHasNone) {
    WriteFile(File(), ReadFile(QStringLiteral(SETTINGS_TEST_DATA "/Preferences.example.xml")));
    TIpSettings settings;
    settings.Load();
    ASSERT_TRUE(settings.LoadError().isEmpty()) << settings.LoadError().toStdString();
    ASSERT_EQ(settings.Brenvo()->Profiles()->Count(), 2);
    EXPECT_TRUE(settings.Brenvo()->Profiles()->Items(0)->AlternateDns().isEmpty());
}

#include "test_Settings.moc"
