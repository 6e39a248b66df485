/*
 * Connects the tab control and its tabs to Qt accessibility. The list interface takes its
 * children, their order and the focused child from SortedTabs and ActiveTab. Each tab's interface
 * reports its caption, its active state and a press action gated by AllowTabActivation. The two
 * free functions send Selection and Focus events, but only while an accessibility client is
 * active.
 */
#include "OvTabControl.Accessible.h"

#include "OvTabControl.h"
#include "uAccessiblePart.h"

// ---- TOvTabControlAccessible ----

TOvTabControlAccessible::TOvTabControlAccessible(TOvTabControl* AControl)
    : QAccessibleWidget(AControl, QAccessible::PageTabList) {}

TOvTabControl* TOvTabControlAccessible::Control() const {
    return static_cast<TOvTabControl*>(widget());
}

int TOvTabControlAccessible::childCount() const {
    return int(Control()->SortedTabs().size());
}

QAccessibleInterface* TOvTabControlAccessible::child(int AIndex) const {
    // value() gives nullptr for an index out of range, which becomes a null interface.
    TOvTab* tab = Control()->SortedTabs().value(AIndex);
    return tab ? QAccessible::queryAccessibleInterface(tab) : nullptr;
}

int TOvTabControlAccessible::indexOfChild(const QAccessibleInterface* AChild) const {
    // An interface whose object is not a TOvTab casts to null and is not found, which gives −1.
    return AChild ? int(Control()->SortedTabs().indexOf(qobject_cast<TOvTab*>(AChild->object())))
                  : -1;
}

QAccessibleInterface* TOvTabControlAccessible::focusChild() const {
    // The active tab counts as focused only while the control itself has the focus.
    TOvTab* tab = Control()->hasFocus() ? Control()->ActiveTab() : nullptr;
    return tab ? QAccessible::queryAccessibleInterface(tab) : nullptr;
}

// ---- TOvTabAccessible ----

TOvTabAccessible::TOvTabAccessible(TOvTab* ATab) : QAccessibleWidget(ATab, QAccessible::PageTab) {}

TOvTab* TOvTabAccessible::Tab() const {
    return static_cast<TOvTab*>(widget());
}

QString TOvTabAccessible::text(QAccessible::Text AText) const {
    // An explicit accessible name wins. Otherwise the caption serves as the name.
    if (AText == QAccessible::Name && Tab()->accessibleName().isEmpty())
        return Tab()->Caption();
    return QAccessibleWidget::text(AText);
}

QAccessible::State TOvTabAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const TOvTabControl* control = Tab()->TabControl();
    state.selectable = true;
    state.selected = Tab()->Active();
    // A tab is focusable only when its control takes keyboard focus through Tab.
    state.focusable = control && (control->focusPolicy() & Qt::TabFocus);
    state.focused = state.selected && control && control->hasFocus();
    return state;
}

QStringList TOvTabAccessible::actionNames() const {
    return {pressAction()};
}

void TOvTabAccessible::doAction(const QString& AActionName) {
    const TOvTabControl* control = Tab()->TabControl();
    // A tab that is not on a tab control can always be pressed.
    if (AActionName == pressAction() && (!control || control->AllowTabActivation()))
        Tab()->SetActive(true);
}

// ---- notifications ----

void TabControlTabActivated(TOvTabControl* AControl, TOvTab* ATab) {
    if (!QAccessible::isActive())
        return;
    // Every tab gets a Selection event, so the tab that lost its active state is refreshed too.
    for (TOvTab* tab : AControl->SortedTabs())
        SendAccessibleEvent(tab, QAccessible::Selection);
    if (AControl->hasFocus())
        SendAccessibleEvent(ATab, QAccessible::Focus);
}

void TabControlFocusTab(TOvTabControl* AControl) {
    if (!QAccessible::isActive())
        return;
    if (TOvTab* tab = AControl->ActiveTab())
        SendAccessibleEvent(tab, QAccessible::Focus);
}
