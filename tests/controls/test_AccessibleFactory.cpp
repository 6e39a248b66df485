// The factory gives every custom control and every form the interface of its kind, and leaves
// other widgets to Qt.
#include "ComplexList.h"
#include "ControlsTestKit.h"
#include "HoldCombobox.h"
#include "HtmlLabel.h"
#include "OvIpEdit.h"
#include "OvTabControl.h"
#include "uComCtrls.h"
#include "uForms.h"

#include <QAccessible>
#include <QPushButton>
#include <functional>
#include <memory>

namespace {

// A form built as the program's dialogs are.
class TDialogForm : public TForm {
public:
    // SetDialogBorder is what sets this form apart from a plain TForm; the test expects Dialog for
    // it and Window for a plain form.
    TDialogForm() : TForm(nullptr, "DialogForm") { SetDialogBorder(); }
};

TEST(AccessibleFactory, EachCustomControlAndFormHasTheInterfaceOfItsKind) {
    ControlsApp();
    struct Case {
        const char* Name;
        // Make receives a parent for child controls; forms ignore it and are made as top-level
        // windows.
        std::function<QWidget*(QWidget*)> Make;
        QAccessible::Role Role;
    };
    const Case cases[] = {
        {"complex list", [](QWidget* P) { return new TOvComplexList(P); }, QAccessible::List},
        {"address edit", [](QWidget* P) { return new TIPEdit(P); }, QAccessible::EditableText},
        {"hold combobox", [](QWidget* P) { return new THoldCombobox(P); }, QAccessible::ComboBox},
        {"tab control", [](QWidget* P) { return new TOvTabControl(P); }, QAccessible::PageTabList},
        {"tab", [](QWidget* P) { return new TOvTab(new TOvTabControl(P)); }, QAccessible::PageTab},
        {"HTML label", [](QWidget* P) { return new THtmlLabel(P); }, QAccessible::StaticText},
        {"a form", [](QWidget*) { return new TForm(nullptr, "Window"); }, QAccessible::Window},
        {"a dialog form", [](QWidget*) { return new TDialogForm; }, QAccessible::Dialog},
        {"a stock button", [](QWidget* P) { return new QPushButton(P); }, QAccessible::Button},
        {"a tool button", [](QWidget* P) { return new TToolButton(new TToolBar(P)); },
         QAccessible::Button},
        {"a gap between tool buttons",
         [](QWidget* P) {
             auto* gap = new TToolButton(new TToolBar(P));
             // The separator style changes the role of the same TToolButton class from Button to
             // Separator.
             gap->SetStyle(TToolButton::tbsSeparator);
             return gap;
         },
         QAccessible::Separator},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh parent for each case; it is destroyed at the end of the iteration, taking the
        // child widgets with it.
        QWidget parent;
        QWidget* widget = c.Make(&parent);
        // Top-level widgets have no parent, so unique_ptr owns and deletes them; widgets with a
        // parent are left to it.
        std::unique_ptr<QWidget> window(widget->isWindow() ? widget : nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.Role);
        // The interface wraps the widget itself, not a helper object.
        EXPECT_EQ(iface->object(), widget);
    }
}

TEST(AccessibleFactory, AFormRunningModallyIsADialog) {
    ControlsApp();
    TForm form(nullptr, "Window");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&form);
    EXPECT_EQ(iface->role(), QAccessible::Window);
    // The same interface reports Dialog once the form is shown modally, so the role is read from
    // the form when asked rather than fixed when the interface is created.
    form.setModal(true);
    form.show();
    EXPECT_EQ(iface->role(), QAccessible::Dialog);
    form.hide();
}

} // namespace
