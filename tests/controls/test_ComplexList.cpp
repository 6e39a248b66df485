// The complex list: row geometry, painting from editors, the live editor of the selected row,
// hot tracking, scrolling, and rows removed, moved or cleared under a selection.
#include "ComplexList.h"
#include "ControlsTestKit.h"

#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QtTest/QTest>

namespace {

// Records what the list paints.
class TRecordingList : public TOvComplexList {
public:
    using TOvComplexList::TOvComplexList;
    // Every clip rectangle passed to Paint, so a test can tell which part of the list was
    // repainted.
    QList<QRect> Painted;

protected:
    void Paint(QPainter& ACanvas, const QRect& AClipRect) override {
        Painted.append(AClipRect);
        TOvComplexList::Paint(ACanvas, AClipRect);
    }
};

// The pointer moved to APos over AWidget (shown or not).
void Hover(QWidget& AWidget, QPoint APos) {
    // The move event is sent straight to the widget, so hot tracking can be driven without showing
    // it.
    QMouseEvent event(QEvent::MouseMove, APos, AWidget.mapToGlobal(APos), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&AWidget, &event);
}

// A 200 by 100 white list whose editors are plain coloured widgets, one per state; rows are 24
// pixels high, the selected row SelectedHeight.
class ComplexListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ControlsApp(); }

    // Editors not placed in the list stay children of Home; tests check that they come back here.
    QWidget Home; // where the editors live while not placed in the list
    QWidget* Editors[3];
    TRecordingList List;
    QList<std::pair<TComplexItem*, QWidget*>> Closed;
    int Selections = 0;
    int SelectedHeight = 24;

    ComplexListTest() {
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            // Indexed by state, the normal editor is red, the hot one green and the selected one
            // blue.
            Editors[i] = new QWidget(&Home);
            Editors[i]->setObjectName(QString("editor%1").arg(i));
            Editors[i]->setAutoFillBackground(true);
            Editors[i]->setPalette(QPalette(colours[i]));
            // Hidden, so an editor can only be seen where the list places it.
            Editors[i]->hide();
        }
        List.resize(200, 100);
        List.SetColor(Qt::white);
        List.OnGetEditor = [this](auto*, TComplexItem*, TComplexListItemState AState) {
            // The same widget is returned for every row in a given state.
            return Editors[AState];
        };
        List.OnCloseEditor = [this](auto*, TComplexItem* AItem, QWidget* AEditor) {
            Closed.append({AItem, AEditor});
        };
        List.OnSelectItem = [this](auto*) { ++Selections; };
        // SelectedHeight is read each time a height is asked for, so a test can change it before
        // adding rows.
        List.OnGetItemHeight = [this](auto*, TComplexItem*, TComplexListItemState AState) {
            return AState == isSelected ? SelectedHeight : 24;
        };
    }

    void AddRows(int ACount) {
        for (int i = 0; i < ACount; ++i)
            List.Add();
    }
    QImage Shot() { return List.grab().toImage(); }
    QColor At(int AX, int AY) { return Shot().pixelColor(AX, AY); }
    // OldTop is the top the list computed for the row at its last layout.
    int Tops(int AIndex) { return List.Items(AIndex)->OldTop(); }
};

TEST_F(ComplexListTest, WithoutHandlersRowsAre24PixelsAndOnlyTheBackgroundIsPainted) {
    TOvComplexList plain;
    plain.resize(100, 100);
    plain.SetColor(Qt::yellow);
    for (int i = 0; i < 3; ++i)
        plain.Add();
    // Rows start one pixel down: row 2 has its top at 1 + 2 * 24 = 49, and three rows make a
    // content height of 73.
    EXPECT_EQ(plain.Items(2)->OldTop(), 1 + 2 * 24);
    EXPECT_EQ(plain.Items(2)->OldHeight(), 24);
    EXPECT_EQ(plain.ContentHeight(), 1 + 3 * 24);
    const QImage image = plain.grab().toImage();
    // Without OnGetEditor only the background is painted, on the rows and the margins alike.
    for (QPoint p : {QPoint(50, 10), QPoint(50, 40), QPoint(1, 1), QPoint(98, 98)})
        EXPECT_TRUE(ColorNear(image.pixelColor(p), Qt::yellow, 0));
}

