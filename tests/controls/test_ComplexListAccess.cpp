// The complex list by keyboard and as assistive technology sees it: the keys that move the
// selection, Return, the tab order through the selected row's editor, the focus frame, and the
// list, its rows and the live editor in the accessibility tree.
#include "ComplexList.h"
#include "ActiveWindow.h"
#include "ControlsTestKit.h"

#include <QAccessible>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace {

// Every test builds a fresh window from SetUp; only some show it, and the ones that don't drive
// the list by sending keys or calling accessibility methods directly.
class ComplexListAccessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ControlsApp(); }

    // A window with a button, the list of ten 24-pixel rows (four fit) and another button; the
    // selected row's editor holds two focusable buttons.
    QWidget Window;
    // The editors' parent while they are not placed in the list; the live-editor test expects the
    // editor's accessible parent to return to it once no row is selected.
    QWidget Home;
    // Indexed by the row state the list passes to OnGetEditor, so each state gets its own widget.
    QWidget* Editors[3];
    QToolButton* EditorA = nullptr;
    QToolButton* EditorB = nullptr;
    QPushButton* Before = nullptr;
    TOvComplexList* List = nullptr;
    QPushButton* After = nullptr;
    // Counts OnActivateItem calls; navigation and focus actions must leave it unchanged.
    int Activations = 0;

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            Editors[i] = new QWidget(&Home);
            Editors[i]->setAutoFillBackground(true);
            // Blue marks the selected row's editor and red the others; the focus-frame test reads
            // these colours back from grabbed pixels.
            Editors[i]->setPalette(QPalette(i == isSelected ? Qt::blue : Qt::red));
            Editors[i]->hide();
        }
        // Only the selected-state editor gets a layout and the two buttons, so the tab order and
        // the accessible children come from this one widget.
        auto* row = new QHBoxLayout(Editors[isSelected]);
        row->setContentsMargins(0, 0, 0, 0);
        EditorA = new QToolButton(Editors[isSelected]);
        EditorB = new QToolButton(Editors[isSelected]);
        for (QToolButton* button : {EditorA, EditorB}) {
            // Tab focus only, so these buttons are reached by Tab and Backtab, and clicks do not
            // take focus.
            button->setFocusPolicy(Qt::TabFocus);
            row->addWidget(button);
        }
        auto* layout = new QVBoxLayout(&Window);
        Before = new QPushButton("before", &Window);
        List = new TOvComplexList(&Window, "List");
        After = new QPushButton("after", &Window);
        layout->addWidget(Before);
        layout->addWidget(List);
        layout->addWidget(After);
        // The paging cases and which rows count as shown depend on this fixed height with 24-pixel
        // rows.
        List->setFixedSize(200, 100);
        List->SetColor(Qt::white);
        // The list asks for an editor by row state; the same selected-state widget is returned for
        // whichever row is selected, which is why it moves between rows.
        List->OnGetEditor = [this](auto*, TComplexItem*, TComplexListItemState AState) {
            return Editors[AState];
        };
        List->OnGetItemText = [this](auto*, TComplexItem* AItem, TComplexItemText AText) {
            // A null item stands for the list itself: its name becomes "Rows" and its description
            // is empty.
            if (!AItem)
                return QString(AText == ictName ? "Rows" : "");
            // Texts come from the row's current index, so after deletions and additions a row at
            // index 8 is named "row 8" again.
            const QString row = QString::number(List->IndexOf(AItem));
            return AText == ictName ? "row " + row : "about row " + row;
        };
        List->OnActivateItem = [this](auto*) { ++Activations; };
        // Ten rows: the accessibility tests expect ten children, and the deletion test starts from
        // row 9.
        for (int i = 0; i < 10; ++i)
            List->Add();
    }

    void ShowWindow() { ASSERT_TRUE(ShowActive(Window)); }
    // Lets the list paint, which places the selected row's editor.
    void Paint() {
        List->repaint();
        // Lets the events queued by the repaint run before the test reads geometry or pixels.
        QCoreApplication::processEvents();
    }
    // True only when the whole row rect lies in the client rect; a row cut off at the bottom
    // counts as not shown.
    bool RowShown(int AIndex) const {
        return List->ClientRect().contains(List->ItemRect(List->Items(AIndex)));
    }
    QAccessibleInterface* ListInterface() const {
        return QAccessible::queryAccessibleInterface(List);
    }
};

