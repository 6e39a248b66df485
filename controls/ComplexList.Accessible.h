#pragma once
// The complex list as assistive technology sees it: a list whose children are its rows, list
// items named by the owner's texts (OnGetItemText), selected and focused like the rows of a
// stock list. The selected row's live editor is that row's child, so its buttons are found in
// the row they act on. Also the notifications the list sends when its rows, selection or focus
// change.
#include "uAccessiblePart.h"

#include <QAccessibleWidget>

class TCustomComplexList;

class TComplexListAccessible : public QAccessibleWidget {
public:
    explicit TComplexListAccessible(TCustomComplexList* AList);
    // The rows' interfaces go with the list's.
    ~TComplexListAccessible() override;

    // Unless the widget has an accessible name of its own, the list's texts come from
    // OnGetItemText.
    QString text(QAccessible::Text AText) const override;
    int childCount() const override;
    QAccessibleInterface* child(int AIndex) const override;
    int indexOfChild(const QAccessibleInterface* AChild) const override;
    QAccessibleInterface* childAt(int AX, int AY) const override;
    QAccessibleInterface* focusChild() const override;

private:
    TCustomComplexList* List() const;

    TAccessibleParts FRows;
};

// One row: a list item with the press action (what Return does) and the set-focus action.
class TComplexRowAccessible : public TAccessiblePart {
public:
    TComplexRowAccessible(TCustomComplexList* AList, int AIndex);

    bool isValid() const override;
    int childCount() const override;
    QAccessibleInterface* child(int AIndex) const override;
    int indexOfChild(const QAccessibleInterface* AChild) const override;
    QAccessibleInterface* childAt(int AX, int AY) const override;
    QString text(QAccessible::Text AText) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& AActionName) override;
    QStringList keyBindingsForAction(const QString& AActionName) const override;

private:
    TCustomComplexList* List() const;
    // The live editor on this row, if the row is selected and its editor placed.
    QWidget* Editor() const;
};

// The live editor of the selected row: a panel whose parent is that row.
class TComplexEditorAccessible : public QAccessibleWidget {
public:
    explicit TComplexEditorAccessible(QWidget* AEditor);

    QAccessibleInterface* parent() const override;
};

// Whether AWidget is the live editor placed on a complex list.
bool IsComplexListEditor(const QObject* AWidget);

// Notifications, sent only while assistive technology listens. Rows added, removed or moved
// (coalesced: one per turn of the event loop).
void ComplexListRowsChanged(TCustomComplexList* AList);
// The selection moved from row AOld to row ANew (either -1); while the list has the focus the
// newly selected row is announced as focused.
void ComplexListSelectionChanged(TCustomComplexList* AList, int AOld, int ANew);
// The list received the focus: its selected row is the focused object.
void ComplexListFocusRow(TCustomComplexList* AList);
// AEditor has just been placed on AList; an interface made for it earlier is dropped so that
// the next one knows its row.
void ComplexListEditorPlaced(TCustomComplexList* AList, QWidget* AEditor);
