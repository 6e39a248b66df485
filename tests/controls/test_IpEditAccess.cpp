// The address edit as assistive technology sees it: an editable text named by its label whose
// text is the address as shown, with caret and selection where the edit has them, writable
// through the editable-text interface only with what is still an address being typed.
#include "ActiveWindow.h"
#include "ControlsTestKit.h"
#include "OvIpEdit.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest/QTest>

namespace {

class IpEditAccessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ControlsApp(); }

    // A shown window with the label "&Mask" for the edit, which has the focus.
    QWidget Window;
    QLabel* Label = nullptr;
    TIPEdit* Edit = nullptr;
    // Counts OnChange events. Tests reset it just before the step they measure.
    int Changes = 0;

    void SetUp() override {
        Window.resize(300, 100);
        Label = new QLabel("&Mask", &Window);
        Edit = new TIPEdit(&Window, "edMask");
        // The label is the edit's buddy, so the accessible name comes from its text without the
        // '&' mnemonic marker: &Mask gives Mask.
        Label->setBuddy(Edit);
        Edit->move(80, 20);
        Edit->OnChange = [this](auto*) { ++Changes; };
        // The window must be shown and active for the focus and the key events to reach the edit.
        ASSERT_TRUE(ShowActive(Window));
        Edit->setFocus();
    }

    QAccessibleInterface* Interface() const { return QAccessible::queryAccessibleInterface(Edit); }
    QAccessibleTextInterface* Text() const { return Interface()->textInterface(); }
    // Reads from offset 0 to the character count, which gives the whole text.
    QString AllText() const { return Text()->text(0, Text()->characterCount()); }
};

TEST_F(IpEditAccessTest, AnEditableTextNamedByItsLabel) {
    QAccessibleInterface* edit = Interface();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->role(), QAccessible::EditableText);
    EXPECT_EQ(edit->text(QAccessible::Name), "Mask");
    EXPECT_TRUE(edit->state().editable);
    EXPECT_TRUE(edit->state().focused);
    ASSERT_NE(edit->textInterface(), nullptr);
    ASSERT_NE(edit->editableTextInterface(), nullptr);
}

TEST_F(IpEditAccessTest, TheTextIsTheAddressAsShown) {
    struct Case {
        const char* Name;
        std::function<void(TIPEdit&)> Setup;
        const char* Text;
    };
    // Blank fields are empty strings between the dots, so two typed fields give "192.168..". A
    // fully blank control gives "", with no dots.
    const Case cases[] = {
        {"blank", [](TIPEdit& AEdit) { AEdit.Clear(); }, ""},
        {"an address", [](TIPEdit& AEdit) { AEdit.SetAddress("10.0.0.1"); }, "10.0.0.1"},
        {"two fields typed",
         [](TIPEdit& AEdit) {
             AEdit.Clear();
             QTest::keyClicks(&AEdit, "192.168");
         },
         "192.168.."},
        {"the last field typed",
         [](TIPEdit& AEdit) {
             AEdit.Clear();
             QTest::keyClick(&AEdit, Qt::Key_End);
             QTest::keyClicks(&AEdit, "7");
         },
         "...7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Setup(*Edit);
        EXPECT_EQ(Edit->DisplayText(), c.Text);
        EXPECT_EQ(AllText(), c.Text);
        EXPECT_EQ(Text()->characterCount(), QString(c.Text).size());
        EXPECT_EQ(Interface()->text(QAccessible::Value), c.Text);
    }
    Edit->SetAddress("192.168.1.10");
    EXPECT_EQ(Text()->text(4, 7), "168");
    EXPECT_EQ(Text()->text(8, -1), "1.10");
}

TEST_F(IpEditAccessTest, CaretAndSelectionAreWhereTheEditHasThem) {
    Edit->SetAddress("10.0.0.1");
    // "10." takes offsets 0 to 2 and "0." takes 3 to 4, so field 2 starts at 5. The caret sits at
    // the selection's end, 6.
    Edit->SetFocusField(2); // the field "0" at offset 5, selected
    int start = -1, end = -1;
    ASSERT_EQ(Text()->selectionCount(), 1);
    Text()->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(5, 6));
    EXPECT_EQ(Text()->cursorPosition(), 6);

    QTest::keyClick(Edit, Qt::Key_Left); // the caret before the "0"
    EXPECT_EQ(Text()->selectionCount(), 0);
    EXPECT_EQ(Text()->cursorPosition(), 5);

    // Setting the caret through the interface also moves the edit's current field.
    Text()->setCursorPosition(1); // between "1" and "0" of the first field
    EXPECT_EQ(Edit->CurrentField(), 0);
    EXPECT_EQ(Text()->cursorPosition(), 1);
    // Backspace at offset 1 removes the 1 of 10, so the third field moves from offset 5 to 4.
    QTest::keyClick(Edit, Qt::Key_Backspace);
    EXPECT_EQ(AllText(), "0.0.0.1");

    Text()->setSelection(0, 4, 5); // the whole third field (now at offset 4)
    EXPECT_EQ(Edit->CurrentField(), 2);
    ASSERT_EQ(Text()->selectionCount(), 1);
    Text()->removeSelection(0);
    EXPECT_EQ(Text()->selectionCount(), 0);
}

