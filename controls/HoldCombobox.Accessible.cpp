/*
 * Exposes the hold combobox, its popup list and the list's rows to assistive technology through
 * Qt's accessibility interfaces, and sends the change notifications the box and list call into.
 * The box interface reads everything live from the widget, so its caption, expanded state and
 * child follow the box without caching. The list is reported as the box's only child and as a
 * child of the box, although it is a separate window. Rows are lightweight parts addressed by
 * index, created through the list's part store and checked against the current item count on each
 * query. Every notification returns at once when no accessibility client is active.
 */
#include "HoldCombobox.Accessible.h"

#include "HoldCombobox.h"

namespace {

// Gives an empty string when nothing is selected (index -1).
QString SelectedCaption(const THoldCombobox* ABox) {
    const int index = ABox->ItemIndex();
    return index >= 0 ? ABox->Items()->Items(index)->Caption() : QString();
}

} // namespace

// ---- THoldComboboxAccessible ----

THoldComboboxAccessible::THoldComboboxAccessible(THoldCombobox* ABox)
    : QAccessibleWidget(ABox, QAccessible::ComboBox) {}

THoldCombobox* THoldComboboxAccessible::Box() const {
    return static_cast<THoldCombobox*>(widget());
}

QString THoldComboboxAccessible::text(QAccessible::Text AText) const {
    const QString caption = SelectedCaption(Box());
    // The value is always the caption; the name is the caption only when there is one, so with no
    // selection the base class supplies the name (the label).
    if (AText == QAccessible::Value || (AText == QAccessible::Name && !caption.isEmpty()))
        return caption;
    return QAccessibleWidget::text(AText);
}

QAccessible::State THoldComboboxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The expanded and collapsed flags are exclusive, and both are derived from whether the list
    // window is visible right now.
    state.expandable = true;
    state.hasPopup = true;
    state.expanded = Box()->DroppedDown();
    state.collapsed = !state.expanded;
    return state;
}

int THoldComboboxAccessible::childCount() const {
    // The list counts as a child whenever the popup object exists, open or not.
    return Box()->Popup() ? 1 : 0;
}

QAccessibleInterface* THoldComboboxAccessible::child(int AIndex) const {
    return AIndex == 0 && Box()->Popup() ? QAccessible::queryAccessibleInterface(Box()->Popup())
                                         : nullptr;
}

int THoldComboboxAccessible::indexOfChild(const QAccessibleInterface* AChild) const {
    // Only the box's own popup is child 0; any other interface gives -1.
    return AChild && Box()->Popup() && AChild->object() == Box()->Popup() ? 0 : -1;
}

QStringList THoldComboboxAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

void THoldComboboxAccessible::doAction(const QString& AActionName) {
    if (AActionName != showMenuAction() && AActionName != pressAction())
        return;
    // Both accepted actions toggle: an open list is closed without choosing, and a closed one
    // opens as the keyboard opens it.
    if (Box()->DroppedDown())
        Box()->Popup()->close();
    else
        Box()->DropDown();
}

QStringList THoldComboboxAccessible::keyBindingsForAction(const QString& AActionName) const {
    // Reports the key the box itself handles for opening the list.
    if (AActionName == showMenuAction() || AActionName == pressAction())
        return {QStringLiteral("Alt+Down")};
    return {};
}

// ---- TComboPopupAccessible ----

TComboPopupAccessible::TComboPopupAccessible(TComboPopup* APopup)
    : QAccessibleWidget(APopup, QAccessible::List) {}

TComboPopup* TComboPopupAccessible::Popup() const {
    return static_cast<TComboPopup*>(widget());
}

QAccessibleInterface* TComboPopupAccessible::parent() const {
    // The list is a window of its own, but it belongs to its box.
    if (QWidget* owner = Popup()->OwnerControl())
        return QAccessible::queryAccessibleInterface(owner);
    return QAccessibleWidget::parent();
}

