// Buttons by keyboard and as assistive technology names them: Return clicks the focused button
// of a form (not its default one), a picture-only push button is named by its hint, and the
// focused button, tool button, check box and page tab wear the focus frame.
#include "ActiveWindow.h"
#include "QtPrinters.h"
#include "TestApp.h"
#include "uComponentLayer.h"
#include "uFocus.h"
#include "uForms.Accessible.h"

#include <QAccessible>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Each test builds a fresh form with its buttons. SetUpTestSuite first makes sure the shared
// application object exists, because widgets can only be created once it does.
class ButtonsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApp(); }

    // A shown form with OK (the default button), Cancel and a tool bar with one button.
    TForm Form{nullptr, "Form"};
    TButton* Ok = nullptr;
    TButton* Cancel = nullptr;
    TToolBar* Bar = nullptr;
    TToolButton* Tool = nullptr;
    // Names of the buttons whose OnClick ran, in order. Each case clears it first, so a single key
    // press must add exactly one name.
    QStringList Clicks;

    // The buttons are created with the form as owner and then handed to the layout. The tool
    // button gets Tab focus so it can hold the keyboard focus the way the push buttons do.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&Form);
        Ok = new TButton(&Form, "buOk", "OK");
        Ok->setDefault(true);
        Cancel = new TButton(&Form, "buCancel", "Cancel");
        Bar = new TToolBar(&Form, "tbBar");
        Tool = new TToolButton(Bar, "tbTool", "Tool");
        Tool->setFocusPolicy(Qt::TabFocus);
        for (QWidget* widget :
             {static_cast<QWidget*>(Ok), static_cast<QWidget*>(Cancel), static_cast<QWidget*>(Bar)})
            layout->addWidget(widget);
        Ok->OnClick = [this](auto*) { Clicks << "OK"; };
        Cancel->OnClick = [this](auto*) { Clicks << "Cancel"; };
        Tool->OnClick = [this](auto*) { Clicks << "Tool"; };
        // ASSERT ends the test at once if ShowActive reports failure, because every focus and key
        // check below needs a shown form.
        ASSERT_TRUE(ShowActive(Form));
    }
};

// OK is the default button, yet Return must click whichever button has the focus. Enter is the
// keypad key, hence KeypadModifier. On the tool button, both Return and Space click it.
TEST_F(ButtonsTest, ReturnClicksTheFocusedButtonAndTheDefaultOneOtherwise) {
    struct Case {
        const char* Name;
        QWidget* Focus;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Clicked;
    };
    const Case cases[] = {
        {"Return on Cancel", Cancel, Qt::Key_Return, Qt::NoModifier, "Cancel"},
        {"Enter on Cancel", Cancel, Qt::Key_Enter, Qt::KeypadModifier, "Cancel"},
        {"Return on OK", Ok, Qt::Key_Return, Qt::NoModifier, "OK"},
        {"Return on a tool button", Tool, Qt::Key_Return, Qt::NoModifier, "Tool"},
        {"Space on a tool button", Tool, Qt::Key_Space, Qt::NoModifier, "Tool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Clicks.clear();
        c.Focus->setFocus();
        // One key click is sent to the focused control, and the click list must then hold exactly
        // the expected name.
        QTest::keyClick(c.Focus, c.Key, c.Modifiers);
        EXPECT_EQ(Clicks, QStringList({c.Clicked}));
    }
    // With the focus on no button, Return is the default button's.
    auto* box = new TCheckBox(&Form, "chBox", "Box");
    // A widget added after its form is shown stays hidden until it is shown, and it must be
    // visible to hold the focus.
    box->show();
    box->setFocus();
    Clicks.clear();
    // The check box is not a button, so Return goes to the default OK button.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(Clicks, QStringList({"OK"}));
}

// A button without a caption takes its accessible name from Hint. Once a caption is set, the
// caption wins, without its & marker: &Refresh gives Refresh.
TEST_F(ButtonsTest, APictureOnlyPushButtonIsNamedByItsHint) {
    auto* refresh = new TButton(&Form, "buRefresh");
    refresh->SetHint("Refresh the list");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(refresh);
    EXPECT_EQ(iface->text(QAccessible::Name), "Refresh the list");
    // Writing the Hint property by name, rather than through SetHint, must update the accessible
    // name as well.
    refresh->setProperty("Hint", "Liste aktualisieren"); // as translation writes it
    EXPECT_EQ(iface->text(QAccessible::Name), "Liste aktualisieren");
    refresh->SetCaption("&Refresh");
    EXPECT_EQ(iface->text(QAccessible::Name), "Refresh");
}

// For each control, its corner pixel must not have the focus frame colour while OK holds the
// focus, and must have it once the control itself is focused.
TEST_F(ButtonsTest, TheFocusedControlWearsTheFocusFrame) {
    auto* box = new TCheckBox(&Form, "chBox", "Box");
    auto* pages = new TPageControl(&Form, "pcPages");
    new TTabSheet(pages, "tsFirst", "First");
    new TTabSheet(pages, "tsSecond", "Second");
    for (QWidget* widget : {static_cast<QWidget*>(box), static_cast<QWidget*>(pages)}) {
        Form.layout()->addWidget(widget);
        widget->show();
    }
    // The page control draws its tabs in a child QTabBar. That tab bar gets StrongFocus so the
    // loop below can give it the focus.
    QTabBar* tabs = pages->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    tabs->setFocusPolicy(Qt::StrongFocus);
    // The layout places the new controls first, so the grabbed images and the tab rectangle have
    // their final geometry.
    QCoreApplication::processEvents(); // laid out
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    // The check box's frame corner is the style's click rectangle grown by one pixel on each side,
    // then clipped so the point stays inside the widget's grabbed image.
    const QRect boxFrame = box->style()
                               ->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box)
                               .adjusted(-1, -1, 1, 1)
                               .intersected(box->rect());
    const struct {
        const char* Name;
        QWidget* Control;
        QPoint Corner; // a pixel of the frame
    } cases[] = {
        {"push button", Cancel, QPoint(0, 0)},
        {"tool button", Tool, QPoint(0, 0)},
        {"check box", box, boxFrame.topLeft()},
        {"page tab", tabs, tabs->tabRect(0).topLeft()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Focus goes to OK first, so each control starts unfocused and the first check sees no
        // frame.
        Ok->setFocus();
        EXPECT_NE(c.Control->grab().toImage().pixelColor(c.Corner), FocusFrameColor());
        c.Control->setFocus();
        ASSERT_TRUE(c.Control->hasFocus());
        EXPECT_EQ(c.Control->grab().toImage().pixelColor(c.Corner), FocusFrameColor());
    }
}

// TFormAccessible reports Window for a plain form and Dialog for a form after SetDialogBorder.
TEST_F(ButtonsTest, AFormIsAWindowUnlessItIsADialog) {
    TFormAccessible window(&Form);
    EXPECT_EQ(window.role(), QAccessible::Window);
    TForm dialog(nullptr, "Dialog");
    dialog.SetDialogBorder();
    EXPECT_EQ(TFormAccessible(&dialog).role(), QAccessible::Dialog);
}

} // namespace
