// The engine: the scan of the "Lang" folder, loading, applying and notifying.
#include "LocalizerTestKit.h"
#include "SampleForms.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <set>
#include <sys/stat.h>

namespace {

// Uses the shared fixture unchanged. Each test installs the localizer itself, after writing
// whatever language files the scan should find.
class EngineTest : public LocalizerFixture {};

// Records the order in which subscribers are told.
class TRecordingSubscriber : public ILSubscriber {
public:
    // Keeps a reference to the caller's log, which must outlive the subscriber; the name is what
    // it appends.
    TRecordingSubscriber(QStringList& ALog, QString AName) : FLog(ALog), FName(std::move(AName)) {}
    // Appends before running the hook, so the log shows who was told even when the hook changes
    // the subscriber list.
    void LocaleChanged() override {
        FLog << FName;
        if (OnChanged)
            OnChanged();
    }
    // An optional hook run inside the notification; an empty function is skipped.
    std::function<void()> OnChanged;

private:
    QStringList& FLog;
    QString FName;
};

// A set of (name, short name, path), so scan order does not matter. Duplicates would collapse,
// which is why a test also checks the count.
std::set<std::tuple<QString, QString, QString>> Listed(TLocalizer& ALocalizer) {
    std::set<std::tuple<QString, QString, QString>> result;
    for (const auto& locale : ALocalizer.Locals())
        result.insert({locale->Name(), locale->ShortName(), locale->Path()});
    return result;
}

// Of these entries the scan keeps five. It takes UTF-8 and UTF-16 files alike, one whose version
// is not a number, one with no version at all, and one whose extension is upper case. It drops an
// empty LocaleName, a missing LocaleShortName, broken XML, another extension and a directory named
// like a language file.
TEST_F(EngineTest, TheScanListsEveryLanguageFileWithBothNames) {
    AddLangFile("de.lng", LangXml("Deutsch", "DE", ""));
    AddLangFile("de-ch.lng", LangXml("Deutsch (Schweiz)", "DE", ""), TFileEncoding::Utf16LeBom);
    AddLangFile("bad-version.lng", LangXml("Français", "FR", "", "", "eins"));
    AddLangFile("bare.lng", "<Locale><LocaleName>English</LocaleName>"
                            "<LocaleShortName>EN</LocaleShortName></Locale>");
    AddLangFile("UPPER.LNG", LangXml("Italiano", "IT", ""));
    AddLangFile("empty-name.lng", LangXml("", "XX", ""));
    AddLangFile("no-short.lng", "<Locale><LocaleName>Nix</LocaleName></Locale>");
    AddLangFile("broken.lng", "<Locale><LocaleName>Kaputt");
    AddLangFile("notes.txt", LangXml("Text", "TX", ""));
    ASSERT_TRUE(QDir(LangFolder()).mkdir("folder.lng"));

    TLocalizer& localizer = InstallLocalizer();
    const std::set<std::tuple<QString, QString, QString>> expected = {
        {"Deutsch", "DE", LangFile("de.lng")},
        {"Deutsch (Schweiz)", "DE", LangFile("de-ch.lng")},
        {"Français", "FR", LangFile("bad-version.lng")},
        {"English", "EN", LangFile("bare.lng")},
        {"Italiano", "IT", LangFile("UPPER.LNG")},
    };
    EXPECT_EQ(Listed(localizer), expected);
    // The set would hide a file listed twice, so the count is checked as well.
    EXPECT_EQ(localizer.Locals().size(), expected.size());
    // Nothing is loaded by the scan: version 1, no locale name and no forms.
    EXPECT_EQ(localizer.Version(), 1) << "scanning loads nothing";
    EXPECT_EQ(localizer.LocaleName(), "");
    EXPECT_EQ(localizer.Forms()->Count(), 0);
}

// FindLocals clears the list before scanning. A missing folder therefore leaves it empty, and a
// repeat scan of the same folder still gives one entry. A path ending in blanks is trimmed and
// given its delimiter before use.
TEST_F(EngineTest, ARescanReplacesTheListAndAMissingFolderGivesNone) {
    AddLangFile("de.lng", LangXml("Deutsch", "DE", ""));
    TLocalizer& localizer = InstallLocalizer();
    ASSERT_EQ(localizer.Locals().size(), 1u);
    localizer.FindLocals(ProgramFolder() + "/NoSuchFolder");
    EXPECT_TRUE(localizer.Locals().empty());
    localizer.FindLocals(LangFolder() + "/  ");
    EXPECT_EQ(Listed(localizer), (std::set<std::tuple<QString, QString, QString>>{
                                     {"Deutsch", "DE", LangFile("de.lng")}}))
        << "trailing blanks are trimmed and the delimiter added";
    localizer.FindLocals(LangFolder());
    EXPECT_EQ(localizer.Locals().size(), 1u) << "the old entries are gone";
}

// Forms are looked up by exact, case-sensitive name, and of two entries named Main the first wins;
// "MAIN" finds none and keeps the design caption. A non-empty second argument looks up that entry
// instead. When that entry is absent nothing is applied, with no fall back to the form's own name.
TEST_F(EngineTest, FormsAreTranslatedByTheirExactNameFromTheFirstEntry) {
    TLocalizer& localizer = InstallLocalizer();
    localizer.LoadLocale(
        AddLangFile("de.lng", LangXml("Deutsch", "DE",
                                      "<main><Caption>klein</Caption></main>"
                                      "<Main><Caption>Erstes</Caption></Main>"
                                      "<Main><Caption>Zweites</Caption></Main>"
                                      "<Other><Caption>Anderes</Caption></Other>")),
        false);
    struct Case {
        QString FormName;
        QString AdvancedName;
        QString Expected;
    };
    const Case cases[] = {
        {"Main", "", "Erstes"},
        {"main", "", "klein"},
        {"MAIN", "", "Sample window"},
        {"Main", "Other", "Anderes"},
        {"Main", "Absent", "Sample window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.FormName + "/" + c.AdvancedName).toStdString());
        // The sample form takes its name from the case, and that name is what the lookup uses.
        TSampleForm form(c.FormName);
        localizer.LocalizeForm(&form, c.AdvancedName);
        EXPECT_EQ(form.Caption(), c.Expected);
    }
}

// A page built on first use is translated as the window translated its other pages: from its
// part of the window's entry, unless it has an entry of its own.
TEST_F(EngineTest, AFrameWithoutAnEntryOfItsOwnIsTranslatedFromItsPartOfTheOwnersEntry) {
    // The window's entry holds the frame's texts under paths that start with the frame's name,
    // such as Late.chOption.Caption, and the frame gets that part with the prefix removed.
    // Localizing the frame applies only that part, never the window's own Caption.
    TLocalizer& localizer = InstallLocalizer();
    localizer.LoadLocale(
        AddLangFile("de.lng", LangXml("Deutsch", "DE",
                                      "<Main><Caption>Beispiel</Caption>"
                                      "<Late.chOption.Caption>Spät</Late.chOption.Caption>"
                                      "<Own.chOption.Caption>Im Fenster</Own.chOption.Caption>"
                                      "</Main>"
                                      "<Own><chOption.Caption>Eigene</chOption.Caption></Own>")),
        false);
    struct Case {
        QString FormName;
        QString FrameName;
        QString Expected;
    };
    const Case cases[] = {
        {"Main", "Late", "Spät"},
        {"Main", "Own", "Eigene"},             // its own entry comes first
        {"Main", "Absent", "Load at startup"}, // the window's entry names nothing for it
        {"Other", "Late", "Load at startup"},  // the window has no entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.FormName + "/" + c.FrameName).toStdString());
        TSampleForm form(c.FormName);
        // Parented to the form; the last case shows that a frame without an owner gets nothing
        // from any window entry.
        auto* page = new TSampleFrame(&form, c.FrameName);
        localizer.LocalizeForm(page, "");
        EXPECT_EQ(page->chOption->text(), c.Expected);
        EXPECT_EQ(form.Caption(), "Sample window") << "the window itself is left alone";
    }
    // Without an owner there is nothing to fall back on.
    TSampleFrame alone(nullptr, "Late");
    localizer.LocalizeForm(&alone, "");
    EXPECT_EQ(alone.chOption->text(), "Load at startup");
}

// Loading a second language replaces the tree and strings outright. The French file names only the
// caption, so lbTitle keeps its German text and the German Show string is gone. A form with no
// entry in the file, like the dialog, keeps its design text.
TEST_F(EngineTest, ANewLanguageAppliesOnlyWhatItNames) {
    TLocalizer& localizer = InstallLocalizer();
    TSampleForm form;
    TSampleDialog untouched;
    localizer.LoadLocale(
        AddLangFile("de.lng", LangXml("Deutsch", "DE",
                                      "<Main><Caption>Beispiel</Caption>"
                                      "<lbTitle.Caption>Titel</lbTitle.Caption></Main>",
                                      "<Show>Zeigen</Show>")),
        false);
    // Applied before the second load, so lbTitle already holds German text when French arrives.
    localizer.LocalizeForm(&form, "");
    localizer.LoadLocale(
        AddLangFile("fr.lng", LangXml("Français", "FR", "<Main><Caption>Exemple</Caption></Main>")),
        false);
    localizer.LocalizeForm(&form, "");
    localizer.LocalizeForm(&untouched, "");
    EXPECT_EQ(form.Caption(), "Exemple");
    EXPECT_EQ(form.lbTitle->text(), "Titel") << "left in the previous language";
    EXPECT_EQ(untouched.Caption(), "Dialog");
    EXPECT_TRUE(localizer.Strings().isEmpty()) << "the engine holds exactly the new file";
    EXPECT_EQ(localizer.LocaleShortName(), "FR");
}

// With no language loaded LocalizeForm changes nothing, and a null form is accepted as well.
TEST_F(EngineTest, BeforeAnyLanguageNothingChanges) {
    TLocalizer& localizer = InstallLocalizer();
    TSampleForm form;
    localizer.LocalizeForm(&form, "");
    localizer.LocalizeForm(nullptr, "");
    EXPECT_EQ(form.Caption(), "Sample window");
    EXPECT_EQ(form.lbTitle->text(), "Title");
    EXPECT_EQ(localizer.Version(), 1);
}

// The list keeps duplicates in subscription order. LoadLocale notifies only when its second
// argument is true, and Notify calls the list as it stands. Unsubscribe removes the first matching
// entry, so after removing a once the list is b, a.
TEST_F(EngineTest, SubscribersAreToldInOrderOnlyWhenAskedFor) {
    TLocalizer& localizer = InstallLocalizer();
    const QString file = AddLangFile("de.lng", LangXml("Deutsch", "DE", ""));
    QStringList log;
    TRecordingSubscriber a(log, "a");
    TRecordingSubscriber b(log, "b");
    localizer.Subscribe(&a);
    localizer.Subscribe(&b);
    localizer.Subscribe(&a);

    localizer.LoadLocale(file, false);
    EXPECT_TRUE(log.isEmpty());
    localizer.LoadLocale(file, true);
    EXPECT_EQ(log, QStringList({"a", "b", "a"})) << "a subscriber added twice is told twice";

    log.clear();
    localizer.Unsubscribe(&a);
    localizer.Notify();
    EXPECT_EQ(log, QStringList({"b", "a"})) << "unsubscribing removes the first entry";
    // Empties the list, so the last Notify reaches nobody and no entry is left for these local
    // objects.
    localizer.Unsubscribe(&a);
    localizer.Unsubscribe(&b);
    log.clear();
    localizer.Notify();
    EXPECT_TRUE(log.isEmpty());
}

// During a notification, a subscriber removed by an earlier one is not called, and here its object
// is already destroyed. One added meanwhile waits until the next notification. New subscribers go
// to the end, giving first, third, late.
TEST_F(EngineTest, ANotificationSkipsWhoLeftAndLeavesOutWhoJoinedMeanwhile) {
    TLocalizer& localizer = InstallLocalizer();
    QStringList log;
    TRecordingSubscriber first(log, "first");
    auto second = std::make_unique<TRecordingSubscriber>(log, "second");
    TRecordingSubscriber third(log, "third");
    TRecordingSubscriber late(log, "late");
    // The first closes the second's window (which unsubscribes) and opens a new one.
    first.OnChanged = [&] {
        localizer.Unsubscribe(second.get());
        second.reset();
        localizer.Subscribe(&late);
    };
    localizer.Subscribe(&first);
    localizer.Subscribe(second.get());
    localizer.Subscribe(&third);
    localizer.Notify();
    EXPECT_EQ(log, QStringList({"first", "third"}));
    // Cleared so the second round leaves the list alone and shows it as it now stands.
    first.OnChanged = nullptr;
    log.clear();
    localizer.Notify();
    EXPECT_EQ(log, QStringList({"first", "third", "late"}));
    // Removes every subscriber still listed before the local objects go out of scope.
    for (ILSubscriber* subscriber : std::initializer_list<ILSubscriber*>{&first, &third, &late})
        localizer.Unsubscribe(subscriber);
}

// A file that fails to load, here one with a duplicate Caption entry, raises ESerializer and sends
// no notification. The previous language stays in force: its name and translations still apply.
TEST_F(EngineTest, AFailedLoadKeepsTheLanguageAndTellsNobody) {
    TLocalizer& localizer = InstallLocalizer();
    QStringList log;
    TRecordingSubscriber subscriber(log, "s");
    localizer.Subscribe(&subscriber);
    localizer.LoadLocale(
        AddLangFile("de.lng", LangXml("Deutsch", "DE", "<Main><Caption>Beispiel</Caption></Main>")),
        true);
    ASSERT_EQ(log.size(), 1);
    const QString bad =
        AddLangFile("bad.lng", LangXml("Kaputt", "KA",
                                       "<Main><Caption>a</Caption><Caption>b</Caption></Main>"));
    EXPECT_THROW(localizer.LoadLocale(bad, true), iLocalizer::ESerializer);
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(localizer.LocaleName(), "Deutsch");
    TSampleForm form;
    localizer.LocalizeForm(&form, "");
    EXPECT_EQ(form.Caption(), "Beispiel");
    localizer.Unsubscribe(&subscriber);
}

// The scan lists only regular files of a size a language file can have. A link to a good file is
// listed under the link's own path. A FIFO, a link to a device, a dangling link, a 200 MiB file
// that starts with valid names, and a file nested 150000 levels deep are all skipped.
TEST_F(EngineTest, TheScanListsOnlyRegularFilesOfALanguageFilesSize) {
    const QString good = AddLangFile("good.lng", LangXml("Gut", "GT", ""));
    ASSERT_TRUE(QFile::link(good, LangFile("link-to-good.lng")));
    // mkfifo returns 0 on success. Opening a FIFO for reading blocks until a writer appears, so
    // the scan must not open this one.
    ASSERT_EQ(mkfifo(QFile::encodeName(LangFile("pipe.lng")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", LangFile("zero.lng")));
    ASSERT_TRUE(QFile::link(LangFile("absent"), LangFile("dangling.lng")));
    // Larger than any language file, with valid names at its start.
    const QString big = AddLangFile("big.lng", LangXml("Gross", "GR", ""));
    {
        QFile file(big);
        ASSERT_TRUE(file.resize(200 * 1024 * 1024)); // sparse: costs no disk
    }
    // Names after nesting deeper than a language file can hold.
    QByteArray deep = "<Locale>";
    // Only opening tags, never closed, so the file is not well-formed either.
    for (int i = 0; i < 150000; ++i)
        deep += "<a>";
    AddLangFile("deep.lng", QString::fromLatin1(deep));

    TLocalizer& localizer = InstallLocalizer();
    const std::set<std::tuple<QString, QString, QString>> expected = {
        {"Gut", "GT", good}, {"Gut", "GT", LangFile("link-to-good.lng")}};
    EXPECT_EQ(Listed(localizer), expected);
}

// LANG_PROBE_PATH names a helper executable whose expected output is one line per locale:
// name|short name|path. It runs from a folder with a Lang folder and decoy file of its own. Only
// the file beside the executable is listed, so the Lang folder is located from the executable, not
// from the working directory.
TEST_F(EngineTest, TheProcessInstanceScansTheLangFolderBesideTheExecutable) {
    const QFileInfo probe(LANG_PROBE_PATH);
    const QDir programDir = probe.absoluteDir();
    ASSERT_TRUE(programDir.mkpath("Lang"));
    const QString path = programDir.filePath("Lang/probe.lng");
    WriteBytes(path, EncodeText(LangXml("Testisch", "TT", ""), TFileEncoding::Utf16LeBom));

    // Run from another folder that has a "Lang" folder of its own: that one is not looked at.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(elsewhere.path()).mkpath("Lang"));
    WriteBytes(elsewhere.filePath("Lang/decoy.lng"),
               EncodeText(LangXml("Decoy", "DC", ""), TFileEncoding::Utf8));
    QProcess process;
    process.setWorkingDirectory(elsewhere.path());
    process.start(probe.filePath(), {});
    // Waits up to 60 seconds for the helper to exit.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString listed = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(listed, "Testisch|TT|" + path + "\n");

    // With the file gone the same run prints nothing, so the earlier line came from this file
    // alone.
    ASSERT_TRUE(QFile::remove(path));
    process.start(probe.filePath(), {});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.readAllStandardOutput(), "");
}

// No instance exists before creation, and freeing sets it back to null.
TEST_F(EngineTest, TheProcessInstanceIsFreedOnRequest) {
    ASSERT_EQ(LocalizerInstance(), nullptr);
    CreateLocalizerInstance();
    EXPECT_NE(LocalizerInstance(), nullptr);
    FreeLocalizerInstance();
    EXPECT_EQ(LocalizerInstance(), nullptr);
}

} // namespace