struct KeyCase {
    const char* Name;
    // -1 also means the view is scrolled to the top before the key.
    int Start; // the selected row before the key, -1 for none
    Qt::Key Key;
    // The row index expected after the key.
    int Expected;
};

TEST_F(ComplexListAccessTest, KeysMoveTheSelectionAndScrollItIntoView) {
    ASSERT_TRUE(ShowActive(Window));
    const KeyCase cases[] = {
        {"down from none selects the first", -1, Qt::Key_Down, 0},
        {"up from none selects the first", -1, Qt::Key_Up, 0},
        {"up at the first stays", 0, Qt::Key_Up, 0},
        {"down", 3, Qt::Key_Down, 4},
        {"down at the last stays", 9, Qt::Key_Down, 9},
        {"home", 5, Qt::Key_Home, 0},
        {"end", 2, Qt::Key_End, 9},
        {"page down moves by what fits", 0, Qt::Key_PageDown, 3},
        {"page up moves by what fits", 9, Qt::Key_PageUp, 5},
        {"page down near the end stops at the last", 8, Qt::Key_PageDown, 9},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cases share one list, so each sets both the selection and the scroll position before its
        // key.
        List->SetItemIndex(c.Start);
        // Scrolls so the starting row's top is at the scroll position, giving each paging case the
        // same view.
        List->VScrollBar()->SetPos(c.Start >= 0 ? List->Items(c.Start)->OldTop() : 0);
        QTest::keyClick(List, c.Key);
        EXPECT_EQ(List->ItemIndex(), c.Expected);
        // Checked for every case, including the ones where the selection does not move.
        EXPECT_TRUE(RowShown(c.Expected)) << "the selected row is not scrolled into view";
    }
    // None of the navigation keys may activate a row.
    EXPECT_EQ(Activations, 0);
}

TEST_F(ComplexListAccessTest, ReturnActivatesOnlyASelectedRow) {
    // No row is selected yet, so Return must not activate anything.
    QTest::keyClick(List, Qt::Key_Return);
    EXPECT_EQ(Activations, 0);
    List->SetItemIndex(2);
    QTest::keyClick(List, Qt::Key_Return);
    // Keypad Enter counts as Return; neither changes the selection.
    QTest::keyClick(List, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Activations, 2);
    EXPECT_EQ(List->ItemIndex(), 2);
}

