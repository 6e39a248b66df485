// The Preferences tab of the main window: hosted after the Profiles page and reloaded every
// time its tab is activated.
#include "AppTestKit.h"

#include "fPref.h"
#include "uStdCtrls.h"

#include <QFile>
#include <algorithm>
#include <filesystem>

namespace {

using PrefsTab = AppFixture;

void WriteAutostartEntry(const QString& AName, const QString& AExec) {
    // The same folder the page reads; it is created first since it may not exist yet, and the
    // content is written as UTF-8.
    const auto folder = TempXdgEnvironment::Root() / "config" / "autostart";
    std::filesystem::create_directories(folder);
    QFile file(QString::fromStdString((folder / AName.toStdString()).string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("[Desktop Entry]\nType=Application\nExec=" + AExec + "\n").toUtf8());
}

// The first window does not show the page: it is built when its tab is first chosen, in the
// language chosen before, as the window's other pages were translated.
TEST_F(PrefsTab, ThePageIsBuiltWhenItsTabIsFirstChosenInTheCurrentLanguage) {
    EXPECT_EQ(FMain->findChild<TPrefFrame*>(), nullptr);
    const TLLocaleInfoList& languages = LocalizerInstance()->Locals();
    const auto german = std::find_if(languages.cbegin(), languages.cend(),
                                     [](const auto& ALang) { return ALang->ShortName() == "DE"; });
    ASSERT_NE(german, languages.cend()) << "the shipped German file beside the program";
    // The German locale is loaded before the page exists. The caption is read from the localizer's
    // form data, and checking that it differs from the English text keeps the comparison after the
    // page is built from passing trivially.
    LocalizerInstance()->LoadLocale((*german)->Path(), true);
    TLObject* main = LocalizerInstance()->Forms()->Find("Main");
    // When the form is not found, main is null and the entry check below fails the test.
    TLObject* entry = main ? main->FindObject("PrefFrame") : nullptr;
    ASSERT_NE(entry, nullptr);
    TLObject* box = entry->FindObject("chCheckUpdates");
    ASSERT_NE(box, nullptr);
    const QString translated = box->Props().value("Caption");
    ASSERT_NE(translated, "Check for updates at startup");

    FMain->tabPrefs->SetActive(true);
    TPrefFrame* page = FMain->findChild<TPrefFrame*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(FMain->PrefFrame(), page);
    EXPECT_EQ(FMain->ActiveFrame(), page);
    EXPECT_EQ(page->chCheckUpdates->text(), translated);
    // Switching away and back reuses the page, so exactly one exists afterwards.
    FMain->tabProfiles->SetActive(true);
    FMain->tabPrefs->SetActive(true);
    EXPECT_EQ(FMain->findChildren<TPrefFrame*>().size(), 1);
}

TEST_F(PrefsTab, FollowsTheProfilesTabAndHostsThePageHidden) {
    ASSERT_EQ(FMain->TabControl->Tabs().size(), 2);
    EXPECT_EQ(FMain->TabControl->SortedTabs().at(1), FMain->tabPrefs);
    EXPECT_EQ(FMain->tabPrefs->objectName(), "tabPrefs");
    EXPECT_EQ(FMain->tabPrefs->property("Caption").toString(), "Preferences");
    EXPECT_EQ(FMain->tabPrefs->Width(), 119);
    // PrefFrame() yields a page here although the tab was never chosen; it stays hidden under
    // paMain while the Profiles page is active.
    TPrefFrame* page = FMain->PrefFrame();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(OwnerOf(page), FMain.get());
    EXPECT_EQ(page->parentWidget(), FMain->paMain);
    EXPECT_TRUE(page->isHidden());
    EXPECT_EQ(FMain->ActiveFrame(), FMain->IpProfilesFrame());
}

TEST_F(PrefsTab, EveryActivationReloadsTheCheckBoxes) {
    IpSettings()->SetStayRunning(true);
    FMain->tabPrefs->SetActive(true);
    TPrefFrame* page = FMain->PrefFrame();
    EXPECT_EQ(FMain->ActiveFrame(), page);
    EXPECT_FALSE(page->isHidden());
    EXPECT_FALSE(page->chAutoLoad->isChecked());
    EXPECT_TRUE(page->chStayRunning->isChecked());

    // The entry is written by hand and stay running is changed while the page is visible. Only the
    // next activation shows both changes, so the boxes are read again on each activation, not only
    // when the page is built. The last switch shows that the click's removal is read back too.
    WriteAutostartEntry("by hand.desktop", TPrefFrame::ProgramPath() + " /minimized");
    IpSettings()->SetStayRunning(false);
    FMain->tabProfiles->SetActive(true);
    EXPECT_TRUE(page->isHidden());
    FMain->tabPrefs->SetActive(true);
    EXPECT_TRUE(page->chAutoLoad->isChecked());
    EXPECT_TRUE(page->chMinimized->isChecked());
    EXPECT_TRUE(page->chMinimized->isEnabled());
    EXPECT_FALSE(page->chStayRunning->isChecked());
    page->chAutoLoad->click(); // off: the entry goes
    FMain->tabProfiles->SetActive(true);
    FMain->tabPrefs->SetActive(true);
    EXPECT_FALSE(page->chAutoLoad->isChecked());
}

} // namespace
