// The address edit: parsing and formatting, the ranges, typing into the four fields, the
// events and the automatic height.
#include "AddressCases.h"
#include "ControlsTestKit.h"
#include "OvIpEdit.h"
#include "uExceptions.h"

#include <QClipboard>
#include <QStyle>
#include <QtTest/QTest>
#include <random>

namespace {

// The suite calls ControlsApp once before its first test, since every test here builds a control.
class IpEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ControlsApp(); }
};

// Returns the four field texts as shown, not their values: a blank field gives "", and a typed 001
// stays "001" while the caret is in it.
QStringList Fields(const TIPEdit& AEdit) {
    QStringList fields;
    for (int i = 0; i < 4; ++i)
        fields << AEdit.FieldText(i);
    return fields;
}

// Writing Address reads text by the rule every reader of addresses keeps: no fifth field, no
// field above 255, no leading zero.
TEST_F(IpEditTest, ParsesAddressesByTheOneRule) {
    // Each shared case either names the packed address its text must give, or expects
    // EConvertError with the text in the message.
    for (const TAddressCase& c : kAddressCases) {
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromUtf8(c.Text);
        if (c.Address) {
            EXPECT_EQ(ParseIpAddress(text), *c.Address);
            continue;
        }
        try {
            ParseIpAddress(text);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), text + " is not a valid IP address");
        }
    }
    // Field zero is the highest byte: 0xC0A8010A splits into C0 A8 01 0A, which is 192.168.1.10.
    EXPECT_EQ(FormatIpAddress(0xC0A8010Au), "192.168.1.10");
}

TEST_F(IpEditTest, AddressWrittenReadsBackAndPacksFieldZeroHighest) {
    TIPEdit edit;
    edit.SetAddress("10.0.0.1");
    EXPECT_EQ(edit.Address(), "10.0.0.1");
    EXPECT_EQ(edit.WinAddress(), 0x0A000001u);
    edit.SetWinAddress(0x01020304u);
    EXPECT_EQ(edit.Address(), "1.2.3.4");
    EXPECT_EQ(Fields(edit), QStringList({"1", "2", "3", "4"}));
}

TEST_F(IpEditTest, BlankIsDistinctFromZero) {
    TIPEdit edit;
    EXPECT_FALSE(edit.IsEmpty()); // a new control holds 0.0.0.0
    EXPECT_EQ(edit.Address(), "0.0.0.0");
    edit.Clear();
    EXPECT_TRUE(edit.IsEmpty());
    EXPECT_EQ(edit.Address(), "0.0.0.0");
    EXPECT_EQ(Fields(edit), QStringList({"", "", "", ""}));
    edit.SetAddress("0.0.0.0");
    EXPECT_FALSE(edit.IsEmpty());
}

