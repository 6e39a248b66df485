// Autostart in the Run key and the Preferences page, on the XDG autostart folder of a
// temporary configuration folder.
#include "QtPrinters.h"
#include "TempXdg.h"

#include "Localizer.Localizer.h"
#include "Watermark.h"
#include "fPref.h"
#include "uLocalizerNotifier.h"
#include "uAutoLoad.h"
#include "uApplication.h"
#include "uLocalGlobals.h"
#include "uMessageBox.h"
#include "uModuleManager.h"
#include "uParvela.FolderUtils.h"
#include "uParvela.PathUtils.h"
#include "uParvela.StringUtils.h"
#include "uParvela.SystemUtils.h"
#include "uSettings.h"
#include "uSettingsFile.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// Builds one application object on first call and hands the same one back afterwards; argc and
// argv are static so they live as long as the application they are passed to.
TApplication& PrefApp() {
    static int argc = 1;
    static char name[] = "zentrio-prefs-tests";
    static char* argv[] = {name, nullptr};
    static auto* application = new TApplication(argc, argv); // outlives every widget
    return *application;
}

// The autostart folder below the temporary root's config folder; the fixture deletes it before
// each test, so every test starts with no entries at all.
fs::path AutostartFolder() {
    return TempXdgEnvironment::Root() / "config" / "autostart";
}

// Every file of the autostart folder with its content.
std::map<std::string, std::string> Entries() {
    std::map<std::string, std::string> entries;
    std::error_code ignored;
    // The error-code form of the iterator is used and its error dropped, so a missing folder gives
    // an empty map instead of an exception. Keys are bare file names, which lets tests compare
    // whole snapshots of the folder with ==.
    for (const auto& file : fs::directory_iterator(AutostartFolder(), ignored)) {
        QFile in(QString::fromStdString(file.path().string()));
        in.open(QIODevice::ReadOnly);
        entries[file.path().filename().string()] = in.readAll().toStdString();
    }
    return entries;
}

