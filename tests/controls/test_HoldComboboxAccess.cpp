// The hold combobox by keyboard and as assistive technology sees it: the keys that change the
// value without opening the list, the keys that open, move in and close the list, the focus
// frame, and the combo box with its list and items.
#include "ActiveWindow.h"
#include "ControlsTestKit.h"
#include "HoldCombobox.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest/QTest>

namespace {

// Fixture that builds a shown, active window holding a labelled hold combobox that has focus, so
// key clicks reach the box and accessibility queries see a live widget.
class HoldComboboxAccessTest : public ::testing::Test {
protected:
    // The controls application must exist before any widget is built; creating it once per suite
    // gives every test the same instance.
    static void SetUpTestSuite() { ControlsApp(); }

    // A shown window with the label "&Adapter" for a box of three items.
    QWidget Window;
    QLabel* Label = nullptr;
    THoldCombobox* Box = nullptr;
    // Counts OnChange calls. Tests reset it to zero just before the action they check, so only
    // that action's changes are counted.
    int Changes = 0;

    void SetUp() override {
        Window.resize(300, 300);
        Label = new QLabel("&Adapter", &Window);
        Box = new THoldCombobox(&Window, "cbAdapter");
        // The buddy link is what the accessibility test relies on for the box's name "Adapter"
        // (the & dropped) and for its Label relation.
        Label->setBuddy(Box);
        Label->setGeometry(10, 100, 60, 24);
        Box->setGeometry(80, 100, 150, 24);
        for (const char* caption : {"eth0", "eth1", "wlan0"})
            Box->Items()->Add()->SetCaption(caption);
        // Ignores the sender and only counts; captures this, so it must not outlive the fixture.
        Box->OnChange = [this](auto*) { ++Changes; };
        // ASSERT in SetUp ends the test if the window cannot be made active, since key clicks and
        // focus checks would then fail for an unrelated reason.
        ASSERT_TRUE(ShowActive(Window));
        Box->setFocus();
    }
    // Closes a list left open, for example by a failed assertion, so the popup does not outlive
    // the test's window.
    void TearDown() override {
        if (Box->Popup()->isVisible())
            Box->Popup()->close();
    }