TEST_F(ComplexListAccessTest, TabGoesFromTheListThroughTheSelectedRowsEditorAndOn) {
    ASSERT_TRUE(ShowActive(Window));
    // Gives the list focus as if it had been reached by Tab.
    List->setFocus(Qt::TabFocusReason);
    List->SetItemIndex(1);
    // The editor is placed into the list only when the list paints, and the asserts below depend
    // on that.
    Paint();
    ASSERT_EQ(EditorA->parentWidget(), Editors[isSelected]);
    ASSERT_EQ(Editors[isSelected]->parentWidget(), List);

    // Tab leaves the list for the row's buttons in layout order, then goes on to the next widget.
    const QList<QWidget*> forward = {EditorA, EditorB, After};
    for (QWidget* expected : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
    // Backtab walks the same path in reverse and passes the list on its way to Before.
    const QList<QWidget*> backward = {EditorB, EditorA, List, Before};
    for (QWidget* expected : backward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
    // From the button before it, Tab comes to the list, not to the row's buttons.
    QTest::keyClick(Before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), List);
}

TEST_F(ComplexListAccessTest, TheSelectedRowWearsTheFocusFrameWhileTheFocusIsInTheList) {
    ASSERT_TRUE(ShowActive(Window));
    List->SetItemIndex(1);
    const QRect row = List->ItemRect(List->Items(1));
    // Repaints before each grab so the picture matches the current focus and scroll state.
    const auto pixel = [this](QPoint APoint) {
        Paint();
        return List->grab().toImage().pixelColor(APoint);
    };
    Before->setFocus();
    // With focus outside the list there is no frame, so the row's corner shows the editor's own
    // blue.
    EXPECT_TRUE(ColorNear(pixel(row.topLeft()), Qt::blue, 0));

    // On the list or on a button of the row: the frame lies over the edge of the row's editor,
    // which keeps its place (an editor with a least size could not shrink into a frame).
    for (QWidget* focus : {static_cast<QWidget*>(List), static_cast<QWidget*>(EditorB)}) {
        focus->setFocus();
        EXPECT_TRUE(ColorNear(pixel(row.topLeft()), FocusFrameColor(), 0));
        EXPECT_TRUE(ColorNear(pixel(row.bottomRight()), FocusFrameColor(), 0));
        // The centre stays blue, so the frame covers only the row's edges.
        EXPECT_TRUE(ColorNear(pixel(row.center()), Qt::blue, 0));
        EXPECT_EQ(Editors[isSelected]->geometry(), row);
    }
    // Scrolled, the frame follows its row.
    List->VScrollBar()->SetPos(10);
    const QRect scrolled = List->ItemRect(List->Items(1));
    EXPECT_TRUE(ColorNear(pixel(scrolled.bottomLeft()), FocusFrameColor(), 0));
    // Five pixels below the selected row lies row 2, painted red like any row that is not
    // selected.
    EXPECT_TRUE(ColorNear(pixel(scrolled.bottomLeft() + QPoint(0, 5)), Qt::red, 0));

    // Focused with nothing selected: the frame goes round the list; elsewhere, none at all.
    List->setFocus();
    List->SetItemIndex(-1);
    // Samples the middle of the client rect's top edge, where the frame runs round the whole list.
    EXPECT_TRUE(ColorNear(pixel(QPoint(List->ClientRect().width() / 2, 0)), FocusFrameColor(), 0));
    Before->setFocus();
    // A tolerance of 20 means not even a colour close to the frame's may appear there.
    EXPECT_FALSE(
        ColorNear(pixel(QPoint(List->ClientRect().width() / 2, 0)), FocusFrameColor(), 20));
}

TEST_F(ComplexListAccessTest, TheListIsAListOfNamedRowsWithTheirStates) {
    ASSERT_TRUE(ShowActive(Window));
    List->setFocus();
    List->SetItemIndex(2);
    Paint();
    QAccessibleInterface* list = ListInterface();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Rows");
    ASSERT_EQ(list->childCount(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* row = list->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name), QString("row %1").arg(i));
        EXPECT_EQ(row->text(QAccessible::Description), QString("about row %1").arg(i));
        EXPECT_EQ(row->parent(), list);
        EXPECT_EQ(list->indexOfChild(row), i);
        // Asking for the same child twice must return the same interface pointer, or a screen
        // reader would lose track of the row.
        EXPECT_EQ(list->child(i), row) << "a row must keep its interface";
        const QAccessible::State state = row->state();
        EXPECT_TRUE(state.selectable && state.focusable);
        EXPECT_EQ(state.selected, i == 2);
        EXPECT_EQ(state.focused, i == 2);
        const QRect rect = List->ItemRect(List->Items(i));
        // A row that is only partly visible is not offscreen, unlike RowShown, which needs the
        // whole row.
        EXPECT_EQ(state.offscreen, !List->ClientRect().intersects(rect));
        // Accessible rects are in screen coordinates, so the row rect is mapped through the list.
        EXPECT_EQ(row->rect(), QRect(List->mapToGlobal(rect.topLeft()), rect.size()));
    }
    EXPECT_EQ(list->focusChild(), list->child(2));
    const QPoint inRow3 = List->mapToGlobal(List->ItemRect(List->Items(3)).center());
    // childAt takes screen coordinates as well.
    EXPECT_EQ(list->childAt(inRow3.x(), inRow3.y()), list->child(3));

    Before->setFocus();
    // Losing focus keeps a row's selected state but drops its focused state and the focus child.
    EXPECT_TRUE(list->child(2)->state().selected);
    EXPECT_FALSE(list->child(2)->state().focused);
    EXPECT_EQ(list->focusChild(), nullptr);
}