TEST_F(ComplexListTest, RowsArePaintedFromTheirStateEditor) {
    AddRows(3);
    List.SetItemIndex(1);
    // y = 60 falls in row 2, which spans 49 to 72.
    Hover(List, QPoint(50, 60)); // row 2 hot
    EXPECT_EQ(List.HotItem(), 2);
    const QImage image = Shot();
    EXPECT_TRUE(ColorNear(image.pixelColor(50, 10), Qt::red, 0));    // normal
    // Row 1 spans 25 to 48 and shows the selected editor, placed over it.
    EXPECT_TRUE(ColorNear(image.pixelColor(50, 35), Qt::blue, 0));   // selected: live editor
    EXPECT_TRUE(ColorNear(image.pixelColor(50, 60), Qt::green, 0));  // hot
    // Columns 0 and 199 are one-pixel margins; the editor is placed at x 1 with width 198.
    EXPECT_TRUE(ColorNear(image.pixelColor(0, 10), Qt::white, 0));   // left margin
    EXPECT_TRUE(ColorNear(image.pixelColor(199, 10), Qt::white, 0)); // right margin
    // y = 80 is below the content height of 73.
    EXPECT_TRUE(ColorNear(image.pixelColor(50, 80), Qt::white, 0));  // below the rows
    // Only the selected row's editor is in the list, over its row.
    EXPECT_EQ(Editors[isSelected]->parentWidget(), &List);
    EXPECT_EQ(Editors[isSelected]->geometry(), QRect(1, 25, 198, 24));
    EXPECT_FALSE(Editors[isSelected]->isHidden());
    EXPECT_EQ(Editors[isNormal]->parentWidget(), &Home);
    EXPECT_EQ(Editors[isHot]->parentWidget(), &Home);
    EXPECT_EQ(List.SelectEditor(), Editors[isSelected]);
}

TEST_F(ComplexListTest, ClickSelectsTheRowUnderThePointerOrNoneBelowTheLast) {
    AddRows(3);
    struct Case {
        int Y;
        int Index;
    };
    // y = 80 lies below the last row and y = 0 on the top border above row 0, so both select
    // nothing. Each click changes the selection from the one before, giving six OnSelectItem
    // calls.
    const Case cases[] = {{5, 0}, {30, 1}, {70, 2}, {80, -1}, {60, 2}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Y);
        QTest::mouseClick(&List, Qt::LeftButton, {}, QPoint(50, c.Y));
        EXPECT_EQ(List.ItemIndex(), c.Index);
        // Painting places or removes the live editor, so the editor checks follow a grab.
        Shot();
        EXPECT_EQ(List.SelectEditor() != nullptr, c.Index >= 0);
        EXPECT_EQ(Editors[isSelected]->isVisibleTo(&List), c.Index >= 0);
    }
    EXPECT_EQ(Selections, 6);
    // A right click on row 0 clears the selection.
    QTest::mouseClick(&List, Qt::RightButton, {}, QPoint(50, 5));
    EXPECT_EQ(List.ItemIndex(), -1);
}

TEST_F(ComplexListTest, ClosingTheEditorTellsTheOwnerAndGivesItBack) {
    AddRows(3);
    List.SetItemIndex(0);
    // The grab paints, which puts the selected editor into the list over row 0.
    Shot();
    // Selecting another row closes row 0's editor: OnCloseEditor runs once, and the widget goes
    // back to Home, hidden.
    List.SetItemIndex(2);
    ASSERT_EQ(Closed.size(), 1);
    EXPECT_EQ(Closed[0], std::make_pair(List.Items(0), Editors[isSelected]));
    EXPECT_EQ(Editors[isSelected]->parentWidget(), &Home);
    EXPECT_TRUE(Editors[isSelected]->isHidden());
    Shot();
    // After the next paint the editor sits over row 2, whose top is 1 + 2 * 24 = 49.
    EXPECT_EQ(Editors[isSelected]->geometry(), QRect(1, 49, 198, 24));
}

TEST_F(ComplexListTest, TallerSelectedRowMovesTheRowsBelow) {
    // Set before the rows are added, since row heights come from the handler.
    SelectedHeight = 40;
    AddRows(4);
    EXPECT_EQ(Tops(3), 1 + 3 * 24);
    // Row 1 keeps its top of 25 but grows to 40, so row 2 starts at 65, row 3 at 89, and the
    // content ends at 89 + 24 = 113.
    List.Items(1)->SetSelected(true);
    EXPECT_EQ(Tops(1), 25);
    EXPECT_EQ(List.Items(1)->OldHeight(), 40);
    EXPECT_EQ(Tops(2), 65);
    EXPECT_EQ(Tops(3), 89);
    EXPECT_EQ(List.ContentHeight(), 113);
    // Deselecting lays out 24-pixel rows again, putting row 3 back at 73.
    List.Items(1)->SetSelected(false);
    EXPECT_EQ(Tops(3), 1 + 3 * 24);
}

