// The main window: the tray menu and its "Switch" submenu, the Show/Hide caption, closing with
// and without StayRunning, the "minimized" switch, and the pages.
#include "AppTestKit.h"

#include "uBrenvo.Strings.h"
#include "uMessageBox.h"

#include <QCloseEvent>

namespace {

using Main_ = AppFixture;

QStringList Captions(TMenuItem* AMenu) {
    QStringList captions;
    for (int i = 0; i < AMenu->Count(); ++i)
        captions << AMenu->Items(i)->Caption();
    return captions;
}

TEST_F(Main_, TheSwitchSubmenuIsRebuiltOnEveryOpeningWithoutDuplicates) {
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    EXPECT_EQ(Captions(FMain->miSwitch), QStringList({"Office", "Home"}));
    Model().Items(1)->SetName("Home & Away");
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    EXPECT_EQ(Captions(FMain->miSwitch), QStringList({"Office", "Home && Away"}));
    EXPECT_EQ(FMain->miSwitch->Items(1)->iconText(), "Home & Away"); // shown as named
    for (int i = 0; i < FMain->miSwitch->Count(); ++i)
        EXPECT_TRUE(FMain->miSwitch->Items(i)->isEnabled());
}

TEST_F(Main_, WithoutRightsTheSwitchItemsArePresentButDisabledAndDoNothing) {
    SetAdmin(false);
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    ASSERT_EQ(FMain->miSwitch->Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(FMain->miSwitch->Items(i)->isEnabled());
    FMain->miSwitch->Items(0)->OnClick(FMain->miSwitch->Items(0));
    EXPECT_TRUE(FNetsh.Runs().isEmpty());
}

TEST_F(Main_, ATraySwitchAppliesTheProfileAtTheItemsPosition) {
    TMessageBoxRecorder boxes;
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    FMain->miSwitch->Items(0)->Click();
    ASSERT_FALSE(FNetsh.Runs().isEmpty());
    EXPECT_TRUE(FNetsh.Runs()[0].contains("eth-a"));
    EXPECT_TRUE(boxes.Requests().isEmpty());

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
    QCoreApplication::sendEvent(FMain.get(), &close);
    EXPECT_EQ(close.isAccepted(), c.Ends);
    EXPECT_EQ(FMain->isVisible(), c.Visible);
    EXPECT_EQ(FMain->isMinimized(), c.Minimized);
}

INSTANTIATE_TEST_SUITE_P(App, MainClose,
                         ::testing::Values(CloseCase{false, false, false, false, true},
                                           CloseCase{true, false, true, true, false},
                                           CloseCase{true, true, false, false, false}));

struct SwitchCase {
    QStringList Arguments;
    bool Minimized;
};

class MinimizedSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(MinimizedSwitch, IsRecognisedInEverySpelling) {
    EXPECT_EQ(HasMinimizedSwitch(GetParam().Arguments), GetParam().Minimized)
        << GetParam().Arguments.join(' ').toStdString();
}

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
    FMain->tabProfiles->SetActive(true);
    FMain->SetActiveFrame(&Page());
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(Page().isVisible());
    Page().removeEventFilter(&counter);
}

} // namespace