TEST_F(ComplexListAccessTest, TheSelectedRowHoldsItsLiveEditor) {
    ASSERT_TRUE(ShowActive(Window));
    List->SetItemIndex(2);
    Paint();
    QAccessibleInterface* list = ListInterface();
    QAccessibleInterface* row = list->child(2);
    // The selected row's only child is its editor widget.
    ASSERT_EQ(row->childCount(), 1);
    QAccessibleInterface* editor = row->child(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->object(), Editors[isSelected]);
    EXPECT_EQ(editor->parent(), row);
    EXPECT_EQ(row->indexOfChild(editor), 0);
    const QPoint inA = EditorA->mapToGlobal(EditorA->rect().center());
    // A point on a button inside the editor resolves to the editor, the row's direct child, not to
    // the button.
    EXPECT_EQ(row->childAt(inA.x(), inA.y()), editor);
    // Its buttons are found under it.
    bool found = false;
    for (int i = 0; i < editor->childCount(); ++i)
        found = found || editor->child(i)->object() == EditorA;
    EXPECT_TRUE(found);
    // Only the selected row reports a child.
    for (int i : {0, 1, 3})
        EXPECT_EQ(list->child(i)->childCount(), 0) << i;

    // Another row selected: the editor moves there.
    List->SetItemIndex(3);
    Paint();
    // The row interface held from before now has no children, while the same editor interface
    // reports row 3 as its parent.
    EXPECT_EQ(row->childCount(), 0);
    EXPECT_EQ(editor->parent(), list->child(3));
    // Off the list, it is a widget of its home again.
    List->SetItemIndex(-1);
    // This holds without a Paint call: clearing the selection alone returns the editor to Home.
    EXPECT_EQ(editor->parent(), QAccessible::queryAccessibleInterface(&Home));
}

TEST_F(ComplexListAccessTest, RowActionsSelectFocusAndActivate) {
    ASSERT_TRUE(ShowActive(Window));
    // Focus starts elsewhere, so the focus action has to move it into the list.
    Before->setFocus();
    QAccessibleInterface* row = ListInterface()->child(4);
    QAccessibleActionInterface* actions = row->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList({"Return"}));

    // The focus action selects the row and focuses the list but does not activate it.
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(List->ItemIndex(), 4);
    EXPECT_TRUE(List->hasFocus());
    EXPECT_EQ(Activations, 0);

    // Pressing row 7, which is off the initial view, selects it, scrolls it into view and
    // activates it once.
    ListInterface()->child(7)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(List->ItemIndex(), 7);
    EXPECT_TRUE(RowShown(7));
    EXPECT_EQ(Activations, 1);
}

TEST_F(ComplexListAccessTest, RowsThatGoLeaveInvalidInterfacesAndTheCountFollows) {
    QAccessibleInterface* list = ListInterface();
    // The interface for row 9 is kept across the deletions to check how it behaves once the row is
    // gone.
    QAccessibleInterface* last = list->child(9);
    ASSERT_TRUE(last->isValid());
    List->Delete(9);
    List->Delete(8);
    EXPECT_EQ(list->childCount(), 8);
    // The kept interface does not move to another row: it turns invalid, has no name and is no
    // longer found in the list.
    EXPECT_FALSE(last->isValid());
    EXPECT_TRUE(last->state().invalid);
    EXPECT_EQ(last->text(QAccessible::Name), "");
    EXPECT_EQ(list->indexOfChild(last), -1);
    EXPECT_EQ(list->child(9), nullptr);
    // Adding a row fills index 8 again, and it is named from its new index.
    List->Add();
    EXPECT_EQ(list->child(8)->text(QAccessible::Name), "row 8");
}

} // namespace