    // Asks Qt for the box's interface on each call; the returned pointer belongs to Qt's
    // accessibility cache, not to the caller.
    QAccessibleInterface* BoxInterface() const {
        return QAccessible::queryAccessibleInterface(Box);
    }
};

// One row of the value-key table: start index (-1 for none), key pressed, and expected index; Name
// labels the row in failure output.
struct ValueKeyCase {
    const char* Name;
    int Start;
    Qt::Key Key;
    int Expected;
};

TEST_F(HoldComboboxAccessTest, ArrowsHomeAndEndChangeTheValueWithoutOpeningTheList) {
    // Covers moving from no selection, moving within range, clamping at both ends, and jumping to
    // the first or last item. For example, "down at the last" starts at index 2 of 3 items and
    // must stay at 2 without raising a change.
    const ValueKeyCase cases[] = {
        {"down from none", -1, Qt::Key_Down, 0},
        {"down", 0, Qt::Key_Down, 1},
        {"down at the last", 2, Qt::Key_Down, 2},
        {"up", 2, Qt::Key_Up, 1},
        {"up at the first", 0, Qt::Key_Up, 0},
        {"home", 2, Qt::Key_Home, 0},
        {"end", 0, Qt::Key_End, 2},
    };
    for (const ValueKeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Box->SetItemIndex(c.Start);
        // Reset after SetItemIndex, so a change raised by setting the start value is not counted.
        Changes = 0;
        QTest::keyClick(Box, c.Key);
        EXPECT_EQ(Box->ItemIndex(), c.Expected);
        // One change event is expected exactly when the index moved; a key clamped at an end must
        // not raise OnChange.
        EXPECT_EQ(Changes, c.Start == c.Expected ? 0 : 1);
        EXPECT_FALSE(Box->DroppedDown());
    }
    // With nothing to choose from, nothing happens.
    Box->Clear();
    // With all items cleared, End and Down must leave the index at -1, the no-selection value.
    QTest::keyClick(Box, Qt::Key_End);
    QTest::keyClick(Box, Qt::Key_Down);
    EXPECT_EQ(Box->ItemIndex(), -1);
}

TEST_F(HoldComboboxAccessTest, OpeningKeysShowTheListWithTheSelectedItemHighlighted) {
    // The four ways to open the list, each with its modifier, so one loop checks them all.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Down, Qt::AltModifier},
                                                              {Qt::Key_Up, Qt::AltModifier},
                                                              {Qt::Key_F4, Qt::NoModifier},
                                                              {Qt::Key_Space, Qt::NoModifier}};
    for (const auto& [key, modifiers] : keys) {
        // Puts the key combination in failure output so a failing pass can be told apart.
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        Box->SetItemIndex(1);
        Changes = 0;
        QTest::keyClick(Box, key, modifiers);
        ASSERT_TRUE(Box->DroppedDown());
        // The highlighted row starts at the current value, index 1.
        EXPECT_EQ(Box->Popup()->HotRow(), 1);
        // The popup must sit where PopupGeometry computes, not where the window system chose.
        EXPECT_EQ(Box->Popup()->geometry(), Box->Popup()->PopupGeometry());
        // Escape goes to the popup, which takes the keys while the list is open.
        QTest::keyClick(Box->Popup(), Qt::Key_Escape);
        EXPECT_FALSE(Box->DroppedDown());
        EXPECT_EQ(Box->ItemIndex(), 1);
        // Escape closes without choosing, so the index stays 1 and no change is raised.
        EXPECT_EQ(Changes, 0) << "Escape changed the value";
    }
    // Nothing selected: the first item is highlighted.
    Box->SetItemIndex(-1);
    // With no selection (index -1), opening highlights row 0.
    QTest::keyClick(Box, Qt::Key_F4);
    EXPECT_EQ(Box->Popup()->HotRow(), 0);
}

TEST_F(HoldComboboxAccessTest, KeysInTheOpenListMoveTheHighlightAndReturnChoosesIt) {
    Box->SetItemIndex(0);
    Changes = 0;
    // Opens with the value at 0, so the highlight starts on row 0.
    QTest::keyClick(Box, Qt::Key_Down, Qt::AltModifier);
    TComboPopup* list = Box->Popup();
    // Pairs of key and expected highlighted row: Up at row 0 stays 0, Down at the last row stays
    // 2, Home and End jump to 0 and 2.
    const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Up, 0},   {Qt::Key_Down, 1},
                                             {Qt::Key_Down, 2}, {Qt::Key_Down, 2},
                                             {Qt::Key_Home, 0}, {Qt::Key_End, 2}};
    for (const auto& [key, expected] : moves) {
        QTest::keyClick(list, key);
        EXPECT_EQ(list->HotRow(), expected);
    }
    // Moving the highlight alone must not change the value while the list is open.
    EXPECT_EQ(Box->ItemIndex(), 0) << "moving in the list already changed the value";
    // From row 2, Up highlights row 1, and Return chooses it: the list closes and exactly one
    // change is raised.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(Box->DroppedDown());
    EXPECT_EQ(Box->ItemIndex(), 1);
    EXPECT_EQ(Changes, 1);

    // F4 and Alt+Up choose too, as in a stock combo box.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F4, Qt::NoModifier}, std::pair{Qt::Key_Up, Qt::AltModifier}}) {
        // Each pass reopens with F4. In the first pass the value is 1, so Down highlights row 2;
        // in the second, Down stays on the last row. F4 or Alt+Up then closes the list.
        QTest::keyClick(Box, Qt::Key_F4);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, key, modifiers);
        EXPECT_FALSE(Box->DroppedDown());
    }
    // Both closing keys chose the highlighted row, so the value ends at 2.
    EXPECT_EQ(Box->ItemIndex(), 2);
}

