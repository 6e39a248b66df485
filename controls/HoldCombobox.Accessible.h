#pragma once
// The hold combobox as assistive technology sees it, as a stock combo box on this platform: a
// combo box whose name and value are the selected item's caption (its label, when nothing is
// selected, which the buddy label also gives as a relation), expandable, with the actions that
// open the list; its child is the list, whose children are the items, the selected one
// selected and, while the list is open, the highlighted one focused. Also the notifications
// the box and its list send.
#include "uAccessiblePart.h"

#include <QAccessibleWidget>

class TComboPopup;
class THoldCombobox;

class THoldComboboxAccessible : public QAccessibleWidget {
public:
    explicit THoldComboboxAccessible(THoldCombobox* ABox);

    QString text(QAccessible::Text AText) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int AIndex) const override;
    int indexOfChild(const QAccessibleInterface* AChild) const override;
    QStringList actionNames() const override;
    void doAction(const QString& AActionName) override;
    QStringList keyBindingsForAction(const QString& AActionName) const override;

private:
    THoldCombobox* Box() const;
};

class TComboPopupAccessible : public QAccessibleWidget {
public:
    explicit TComboPopupAccessible(TComboPopup* APopup);

    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int AIndex) const override;
    int indexOfChild(const QAccessibleInterface* AChild) const override;
    QAccessibleInterface* focusChild() const override;

private:
    TComboPopup* Popup() const;

    TAccessibleParts FItems;
};

// One item of the list: a list item with the press action that chooses it.
class TComboItemAccessible : public TAccessiblePart {
public:
    TComboItemAccessible(TComboPopup* APopup, int AIndex);

    bool isValid() const override;
    QString text(QAccessible::Text AText) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& AActionName) override;

private:
    TComboPopup* Popup() const;
    THoldCombobox* Box() const;
};

// The selected item of ABox changed.
void HoldComboboxValueChanged(THoldCombobox* ABox);
// The list of ABox opened or closed.
void HoldComboboxExpandedChanged(THoldCombobox* ABox);
// The highlighted row of the open list APopup moved.
void ComboPopupHotRowChanged(TComboPopup* APopup);