int TComboPopupAccessible::childCount() const {
    // One child per item; no items collection means no children.
    return Popup()->Items() ? Popup()->Items()->Count() : 0;
}

QAccessibleInterface* TComboPopupAccessible::child(int AIndex) const {
    if (AIndex >= childCount())
        return nullptr;
    // Rows past the item count are refused before a part is requested, and the factory builds a
    // row interface bound to this popup and that index.
    return FItems.Part(AIndex,
                       [this](int AItem) { return new TComboItemAccessible(Popup(), AItem); });
}

int TComboPopupAccessible::indexOfChild(const QAccessibleInterface* AChild) const {
    return TAccessibleParts::IndexOf(AChild, Popup());
}

QAccessibleInterface* TComboPopupAccessible::focusChild() const {
    // Focus is the highlighted row, and only while the list is shown.
    return Popup()->isVisible() ? child(Popup()->HotRow()) : nullptr;
}

// ---- TComboItemAccessible ----

TComboItemAccessible::TComboItemAccessible(TComboPopup* APopup, int AIndex)
    : TAccessiblePart(APopup, AIndex) {}

TComboPopup* TComboItemAccessible::Popup() const {
    return static_cast<TComboPopup*>(Control());
}

THoldCombobox* TComboItemAccessible::Box() const {
    return Popup() ? qobject_cast<THoldCombobox*>(Popup()->OwnerControl()) : nullptr;
}

bool TComboItemAccessible::isValid() const {
    // Checked on every query because items can be deleted while a row interface for a higher index
    // still exists.
    return Popup() && Popup()->Items() && Index() < Popup()->Items()->Count();
}

QString TComboItemAccessible::text(QAccessible::Text AText) const {
    if (AText != QAccessible::Name || !isValid())
        return {};
    return Popup()->Items()->Items(Index())->Caption();
}

QRect TComboItemAccessible::rect() const {
    if (!isValid() || !Popup()->isVisible())
        return {};
    // A closed list has no on-screen rows, so an empty rectangle is given; otherwise the row
    // rectangle is mapped from list to screen coordinates.
    return ToScreen(Popup()->RowRect(Index()));
}

QAccessible::State TComboItemAccessible::state() const {
    QAccessible::State state;
    // A row past the end reports only invalid, with no other flags.
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const THoldCombobox* box = Box();
    state.selectable = true;
    state.focusable = true;
    // Selected follows the box's selection, which can differ from the highlighted row while the
    // list is open.
    state.selected = box && box->ItemIndex() == Index();
    state.focused = Popup()->isVisible() && Popup()->HotRow() == Index();
    state.invisible = !Popup()->isVisible();
    return state;
}

QStringList TComboItemAccessible::actionNames() const {
    return {pressAction()};
}

void TComboItemAccessible::doAction(const QString& AActionName) {
    THoldCombobox* box = Box();
    if (AActionName != pressAction() || !isValid() || !box)
        return;
    // The list is closed first: on closing, the box takes back the list's own index, which is
    // still the old one, so setting the chosen index afterwards is what sticks; in the other order
    // the close would undo the choice.
    if (Popup()->isVisible())
        Popup()->close();
    box->SetItemIndex(Index());
}

// ---- notifications ----

void HoldComboboxValueChanged(THoldCombobox* ABox) {
    // Skips building events when no client listens.
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(ABox, SelectedCaption(ABox));
    QAccessible::updateAccessibility(&event);
}

void HoldComboboxExpandedChanged(THoldCombobox* ABox) {
    if (!QAccessible::isActive())
        return;
    // Both flags are marked as changed because opening or closing flips both.
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(ABox, changed);
    QAccessible::updateAccessibility(&event);
}

void ComboPopupHotRowChanged(TComboPopup* APopup) {
    // A closed list or a list with no highlighted row has no row to focus, so nothing is sent.
    if (!QAccessible::isActive() || !APopup->isVisible() || APopup->HotRow() < 0)
        return;
    SendAccessibleEvent(APopup, QAccessible::Focus, APopup->HotRow());
}