TEST_F(ComplexListTest, HotTrackingRepaintsOnlyTheRowsThatChanged) {
    AddRows(3);
    // Shown and exposed, so that repaints go through Paint and are recorded.
    List.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&List));
    QTest::mouseMove(&List, QPoint(50, 10));
    QCoreApplication::processEvents();
    // Cleared after the first hover, so only the repaint caused by the change from row 0 to row 1
    // is counted.
    List.Painted.clear();
    QTest::mouseMove(&List, QPoint(50, 35));
    QCoreApplication::processEvents();
    EXPECT_EQ(List.HotItem(), 1);
    ASSERT_FALSE(List.Painted.isEmpty());
    QRegion painted;
    for (const QRect& rect : List.Painted)
        painted += rect;
    // Rows 0 and 1 together span y 1 to 48 and x 1 to 198; margins and row 2 are not repainted.
    EXPECT_EQ(painted.boundingRect(), QRect(1, 1, 198, 48)); // rows 0 and 1 only
    // Leaving the list clears the hot look.
    List.Painted.clear();
    QEvent leave(QEvent::Leave);
    // The Leave event is sent straight to the list.
    QCoreApplication::sendEvent(&List, &leave);
    QCoreApplication::processEvents();
    EXPECT_EQ(List.HotItem(), -1);
    painted = QRegion();
    for (const QRect& rect : List.Painted)
        painted += rect;
    // Only row 1, spanning 25 to 48, loses its hot look and is repainted.
    EXPECT_EQ(painted.boundingRect(), QRect(1, 25, 198, 24));
    List.hide();
}

// The position is clamped to 0 through content height - 100 + 1. Ten rows give content 1 + 10 * 24
// = 241, so 500 becomes 142; three rows give 73, shorter than the window, so the position stays 0
// and the bar is hidden.
TEST_F(ComplexListTest, ScrollPositionRule) {
    struct Case {
        int Rows;
        int Asked;
        int Pos;
    };
    // 100 pixels high: rows of 24 from 1; Max = content height, Page = 100.
    const Case cases[] = {
        {3, 50, 0}, // shorter than the window: cannot scroll
        {3, -5, 0}, {10, 50, 50}, {10, 500, 241 - 100 + 1}, {10, -20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Rows << " rows, asked " << c.Asked);
        TOvComplexList list;
        list.resize(200, 100);
        for (int i = 0; i < c.Rows; ++i)
            list.Add();
        int scrolls = 0;
        list.OnScrollList = [&](auto*) { ++scrolls; };
        list.VScrollBar()->SetPos(c.Asked);
        EXPECT_EQ(list.VScrollBar()->Pos(), c.Pos);
        EXPECT_EQ(list.TopPos(), c.Pos);
        EXPECT_EQ(list.VScrollBar()->Bar()->isVisibleTo(&list), c.Rows == 10);
        // OnScrollList fires once for each SetPos, even when the clamped position is still 0.
        EXPECT_EQ(scrolls, 1);
    }
}

