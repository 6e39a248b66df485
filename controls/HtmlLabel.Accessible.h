#pragma once
// The HTML label as assistive technology sees it: static text named by its plain text whose
// children are its links, each a link named by its text with the press action that follows it;
// a label that is one link and nothing else (the header's and footer's) is that link itself.
// Also the notifications the label sends when its caption changes or a link takes the focus.
#include "uAccessiblePart.h"

#include <QAccessibleWidget>

class THtmlLabel;

class THtmlLabelAccessible : public QAccessibleWidget {
public:
    explicit THtmlLabelAccessible(THtmlLabel* ALabel);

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

    TAccessibleParts FLinks;
};

class THtmlLinkAccessible : public TAccessiblePart {
public:
    THtmlLinkAccessible(THtmlLabel* ALabel, int AIndex);

    bool isValid() const override;
    QString text(QAccessible::Text AText) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& AActionName) override;
    QStringList keyBindingsForAction(const QString& AActionName) const override;

private:
    THtmlLabel* Label() const;
};

// The caption of ALabel changed: its text and links with it.
void HtmlLabelTextChanged(THtmlLabel* ALabel);
// The focused link of ALabel changed while it has the focus.
void HtmlLabelFocusLink(THtmlLabel* ALabel);