TEST_F(IpEditTest, BadAddressFromCodeChangesNothing) {
    // Runs on both a filled and a blank control. A rejected address must keep either state and
    // raise no OnChange.
    for (bool blank : {false, true}) {
        SCOPED_TRACE(blank);
        TIPEdit edit;
        edit.SetAddress("1.2.3.4");
        if (blank)
            edit.Clear();
        int changes = 0;
        edit.OnChange = [&](auto*) { ++changes; };
        EXPECT_THROW(edit.SetAddress("1.2.3"), EConvertError);
        // Writing through the property system throws the same way as the setter does.
        EXPECT_THROW(edit.setProperty("Address", "300.1.1.1"), EConvertError);
        EXPECT_EQ(edit.IsEmpty(), blank);
        EXPECT_EQ(edit.Address(), blank ? "0.0.0.0" : "1.2.3.4");
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(IpEditTest, RangeSettersPullTheOtherBoundAlong) {
    struct Case {
        int Low, High;  // before
        bool WriteHigh; // which bound is written
        int Value;      // written value
        // The bounds expected after the write.
        int NewLow, NewHigh;
        // The number of OnChange events the write must raise. Writing the value a bound already
        // holds raises none.
        int Changes;
    };
    const Case cases[] = {
        {150, 255, true, 100, 100, 100, 1}, // high below low: low follows
        {0, 255, true, 100, 0, 100, 1},
        {0, 255, true, 255, 0, 255, 0},    // same value: nothing, no event
        {0, 100, false, 150, 150, 150, 1}, // low above high: high follows
        {0, 100, false, 50, 50, 100, 1},
        {10, 100, false, 10, 10, 100, 0},
    };
    for (int field = 0; field < 4; ++field)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "field " << field << " value " << c.Value);
            TIpRanges ranges;
            // Both bounds are set before OnChange is attached, so only the write under test is
            // counted.
            ranges.SetHigh(field, c.High);
            ranges.SetLow(field, c.Low);
            int changes = 0;
            ranges.OnChange = [&](auto*) { ++changes; };
            // Property names follow Field<n>High and Field<n>Low, for example Field2Low. For a
            // name that is not a declared property, Qt's setProperty returns false, which the
            // ASSERT catches.
            const QByteArray name =
                QStringLiteral("Field%1%2").arg(field).arg(c.WriteHigh ? "High" : "Low").toLatin1();
            ASSERT_TRUE(ranges.setProperty(name, QVariant::fromValue(quint8(c.Value))));
            EXPECT_EQ(ranges.Low(field), c.NewLow);
            EXPECT_EQ(ranges.High(field), c.NewHigh);
            EXPECT_EQ(changes, c.Changes);
            // The other three fields keep their defaults of 0 and 255, so each field's bounds are
            // separate.
            for (int other = 0; other < 4; ++other)
                if (other != field) {
                    EXPECT_EQ(ranges.Low(other), 0);
                    EXPECT_EQ(ranges.High(other), 255);
                }
        }
}

// A key sequence: characters are typed, names in braces are special keys.
void Type(QWidget& AWidget, const QString& AKeys) {
    // Unknown names make map::at throw, so a mistyped key name fails the test.
    static const std::map<QString, Qt::Key> names = {
        {"{BS}", Qt::Key_Backspace}, {"{DEL}", Qt::Key_Delete}, {"{LEFT}", Qt::Key_Left},
        {"{RIGHT}", Qt::Key_Right},  {"{HOME}", Qt::Key_Home},  {"{END}", Qt::Key_End},
    };
    for (qsizetype i = 0; i < AKeys.size(); ++i) {
        if (AKeys[i] == u'{') {
            // The whole token, braces included, is looked up, and then the loop skips past its
            // closing brace.
            const qsizetype end = AKeys.indexOf(u'}', i);
            QTest::keyClick(&AWidget, names.at(AKeys.mid(i, end - i + 1)));
            i = end;
            continue;
        }
        // Any other character is sent as its Latin-1 code through QTest's char overload.
        QTest::keyClick(&AWidget, AKeys[i].toLatin1());
    }
}

