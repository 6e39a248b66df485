// The standard controls: published texts reach the widgets, actions drive linked controls,
// menus, list view columns, timers, tool bars and modal results.
#include "QtPrinters.h"
#include "TestApp.h"
#include "UiSampleForm.h"
#include "uExceptions.h"

#include <QPointer>
#include <QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Each test builds its own form. The suite setup only makes sure the shared application object
// exists.
class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApp(); }
};

// Each text is set through setProperty, must read back unchanged, and must show as-is in the
// widget, tags and & included. For example, the label's Caption becomes <b>lbLabel & Caption</b>.
TEST_F(ControlsTest, PublishedTextsReachWhatTheWidgetShows) {
    TForm form(nullptr, "Form");
    auto* pages = new TPageControl(&form, "pcPages");
    struct Case {
        QObject* Component;
        const char* Property;
        std::function<QString()> Shown;
    };
    auto* label = new TLabel(&form, "lbLabel");
    auto* button = new TButton(&form, "buButton");
    auto* check = new TCheckBox(&form, "chCheck");
    auto* edit = new TEdit(&form, "edEdit");
    // The sheets show their Caption and Hint on the page control's tabs 0 and 1, in creation
    // order.
    auto* sheet = new TTabSheet(pages, "tsFirst", "First");
    auto* second = new TTabSheet(pages, "tsSecond", "Second");
    auto* item = new TMenuItem(&form, "miItem");
    auto* action = new TAction(&form, "acAction");
    auto* toolBar = new TToolBar(&form, "tbBar");
    auto* toolButton = new TToolButton(toolBar, "tbButton");
    const Case cases[] = {
        {&form, "Caption", [&] { return form.windowTitle(); }},
        {&form, "Hint", [&] { return form.toolTip(); }},
        {label, "Caption", [&] { return label->text(); }},
        {label, "Hint", [&] { return label->toolTip(); }},
        {button, "Caption", [&] { return button->text(); }},
        {check, "Caption", [&] { return check->text(); }},
        {edit, "Text", [&] { return edit->text(); }},
        {edit, "Hint", [&] { return edit->toolTip(); }},
        {sheet, "Caption", [&] { return pages->tabText(0); }},
        {second, "Caption", [&] { return pages->tabText(1); }},
        {second, "Hint", [&] { return pages->tabToolTip(1); }},
        {item, "Caption", [&] { return item->text(); }},
        {action, "Caption", [&] { return action->text(); }},
        {action, "Hint", [&] { return action->toolTip(); }},
        {toolButton, "Caption", [&] { return toolButton->text(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Component->objectName().toStdString() + "." + c.Property);
        const QString text = QStringLiteral("<b>%1 & %2</b>")
                                 .arg(c.Component->objectName(), QLatin1String(c.Property));
        // setProperty returns false for a name that is not a declared property, so ASSERT stops at
        // a missing published property.
        ASSERT_TRUE(c.Component->setProperty(c.Property, text));
        EXPECT_EQ(c.Shown(), text);
        EXPECT_EQ(c.Component->property(c.Property).toString(), text);
    }
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << "a label caption is not markup";
}

// Linking copies the action's caption to each control and keeps it in step. Activating any linked
// control runs OnExecute with the action as sender. Giving an item its own OnClick replaces the
// action for that item.
TEST_F(ControlsTest, LinkedControlsShowTheActionAndRunIt) {
    TForm form(nullptr, "Form");
    auto* action = new TAction(&form, "acRun", "Run");
    auto* menu = new TPopupMenu(&form, "pmMenu");
    auto* item = menu->Add(new TMenuItem(&form, "miRun", "Item text"));
    auto* button = new TButton(&form, "buRun", "Button text");
    auto* toolBar = new TToolBar(&form, "tbBar");
    auto* toolButton = new TToolButton(toolBar, "tbRun", "Tool text");
    int executed = 0;
    TObject* sender = nullptr;
    action->OnExecute = [&](TObject* ASender) {
        ++executed;
        sender = ASender;
    };
    item->SetAction(action);
    button->SetAction(action);
    toolButton->SetAction(action);
    EXPECT_EQ(item->Caption(), "Run");
    EXPECT_EQ(button->Caption(), "Run");
    EXPECT_EQ(toolButton->Caption(), "Run");

    action->SetCaption("Run now");
    // Disabling the action disables every linked control.
    action->setEnabled(false);
    EXPECT_EQ(item->Caption(), "Run now");
    EXPECT_EQ(button->Caption(), "Run now");
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    // The action is enabled again before the clicks, because a disabled button ignores click().
    action->setEnabled(true);

    item->trigger();
    button->click();
    toolButton->click();
    // Three activations, one for each linked control.
    EXPECT_EQ(executed, 3);
    EXPECT_EQ(sender, action) << "the action is the sender of its own event";

    int clicked = 0;
    item->OnClick = [&](TObject*) { ++clicked; };
    item->trigger();
    EXPECT_EQ(clicked, 1) << "OnClick takes precedence over the action";
    EXPECT_EQ(executed, 3);
}

// A separator's Caption reads "-" but its text is empty, and giving it a real caption turns it
// into an ordinary item. MenuIndex counts separators, so the third entry has index 2.
TEST_F(ControlsTest, MenusClearTheirItemsAndKnowPositions) {
    TForm form(nullptr, "Form");
    auto* menu = new TPopupMenu(&form, "pmMenu");
    auto* first = menu->Add(new TMenuItem(menu, {}, "First"));
    auto* separator = menu->AddSeparator();
    auto* third = menu->Add(new TMenuItem(menu, {}, "Third"));
    EXPECT_EQ(menu->Count(), 3);
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_EQ(separator->Caption(), "-");
    EXPECT_TRUE(separator->text().isEmpty()) << "a separator's text is drawn beside its line";
    separator->SetCaption("Back");
    EXPECT_FALSE(separator->isSeparator());
    EXPECT_EQ(separator->text(), "Back");
    EXPECT_EQ(first->MenuIndex(), 0);
    EXPECT_EQ(third->MenuIndex(), 2);
    EXPECT_EQ(menu->Items(2), third);

    // sub is owned by the form but added to the menu. Its items form sub's own submenu, whose
    // QMenu is the ParentMenu of each of them.
    auto* sub = menu->Add(new TMenuItem(&form, "miSub", "Sub"));
    sub->Add(new TMenuItem(sub, {}, "A"));
    auto* b = sub->Add(new TMenuItem(sub, {}, "B"));
    EXPECT_EQ(sub->Count(), 2);
    EXPECT_EQ(b->MenuIndex(), 1);
    EXPECT_EQ(b->ParentMenu(), sub->menu());
    // A QPointer turns null when its object is deleted, which shows that Clear frees the items
    // rather than only detaching them.
    QPointer<TMenuItem> watched = b;
    sub->Clear();
    EXPECT_EQ(sub->Count(), 0);
    EXPECT_TRUE(watched.isNull()) << "cleared items are freed";

    QPointer<TMenuItem> watchedFirst = first;
    menu->Clear();
    EXPECT_EQ(menu->Count(), 0);
    EXPECT_TRUE(watchedFirst.isNull());
}

// aboutToShow is emitted by hand instead of opening the menu. The linked action's OnUpdate runs
// before OnPopup, and the item then shows the caption that OnUpdate set.
TEST_F(ControlsTest, OpeningAMenuUpdatesLinkedActionsThenRaisesOnPopup) {
    TForm form(nullptr, "Form");
    auto* action = new TAction(&form, "acToggle", "Show");
    auto* menu = new TPopupMenu(&form, "pmMenu");
    auto* item = menu->Add(new TMenuItem(&form, "miToggle"));
    item->SetAction(action);
    QStringList order;
    action->OnUpdate = [&](TObject*) {
        order << "update";
        action->SetCaption("Hide");
    };
    menu->OnPopup = [&](TObject* ASender) {
        order << "popup";
        EXPECT_EQ(ASender, menu);
    };
    emit menu->aboutToShow();
    EXPECT_EQ(order, QStringList({"update", "popup"}));
    EXPECT_EQ(item->Caption(), "Hide");
}

// The columns drive the header: a width given to Add is applied, a caption renamed later reaches
// the header, Items past the end returns null, and Clear removes every column.
TEST_F(ControlsTest, ListViewHeadersFollowTheColumns) {
    TListView view(nullptr, "lvList");
    view.Columns()->Add("Name", 120);
    view.Columns()->Add("Address", 80);
    view.Columns()->Add("State");
    ASSERT_EQ(view.columnCount(), 3);
    EXPECT_EQ(view.headerItem()->text(1), "Address");
    EXPECT_EQ(view.columnWidth(0), 120);
    view.Columns()->Items(1)->SetCaption("Adresse");
    EXPECT_EQ(view.headerItem()->text(1), "Adresse");
    // AddItem fills one text per column, so the third text lands in column 2.
    auto* row = view.AddItem({"a", "b", "c"});
    EXPECT_EQ(row->text(2), "c");
    EXPECT_EQ(view.Columns()->Items(3), nullptr);
    view.Columns()->Clear();
    EXPECT_EQ(view.columnCount(), 0);
}

// Any character other than the null QChar turns on password echo and reads back through the
// property. The null QChar switches back to normal echo.
TEST_F(ControlsTest, PasswordCharMasksTheEdit) {
    TEdit edit(nullptr, "edPassword", "secret");
    EXPECT_EQ(edit.echoMode(), QLineEdit::Normal);
    edit.SetPasswordChar(u'*');
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit.property("PasswordChar").value<QChar>(), QChar(u'*'));
    edit.SetPasswordChar(QChar());
    EXPECT_EQ(edit.echoMode(), QLineEdit::Normal);
}

// The timer runs only with a handler, while enabled, and with a non-zero interval. A 5 ms interval
// plus a handler starts it, and disabling it or setting the interval to 0 stops it.
TEST_F(ControlsTest, ATimerRunsOnlyWhenEnabledWithAnIntervalAndAHandler) {
    TTimer timer(nullptr, "tmTick", 5);
    EXPECT_FALSE(timer.isActive()) << "no handler yet";
    int ticks = 0;
    timer.SetOnTimer([&](TObject* ASender) {
        EXPECT_EQ(ASender, &timer);
        ++ticks;
    });
    EXPECT_TRUE(timer.isActive());
    // qWaitFor keeps the event loop running for up to 5000 ms until two ticks have arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.isActive());
    timer.SetEnabled(true);
    timer.SetInterval(0);
    EXPECT_FALSE(timer.isActive());
}

// Image index 1 picks the blue picture, the second one added, once the tool bar has the image
// list. SetImageIndex(0) then picks the red one. The centre pixel at 8,8 tells the two apart.
TEST_F(ControlsTest, ToolButtonsTakeTheirPicturesFromTheToolBarImages) {
    TForm form(nullptr, "Form");
    auto* images = new TImageList(&form, "ilImages", 16, 16);
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    images->Add(QIcon(red));
    images->Add(QIcon(blue));
    auto* toolBar = new TToolBar(&form, "tbBar");
    auto* button = new TToolButton(toolBar, "tbAdd", "Add", 1);
    EXPECT_TRUE(button->icon().isNull()) << "no images yet";
    toolBar->SetImages(images);
    EXPECT_EQ(button->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    button->SetImageIndex(0);
    EXPECT_EQ(button->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // With captions shown, the text sits beside the icon, and the tool bar's button width and
    // height become each button's size.
    toolBar->SetShowCaptions(true);
    toolBar->SetButtonWidth(91);
    toolBar->SetButtonHeight(30);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(button->size(), QSize(91, 30));
    EXPECT_EQ(toolBar->Buttons(), QList<TToolButton*>({button}));
    // AddResource with a name that matches no resource throws EArgumentError.
    EXPECT_THROW(images->AddResource("no-such-picture"), EArgumentError);
}

// The click is queued with singleShot because ShowModal runs its own event loop until the button's
// modal result ends it. The click's OnClick still runs, and the form is hidden afterwards.
TEST_F(ControlsTest, AButtonWithAModalResultEndsTheModalForm) {
    TForm form(nullptr, "Dialog");
    form.SetDialogBorder();
    auto* ok = new TButton(&form, "buOk", "OK");
    ok->SetModalResult(QDialog::Accepted);
    bool clicked = false;
    ok->OnClick = [&](TObject*) { clicked = true; };
    QTimer::singleShot(0, ok, [ok] { ok->click(); });
    EXPECT_EQ(form.ShowModal(), QDialog::Accepted);
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(form.isVisible());
}

// Escape on a form that is not modal leaves it open. Inside ShowModal, the queued Escape ends the
// form with Rejected.
TEST_F(ControlsTest, EscapeClosesOnlyAModalForm) {
    TForm form(nullptr, "Main");
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible()) << "a main window stays open";
    QTimer::singleShot(0, &form, [&form] { QTest::keyClick(&form, Qt::Key_Escape); });
    EXPECT_EQ(form.ShowModal(), QDialog::Rejected);
}

// Trigger runs OnClick, DoubleClick runs OnDblClick, and Context runs neither. The hint becomes
// the tray icon's tool tip.
TEST_F(ControlsTest, TrayIconRaisesItsClickEventsAndHoldsItsMenu) {
    TForm form(nullptr, "Form");
    auto* menu = new TPopupMenu(&form, "pmTray");
    auto* tray = new TTrayIcon(&form, "TrayIcon");
    tray->SetHint("Ovalith Zentrio");
    tray->SetPopupMenu(menu);
    int clicks = 0;
    int doubleClicks = 0;
    tray->OnClick = [&](TObject*) { ++clicks; };
    tray->OnDblClick = [&](TObject*) { ++doubleClicks; };
    emit tray->activated(QSystemTrayIcon::Trigger);
    emit tray->activated(QSystemTrayIcon::DoubleClick);
    emit tray->activated(QSystemTrayIcon::Context);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(tray->PopupMenu(), menu);
    EXPECT_EQ(tray->toolTip(), "Ovalith Zentrio");
}

} // namespace
