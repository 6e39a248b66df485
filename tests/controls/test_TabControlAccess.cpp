// The tab control by keyboard and as assistive technology sees it: the window-wide shortcuts,
// the arrows on the focused control, the focus frame, and the page tab list with its tabs.
#include "ActiveWindow.h"
#include "ControlsTestKit.h"
#include "OvTabControl.h"

#include <QAccessible>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace {

// Shows the window active, with the first tab active and the focus in the line edit, so each key
// test starts outside the tab control.
class TabControlAccessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ControlsApp(); }

    // A window with the tab control of three tabs above a line edit that has the focus.
    QWidget Window;
    TOvTabControl* Tabs = nullptr;
    QList<TOvTab*> Tab;
    QLineEdit* Edit = nullptr;
    // Every tab passed to OnTabActivate, in order.
    QList<TOvTab*> Activated;

    // The first tab is activated before the handler is attached, so Activated starts empty;
    // ShowActive must succeed before setFocus, since a widget in a window that is not active does
    // not report the focus.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&Window);
        layout->setContentsMargins(0, 0, 0, 0);
        Tabs = new TOvTabControl(&Window, "TabControl");
        for (const char* caption : {"Profiles", "Preferences", "About"}) {
            TOvTab* tab = Tabs->NewTab(QString("tab") + caption);
            tab->SetCaption(caption);
            Tab.append(tab);
        }
        Tab[0]->SetActive(true);
        Tabs->OnTabActivate = [this](TOvTab* ATab) { Activated.append(ATab); };
        Edit = new QLineEdit(&Window);
        layout->addWidget(Tabs);
        layout->addWidget(Edit);
        Window.resize(400, 100);
        ASSERT_TRUE(ShowActive(Window));
        Edit->setFocus();
    }

    // Position of the active tab in Tab, or -1 when none is active, as indexOf finds no null
    // entry.
    int ActiveIndex() const { return int(Tab.indexOf(Tabs->ActiveTab())); }
};

struct ShortcutCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    // E.g. {1, 2, 0}: three presses from the first tab, wrapping back to it on the third.
    QList<int> Sequence; // the active tab after each press, from the first tab
};

// The keys go to the line edit, so the shortcuts must work from anywhere in the window, leave the
// edit with the focus and raise exactly one activation per press.
TEST_F(TabControlAccessTest, ShortcutsStepThroughTheTabsFromAnywhereInTheWindow) {
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const ShortcutCase cases[] = {
        {"Ctrl+Tab wraps", Qt::Key_Tab, Qt::ControlModifier, {1, 2, 0}},
        {"Ctrl+Page Down wraps", Qt::Key_PageDown, Qt::ControlModifier, {1, 2, 0}},
        {"Ctrl+Shift+Tab goes back", Qt::Key_Backtab, ctrlShift, {2, 1, 0}},
        {"Ctrl+Page Up goes back", Qt::Key_PageUp, Qt::ControlModifier, {2, 1, 0}},
    };
    for (const ShortcutCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Tab[0]->SetActive(true);
        // Cleared after the reset, so an event the reset raises is not counted for this case.
        Activated.clear();
        for (int expected : c.Sequence) {
            QTest::keyClick(Edit, c.Key, c.Modifiers);
            EXPECT_EQ(ActiveIndex(), expected);
        }
        EXPECT_EQ(Activated.size(), c.Sequence.size()) << "one activation a press";
        EXPECT_TRUE(Edit->hasFocus()) << "the shortcut took the focus away";
    }
}

