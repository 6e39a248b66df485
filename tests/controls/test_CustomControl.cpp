// The common base of the custom controls: published properties, colours, alignment and the
// focus and mouse events.
#include "ControlsTestKit.h"
#include "uComponents.h"
#include "uCustomControl.h"

#include <QVBoxLayout>
#include <QtTest/QTest>

namespace {

class CustomControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ControlsApp(); }
};

// Sizes the control before aligning it, so it keeps its width when aligned left or right and its
// height when aligned top or bottom.
TCustomControl* Aligned(QWidget* AParent, TAlign AAlign, QSize ASize) {
    auto* control = new TCustomControl(AParent);
    control->resize(ASize);
    control->SetAlign(AAlign);
    return control;
}

TEST_F(CustomControlTest, PublishesTheSharedProperties) {
    QStringList names;
    for (const QMetaProperty& property : PublishedProperties(&TCustomControl::staticMetaObject))
        names << property.name();
    // Checks the exact order of the published properties as well as which ones there are.
    EXPECT_EQ(names, QStringList({"Name", "Left", "Top", "Width", "Height", "Visible", "Enabled",
                                  "Hint", "Align", "AlignWithMargins", "Color"}));
    QWidget parent;
    TCustomControl control(&parent, "ctl");
    ASSERT_TRUE(control.setProperty("Left", 7));
    ASSERT_TRUE(control.setProperty("Top", 9));
    ASSERT_TRUE(control.setProperty("Width", 30));
    ASSERT_TRUE(control.setProperty("Height", 20));
    EXPECT_EQ(control.geometry(), QRect(7, 9, 30, 20));
    ASSERT_TRUE(control.setProperty("Visible", false));
    EXPECT_TRUE(control.isHidden());
    ASSERT_TRUE(control.setProperty("Hint", "Tip"));
    EXPECT_EQ(control.toolTip(), "Tip");
    // Align is set from the enum's name as a string.
    ASSERT_TRUE(control.setProperty("Align", "alTop"));
    EXPECT_EQ(control.Align(), TCustomControl::alTop);
    EXPECT_EQ(control.property("Name").toString(), "ctl");
}

