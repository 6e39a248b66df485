// The hold combobox: the selection rules, the wheel, the list placed over the box,
// press-hold-release choosing, closing on deactivation, and the arrows at chosen pixels.
#include "ControlsTestKit.h"
#include "HoldCombobox.h"
#include "uExceptions.h"

#include <QtTest/QTest>

namespace {

class HoldComboboxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ControlsApp(); }

    QWidget Window;
    THoldCombobox* Box = nullptr;
    int Changes = 0;

    // The window leaves room above and below the box, so the list can open over it without hitting
    // the window's edges.
    void SetUp() override {
        Window.resize(300, 400);
        Window.move(100, 100);
        Box = new THoldCombobox(&Window, "cbAdapter");
        Box->setGeometry(40, 200, 150, 24);
        // Each change must come from this box.
        Box->OnChange = [this](auto* ASender) {
            EXPECT_EQ(dynamic_cast<THoldCombobox*>(ASender), Box);
            ++Changes;
        };
    }

    void AddItems(int ACount) {
        for (int i = 0; i < ACount; ++i)
            Box->Items()->Add()->SetCaption(QString("Item %1").arg(i));
    }

    void Show() {
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    // The point of APopup lying over the box point ABoxPoint.
    QPoint OverBox(QPoint ABoxPoint) {
        return Box->Popup()->mapFromGlobal(Box->mapToGlobal(ABoxPoint));
    }
};

