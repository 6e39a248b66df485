// The main window's chrome on a window of its own: header links kept right-aligned through
// language changes, the Help menu, the footer link and the update service kept in step with
// the settings.
#include "../localizer/LocalizerTestKit.h"
#include "TempXdg.h"
#include "fAboutZentrio.h"
#include "uBrenvo.Strings.h"
#include "uLocalizerUtils.h"
#include "uMainChrome.h"
#include "uModalHook.h"
#include "uModuleManager.h"
#include "uSettings.h"
#include "uShellOpen.h"
#include "uVendorSite.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with a body between the chrome's header and footer, as the main window has.
class THost : public TForm {
public:
    // The body gets stretch factor 1, so any extra height goes to it rather than to the header or
    // footer; 584 by 423 is the starting size.
    THost() : TForm(nullptr, "Host") {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new QWidget(this), 1);
        Chrome = new TMainChrome(*this, *IpSettings());
        resize(584, 423);
        Loaded();
    }
    TMainChrome* Chrome;
};

class MainChromeTest : public LocalizerFixture {
protected:
    // std::exchange puts the local path utilities in place and keeps the previous ones for
    // TearDown to restore. Each test starts with automatic updates on and no chosen language.
    void SetUp() override {
        LocalizerFixture::SetUp();
        // The utility objects: a chosen language or update setting is written to the settings
        // file (in the test's temporary data folder).
        ModuleManagerStartup();
        FOldPathUtils = std::exchange(gPathUtils, &LocalPathUtils());
        IpSettings()->SetAutoUpdate(true);
        IpSettings()->SetLang({});
    }
    // Undoes SetUp in reverse: menus and strings first, then the path utilities, then the settings
    // with autosave off, then the modules.
    void TearDown() override {
        FreeLocalsMenu();
        FreeBrenvoStrings();
        gPathUtils = FOldPathUtils;
        IpSettings()->SetAutoSave(false);
        FinalizeIpSettings();
        ModuleManagerShutdown();
        LocalizerFixture::TearDown();
    }

    // Installs the engine over the languages written so far and shows a window.
    THost& ShowHost() {
        // The window is built only after the language files are installed, so its language menu
        // lists them; the header is laid out once the window is exposed and has its real size.
        InstallLocalizer();
        FHost = std::make_unique<THost>();
        FHost->Chrome->FillLanguageMenu();
        FHost->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FHost.get()));
        FHost->Chrome->LayoutHeader();
        return *FHost;
    }

    TPathUtils* FOldPathUtils = nullptr;
    std::unique_ptr<THost> FHost;
};

// The caption is stored as element text in the language file, so its HTML tags must be escaped to
// be read back as text.
QString Escaped(const QString& AText) {
    return AText.toHtmlEscaped();
}

// The exact caption lbHelp must report back after the language is chosen.
QString LinkCaption(const QString& AText) {
    return "<a href=\"link\"><font color=\"$5196ff\">" + AText + "</font></a>";
}

struct LanguageCase {
    const char* Short;
    const char* Help;
    const char* Language;
};

void PrintTo(const LanguageCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Short;
}

class HeaderAfterLanguageChange : public MainChromeTest,
                                  public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(HeaderAfterLanguageChange, KeepsBothLinksRightAligned) {
    const LanguageCase& c = GetParam();
    const QString path = AddLangFile(
        "test.lng", LangXml("Test", c.Short,
                            "<Host><lbHelp.Caption>" + Escaped(LinkCaption(c.Help)) +
                                "</lbHelp.Caption><lbLanguage.Caption>" +
                                Escaped(LinkCaption(c.Language)) + "</lbLanguage.Caption></Host>",
                            "<Show>Zeigen</Show>"));
    THost& host = ShowHost();
    TMainChrome& chrome = *host.Chrome;
    // The one language file written is the only menu item; choosing it must store its path in the
    // settings and load its strings.
    ASSERT_EQ(chrome.pmLang->Count(), 1);
    chrome.pmLang->Items(0)->trigger();

    EXPECT_EQ(IpSettings()->Lang(), path);
    EXPECT_EQ(BrenvoStrings().Show(), "Zeigen");
    EXPECT_EQ(chrome.lbHelp->Caption(), LinkCaption(c.Help));
    const QRect help = chrome.lbHelp->geometry();
    const QRect language = chrome.lbLanguage->geometry();
    // For a header W pixels wide, help must end at W minus 10 and the language link 20 pixels
    // before help starts; QRect::right() is the last pixel, hence the plus one.
    EXPECT_EQ(help.right() + 1, chrome.HeaderBar->width() - 10);
    EXPECT_EQ(language.right() + 1, help.left() - 20);
    // Even the long XL texts must leave the language link inside the header.
    EXPECT_GE(language.left(), 0);
    // Sized to the text, on one line (the label measures in fractions of a pixel).
    EXPECT_NEAR(help.width(), chrome.lbHelp->fontMetrics().horizontalAdvance(c.Help), 2);
    EXPECT_NEAR(language.width(), chrome.lbLanguage->fontMetrics().horizontalAdvance(c.Language),
                2);
    EXPECT_LE(help.height(), chrome.HeaderBar->height());

    host.resize(700, 423); // the links follow the header's right edge
    QCoreApplication::processEvents();
    EXPECT_EQ(chrome.lbHelp->geometry().right() + 1, chrome.HeaderBar->width() - 10);
}