// Right in the edit must not move the tabs; Shift+Tab then moves the focus back from the edit to
// the control. There, Right stops at the last tab, Left at the first, Home and End jump, and a
// press that leaves the active tab unchanged raises nothing: seven presses, five events.
TEST_F(TabControlAccessTest, ArrowsHomeAndEndMoveBetweenTabsWhileTheControlHasTheFocus) {
    QTest::keyClick(Edit, Qt::Key_Right);
    EXPECT_EQ(ActiveIndex(), 0) << "arrows elsewhere are not the tab control's";
    QTest::keyClick(Edit, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(Tabs->hasFocus()) << "Tab does not reach the tab control";
    const std::pair<Qt::Key, int> presses[] = {
        {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 2}, {Qt::Key_Home, 0},
        {Qt::Key_Left, 0},  {Qt::Key_End, 2},   {Qt::Key_Left, 1}};
    for (const auto& [key, expected] : presses) {
        QTest::keyClick(Tabs, key);
        EXPECT_EQ(ActiveIndex(), expected) << QKeySequence(key).toString().toStdString();
    }
    EXPECT_EQ(Activated, QList<TOvTab*>({Tab[1], Tab[2], Tab[0], Tab[2], Tab[1]}));
}

// With activation off, neither the window-wide Ctrl+Tab nor Right and End on the focused control
// change the tab or raise OnTabActivate.
TEST_F(TabControlAccessTest, KeysLeaveTheTabsAloneWhileActivationIsOff) {
    Tabs->SetAllowTabActivation(false);
    QTest::keyClick(Edit, Qt::Key_Tab, Qt::ControlModifier);
    Tabs->setFocus();
    QTest::keyClick(Tabs, Qt::Key_Right);
    QTest::keyClick(Tabs, Qt::Key_End);
    EXPECT_EQ(ActiveIndex(), 0);
    EXPECT_TRUE(Activated.isEmpty());
}

// A click activates the tab without moving the focus from the edit, and the tab's corner shows the
// orange fill; with keyboard focus on the control, the active tab's corner and the middle of its
// right edge take the focus frame colour, while the first tab's corner stays more than 20 away
// from it.
TEST_F(TabControlAccessTest, AClickDoesNotTakeTheFocusAndTheFocusedControlFramesTheActiveTab) {
    QTest::mouseClick(Tab[1], Qt::LeftButton);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_TRUE(Edit->hasFocus());
    const QRect tab = Tab[1]->geometry();
    // Grabs anew on each call, so every check sees the current painting.
    const auto pixel = [this](QPoint APoint) { return Tabs->grab().toImage().pixelColor(APoint); };
    EXPECT_TRUE(ColorNear(pixel(tab.topLeft()), QColor(255, 114, 0), 4));

    Tabs->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ColorNear(pixel(tab.topLeft()), FocusFrameColor(), 0));
    EXPECT_TRUE(ColorNear(pixel(QPoint(tab.right(), tab.center().y())), FocusFrameColor(), 0));
    EXPECT_FALSE(ColorNear(pixel(Tab[0]->geometry().topLeft()), FocusFrameColor(), 20))
        << "only the active tab is framed";
}

TEST_F(TabControlAccessTest, ThePageTabListHoldsItsTabsInTheirOrderOnTheControl) {
    // At x = -1 the third tab comes first on screen, so the children must read About, Profiles,
    // Preferences, with only Profiles, active since SetUp, selected.
    Tab[2]->SetLeft(-1); // moved before the others: the order on screen counts
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Tabs);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    ASSERT_EQ(list->childCount(), 3);
    const QStringList expected = {"About", "Profiles", "Preferences"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* tab = list->child(i);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), expected[i]);
        EXPECT_EQ(list->indexOfChild(tab), i);
        EXPECT_EQ(tab->parent(), list);
        EXPECT_EQ(tab->state().selected, expected[i] == "Profiles");
        EXPECT_TRUE(tab->state().selectable && tab->state().focusable);
        EXPECT_FALSE(tab->state().focused);
    }
    // No child has the focus until the control does, then it is the active tab, child 1.
    EXPECT_EQ(list->focusChild(), nullptr);
    Tabs->setFocus();
    EXPECT_EQ(list->focusChild(), list->child(1));
    EXPECT_TRUE(list->child(1)->state().focused);

    QAccessibleInterface* about = list->child(0);
    ASSERT_NE(about->actionInterface(), nullptr);
    // Pressing About must activate Tab[2] once and mark it selected.
    about->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(Tab[2]->Active());
    EXPECT_TRUE(about->state().selected);
    EXPECT_EQ(Activated, QList<TOvTab*>({Tab[2]}));

    // A caption change must show up in the child's name at once.
    Tab[1]->SetCaption("Settings");
    EXPECT_EQ(list->child(2)->text(QAccessible::Name), "Settings");
}

} // namespace
