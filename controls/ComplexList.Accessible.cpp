/*
 * Presents a TCustomComplexList to assistive technology as a List whose children are row
 * interfaces, made on demand through FRows. Each row takes its name, description, screen rectangle
 * and state from the list. While a row is selected it exposes the list's select editor as its one
 * child, and the editor's interface names that row as its parent, so the tree agrees in both
 * directions. The free functions at the end are what the list calls to send events. Each checks
 * QAccessible::isActive, and row changes are gathered per list into one queued ObjectReorder.
 */
#include "ComplexList.Accessible.h"

#include "ComplexList.h"

namespace {

// Lists with a children-changed notification waiting for the event loop.
QList<QPointer<TCustomComplexList>> gRowsPending;

} // namespace

// ---- TComplexListAccessible ----

TComplexListAccessible::TComplexListAccessible(TCustomComplexList* AList)
    : QAccessibleWidget(AList, QAccessible::List) {}

TComplexListAccessible::~TComplexListAccessible() = default;

TCustomComplexList* TComplexListAccessible::List() const {
    // widget() is the list given to the constructor, so the cast matches.
    return static_cast<TCustomComplexList*>(widget());
}

QString TComplexListAccessible::text(QAccessible::Text AText) const {
    // An accessible name or description set on the widget takes precedence. Only when it is empty
    // does ItemText with a null item supply the list's own text.
    if (AText == QAccessible::Name && List()->accessibleName().isEmpty())
        return List()->ItemText(nullptr, ictName);
    if (AText == QAccessible::Description && List()->accessibleDescription().isEmpty())
        return List()->ItemText(nullptr, ictDescription);
    return QAccessibleWidget::text(AText);
}

int TComplexListAccessible::childCount() const {
    return List()->Count();
}

QAccessibleInterface* TComplexListAccessible::child(int AIndex) const {
    if (AIndex >= childCount())
        return nullptr;
    // The lambda builds a row interface for an index when FRows asks for one. Indices at or past
    // Count return null first.
    return FRows.Part(AIndex, [this](int ARow) { return new TComplexRowAccessible(List(), ARow); });
}

int TComplexListAccessible::indexOfChild(const QAccessibleInterface* AChild) const {
    return TAccessibleParts::IndexOf(AChild, List());
}

QAccessibleInterface* TComplexListAccessible::childAt(int AX, int AY) const {
    // Qt passes screen coordinates, so they are mapped into the list before the hit test. A point
    // over no item returns null.
    const TComplexItem* item = List()->ItemAt(List()->mapFromGlobal(QPoint(AX, AY)));
    return item ? child(List()->IndexOf(item)) : nullptr;
}

QAccessibleInterface* TComplexListAccessible::focusChild() const {
    // A row reports focus only while the list itself has keyboard focus.
    if (!List()->hasFocus())
        return nullptr;
    return child(List()->ItemIndex());
}

// ---- TComplexRowAccessible ----

TComplexRowAccessible::TComplexRowAccessible(TCustomComplexList* AList, int AIndex)
    : TAccessiblePart(AList, AIndex) {}

TCustomComplexList* TComplexRowAccessible::List() const {
    return static_cast<TCustomComplexList*>(Control());
}

bool TComplexRowAccessible::isValid() const {
    // A row interface can outlive items being removed. An index at or past Count then marks it
    // invalid rather than pointing at another item.
    return List() && Index() < List()->Count();
}

QWidget* TComplexRowAccessible::Editor() const {
    // The editor counts only for the selected row, and only while the list is its parent widget.
    // An editor that has been moved elsewhere leaves the row with no child.
    if (!isValid() || List()->ItemIndex() != Index())
        return nullptr;
    QWidget* editor = List()->SelectEditor();
    return editor && editor->parentWidget() == List() ? editor : nullptr;
}

int TComplexRowAccessible::childCount() const {
    return Editor() ? 1 : 0;
}

QAccessibleInterface* TComplexRowAccessible::child(int AIndex) const {
    QWidget* editor = Editor();
    return editor && AIndex == 0 ? QAccessible::queryAccessibleInterface(editor) : nullptr;
}

int TComplexRowAccessible::indexOfChild(const QAccessibleInterface* AChild) const {
    QWidget* editor = Editor();
    return editor && AChild && AChild->object() == editor ? 0 : -1;
}

QAccessibleInterface* TComplexRowAccessible::childAt(int AX, int AY) const {
    QWidget* editor = Editor();
    // The editor's geometry is in list coordinates, so ToScreen converts it before it is compared
    // with the screen point AX, AY.
    if (!editor || !ToScreen(editor->geometry()).contains(AX, AY))
        return nullptr;
    return QAccessible::queryAccessibleInterface(editor);
}

QString TComplexRowAccessible::text(QAccessible::Text AText) const {
    if (!isValid())
        return {};
    switch (AText) {
    case QAccessible::Name:
        return List()->ItemText(List()->Items(Index()), ictName);
    case QAccessible::Description:
        return List()->ItemText(List()->Items(Index()), ictDescription);
    default:
        return {};
    }
}

