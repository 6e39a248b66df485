#pragma once
// The HTML label as assistive technology sees it: static text named by its plain text whose
// children are its links, each a link named by its text with the press action that follows it;
// a label that is one link and nothing else (the header's and footer's) is that link itself.
// Also the notifications the label sends when its caption changes or a link takes the focus.
#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

class THtmlLabel;

class THtmlLabelAccessible : public QAccessibleWidget {
public:
    explicit THtmlLabelAccessible(THtmlLabel* ALabel);
    ~THtmlLabelAccessible() override;

    QAccessible::Role role() const override;
    QString text(QAccessible::Text AText) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int AIndex) const override;
    int indexOfChild(const QAccessibleInterface* AChild) const override;
    QAccessibleInterface* focusChild() const override;
    QStringList actionNames() const override;
    void doAction(const QString& AActionName) override;
    QStringList keyBindingsForAction(const QString& AActionName) const override;

    // The label is one link and nothing else.
    bool IsSingleLink() const;

private:
    THtmlLabel* Label() const;

    mutable std::vector<QAccessible::Id> FLinks; // the interface of each link position made so far
};

class THtmlLinkAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    THtmlLinkAccessible(THtmlLabel* ALabel, int AIndex);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text AText) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType AType) override;

    QStringList actionNames() const override;
    void doAction(const QString& AActionName) override;
    QStringList keyBindingsForAction(const QString& AActionName) const override;

    const THtmlLabel* Label() const { return FLabel; }
    int Index() const { return FIndex; }

private:
    QPointer<THtmlLabel> FLabel;
    int FIndex;
};

// The caption of ALabel changed: its text and links with it.
void HtmlLabelTextChanged(THtmlLabel* ALabel);
// The focused link of ALabel changed while it has the focus.
void HtmlLabelFocusLink(THtmlLabel* ALabel);