void WriteEntry(const std::string& AName, const std::string& AText) {
    // The folder is created first because SetUp removes it; writing an existing name replaces that
    // entry's content. A failed ASSERT only returns from this helper, not from the calling test.
    fs::create_directories(AutostartFolder());
    QFile out(QString::fromStdString((AutostartFolder() / AName).string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(AText.c_str());
}

// The arguments are appended as given, so they carry their own leading space:
// ExecOf("/usr/bin/other") gives "[Desktop Entry]\nExec=/usr/bin/other\n".
std::string ExecOf(const std::string& AProgram, const std::string& AArguments = {}) {
    return "[Desktop Entry]\nExec=" + AProgram + AArguments + "\n";
}

// The file name the entry gets when it is added under kAutoLoadName, as the first test checks
// through Entries().
const std::string kOwnFile = "Ovalith Zentrio.desktop";

// Each test starts with no autostart folder and ends with FinalizeAutoLoad after its body.
class AutostartFixture : public ::testing::Test {
protected:
    void SetUp() override { fs::remove_all(AutostartFolder()); }
    void TearDown() override { FinalizeAutoLoad(); }

    TApplication& FApp = PrefApp(); // before the program path is asked for
    const QString FProgram = TPrefFrame::ProgramPath();
    // The program path as a std::string, used to build expected Exec lines and hand-written
    // entries.
    const std::string FProgramText = FProgram.toStdString();
};

TEST_F(AutostartFixture, AddFindAndRemoveGoThroughTheAutostartEntries) {
    TAutoLoad& autoLoad = AutoLoad();
    // FindCommand below matches the upper-cased path, so matching ignores case and returns the
    // whole stored command, switch included.
    EXPECT_FALSE(autoLoad.IsAutoLoad(FProgram)); // no folder at all
    autoLoad.Add(kAutoLoadName, FProgram + " /minimized");
    EXPECT_THAT(Entries()[kOwnFile],
                ::testing::HasSubstr("\nExec=" + FProgramText + " /minimized\n"));
    EXPECT_EQ(autoLoad.FindCommand(FProgram.toUpper()), FProgram + " /minimized");
    EXPECT_EQ(autoLoad.List().value(kAutoLoadName), FProgram + " /minimized");
    autoLoad.Remove(FProgram);
    EXPECT_TRUE(Entries().empty());
}

// Two entries name this program, one with an extra argument, so matching goes by the program in
// the Exec line and not by file name or arguments. Each Remove deletes only one of them: 3 entries
// become 2, then 1, and the third call finds no match, leaving only other.desktop.
TEST_F(AutostartFixture, RemoveTakesOneMatchingEntryWhateverItsNameAndNothingElse) {
    WriteEntry("by hand.desktop", ExecOf(FProgramText));
    WriteEntry("again.desktop", ExecOf(FProgramText, " --x"));
    WriteEntry("other.desktop", ExecOf("/usr/bin/other"));
    AutoLoad().Remove(FProgram);
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries().count("other.desktop"), 1u);
    AutoLoad().Remove(FProgram);
    EXPECT_EQ(Entries().size(), 1u);
    AutoLoad().Remove(FProgram);
    AutoLoad().Remove(QString()); // an empty path matches no entry
    EXPECT_EQ(Entries().size(), 1u);
}

// The Preferences page over the real settings, with the global utility pointers set for the test's
// lifetime and the settings file written on every change. FAnnounced records each change
// notification as text, in order.
class PrefFrameTest : public AutostartFixture {
protected:
    void SetUp() override {
        AutostartFixture::SetUp();
        gStringUtils = &LocalStringUtils();
        // The settings file lies in the temporary data folder: every change is written there.
        gSystemUtils = &FSystem;
        gPathUtils = &FPath;
        gFolderUtils = &FFolders;
        CreateLocalizerInstance();
        // Both settings start on, so every test begins with stay running and updates ticked, as
        // the "xx" at the end of the Boxes strings shows.
        IpSettings()->SetAutoUpdate(true);
        IpSettings()->SetStayRunning(true);
        WriteSettingsFileOnEveryChange(*IpSettings()); // as start-up does
        // The page is built and the listeners are connected only after the two settings were set
        // above, so those two starting changes never reach FAnnounced.
        FFrame = std::make_unique<TPrefFrame>(*IpSettings());
        // What the settings announce to everyone else who uses them.
        QObject::connect(IpSettings(), &TIpSettings::AutoUpdateChanged, [this](bool AValue) {
            FAnnounced << QString("AutoUpdate %1").arg(AValue);
        });
        QObject::connect(IpSettings(), &TIpSettings::StayRunningChanged, [this](bool AValue) {
            FAnnounced << QString("StayRunning %1").arg(AValue);
        });
    }
    void TearDown() override {
        // The steps run in the reverse order of SetUp: the page goes before the localizer and the
        // settings it uses, auto-saving is turned off before the settings are finalized, and the
        // settings file is deleted. The globals are cleared last, then the autostart fixture's
        // teardown runs.
        FFrame.reset();
        FreeLocalizerInstance();
        IpSettings()->SetAutoSave(false);
        FinalizeIpSettings();
        // A fresh settings object is made here only to ask for the file name.
        QFile::remove(TIpSettings().FileName());
        gStringUtils = nullptr;
        gSystemUtils = nullptr;
        gPathUtils = nullptr;
        gFolderUtils = nullptr;
        AutostartFixture::TearDown();
    }
    // The page's state: autoload, minimized (and whether it is enabled), stay running, updates.
    std::string Boxes() const {
        // Five characters: x or - for each box, with e or d in third place for whether Minimize to
        // tray is enabled. For example "x-exx" means autoload on, minimized off but enabled, and
        // stay running and updates on.
        const auto mark = [](const TCheckBox* ABox) { return ABox->isChecked() ? 'x' : '-'; };
        return {mark(FFrame->chAutoLoad), mark(FFrame->chMinimized),
                FFrame->chMinimized->isEnabled() ? 'e' : 'd', mark(FFrame->chStayRunning),
                mark(FFrame->chCheckUpdates)};
    }

    // The preferences as the settings file holds them.
    static std::string FilePreferences() {
        // A second settings object loads the file fresh, so the result shows what was written to
        // disk and not what the live object holds: stay running first, then auto update.
        TIpSettings file;
        file.Load();
        return {file.StayRunning() ? 'x' : '-', file.AutoUpdate() ? 'x' : '-'};
    }

    // Real implementations owned by the fixture; the globals point at them until TearDown clears
    // them.
    TSystemUtilsImpl FSystem;
    TPathUtilsImpl FPath{std::make_unique<TStringUtilsImpl>()};
    TFolderUtilsImpl FFolders;
    std::unique_ptr<TPrefFrame> FFrame;
    QStringList FAnnounced;
};

TEST_F(PrefFrameTest, IsBuiltAsDesigned) {
    struct Place {
        QWidget* widget;
        const char* name;
        const char* caption;
        QPoint at;
    };
    const Place places[] = {
        {FFrame->lbGeneral, "lbGeneral", "General settings", {64, 43}},
        {FFrame->chAutoLoad, "chAutoLoad", "Start when I log in", {64, 75}},
        {FFrame->chMinimized, "chMinimized", "Minimize to tray", {80, 98}},
        {FFrame->chStayRunning,
         "chStayRunning",
         "Stay running when closing window (minimize to tray)",
         {64, 121}},
        {FFrame->lbUpdateSettings, "lbUpdateSettings", "Update settings", {64, 178}},
        {FFrame->chCheckUpdates, "chCheckUpdates", "Check for updates at startup", {64, 210}},
    };
    // Each widget is checked for name, caption, position, parent and owner. All six sit on the
    // watermark, which fills the frame.
    for (const auto& place : places) {
        EXPECT_EQ(place.widget->objectName(), place.name);
        EXPECT_EQ(place.widget->property("Caption").toString(), place.caption);
        EXPECT_EQ(place.widget->pos(), place.at) << place.name;
        EXPECT_EQ(place.widget->parentWidget(), FFrame->Watermark1) << place.name;
        EXPECT_EQ(OwnerOf(place.widget), FFrame.get()) << place.name;
    }
    EXPECT_EQ(FFrame->size(), QSize(570, 377));
    EXPECT_EQ(FFrame->Watermark1->Align(), TAlign::alClient);
    // Minimize to tray starts disabled, before any Load has read the autostart state.
    EXPECT_FALSE(FFrame->chMinimized->isEnabled());
    EXPECT_EQ(FFrame->lbGeneral->font().pixelSize(), 15);
    EXPECT_EQ(FFrame->lbUpdateSettings->palette().color(QPalette::WindowText), QColor(97, 97, 97));
    EXPECT_EQ(FFrame->Localizer->objectName(), "Localizer");
}

TEST_F(PrefFrameTest, SwitchShowsTheStateAndWritesNothing) {
    // This file mentions the program path but has no Exec line, so it does not count: Load shows
    // "--dx-" (autoload off, minimize off and disabled, stay running on, updates off) and leaves
    // both the folder and the settings untouched.
    WriteEntry("broken.desktop", "not an entry " + FProgramText);
    IpSettings()->SetAutoUpdate(false);
    const auto before = Entries();
    FFrame->Load();
    EXPECT_EQ(Boxes(), "--dx-");
    EXPECT_EQ(Entries(), before);
    EXPECT_FALSE(IpSettings()->AutoUpdate());
    EXPECT_TRUE(IpSettings()->StayRunning());
    EXPECT_EQ(FAnnounced, QStringList({"AutoUpdate 0"})); // the test's own change only
}

TEST_F(PrefFrameTest, StartWithWindowsWritesTheBareProgramPathAndMinimizedAddsTheSwitch) {
    // Ticking autoload writes the bare path and enables Minimize to tray, and each minimize click
    // rewrites the same entry with or without the switch. Unticking autoload removes the entry and
    // disables the minimize box but keeps its tick, so only the next Load, which reads the folder,
    // shows it unticked.
    FFrame->Load();
    FFrame->chAutoLoad->click();
    EXPECT_EQ(Boxes(), "x-exx");
    EXPECT_THAT(Entries()[kOwnFile], ::testing::HasSubstr("\nExec=" + FProgramText + "\n"));
    FFrame->chMinimized->click();
    EXPECT_THAT(Entries()[kOwnFile],
                ::testing::HasSubstr("\nExec=" + FProgramText + " /minimized\n"));
    FFrame->chMinimized->click();
    EXPECT_THAT(Entries()[kOwnFile], ::testing::HasSubstr("\nExec=" + FProgramText + "\n"));
    FFrame->chMinimized->click();
    FFrame->chAutoLoad->click();
    EXPECT_EQ(Boxes(), "-xdxx");
    EXPECT_TRUE(Entries().empty());
    FFrame->Load(); // shown again: read back from the folder
    EXPECT_EQ(Boxes(), "--dxx");
}

TEST_F(PrefFrameTest, AnEntryWrittenByHandUnderAnotherNameCounts) {
    // A hand-written entry under another file name counts, and its switch is recognized in upper
    // case, so both boxes are ticked. After mine.desktop is rewritten without the switch, only the
    // minimize box changes.
    WriteEntry("mine.desktop", ExecOf(FProgramText, " /MINIMIZED"));
    WriteEntry("hidden.desktop", ExecOf(FProgramText) + "Hidden=true\n");
    FFrame->Load();
    EXPECT_EQ(Boxes(), "xxexx");
    WriteEntry("mine.desktop", ExecOf(FProgramText));
    FFrame->Load();
    EXPECT_EQ(Boxes(), "x-exx");
    FFrame->chAutoLoad->click(); // off: removes the matching entry, leaves the hidden one
    EXPECT_EQ(Entries().count("mine.desktop"), 0u);
    EXPECT_EQ(Entries().count("hidden.desktop"), 1u);
}

TEST_F(PrefFrameTest, EveryClickAppliesAllThreeSettings) {
    // Two matching entries. The autoload box is unticked by code, and the update box's click
    // applies it too, removing one entry; the stay-running click applies it again and removes the
    // other. Stay running is applied at the first click without changing, and FAnnounced shows it
    // was not announced then.
    WriteEntry("mine.desktop", ExecOf(FProgramText));
    WriteEntry("twin.desktop", ExecOf(FProgramText));
    FFrame->Load();
    FFrame->chAutoLoad->setChecked(false); // set by code: applied at the next click
    FFrame->chCheckUpdates->click();
    EXPECT_FALSE(IpSettings()->AutoUpdate());
    EXPECT_EQ(Entries().size(), 1u); // one of the two entries went
    FFrame->chStayRunning->click();
    EXPECT_FALSE(IpSettings()->StayRunning());
    EXPECT_TRUE(Entries().empty());
    FFrame->chCheckUpdates->click();
    EXPECT_TRUE(IpSettings()->AutoUpdate());
    // Each change announced once, to whoever uses the setting (the update check).
    EXPECT_EQ(FAnnounced, QStringList({"AutoUpdate 0", "StayRunning 0", "AutoUpdate 1"}));
}

// The new-version dialog turns the update check off: the page shows it without being shown
// again, and writes nothing for it.
TEST_F(PrefFrameTest, ABoxFollowsItsSettingWhenItChangesElsewhere) {
    WriteEntry("mine.desktop", ExecOf(FProgramText));
    // Changes to the settings made elsewhere tick or untick the matching boxes at once, without
    // Load. The minimize box stays enabled because setChecked does not update it as a click does,
    // and the folder keeps its entry.
    FFrame->Load();
    FFrame->chAutoLoad->setChecked(false); // not applied: nothing but a click applies the page
    const auto before = Entries();
    IpSettings()->SetAutoUpdate(false);
    IpSettings()->SetStayRunning(false);
    EXPECT_EQ(Boxes(), "--e--");
    EXPECT_EQ(Entries(), before);
    IpSettings()->SetAutoUpdate(true);
    EXPECT_EQ(Boxes(), "--e-x");
}

TEST_F(PrefFrameTest, EveryClickIsInTheSettingsFileAtOnce) {
    // Each step is read back from the file: "xx" at the start, then stay running off gives "-x",
    // updates off "--", and stay running on "x-". No message box is requested along the way.
    TMessageBoxRecorder boxes;
    FFrame->Load();
    FFrame->chStayRunning->click();
    EXPECT_EQ(FilePreferences(), "-x");
    FFrame->chCheckUpdates->click();
    EXPECT_EQ(FilePreferences(), "--");
    FFrame->chStayRunning->click();
    EXPECT_EQ(FilePreferences(), "x-");
    EXPECT_TRUE(boxes.Requests().isEmpty());
}

// The autostart folder lies below a plain file: no entry can be written.
TEST_F(PrefFrameTest, AFailingAutostartWriteIsShownAndTheBoxStaysAsItWas) {
    TMessageBoxRecorder boxes;
    FFrame->Load();
    fs::remove_all(AutostartFolder());
    {
        // The inner scope closes the file before the click; opening it for writing is enough to
        // create it, empty, where the folder should be.
        QFile plain(QString::fromStdString(AutostartFolder().string()));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    FFrame->chAutoLoad->click();
    // The plain file is deleted right after the failing click, so the second click finds room to
    // create the folder and write kOwnFile.
    fs::remove(AutostartFolder());
    ASSERT_EQ(boxes.Requests().size(), 1);
    EXPECT_EQ(boxes.Requests()[0].Type, TMsgDlgType::Error);
    EXPECT_EQ(Boxes(), "--dxx"); // unticked again, "Minimize to tray" disabled again
    EXPECT_TRUE(Entries().empty());
    FFrame->chAutoLoad->click(); // with a place for it, the same click works
    EXPECT_EQ(Boxes(), "x-exx");
    EXPECT_EQ(Entries().count(kOwnFile), 1u);
}

TEST_F(PrefFrameTest, TheWatermarkShowsBehindTheCheckBoxes) {
    // The frame is 570 by 377, and the offset (570 − 510, 377 − 331) = (60, 46) places the picture
    // so that frame pixel (569, 376) falls on picture pixel (509, 330).
    FFrame->Load();
    const QImage image = FFrame->grab().toImage();
    const QImage picture(":/OV_PICTURES/WATERMARK");
    const QPoint corner(569, 376);
    EXPECT_EQ(image.pixelColor(corner), picture.pixelColor(509, 330));
    // Right of the long caption's text, still inside its check box: the picture.
    const QRect box = FFrame->chStayRunning->geometry();
    // One pixel in from the box's right edge at mid-height, which is within the check box but past
    // the end of its caption text.
    const QPoint inside(box.right() - 1, box.center().y());
    EXPECT_TRUE(box.contains(inside));
    EXPECT_EQ(image.pixelColor(inside), picture.pixelColor(inside - QPoint(570 - 510, 377 - 331)));
}

} // namespace