TEST_F(ComplexListTest, WheelScrollsBy24PerStep) {
    AddRows(10);
    const auto wheel = [&](int ADelta) {
        // A wheel event with a vertical angle delta; 120 is one notch, and a negative delta
        // scrolls down.
        QWheelEvent event(QPointF(50, 50), List.mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, ADelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(&List, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(wheel(-120));
    EXPECT_EQ(List.TopPos(), 24);
    // Row 0 spans 1 to 24, so at position 24 its last pixel is still the top one; at position 72,
    // row 2, spanning 49 to 72, is the top item.
    EXPECT_EQ(List.TopItem(), 0); // row 0 reaches down to 25
    wheel(-240);
    EXPECT_EQ(List.TopPos(), 72);
    EXPECT_EQ(List.TopItem(), 2);
    // Half a notch is kept; the second 60 completes a step and scrolls up 24, from 72 to 48.
    wheel(60); // half a step: kept for the next one
    EXPECT_EQ(List.TopPos(), 72);
    wheel(60);
    EXPECT_EQ(List.TopPos(), 48);
    // Ten notches up ask for 240 pixels and are clamped at 0.
    wheel(1200);
    EXPECT_EQ(List.TopPos(), 0);
}

TEST_F(ComplexListTest, ScrollingHidesAndShowsTheLiveEditor) {
    AddRows(10);
    List.SetItemIndex(1);
    Shot();
    ASSERT_FALSE(Editors[isSelected]->isHidden());
    // At position 100 the view shows 100 to 199; row 1 is out of view, and row 4, spanning 97 to
    // 120, is the top item.
    List.VScrollBar()->SetPos(100); // row 1 (25 to 49) out of view
    Shot();
    EXPECT_TRUE(Editors[isSelected]->isHidden());
    EXPECT_EQ(List.TopItem(), 4);
    List.VScrollBar()->SetPos(10);
    Shot();
    EXPECT_FALSE(Editors[isSelected]->isHidden());
    // The editor's y is the row's top minus the scroll position.
    EXPECT_EQ(Editors[isSelected]->y(), 25 - 10);
    // A row that is partly in view is painted at its place.
    List.VScrollBar()->SetPos(30);
    // At position 30, row 1 moves up to span -5 to 18 and row 2 begins at 19, so y 20 shows the
    // red normal editor.
    EXPECT_TRUE(ColorNear(At(50, 0), Qt::blue, 0)); // row 1 spans -5 to 19
    EXPECT_TRUE(ColorNear(At(50, 20), Qt::red, 0));
}

TEST_F(ComplexListTest, OnScreenRowsStayInPlaceWhileScrolling) {
    // What the window shows, not a fresh rendering: rows rendered onto the window and the
    // pixels moved by scrolling must land where the rows are.
    AddRows(10);
    List.SetItemIndex(1);
    // The list sits away from the window's corner, so grab coordinates must be offset by 30 and
    // 40.
    QWidget window; // the list inside a window, away from its corner
    window.resize(300, 200);
    List.setParent(&window);
    List.move(30, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    // Scrolls both down and back up, ending at 0.
    for (int pos : {10, 20, 30, 44, 20, 0}) {
        SCOPED_TRACE(pos);
        List.VScrollBar()->SetPos(pos);
        QCoreApplication::processEvents();
        // grabWindow reads what is on screen, so pixels copied wrongly while scrolling would show
        // here where a fresh grab would not.
        const QImage shown =
            window.screen()->grabWindow(window.winId(), 30, 40, 200, 100).toImage();
        for (int y = 0; y < 100; y += 3) {
            TComplexItem* item = List.ItemAt(QPoint(50, y));
            // The list has the window's focus: the selected row wears the frame at its edges.
            const QRect row = item ? List.ItemRect(item) : QRect();
            const bool frame = item && item->Selected() && List.hasFocus() &&
                               (y < row.top() + TCustomComplexList::FocusFrameWidth ||
                                y > row.bottom() - TCustomComplexList::FocusFrameWidth);
            const QColor expected = !item              ? QColor(Qt::white)
                                    : frame            ? FocusFrameColor()
                                    : item->Selected() ? QColor(Qt::blue)
                                                       : QColor(Qt::red);
            // ASSERT ends the case at the first wrong pixel.
            ASSERT_TRUE(ColorNear(shown.pixelColor(50, y), expected, 0)) << y;
        }
    }
    // List is a fixture member, not a heap object; it is detached so that destroying the local
    // window does not delete it.
    List.setParent(nullptr);
}

TEST_F(ComplexListTest, RemovingMovingOrClearingUnderASelectionLeavesNoStaleEditor) {
    struct Case {
        const char* Name;
        std::function<void(TOvComplexList&)> Change;
        int Count;
        bool StillSelected;
    };
    // Deleting hot row 4 keeps the selection; moving and sorting keep the same selected item
    // object; removing, deleting or clearing the selected row closes its editor. Every change
    // clears the hot item.
    const Case cases[] = {
        {"remove selected", [](TOvComplexList& L) { L.Remove(L.Items(2)); }, 4, false},
        {"delete selected", [](TOvComplexList& L) { L.Delete(2); }, 4, false},
        {"delete hot", [](TOvComplexList& L) { L.Delete(4); }, 4, true},
        {"move selected", [](TOvComplexList& L) { L.Items(2)->SetIndex(0); }, 5, true},
        {"clear", [](TOvComplexList& L) { L.Clear(); }, 0, false},
        {"sort",
         [](TOvComplexList& L) {
             L.Sort([](auto* A, auto* B) { return A->Index() < B->Index() ? 1 : -1; });
         },
         5, true},
    };
    // 200 pixels high, so all five rows, ending at 121, can be seen and row 4 can be hovered.
    List.resize(200, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        List.Clear();
        AddRows(5);
        List.SetItemIndex(2);
        // y = 4 * 24 + 5 = 101 lies in row 4, which spans 97 to 120.
        Hover(List, QPoint(50, 4 * 24 + 5));
        ASSERT_EQ(List.HotItem(), 4);
        Shot();
        // Reset after the grab, so only the editor closed by the change is counted.
        Closed.clear();
        TComplexItem* selected = List.Selected();
        c.Change(List);
        EXPECT_EQ(List.Count(), c.Count);
        EXPECT_EQ(List.HotItem(), -1);
        EXPECT_EQ(List.Selected() == selected, c.StillSelected);
        if (!c.StillSelected) {
            EXPECT_EQ(List.Selected(), nullptr);
            EXPECT_EQ(List.SelectEditor(), nullptr);
            ASSERT_EQ(Closed.size(), 1);
            EXPECT_EQ(Closed[0].second, Editors[isSelected]);
            EXPECT_EQ(Editors[isSelected]->parentWidget(), &Home);
        }
        // Painting afterwards asks for editors of live rows only.
        List.OnGetEditor = [&](auto*, TComplexItem* AItem, TComplexListItemState AState) {
            EXPECT_GE(List.IndexOf(AItem), 0);
            return Editors[AState];
        };
        Shot();
        if (c.StillSelected) {
            // After painting, the live editor sits over the selected row at its new place.
            EXPECT_EQ(Editors[isSelected]->geometry(), List.ItemRect(List.Selected()));
        }
    }
}

TEST_F(ComplexListTest, ItemIndexFindAndUpdates) {
    int a = 1, b = 2;
    List.Add(&a);
    TComplexItem* second = List.Add(&b);
    // Find by shared pointer matches the object set as the data interface, here through a
    // shared_ptr<void> to the same int.
    auto intf = std::make_shared<int>(3);
    second->SetDataIntf(intf);
    EXPECT_EQ(List.Find(&b), second);
    EXPECT_EQ(List.Find(std::shared_ptr<void>(intf)), second);
    // A pointer held by no row finds nothing.
    EXPECT_EQ(List.Find(&Selections), nullptr);
    List.SetItemIndex(1);
    EXPECT_TRUE(second->Selected());
    // An index beyond the rows leaves no row selected.
    List.SetItemIndex(7);
    EXPECT_EQ(List.ItemIndex(), -1);
    // Inserting at 0 shifts the others down: the second row becomes index 2, with top 1 + 2 * 24 =
    // 49.
    TComplexItem* inserted = List.Insert(0);
    EXPECT_EQ(inserted->Index(), 0);
    EXPECT_EQ(second->Index(), 2);
    EXPECT_EQ(Tops(2), 49);
    // Inside an update nothing is laid out until the end.
    List.BeginUpdate();
    List.BeginUpdate();
    List.Add();
    List.EndUpdate();
    EXPECT_EQ(List.Items(3)->OldHeight(), -1);
    List.EndUpdate();
    // After the outer EndUpdate the new row has its top at 1 + 3 * 24 = 73.
    EXPECT_EQ(Tops(3), 73);
}

TEST_F(ComplexListTest, DestroyedListGivesTheLiveEditorBack) {
    // QPointer becomes null if the editor is deleted, so the test can tell whether the list gave
    // it back or destroyed it.
    QPointer<QWidget> editor = Editors[isSelected];
    {
        TOvComplexList list;
        list.resize(100, 100);
        list.OnGetEditor = [this](auto*, TComplexItem*, TComplexListItemState AState) {
            return Editors[AState];
        };
        list.Add();
        list.SetItemIndex(0);
        // The grab paints, placing the live editor in the list.
        list.grab();
        ASSERT_EQ(editor->parentWidget(), &list);
    }
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->parentWidget(), &Home);
}

TEST_F(ComplexListTest, WidgetCountDoesNotGrowWithTheRows) {
    // The fixture list is refilled, and the selected middle row is scrolled to the top so its
    // editor is placed.
    const auto widgets = [&](int ARows) {
        List.Clear();
        AddRows(ARows);
        List.SetItemIndex(ARows / 2);
        List.VScrollBar()->SetPos(List.Items(ARows / 2)->OldTop());
        Shot();
        return List.findChildren<QWidget*>().size();
    };
    // The child widget count is the same for 10 rows as for 2000.
    EXPECT_EQ(widgets(10), widgets(2000));
}

} // namespace