QRect TComplexRowAccessible::rect() const {
    if (!isValid())
        return {};
    // ItemRect is in list coordinates; ToScreen turns it into the screen rectangle clients expect.
    return ToScreen(List()->ItemRect(List()->Items(Index())));
}

QAccessible::State TComplexRowAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    // Focused requires both selected and list focus. Offscreen means the row's rectangle misses
    // the client area, as when it is scrolled out of view.
    state.selectable = true;
    state.focusable = true;
    state.selected = List()->ItemIndex() == Index();
    state.focused = state.selected && List()->hasFocus();
    state.disabled = !List()->isEnabled();
    state.invisible = !List()->isVisible();
    const QRect row = List()->ItemRect(List()->Items(Index()));
    state.offscreen = !List()->ClientRect().intersects(row);
    return state;
}

QStringList TComplexRowAccessible::actionNames() const {
    return {pressAction(), setFocusAction()};
}

void TComplexRowAccessible::doAction(const QString& AActionName) {
    if (!isValid())
        return;
    // Both actions focus the list, select the row and scroll it into view. Only press then
    // activates the selection.
    if (AActionName == setFocusAction() || AActionName == pressAction()) {
        List()->setFocus(Qt::OtherFocusReason);
        List()->SetItemIndex(Index());
        List()->MakeVisible(List()->Items(Index()));
    }
    if (AActionName == pressAction())
        List()->ActivateSelected();
}

QStringList TComplexRowAccessible::keyBindingsForAction(const QString& AActionName) const {
    return AActionName == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList{};
}

// ---- TComplexEditorAccessible ----

TComplexEditorAccessible::TComplexEditorAccessible(QWidget* AEditor)
    : QAccessibleWidget(AEditor, QAccessible::Grouping) {}

QAccessibleInterface* TComplexEditorAccessible::parent() const {
    // The select editor of a complex list reports the row at the list's ItemIndex as its parent,
    // matching that row's one child. Any other widget keeps its usual parent.
    if (IsComplexListEditor(widget())) {
        auto* list = static_cast<TCustomComplexList*>(widget()->parentWidget());
        if (QAccessibleInterface* row =
                QAccessible::queryAccessibleInterface(list)->child(list->ItemIndex()))
            return row;
    }
    return QAccessibleWidget::parent();
}

bool IsComplexListEditor(const QObject* AWidget) {
    // True only for a QWidget whose parent widget is a TCustomComplexList and which is that list's
    // SelectEditor.
    const auto* widget = qobject_cast<const QWidget*>(AWidget);
    const auto* list =
        widget ? qobject_cast<const TCustomComplexList*>(widget->parentWidget()) : nullptr;
    return list && list->SelectEditor() == widget;
}

// ---- notifications ----

void ComplexListRowsChanged(TCustomComplexList* AList) {
    // A list already waiting is skipped, so many changes before the event loop runs yield a single
    // ObjectReorder.
    if (!QAccessible::isActive() || gRowsPending.contains(AList))
        return;
    gRowsPending.append(AList);
    QMetaObject::invokeMethod(
        AList,
        [AList] {
            // The queued call runs with AList as its context, so a list destroyed meanwhile never
            // runs it. Its QPointer has become null by then, and removing nulls here clears such
            // entries.
            gRowsPending.removeAll(AList);
            gRowsPending.removeAll(nullptr);
            // Accessibility may have been switched off since the call was queued, so it is checked
            // again.
            if (QAccessible::isActive())
                SendAccessibleEvent(AList, QAccessible::ObjectReorder);
        },
        Qt::QueuedConnection);
}

void ComplexListSelectionChanged(TCustomComplexList* AList, int AOld, int ANew) {
    if (!QAccessible::isActive())
        return;
    // Both the old row and the new row get a Selection event, so the deselection and the selection
    // are each announced. An index of −1 means no row and is skipped.
    for (int index : {AOld, ANew})
        if (index >= 0)
            SendAccessibleEvent(AList, QAccessible::Selection, index);
    if (ANew >= 0 && AList->hasFocus())
        SendAccessibleEvent(AList, QAccessible::Focus, ANew);
}

void ComplexListFocusRow(TCustomComplexList* AList) {
    if (QAccessible::isActive() && AList->ItemIndex() >= 0)
        SendAccessibleEvent(AList, QAccessible::Focus, AList->ItemIndex());
}

void ComplexListEditorPlaced(TCustomComplexList* AList, QWidget* AEditor) {
    if (!QAccessible::isActive())
        return;
    // An interface cached for the editor that is not a TComplexEditorAccessible is deleted. Qt
    // then builds the editor's interface afresh on the next query.
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(AEditor);
    if (editor && !dynamic_cast<TComplexEditorAccessible*>(editor))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(editor));
    // The ObjectReorder on the selected row announces its new editor child.
    if (AList->ItemIndex() >= 0)
        SendAccessibleEvent(AList, QAccessible::ObjectReorder, AList->ItemIndex());
}