// Qt's own buttons follow the chosen language, and English brings them back.
TEST_F(MainChromeTest, QtsOwnTextsFollowTheChosenLanguage) {
    const QString cancel = QStringLiteral("Cancel");
    const auto qtCancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    AddLangFile("de.lng", LangXml("Deutsch", "DE", ""));
    AddLangFile("en.lng", LangXml("English", "EN", ""));
    THost& host = ShowHost();
    ASSERT_EQ(host.Chrome->pmLang->Count(), 2); // sorted by short name: DE, EN
    host.Chrome->pmLang->Items(0)->trigger();
    // Without Qt's German translation the text stays English and nothing can be checked.
    if (qtCancel() == cancel)
        GTEST_SKIP() << "Qt's German translation is not installed";
    EXPECT_EQ(qtCancel(), "Abbrechen");
    host.Chrome->pmLang->Items(1)->trigger();
    EXPECT_EQ(qtCancel(), cancel);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderAfterLanguageChange,
                         ::testing::Values(LanguageCase{"EN", "Help", "Language"},
                                           LanguageCase{"DE", "Hilfe", "Sprache"},
                                           LanguageCase{"XL", "Aide et documentation en ligne",
                                                        "Choisir la langue de l'interface"}));

TEST_F(MainChromeTest, HelpMenuOpensTheVendorsPagesAndTheFooterLinkItsHomePage) {
    THost& host = ShowHost();
    TShellOpenRecorder opened;
    host.Chrome->miProductPage->trigger();
    host.Chrome->miSupport->trigger();
    // A press and a release at the footer link's centre stand for a click.
    const QPoint link = host.Chrome->lbSiteLink->rect().center();
    QTest::mousePress(host.Chrome->lbSiteLink, Qt::LeftButton, {}, link);
    QTest::mouseRelease(host.Chrome->lbSiteLink, Qt::LeftButton, {}, link);
    // The recorder keeps the opened addresses in order: product page, support page, then the
    // site's home.
    EXPECT_EQ(opened.Opened(),
              (QList<QUrl>{QUrl(VendorSite() + "/products/zentrio"),
                           QUrl(VendorSite() + "/support"), QUrl(VendorSite() + "/")}));
    EXPECT_EQ(host.Chrome->pmHelp->Count(), 5);
}

// Built when first opened, in the language chosen before; kept for the next time.
TEST_F(MainChromeTest, AboutShowsTheProgramsAboutDialogModally) {
    AddLangFile("de.lng", LangXml("Deutsch", "DE",
                                  "<AboutZentrio><Caption>Info</Caption>"
                                  "<strVersion>Fassung</strVersion></AboutZentrio>"));
    THost& host = ShowHost();
    const auto aboutDialogs = [] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<TAboutZentrio*>(window) != nullptr;
        return count;
    };
    EXPECT_EQ(aboutDialogs(), 0);
    host.Chrome->pmLang->Items(0)->trigger();
    QList<TForm*> shown;
    QStringList captions;
    // The handler stands in for the dialog's modal loop: it records each form and its caption and
    // answers Accepted at once; the previous handler is put back afterwards.
    const TModalHandler previous = SetModalHandler([&](TForm& AForm) {
        shown.append(&AForm);
        captions << AForm.Caption();
        return int(QDialog::Accepted);
    });
    host.Chrome->miAbout->trigger();
    host.Chrome->miAbout->trigger();
    SetModalHandler(previous);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_NE(qobject_cast<TAboutZentrio*>(shown[0]), nullptr);
    // Both openings show the same dialog object, and only one exists among the top-level windows;
    // its caption comes from the German file chosen before it was first built.
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_EQ(aboutDialogs(), 1);
    EXPECT_EQ(captions, QStringList({"Info", "Info"}));
}

TEST_F(MainChromeTest, CheckForUpdatesWithTheSiteUnreachableShowsTheErrorBox) {
    THost& host = ShowHost();
    TMessageBoxRecorder boxes;
    // The site cannot be reached from the test, so the forced check ends in the update-failed box;
    // the wait allows 30 seconds.
    host.Chrome->miCheckForUpdates->trigger();
    EXPECT_TRUE(host.Chrome->UpdateService->ForcedCheck());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Requests().isEmpty(); }, 30000));
    EXPECT_EQ(boxes.Requests().first().Text, UpdateFailedMessage());
}

TEST_F(MainChromeTest, AutoCheckFollowsTheSettingsAndTheSettingsFollowAutoCheck) {
    THost& host = ShowHost();
    TOvUpdateService& service = *host.Chrome->UpdateService;
    // The addresses are built on VendorSite(); the first automatic check waits 10 seconds.
    EXPECT_EQ(service.URL(), VendorSite() + "/files/zentrio-version.xml");
    EXPECT_EQ(service.DownloadURL(), VendorSite() + "/products/zentrio");
    EXPECT_EQ(service.FirstCheckDelaySec(), 10);
    EXPECT_EQ(service.AppName(), "Ovalith Zentrio");

    // Turning the setting off turns the service's automatic check and its timer off at once.
    IpSettings()->SetAutoUpdate(false); // as the Preferences page does
    EXPECT_FALSE(service.AutoCheck());
    EXPECT_FALSE(service.Service()->Timer().Enabled());
    // The other way round, the service writes its automatic check back into the settings, both on
    // and off.
    service.SetAutoCheck(true); // as the new-version dialog's check box does
    EXPECT_TRUE(IpSettings()->AutoUpdate());
    service.SetAutoCheck(false);
    EXPECT_FALSE(IpSettings()->AutoUpdate());
}

} // namespace