// Cases run in order on one box with three items, so each starts from the previous state:
// out-of-range values throw, keep the index and raise no event.
TEST_F(HoldComboboxTest, ItemIndexRules) {
    AddItems(3);
    struct Case {
        int Value;
        bool Fails;
        int Index;
        int Changes;
    };
    const Case cases[] = {
        {1, false, 1, 1}, {1, false, 1, 1}, // unchanged: no event
        {3, true, 1, 1},  {7, true, 1, 1},  {-2, true, 1, 1}, {2, false, 2, 2}, {-1, false, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        if (c.Fails) {
            try {
                Box->SetItemIndex(c.Value);
                ADD_FAILURE() << "no error";
            } catch (const EArgumentError& e) {
                EXPECT_EQ(e.Message(), "Index out of bounds");
            }
        } else {
            Box->SetItemIndex(c.Value);
        }
        EXPECT_EQ(Box->ItemIndex(), c.Index);
        EXPECT_EQ(Changes, c.Changes);
    }
    // The published ItemIndex property reads the same value, -1 after the last case cleared it.
    EXPECT_EQ(Box->property("ItemIndex").toInt(), -1);
}

TEST_F(HoldComboboxTest, ClearRaisesChangeOnlyWhenSomethingWasSelected) {
    AddItems(3);
    Box->SetItemIndex(2);
    Changes = 0;
    Box->Clear();
    EXPECT_EQ(Box->ItemIndex(), -1);
    EXPECT_EQ(Box->GetItemCount(), 0);
    EXPECT_EQ(Changes, 1);
    // A second Clear has nothing selected and nothing to remove, so it raises no event.
    Box->Clear();
    EXPECT_EQ(Changes, 1);
}

TEST_F(HoldComboboxTest, DeletingTheSelectedItemClearsTheSelection) {
    AddItems(3);
    Box->SetItemIndex(2);
    Changes = 0;
    Box->Items()->Delete(2);
    EXPECT_EQ(Box->ItemIndex(), -1);
    EXPECT_EQ(Changes, 1);
    Box->grab(); // paints without the deleted item
}

TEST_F(HoldComboboxTest, ItemsFindTheirDataAndRefuseBadIndexes) {
    int a = 0, b = 0;
    Box->Items()->Add()->SetData(&a);
    TComboItem* second = Box->Items()->Add();
    second->SetData(&b);
    // IndexOfObject matches items by their data pointer; a pointer no item holds gives -1.
    EXPECT_EQ(Box->Items()->IndexOfObject(&b), 1);
    EXPECT_EQ(Box->Items()->IndexOfObject(&Changes), -1);
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(second->ImageIndex(), -1);
    // With two items, index 2 is out of range.
    EXPECT_THROW(Box->Items()->Items(2), EArgumentError);
    EXPECT_THROW(Box->Items()->Delete(-1), EArgumentError);
}

// One wheel step is 120. Turning down from 0 by -360 asks for three steps but stops at the last
// index, 2. Turning up with nothing selected leaves nothing selected, while turning down selects
// row 0.
TEST_F(HoldComboboxTest, WheelStepsThroughTheItemsAndStopsAtTheEnds) {
    struct Case {
        int Items;
        int Start;
        int Delta; // wheel-down turns are negative
        int Index;
    };
    const Case cases[] = {
        {3, 0, -120, 1},  {3, 2, -120, 2},  {3, 1, 120, 0},  {3, 0, 120, 0},
        {3, -1, 120, -1}, {3, -1, -120, 0}, {3, 0, -360, 2}, {0, -1, -120, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Start << " " << c.Delta);
        // Each case rebuilds the items, since the cases differ in count.
        Box->Clear();
        AddItems(c.Items);
        Box->SetItemIndex(c.Start);
        QWheelEvent event(QPointF(5, 5), Box->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, c.Delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(Box, &event);
        // The box accepts the wheel event in every case, even when the index cannot move.
        EXPECT_TRUE(event.isAccepted());
        EXPECT_EQ(Box->ItemIndex(), c.Index);
    }
}

TEST_F(HoldComboboxTest, ListOpensWithTheSelectedRowOverTheBox) {
    AddItems(10);
    TComboPopup* popup = Box->Popup();
    // Sets up the list by hand, so its geometry can be checked without opening it.
    popup->SetOwnerControl(Box);
    popup->SetItems(Box->Items());
    const QPoint origin = Box->mapToGlobal(QPoint(0, 0));
    for (int index : {-1, 0, 1, 6, 9}) {
        SCOPED_TRACE(index);
        popup->SetItemIndex(index);
        const QRect geometry = popup->PopupGeometry();
        // For index 6 the list's top is the box top - 2 - 144, so row 6 lands on the box; the
        // height is 10 rows of 24 plus 4. Index -1 is placed like 0.
        EXPECT_EQ(geometry,
                  QRect(origin.x(), origin.y() - 2 - 24 * std::max(index, 0), 150, 24 * 10 + 4));
        // The row of the selected item (or the first) covers the box exactly.
        const QRect row = popup->RowRect(std::max(index, 0)).translated(geometry.topLeft());
        EXPECT_EQ(row.topLeft().y(), origin.y());
        EXPECT_EQ(row.height(), Box->height());
    }
}

TEST_F(HoldComboboxTest, PressHoldAndRelease) {
    struct Case {
        const char* Name;
        int Start;
        // Release rows are counted from the box: 12 + 48 is two 24-pixel rows below, so row 3
        // becomes 5.
        QPoint Release; // in box coordinates
        int Index;
        int Changes;
    };
    const Case cases[] = {
        {"quick click", 3, {20, 12}, 3, 0},
        {"quick click without selection", -1, {20, 12}, 0, 1},
        {"two rows down", 3, {20, 12 + 48}, 5, 1},
        {"one row up", 3, {20, 12 - 24}, 2, 1},
        {"far below the list", 3, {20, 400}, 3, 0},
        {"beside the list", 3, {-30, 12}, 3, 0},
    };
    Show();
    AddItems(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Box->SetItemIndex(c.Start);
        Changes = 0;
        // Pressing opens the list at once; the mouse moves and releases on the list while the
        // button is still held.
        QTest::mousePress(Box, Qt::LeftButton, {}, QPoint(20, 12));
        TComboPopup* popup = Box->Popup();
        ASSERT_TRUE(popup->isVisible());
        // The open list takes exactly the geometry computed for it.
        EXPECT_EQ(popup->geometry(), popup->PopupGeometry());
        QTest::mouseMove(popup, OverBox(c.Release));
        QTest::mouseRelease(popup, Qt::LeftButton, {}, OverBox(c.Release));
        // Every release closes the list; a release far below or beside the list keeps the
        // selection and raises no event.
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(Box->ItemIndex(), c.Index);
        EXPECT_EQ(Changes, c.Changes);
    }
}

TEST_F(HoldComboboxTest, ListClosesWhenTheApplicationIsDeactivated) {
    Show();
    AddItems(3);
    Box->SetItemIndex(1);
    Changes = 0;
    QTest::mousePress(Box, Qt::LeftButton, {}, QPoint(20, 12));
    ASSERT_TRUE(Box->Popup()->isVisible());
    // Emits the application's state signal directly, as if the application had been deactivated.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(Box->Popup()->isVisible());
    EXPECT_EQ(Box->ItemIndex(), 1);
    EXPECT_EQ(Changes, 0);
    // Ends the press that is still held, so it does not carry over to later code.
    QTest::mouseRelease(Box, Qt::LeftButton, {}, QPoint(20, 12));
}

TEST_F(HoldComboboxTest, ArrowsAndCaptionAtChosenPixels) {
    AddItems(2);
    Box->resize(150, 25);
    // A pixel counts as dark when its lightness is under 100.
    const auto dark = [](const QImage& AImage, int AX, int AY) {
        return AImage.pixelColor(AX, AY).lightness() < 100;
    };
    // The arrows' left column, 14 pixels from the right edge.
    const int left = 150 - 14;
    // The arrows sit around the vertical middle, 12: the up arrow's top row is 7 and the down
    // arrow's top row is 13.
    const int up = 25 / 2 - 5;
    const int down = 25 / 2 + 1;
    const QImage image = Box->grab().toImage();
    struct Case {
        int X, Y;
        bool Dark;
    };
    const Case cases[] = {
        // Up arrow: 2, 4 and 6 pixels wide from its top row down.
        {left + 2, up, true},
        {left + 3, up, true},
        {left + 1, up, false},
        {left + 4, up, false},
        {left + 1, up + 1, true},
        {left + 4, up + 1, true},
        {left, up + 1, false},
        {left, up + 2, true},
        {left + 5, up + 2, true},
        {left + 6, up + 2, false},
        {left + 2, up + 3, false},
        // Down arrow: 6, 4 and 2 pixels wide.
        {left, down, true},
        {left + 5, down, true},
        {left - 1, down, false},
        {left + 6, down, false},
        {left + 1, down + 1, true},
        {left, down + 1, false},
        {left + 2, down + 2, true},
        {left + 1, down + 2, false},
        {left + 2, down - 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dark(image, c.X, c.Y), c.Dark) << c.X - left << "," << c.Y;
    // The caption lies between 5 pixels from the left and the arrows.
    const auto captionPixels = [&](const QImage& AImage) {
        int count = 0;
        for (int y = 3; y < 22; ++y)
            for (int x = 5; x < left; ++x)
                count += dark(AImage, x, y);
        return count;
    };
    // Nothing is selected, so no caption is drawn.
    EXPECT_EQ(captionPixels(image), 0);
    Box->SetItemIndex(1);
    const QImage selected = Box->grab().toImage();
    // Once item 1 is selected, its caption must darken more than 20 pixels.
    EXPECT_GT(captionPixels(selected), 20);
}

} // namespace
