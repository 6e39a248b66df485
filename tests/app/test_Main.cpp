// The main window: the tray menu and its "Switch" submenu, the Show/Hide caption, closing with
// and without StayRunning, the "minimized" switch, and the pages.
#include "CaseNames.h"
#include "AppTestKit.h"
#include "QtPrinters.h"
#include "fAboutZentrio.h"

#include "uBrenvo.Strings.h"
#include "uMessageBox.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDomDocument>
#include <QLabel>
#include <QTemporaryDir>

namespace {

using Main_ = AppFixture;

// Collects the captions of AMenu's items in order, as the tests compare them.
QStringList Captions(TMenuItem* AMenu) {
    QStringList captions;
    for (int i = 0; i < AMenu->Count(); ++i)
        captions << AMenu->Items(i)->Caption();
    return captions;
}

TEST_F(Main_, TheSwitchSubmenuIsRebuiltOnEveryOpeningWithoutDuplicates) {
    // Two openings in a row must leave two items, one per profile, not four.
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    EXPECT_EQ(Captions(FMain->miSwitch), QStringList({"Office", "Home"}));
    Model().Items(1)->SetName("Home & Away");
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    // In a Qt menu caption a single & marks a shortcut letter, so a & in a name appears doubled in
    // the caption.
    EXPECT_EQ(Captions(FMain->miSwitch), QStringList({"Office", "Home && Away"}));
    EXPECT_EQ(FMain->miSwitch->Items(1)->iconText(), "Home & Away"); // shown as named
    for (int i = 0; i < FMain->miSwitch->Count(); ++i)
        EXPECT_TRUE(FMain->miSwitch->Items(i)->isEnabled());
}

TEST_F(Main_, WithoutRightsTheSwitchItemsArePresentButDisabledAndDoNothing) {
    // With SetAdmin(false) the submenu still lists both profiles; calling OnClick directly must
    // still start no netsh run.
    SetAdmin(false);
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    ASSERT_EQ(FMain->miSwitch->Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(FMain->miSwitch->Items(i)->isEnabled());
    FMain->miSwitch->Items(0)->OnClick(FMain->miSwitch->Items(0));
    EXPECT_TRUE(FNetsh.Runs().isEmpty());
}

// The first item stands for the first profile, so the first netsh run must name its adapter,
// eth-a; a success shows no message box.
TEST_F(Main_, ATraySwitchAppliesTheProfileAtTheItemsPosition) {
    TMessageBoxRecorder boxes;
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    FMain->miSwitch->Items(0)->Click();
    ASSERT_FALSE(FNetsh.Runs().isEmpty());
    EXPECT_TRUE(FNetsh.Runs()[0].contains("eth-a"));
    EXPECT_TRUE(boxes.Requests().isEmpty());

    // With FNetsh set to answer 1 and this text, the second click must show exactly one message
    // box, whose text ends with that output.
    FNetsh.Answer(1, "No such interface");
    FMain->miSwitch->Items(0)->Click();
    ASSERT_EQ(boxes.Requests().size(), 1);
    EXPECT_TRUE(boxes.Requests()[0].Text.endsWith("No such interface"));
    // The menu stays usable.
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    EXPECT_EQ(FMain->miSwitch->Count(), 2);
}

class NoProfiles : public AppFixture {
protected:
    // An empty profile list for the fixture, so the tray submenu and the page both start with no
    // rows.
    std::vector<TProfileRow> Profiles() const override { return {}; }
};

TEST_F(NoProfiles, TheSwitchSubmenuIsEmpty) {
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    EXPECT_EQ(FMain->miSwitch->Count(), 0);
    EXPECT_EQ(Page().clProfiles->Count(), 0);
}

TEST_F(Main_, TheToggleCaptionFollowsTheWindowsVisibility) {
    FMain->ActionList->UpdateActions();
    EXPECT_EQ(FMain->miShowHide->Caption(), BrenvoStrings().Show());
    FMain->acToggleVisibility->Execute();
    EXPECT_TRUE(FMain->isVisible());
    FMain->ActionList->UpdateActions();
    EXPECT_EQ(FMain->miShowHide->Caption(), "Hide");
    // The caption is read from the string table at each UpdateActions, so a changed Hide text
    // shows at once; it is set back so later checks see the default.
    BrenvoStrings().SetHide("Verbergen");
    FMain->ActionList->UpdateActions();
    EXPECT_EQ(FMain->miShowHide->Caption(), "Verbergen");
    BrenvoStrings().SetHide("Hide");

    // Minimized, the command brings the window up, and the caption says so.
    FMain->showMinimized();
    FMain->ActionList->UpdateActions();
    EXPECT_EQ(FMain->miShowHide->Caption(), BrenvoStrings().Show());
    FMain->acToggleVisibility->Execute();
    EXPECT_TRUE(FMain->isVisible());
    EXPECT_FALSE(FMain->isMinimized());
}

// StayRunning and Tray set up the case; Ends, Visible and Minimized are what the close must lead
// to.
struct CloseCase {
    bool StayRunning;
    bool Tray;
    bool Visible;
    bool Minimized;
    bool Ends;
};

void PrintTo(const CloseCase& ACase, std::ostream* AOut) {
    *AOut << "StayRunning " << ACase.StayRunning << ", tray " << ACase.Tray;
}

class MainClose : public AppFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MainClose, ClosingFollowsStayRunningAndNeverHidesTheOnlyWayBack) {
    const CloseCase& c = GetParam();
    IpSettings()->SetStayRunning(c.StayRunning);
    if (c.Tray && !FMain->TryShowTray())
        GTEST_SKIP() << "no notification area on this display";
    FMain->show();
    QCloseEvent close;
    // The close event goes straight to the window; accepted means the close goes ahead.
    QCoreApplication::sendEvent(FMain.get(), &close);
    EXPECT_EQ(close.isAccepted(), c.Ends);
    EXPECT_EQ(FMain->isVisible(), c.Visible);
    EXPECT_EQ(FMain->isMinimized(), c.Minimized);
}

// Without StayRunning the close goes ahead and the window hides. With StayRunning but no tray the
// close is refused and the window only minimizes, still visible. With a tray icon the close is
// refused and the window hides.
INSTANTIATE_TEST_SUITE_P(App, MainClose,
                         ::testing::Values(CloseCase{false, false, false, false, true},
                                           CloseCase{true, false, true, true, false},
                                           CloseCase{true, true, false, false, false}));

struct SwitchCase {
    QStringList Arguments;
    bool Minimized;
};

void PrintTo(const SwitchCase& ACase, std::ostream* AOut) {
    *AOut << CaseList(ACase.Arguments);
}

class MinimizedSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(MinimizedSwitch, IsRecognisedInEverySpelling) {
    EXPECT_EQ(HasMinimizedSwitch(GetParam().Arguments), GetParam().Minimized)
        << GetParam().Arguments.join(' ').toStdString();
}

// A slash or a single dash, in any letter case, anywhere in the list counts; no prefix, two
// dashes, a shorter word or a longer one does not.
INSTANTIATE_TEST_SUITE_P(
    App, MinimizedSwitch,
    ::testing::Values(SwitchCase{{"/minimized"}, true}, SwitchCase{{"-minimized"}, true},
                      SwitchCase{{"/MINIMIZED"}, true}, SwitchCase{{"other", "-Minimized"}, true},
                      SwitchCase{{}, false}, SwitchCase{{"minimized"}, false},
                      SwitchCase{{"--minimized"}, false}, SwitchCase{{"/minimize"}, false},
                      SwitchCase{{"/minimized2"}, false}));

TEST_F(Main_, ActivatingTheShownPageDoesNotHideAndShowItAgain) {
    FMain->show();
    ASSERT_EQ(FMain->ActiveFrame(), &Page());
    // Counts the Hide events the page gets; the filter returns false so every event still reaches
    // the page.
    int hides = 0;
    struct HideCounter : QObject {
        int& Count;
        explicit HideCounter(int& ACount) : Count(ACount) {}
        bool eventFilter(QObject*, QEvent* AEvent) override {
            Count += AEvent->type() == QEvent::Hide;
            return false;
        }
    } counter(hides);
    Page().installEventFilter(&counter);
    // Re-activating the tab and setting the already active frame again must not hide the page even
    // once.
    FMain->tabProfiles->SetActive(true);
    FMain->SetActiveFrame(&Page());
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(Page().isVisible());
    Page().removeEventFilter(&counter);
}

// A language whose texts are twice as long as English: every text shows whole, because the
// windows are laid out, not placed.
void DoubleEveryText(QDomElement AElement) {
    for (QDomElement child = AElement.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // An element with child elements is a group and is walked into; only leaf elements hold
        // texts.
        if (!child.firstChildElement().isNull()) {
            DoubleEveryText(child);
            continue;
        }
        const QString text = child.text();
        const QString name = child.tagName();
        if (text.contains(u'<') || name.startsWith("Locale") || name == "Version" || text == "-")
            continue; // markup, the language's own names
        while (child.hasChildNodes())
            child.removeChild(child.firstChild());
        // The leaf's content becomes one text node, its text twice with a space, so Preferences
        // becomes Preferences Preferences, as checked below.
        child.appendChild(child.ownerDocument().createTextNode(text + " " + text));
    }
}

// The texts that AWindow's widgets cannot show whole at their present size.
QStringList CutTexts(QWidget& AWindow) {
    QStringList cut;
    // A visible widget whose horizontal policy is not Ignored counts as cut when narrower than its
    // size hint; only label and button texts are checked, and empty ones are left out.
    for (QWidget* widget : AWindow.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&AWindow) ||
            widget->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            continue; // hidden, or cut on purpose with an ellipsis
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        if (!text.isEmpty() && widget->width() < widget->sizeHint().width())
            cut << text;
    }
    return cut;
}