TEST_F(IpEditTest, TypingFillsAndMovesBetweenFields) {
    struct Case {
        const char* Keys;
        QStringList Fields;
        int Current;
    };
    // A third digit, a '.' or a space moves the caret on, but a '.' on an empty field does not. A
    // value above 255 becomes 255 and moves on, so 300 gives 255 and an empty next field. A '.' in
    // the last field is dropped, so the 5 in "1.2.3.4.5" joins the 4.
    const Case cases[] = {
        {"192.168.1.10", {"192", "168", "1", "10"}, 3},
        {"1921681", {"192", "168", "1", ""}, 2}, // full fields move on by themselves
        {"300", {"255", "", "", ""}, 1},         // above the range: the highest allowed
        {"999999", {"255", "255", "", ""}, 2},
        {"1..2", {"1", "2", "", ""}, 1}, // "." on an empty field stays
        {"1 2", {"1", "2", "", ""}, 1},
        {"a1b-2", {"12", "", "", ""}, 0},      // other characters are ignored
        {"12.{BS}{BS}", {"1", "", "", ""}, 0}, // Backspace at a field's start goes back
        {"{BS}{BS}", {"", "", "", ""}, 0},
        {"1.2.3.4{HOME}9", {"91", "2", "3", "4"}, 0},
        {"1.2.3.4{HOME}{END}{BS}5", {"1", "2", "3", "5"}, 3},
        {"1.2{LEFT}{LEFT}{LEFT}7", {"71", "2", "", ""}, 0},
        {"12{LEFT}{LEFT}{RIGHT}{RIGHT}{RIGHT}3", {"12", "3", "", ""}, 1},
        {"12{LEFT}{DEL}", {"1", "", "", ""}, 0},
        {"05.", {"5", "", "", ""}, 1},                   // leading zeros carry nothing
        {"192168001001", {"192", "168", "1", "001"}, 3}, // three digits move on, zeros too
        {"0007", {"0", "7", "", ""}, 1},
        {"1.2.3.4.5", {"1", "2", "3", "45"}, 3}, // "." in the last field is ignored
        {"1.2.3.456", {"1", "2", "3", "255"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        TIPEdit edit;
        edit.Clear();
        Type(edit, c.Keys);
        EXPECT_EQ(Fields(edit), c.Fields);
        EXPECT_EQ(edit.CurrentField(), c.Current);
    }
}

TEST_F(IpEditTest, EnteringAFieldSelectsItSoTypingReplacesIt) {
    TIPEdit edit;
    edit.SetAddress("10.20.30.40");
    // SetFocusField selects the field's text, so the typed 7 replaces 20 instead of joining it.
    // Fields run from 0 to 3, and 4 throws.
    edit.SetFocusField(1);
    Type(edit, "7");
    EXPECT_EQ(edit.Address(), "10.7.30.40");
    EXPECT_THROW(edit.SetFocusField(4), EArgumentError);
}

TEST_F(IpEditTest, ValueBelowTheRangeRisesWhenTheFieldIsLeft) {
    TIPEdit edit;
    edit.Clear();
    // A low bound is enforced only when the field is left: 5 stays while it could still grow, and
    // the '.' raises it to 10. A high bound applies at once, so typing 77 gives 50. The blank last
    // field reads as 0.
    edit.Ranges()->SetField1Low(10);
    edit.Ranges()->SetField2High(50);
    Type(edit, "1.5");
    EXPECT_EQ(edit.FieldText(1), "5"); // may still become 50 something
    Type(edit, ".");
    EXPECT_EQ(edit.FieldText(1), "10");
    Type(edit, "77");
    EXPECT_EQ(edit.FieldText(2), "50");
    EXPECT_EQ(edit.Address(), "1.10.50.0");
}

TEST_F(IpEditTest, FieldChangeHandlerMayReplaceTheValue) {
    TIPEdit edit;
    edit.Clear();
    std::vector<std::pair<int, int>> seen;
    // The handler gets the field index and, by reference, the value of the field being left. What
    // it writes back is clamped to the range, so 900 becomes 255.
    edit.OnIPFieldChange = [&](auto*, int AField, int& AValue) {
        seen.emplace_back(AField, AValue);
        if (AField == 0)
            AValue = 42;
        if (AField == 1)
            AValue = 900; // out of range: brought into it
    };
    Type(edit, "7.8.9");
    EXPECT_EQ(Fields(edit), QStringList({"42", "255", "9", ""}));
    // The caret is still in field 2, so the handler has not run for it yet.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 7}, {1, 8}}));
}

TEST_F(IpEditTest, PasteTakesAnAddressWholeOrChangesNothing) {
    struct Case {
        const char* Clipboard;
        QStringList Fields;
    };
    const QStringList before = {"198", "51", "100", "7"};
    // Surrounding white space, a /prefix suffix and a :port suffix are dropped. A lone number
    // replaces the current field, here field 0, only if it fits. Anything else, including a field
    // with a leading zero, leaves all four fields untouched.
    const Case cases[] = {
        {"10.20.30.40", {"10", "20", "30", "40"}},
        {" 192.168.0.1\n", {"192", "168", "0", "1"}},
        {"192.168.1.1/24", {"192", "168", "1", "1"}},
        {"192.168.1.1:80", {"192", "168", "1", "1"}},
        {"12", {"12", "51", "100", "7"}}, // a plain number replaces the current field
        {"300", before},                  // beyond the field: refused
        {"1234", before},
        {"192.168.1.300", before},
        {"300.1.1.1", before},
        {"1.2.3.4.5", before},
        {"1.2.3", before},
        {"010.1.1.1", before}, // a leading zero: no address by the one rule
        {"hello", before},
        {"", before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Clipboard);
        TIPEdit edit;
        edit.SetAddress("198.51.100.7");
        int changes = 0;
        edit.OnChange = [&](auto*) { ++changes; };
        QGuiApplication::clipboard()->setText(c.Clipboard);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Fields(edit), c.Fields);
        // A paste that changes the fields raises exactly one OnChange, not one per field.
        EXPECT_EQ(changes, c.Fields == before ? 0 : 1);
    }
}

TEST_F(IpEditTest, TypedLeadingZerosReadAsTheirValue) {
    TIPEdit edit;
    edit.Clear();
    Type(edit, "192168001001");
    // A typed 001 is read as 1 by Address, although its text is normalised only once the caret
    // leaves the field.
    EXPECT_EQ(edit.Address(), "192.168.1.1");
    edit.SetFocusField(0); // the last field is left: it shows its value
    EXPECT_EQ(edit.FieldText(3), "1");
}

TEST_F(IpEditTest, NoKeySequenceLeavesAFieldOutOfItsRange) {
    const QList<int> low = {10, 0, 5, 1};
    const QList<int> high = {200, 255, 50, 254};
    const char* keys[] = {"0", "1",    "2",     "5",      "9",       ".",      " ",
                          "x", "{BS}", "{DEL}", "{LEFT}", "{RIGHT}", "{HOME}", "{END}"};
    // The seed is fixed, so the same key sequence replays on each run and a failing step can be
    // reproduced.
    std::mt19937 random(11);
    TIPEdit edit;
    edit.Clear();
    for (int i = 0; i < 4; ++i) {
        edit.Ranges()->SetHigh(i, high[i]);
        edit.Ranges()->SetLow(i, low[i]);
    }
    for (int step = 0; step < 3000; ++step) {
        Type(edit, keys[random() % std::size(keys)]);
        for (int i = 0; i < 4; ++i) {
            const QString text = edit.FieldText(i);
            if (text.isEmpty())
                continue;
            const int value = text.toInt();
            ASSERT_LE(value, high[i]) << "step " << step << " field " << i;
            // The low bound is checked only for fields the caret is not in, because a field being
            // typed may hold less than its low until it is left.
            if (i != edit.CurrentField()) {
                ASSERT_GE(value, low[i]) << "step " << step << " field " << i;
            }
        }
    }
}

// Construction raises no OnChange, and SetAddress and Clear raise one each. Typing "12.3" raises
// three, one per digit, while the '.' only moves on. The ignored x and the next '.' raise none.
TEST_F(IpEditTest, ChangeIsRaisedForEveryChangeButNotWhileBeingCreated) {
    int changes = 0;
    TIPEdit edit;
    edit.OnChange = [&](auto* ASender) {
        // The sender passed to the handler is the edit itself.
        EXPECT_EQ(dynamic_cast<TIPEdit*>(ASender), &edit);
        ++changes;
    };
    EXPECT_EQ(changes, 0);
    edit.SetAddress("1.2.3.4");
    EXPECT_EQ(changes, 1);
    edit.Clear();
    EXPECT_EQ(changes, 2);
    Type(edit, "12.3");
    EXPECT_EQ(changes, 5);
    Type(edit, "x.");
    EXPECT_EQ(changes, 5);
}

TEST_F(IpEditTest, HeightFollowsTheFontWhileAutoSizeIsOn) {
    TIPEdit edit;
    // The frame width counts as at least 1 pixel, even where the style reports 0.
    const int border = std::max(1, edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    EXPECT_EQ(edit.width(), 120);
    // The auto height is the font's line height plus 8 frame widths with Ctl3D on and 6 with it
    // off. For example, a 13-pixel font with a 2-pixel frame gives 13 + 16 = 29.
    EXPECT_EQ(edit.height(), edit.fontMetrics().height() + 8 * border);
    edit.SetCtl3D(false);
    EXPECT_EQ(edit.height(), edit.fontMetrics().height() + 6 * border);
    QFont font = edit.font();
    font.setPointSize(font.pointSize() * 2);
    edit.setFont(font);
    EXPECT_EQ(edit.height(), QFontMetrics(font).height() + 6 * border);
    // While auto-sized, the height is fixed: the minimum equals the maximum.
    EXPECT_EQ(edit.minimumHeight(), edit.maximumHeight());
    // A free height such as 60 is taken only once AutoSize is off.
    edit.SetAutoSize(false);
    edit.SetHeight(60);
    EXPECT_EQ(edit.height(), 60);
}

TEST_F(IpEditTest, PublishedPropertiesWorkByName) {
    TIPEdit edit(nullptr, "edAddress");
    ASSERT_TRUE(edit.setProperty("Address", "172.16.5.4"));
    EXPECT_EQ(edit.property("WinAddress").toUInt(), 0xAC100504u);
    ASSERT_TRUE(edit.setProperty("WinAddress", 0x0A000001u));
    EXPECT_EQ(edit.property("Address").toString(), "10.0.0.1");
    EXPECT_EQ(edit.property("Ranges").value<TIpRanges*>(), edit.Ranges());
    TIpRanges other;
    other.SetField3High(9);
    // Assigning Ranges copies the values into the edit's own object. The edit keeps its own
    // pointer rather than taking other.
    ASSERT_TRUE(edit.setProperty("Ranges", QVariant::fromValue(&other)));
    EXPECT_EQ(edit.Ranges()->Field3High(), 9); // copied, the control keeps its own
    EXPECT_NE(edit.Ranges(), &other);
    const QMetaObject* meta = edit.metaObject();
    EXPECT_FALSE(meta->property(meta->indexOfProperty("Address")).isStored());
    EXPECT_TRUE(meta->property(meta->indexOfProperty("WinAddress")).isStored());
}

TEST_F(IpEditTest, EnterHandlerMayFillTheControlBeforeTheFirstFieldIsSelected) {
    QWidget window;
    auto* address = new TIPEdit(&window, "edAddress");
    auto* mask = new TIPEdit(&window, "edMask");
    mask->move(0, 40);
    mask->Clear();
    int entered = 0;
    // Sets the mask only when it is blank, so entering an already filled mask leaves it alone.
    mask->OnEnter = [&](TObject*) {
        ++entered;
        if (mask->IsEmpty())
            mask->SetAddress("255.0.0.0");
    };
    // The window must be shown and active for Tab to move the focus between the two edits.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    address->setFocus();
    QTest::keyClick(address, Qt::Key_Tab);
    ASSERT_TRUE(mask->hasFocus());
    EXPECT_EQ(entered, 1);
    // OnEnter ran before the first field was selected, so the selection covers 255 and the typed 1
    // replaces it.
    Type(*mask, "1");
    EXPECT_EQ(mask->Address(), "1.0.0.0");
}

} // namespace