// Pixel (3, 3) lies inside the box near its border, where the focus frame is painted. With focus
// the exact frame colour is required; without focus even a tolerance of 20 must not match.
TEST_F(HoldComboboxAccessTest, TheFocusedBoxWearsTheFocusFrame) {
    const QPoint corner(3, 3);
    EXPECT_TRUE(ColorNear(Box->grab().toImage().pixelColor(corner), FocusFrameColor(), 0));
    // A QLabel takes no focus by default, so its policy is raised to let it take focus away from
    // the box.
    Label->setFocusPolicy(Qt::StrongFocus);
    Label->setFocus();
    EXPECT_FALSE(ColorNear(Box->grab().toImage().pixelColor(corner), FocusFrameColor(), 20));
}

TEST_F(HoldComboboxAccessTest, AComboBoxNamedByItsValueOrItsLabelWithItsListOfItems) {
    QAccessibleInterface* box = BoxInterface();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::ComboBox);
    // Nothing chosen: its label names it.
    EXPECT_EQ(box->text(QAccessible::Name), "Adapter");
    // With no item chosen, the value text is empty.
    EXPECT_EQ(box->text(QAccessible::Value), "");
    Box->SetItemIndex(1);
    // Once an item is chosen, the name follows its caption instead of the label.
    EXPECT_EQ(box->text(QAccessible::Name), "eth1");
    EXPECT_EQ(box->text(QAccessible::Value), "eth1");
    bool labelled = false;
    // Scans the Label relations for one whose object is the buddy label.
    for (const auto& [other, relation] : box->relations(QAccessible::Label))
        labelled = labelled || other->object() == Label;
    EXPECT_TRUE(labelled) << "the label is not given as the box's label";
    EXPECT_TRUE(box->state().focused);
    // While closed, the box reports itself as expandable and collapsed, not expanded.
    EXPECT_TRUE(box->state().expandable && box->state().collapsed);
    EXPECT_FALSE(box->state().expanded);

    // The box exposes exactly one child, the list, even while the popup is closed.
    ASSERT_EQ(box->childCount(), 1);
    QAccessibleInterface* list = box->child(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->parent(), box);
    EXPECT_EQ(box->indexOfChild(list), 0);
    ASSERT_EQ(list->childCount(), 3);
    const QStringList captions = {"eth0", "eth1", "wlan0"};
    // Each item has the list as its parent, is found again at its own index by indexOfChild, is
    // selected only at index 1, and is invisible while the list is closed.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* item = list->child(i);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), captions[i]);
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), i);
        EXPECT_EQ(item->state().selected, i == 1);
        EXPECT_TRUE(item->state().invisible) << "the closed list shows nothing";
    }

    // Open: expanded, the highlighted item focused and placed on the screen.
    box->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    ASSERT_TRUE(Box->DroppedDown());
    EXPECT_TRUE(box->state().expanded);
    // The highlighted row, 1 (the current value), is reported as focused and as the list's focus
    // child.
    EXPECT_TRUE(list->child(1)->state().focused);
    EXPECT_EQ(list->focusChild(), list->child(1));
    const QRect row = Box->Popup()->RowRect(2);
    // Item rectangles are in screen coordinates: the popup's row rectangle moved through
    // mapToGlobal, with its size kept.
    EXPECT_EQ(list->child(2)->rect(), QRect(Box->Popup()->mapToGlobal(row.topLeft()), row.size()));

    // Pressing an item chooses it and closes the list.
    Changes = 0;
    // Pressing item 2 through accessibility chooses it and closes the list, raising one change as
    // the value moves from 1 to 2.
    list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(Box->DroppedDown());
    EXPECT_EQ(Box->ItemIndex(), 2);
    EXPECT_EQ(Changes, 1);

    // Items that go leave invalid interfaces.
    QAccessibleInterface* last = list->child(2);
    Box->Items()->Delete(2);
    EXPECT_EQ(list->childCount(), 2);
    EXPECT_FALSE(last->isValid());
    // With the chosen item gone, the name falls back to the label.
    EXPECT_EQ(box->text(QAccessible::Name), "Adapter");
}

} // namespace