TEST_F(Main_, TextsTwiceAsLongShowWhole) {
    QTemporaryDir folder;
    const QString english = folder.filePath("english.lng");
    TIpProfileEditor editor;
    TAboutZentrio about;
    LocalizerInstance()->SaveForm(FMain.get(), english);
    LocalizerInstance()->SaveForm(&editor, english);
    LocalizerInstance()->SaveForm(&about, english);
    QFile in(english);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&in));
    DoubleEveryText(document.documentElement());
    const QString longer = folder.filePath("long.lng");
    QFile out(longer);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    QByteArray data = document.toByteArray(); // UTF-8 text, whatever the template declared
    data.replace("encoding=\"UNICODE\"", "encoding=\"UTF-8\"");
    out.write(data);
    out.close();
    // The caption check confirms the doubled language is in use before any layout is measured.
    LocalizerInstance()->LoadLocale(longer, true);
    ASSERT_EQ(FMain->tabPrefs->Caption(), "Preferences Preferences");

    // Each page of the main window is shown in turn and the window shrunk to its minimum size,
    // where a cut text would show first.
    for (bool prefs : {false, true}) {
        SCOPED_TRACE(prefs ? "Preferences" : "Profiles");
        FMain->show();
        FMain->TabControl->OnTabActivate(prefs ? FMain->tabPrefs : FMain->tabProfiles);
        QCoreApplication::processEvents();
        FMain->resize(FMain->minimumSize()); // as small as it lets itself be made
        QCoreApplication::processEvents();
        EXPECT_EQ(CutTexts(*FMain), QStringList());
    }
    // The two dialogs get the same check at their own minimum size.
    for (TForm* dialog : {static_cast<TForm*>(&editor), static_cast<TForm*>(&about)}) {
        SCOPED_TRACE(dialog->Name().toStdString());
        dialog->show();
        QCoreApplication::processEvents();
        dialog->resize(dialog->minimumSize());
        QCoreApplication::processEvents();
        EXPECT_EQ(CutTexts(*dialog), QStringList());
    }
}

} // namespace