// 13750737 is 0xD1D1D1; its three bytes are equal, so it reads as the same grey in either byte
// order.
TEST_F(CustomControlTest, ColoursKeepRedInTheLowestByte) {
    struct Case {
        TColor Value;
        QColor Color;
    };
    const Case cases[] = {
        {0x0000FF, QColor(255, 0, 0)}, {0x00FF00, QColor(0, 255, 0)},
        {0xFF0000, QColor(0, 0, 255)}, {13750737, QColor(0xD1, 0xD1, 0xD1)},
        {0, QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // Checked both ways, so a colour converts to a TColor and back unchanged.
        EXPECT_EQ(ColorOf(c.Value), c.Color) << c.Value;
        EXPECT_EQ(ToTColor(c.Color), c.Value);
    }
}

// In a 300x200 parent, top takes rows 0 to 29 and bottom takes 180 to 199, leaving 150 pixels of
// height. Across that band left1 takes x 0 to 49, left2 50 to 79 and right 260 to 299, so client
// gets 80 to 259, which is 180 wide.
TEST_F(CustomControlTest, AlignedControlsShareTheParentInOrder) {
    QWidget parent;
    parent.resize(300, 200);
    auto* left2 = Aligned(&parent, TCustomControl::alLeft, {30, 10});
    auto* top = Aligned(&parent, TCustomControl::alTop, {10, 30});
    auto* client = Aligned(&parent, TCustomControl::alClient, {10, 10});
    auto* bottom = Aligned(&parent, TCustomControl::alBottom, {10, 20});
    auto* right = Aligned(&parent, TCustomControl::alRight, {40, 10});
    auto* left1 = Aligned(&parent, TCustomControl::alLeft, {50, 10});
    left1->SetLeft(0); // before left2, which sits at 0 already: creation order decides
    // Even moved far to the right, left2 stays second among the left-aligned controls.
    left2->SetLeft(1000);
    // Not aligned, so it keeps the bounds it is given and other controls do not push it aside.
    auto* none = new TCustomControl(&parent);
    none->SetBounds(5, 5, 10, 10);
    struct Case {
        TCustomControl* Control;
        QRect Geometry;
    };
    const Case cases[] = {
        {top, QRect(0, 0, 300, 30)},      {bottom, QRect(0, 180, 300, 20)},
        {left1, QRect(0, 30, 50, 150)},   {left2, QRect(50, 30, 30, 150)},
        {right, QRect(260, 30, 40, 150)}, {client, QRect(80, 30, 180, 150)},
        {none, QRect(5, 5, 10, 10)},
    };
    const auto check = [&] {
        for (const Case& c : cases)
            EXPECT_EQ(c.Control->geometry(), c.Geometry)
                << c.Control->Align() << " " << c.Control->x();
    };
    check();
    // A hidden or destroyed control gives its place to the others.
    top->SetVisible(false);
    // With top hidden, client grows from y 0 down to bottom's top at 180.
    EXPECT_EQ(client->geometry(), QRect(80, 0, 180, 180));
    top->SetVisible(true);
    check();
    delete left1;
    // Deleting left1 frees its 50 pixels: left2 moves to x 0, and client starts at 30 and grows to
    // 230 wide.
    EXPECT_EQ(left2->geometry(), QRect(0, 30, 30, 150));
    EXPECT_EQ(client->geometry(), QRect(30, 30, 230, 150));
}

TEST_F(CustomControlTest, AlignmentFollowsTheParentAndKeepsMargins) {
    QWidget parent;
    parent.resize(200, 100);
    auto* top = Aligned(&parent, TCustomControl::alTop, {10, 20});
    auto* client = Aligned(&parent, TCustomControl::alClient, {10, 10});
    client->SetAlignWithMargins(true);
    client->SetMargins(QMargins(1, 2, 3, 4));
    // The margins shrink client inside the free area: x 1 and y 20 + 2, width 200 - 1 - 3 = 196,
    // height 100 - 20 - 2 - 4 = 74.
    EXPECT_EQ(client->geometry(), QRect(1, 22, 196, 74));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // After the shown parent is resized, alignment runs again: top is 300 wide, and client is 300
    // - 4 = 296 by 150 - 26 = 124.
    parent.resize(300, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 20));
    EXPECT_EQ(client->geometry(), QRect(1, 22, 296, 124));
}

TEST_F(CustomControlTest, ControlsInALayoutAreLeftToIt) {
    QWidget parent;
    parent.resize(200, 100);
    auto* layout = new QVBoxLayout(&parent);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* control = Aligned(&parent, TCustomControl::alTop, {10, 20});
    control->setFixedHeight(20);
    layout->addWidget(control);
    layout->addStretch();
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    parent.resize(240, 120);
    QCoreApplication::processEvents();
    // The layout, not alTop, places the control: x and y come from the 10-pixel margins and the
    // width from 240 - 20 = 220.
    EXPECT_EQ(control->geometry(), QRect(10, 10, 220, 20));
}

TEST_F(CustomControlTest, FocusAndMouseEvents) {
    QWidget window;
    auto* first = new TCustomControl(&window);
    auto* second = new TCustomControl(&window);
    for (TCustomControl* control : {first, second})
        control->setFocusPolicy(Qt::StrongFocus);
    QStringList seen;
    // Also checks that the sender passed is the control itself.
    first->OnEnter = [&](TObject* ASender) {
        EXPECT_EQ(ASender, static_cast<TObject*>(first));
        seen << "enter";
    };
    first->OnExit = [&](TObject*) { seen << "exit"; };
    first->OnMouseEnter = [&](TObject*) { seen << "mouse enter"; };
    first->OnMouseLeave = [&](TObject*) { seen << "mouse leave"; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    first->setFocus();
    // Moving focus to the second control makes the first one raise its exit event.
    second->setFocus();
    // Synthetic enter and leave events sent straight to the control, with no real pointer
    // movement.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(first, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(first, &leave);
    // Focus and mouse events arrive in the order they were caused.
    EXPECT_EQ(seen, QStringList({"enter", "exit", "mouse enter", "mouse leave"}));
}

} // namespace
