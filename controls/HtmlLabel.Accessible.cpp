/*
 * Presents the HTML label to assistive technology as static text whose children are its links, or
 * as one link when its single link is all of its text. Link children are built on request through
 * FLinks, one per index. Each child holds only an index and reads text, rectangle and state from
 * the label on every call, so a child left over after the caption changed reports itself invalid.
 * The two free functions raise the events that make screen readers fetch the name, the children or
 * the focused link again.
 */
#include "HtmlLabel.Accessible.h"

#include "HtmlLabel.h"

namespace {

// The Alt+letter of a link's text, as text ("Alt+H"), or nothing.
QStringList MnemonicBinding(const QString& ALinkText) {
    // QKeySequence::mnemonic yields Alt plus the character after a single "&" ("&Help" gives
    // "Alt+H" in native form) and an empty sequence when there is no such character.
    const QKeySequence key = QKeySequence::mnemonic(ALinkText);
    return key.isEmpty() ? QStringList{} : QStringList{key.toString(QKeySequence::NativeText)};
}

} // namespace

// ---- THtmlLabelAccessible ----

THtmlLabelAccessible::THtmlLabelAccessible(THtmlLabel* ALabel)
    : QAccessibleWidget(ALabel, QAccessible::StaticText) {}

THtmlLabel* THtmlLabelAccessible::Label() const {
    return static_cast<THtmlLabel*>(widget());
}

// The link's text with its "&" removed and the label's plain text are both trimmed, so blanks
// around the link do not stop the label from counting as that link.
bool THtmlLabelAccessible::IsSingleLink() const {
    const auto& links = Label()->Links();
    return links.size() == 1 &&
           StripMnemonic(links.front().Text).trimmed() == Label()->PlainText().trimmed();
}

QAccessible::Role THtmlLabelAccessible::role() const {
    return IsSingleLink() ? QAccessible::Link : QAccessible::StaticText;
}

// An accessible name set explicitly on the widget wins; only when it is empty is the plain text
// used.
QString THtmlLabelAccessible::text(QAccessible::Text AText) const {
    if (AText == QAccessible::Name && Label()->accessibleName().isEmpty())
        return Label()->PlainText();
    return QAccessibleWidget::text(AText);
}

QAccessible::State THtmlLabelAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.linked = IsSingleLink();
    return state;
}

// A single-link label has no children: it is the link itself, and its press action and key binding
// come from the label.
int THtmlLabelAccessible::childCount() const {
    return IsSingleLink() ? 0 : int(Label()->Links().size());
}

QAccessibleInterface* THtmlLabelAccessible::child(int AIndex) const {
    // Indexes from childCount() up, including links that exist when the label is a single link,
    // give no child.
    if (AIndex >= childCount())
        return nullptr;
    return FLinks.Part(AIndex,
                       [this](int ALink) { return new THtmlLinkAccessible(Label(), ALink); });
}

int THtmlLabelAccessible::indexOfChild(const QAccessibleInterface* AChild) const {
    return TAccessibleParts::IndexOf(AChild, Label());
}

// When the focused link is not a valid child, and always for a single-link label, child() gives
// null.
QAccessibleInterface* THtmlLabelAccessible::focusChild() const {
    return Label()->hasFocus() ? child(Label()->FocusedLink()) : nullptr;
}

QStringList THtmlLabelAccessible::actionNames() const {
    return IsSingleLink() ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
}

void THtmlLabelAccessible::doAction(const QString& AActionName) {
    if (IsSingleLink() && AActionName == pressAction())
        Label()->ActivateLink(0);
    else
        QAccessibleWidget::doAction(AActionName);
}

// For a single-link label the binding is the mnemonic of link 0, the same link doAction activates.
QStringList THtmlLabelAccessible::keyBindingsForAction(const QString& AActionName) const {
    if (IsSingleLink() && AActionName == pressAction())
        return MnemonicBinding(Label()->Links().front().Text);
    return QAccessibleWidget::keyBindingsForAction(AActionName);
}

// ---- THtmlLinkAccessible ----

THtmlLinkAccessible::THtmlLinkAccessible(THtmlLabel* ALabel, int AIndex)
    : TAccessiblePart(ALabel, AIndex) {}

THtmlLabel* THtmlLinkAccessible::Label() const {
    return static_cast<THtmlLabel*>(Control());
}

// The index can outlive the link list when the caption changes, so every other method checks this
// first.
bool THtmlLinkAccessible::isValid() const {
    return Label() && Index() < int(Label()->Links().size());
}

QString THtmlLinkAccessible::text(QAccessible::Text AText) const {
    if (!isValid())
        return {};
    if (AText == QAccessible::Name)
        return StripMnemonic(Label()->Links()[Index()].Text);
    return {};
}

QRect THtmlLinkAccessible::rect() const {
    if (!isValid())
        return {};
    return ToScreen(Label()->Links()[Index()].Rect);
}

QAccessible::State THtmlLinkAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    // A link with an empty href is still marked linked but cannot take the focus and offers no
    // press action.
    const bool target = !Label()->Links()[Index()].Href.isEmpty();
    state.linked = true;
    state.focusable = target;
    state.focused = target && Label()->hasFocus() && Label()->FocusedLink() == Index();
    state.invisible = !Label()->isVisible();
    state.disabled = !Label()->isEnabled();
    return state;
}

QStringList THtmlLinkAccessible::actionNames() const {
    return isValid() && !Label()->Links()[Index()].Href.isEmpty() ? QStringList{pressAction()}
                                                                  : QStringList{};
}

void THtmlLinkAccessible::doAction(const QString& AActionName) {
    if (isValid() && AActionName == pressAction())
        Label()->ActivateLink(Index());
}

QStringList THtmlLinkAccessible::keyBindingsForAction(const QString& AActionName) const {
    if (!isValid() || AActionName != pressAction())
        return {};
    return MnemonicBinding(Label()->Links()[Index()].Text);
}

// ---- notifications ----

void HtmlLabelTextChanged(THtmlLabel* ALabel) {
    // With no assistive technology listening, no event is built.
    if (!QAccessible::isActive())
        return;
    SendAccessibleEvent(ALabel, QAccessible::NameChanged);
    // The links may have changed in number and order, so the children must be fetched again, not
    // only the name.
    SendAccessibleEvent(ALabel, QAccessible::ObjectReorder);
}

void HtmlLabelFocusLink(THtmlLabel* ALabel) {
    if (!QAccessible::isActive() || !ALabel->hasFocus())
        return;
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(ALabel);
    QAccessibleInterface* link = label ? label->focusChild() : nullptr;
    // focusChild() is null for a single-link label, and also when the focused link is not a valid
    // child.
    if (!link)
        return; // the label is the link: Qt announced it when it took the focus
    QAccessibleEvent event(link, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}