TEST_F(IpEditAccessTest, CharacterPlacesMatchTheDrawnFields) {
    Edit->SetAddress("192.168.1.10");
    const QRect edit(Edit->mapToGlobal(QPoint(0, 0)), Edit->size());
    int previousLeft = -1;
    for (int offset = 0; offset < Text()->characterCount(); ++offset) {
        SCOPED_TRACE(offset);
        // Each rectangle must lie inside the edit and start to the right of the one before. A
        // point a quarter width left of a digit's centre must map back to that digit, and dots are
        // left out of that hit test.
        const QRect character = Text()->characterRect(offset);
        EXPECT_TRUE(edit.contains(character)) << "outside the edit";
        EXPECT_GT(character.left(), previousLeft) << "characters out of order";
        previousLeft = character.left();
        if (AllText().at(offset) != u'.') {
            EXPECT_EQ(Text()->offsetAtPoint(character.center() - QPoint(character.width() / 4, 0)),
                      offset);
        }
    }
    // The offset just past the end has an empty rectangle, and a point outside the edit gives -1.
    EXPECT_EQ(Text()->characterRect(Text()->characterCount()), QRect());
    EXPECT_EQ(Text()->offsetAtPoint(edit.bottomRight() + QPoint(5, 5)), -1);
}

TEST_F(IpEditAccessTest, WritingTheTextKeepsToAddressesBeingTyped) {
    QAccessibleEditableTextInterface* writer = Interface()->editableTextInterface();
    Edit->Clear();
    Changes = 0;
    // Inserting a whole address into a blank edit fills all four fields with one OnChange and
    // leaves the caret after the last character, at offset 10.
    writer->insertText(0, "192.0.2.10");
    EXPECT_EQ(Edit->Address(), "192.0.2.10");
    EXPECT_FALSE(Edit->IsEmpty());
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Text()->cursorPosition(), 10);

    struct Case {
        const char* Name;
        int Start, End;
        const char* Text;
        const char* Result;
    };
    // A write is taken only if the result is still an address being typed, and empty fields are
    // allowed. A field above 255, letters, a fifth field or four digits each leave the text as it
    // was and raise no OnChange.
    const Case cases[] = {
        {"a field replaced", 4, 5, "7", "192.7.2.10"},
        {"a field emptied", 4, 5, "", "192..2.10"},
        {"a number above 255", 0, 3, "300", "192.0.2.10"},
        {"letters", 0, 3, "abc", "192.0.2.10"},
        {"a fifth field", 10, 10, ".5", "192.0.2.10"},
        {"four digits", 9, 10, "1000", "192.0.2.10"},
        {"everything deleted", 0, 10, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Edit->SetAddress("192.0.2.10");
        Changes = 0;
        writer->replaceText(c.Start, c.End, c.Text);
        EXPECT_EQ(AllText(), c.Result);
        EXPECT_EQ(Changes, QString(c.Result) == "192.0.2.10" ? 0 : 1);
    }
    Edit->SetAddress("192.0.2.10");
    // Deleting offsets 8 to 10 removes "10" and blanks field 3, leaving the trailing dot.
    writer->deleteText(8, 10);
    EXPECT_EQ(AllText(), "192.0.2.");
    EXPECT_EQ(Edit->FieldText(3), "");
}

} // namespace
