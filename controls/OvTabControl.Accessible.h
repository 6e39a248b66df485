#pragma once
// The tab control as assistive technology sees it: a page tab list whose children are its
// tabs in their order on the control, each a page tab named by its caption, selected while
// active, with the press action that activates it. Also the notifications the control sends
// when a tab becomes active or the control receives the focus.
#include <QAccessibleWidget>

class TOvTab;
class TOvTabControl;

class TOvTabControlAccessible : public QAccessibleWidget {
public:
    explicit TOvTabControlAccessible(TOvTabControl* AControl);

    int childCount() const override;
    QAccessibleInterface* child(int AIndex) const override;
    int indexOfChild(const QAccessibleInterface* AChild) const override;
    QAccessibleInterface* focusChild() const override;

private:
    TOvTabControl* Control() const;
};

class TOvTabAccessible : public QAccessibleWidget {
public:
    explicit TOvTabAccessible(TOvTab* ATab);

    QString text(QAccessible::Text AText) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& AActionName) override;

private:
    TOvTab* Tab() const;
};

// ATab has just become the active tab of AControl.
void TabControlTabActivated(TOvTabControl* AControl, TOvTab* ATab);
// AControl received the focus: its active tab is the focused object.
void TabControlFocusTab(TOvTabControl* AControl);
