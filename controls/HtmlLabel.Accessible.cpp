#include "HtmlLabel.Accessible.h"

#include "HtmlLabel.h"

#include <QWindow>

namespace {

// The Alt+letter of a link's text, as text ("Alt+H"), or nothing.
QStringList MnemonicBinding(const QString& ALinkText) {
    const QKeySequence key = QKeySequence::mnemonic(ALinkText);
    return key.isEmpty() ? QStringList{} : QStringList{key.toString(QKeySequence::NativeText)};
}

} // namespace

// ---- THtmlLabelAccessible ----

THtmlLabelAccessible::THtmlLabelAccessible(THtmlLabel* ALabel)
    : QAccessibleWidget(ALabel, QAccessible::StaticText) {}

THtmlLabelAccessible::~THtmlLabelAccessible() {
    for (QAccessible::Id id : FLinks)
        QAccessible::deleteAccessibleInterface(id);
}

THtmlLabel* THtmlLabelAccessible::Label() const {
    return static_cast<THtmlLabel*>(widget());
}

bool THtmlLabelAccessible::IsSingleLink() const {
    const auto& links = Label()->Links();
    return links.size() == 1 &&
           StripMnemonic(links.front().Text).trimmed() == Label()->PlainText().trimmed();
}

QAccessible::Role THtmlLabelAccessible::role() const {
    return IsSingleLink() ? QAccessible::Link : QAccessible::StaticText;
}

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

int THtmlLabelAccessible::childCount() const {
    return IsSingleLink() ? 0 : int(Label()->Links().size());
}

QAccessibleInterface* THtmlLabelAccessible::child(int AIndex) const {
    if (AIndex < 0 || AIndex >= childCount())
        return nullptr;
    while (int(FLinks.size()) <= AIndex) {
        auto* link = new THtmlLinkAccessible(Label(), int(FLinks.size()));
        FLinks.push_back(QAccessible::registerAccessibleInterface(link));
    }
    return QAccessible::accessibleInterface(FLinks[AIndex]);
}

int THtmlLabelAccessible::indexOfChild(const QAccessibleInterface* AChild) const {
    const auto* link = dynamic_cast<const THtmlLinkAccessible*>(AChild);
    return link && link->Label() == Label() && link->isValid() ? link->Index() : -1;
}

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

QStringList THtmlLabelAccessible::keyBindingsForAction(const QString& AActionName) const {
    if (IsSingleLink() && AActionName == pressAction())
        return MnemonicBinding(Label()->Links().front().Text);
    return QAccessibleWidget::keyBindingsForAction(AActionName);
}

// ---- THtmlLinkAccessible ----

THtmlLinkAccessible::THtmlLinkAccessible(THtmlLabel* ALabel, int AIndex)
    : FLabel(ALabel), FIndex(AIndex) {}

bool THtmlLinkAccessible::isValid() const {
    return FLabel && FIndex < int(FLabel->Links().size());
}

QWindow* THtmlLinkAccessible::window() const {
    return FLabel ? FLabel->window()->windowHandle() : nullptr;
}

QAccessibleInterface* THtmlLinkAccessible::parent() const {
    return FLabel ? QAccessible::queryAccessibleInterface(FLabel) : nullptr;
}

QString THtmlLinkAccessible::text(QAccessible::Text AText) const {
    if (!isValid())
        return {};
    if (AText == QAccessible::Name)
        return StripMnemonic(FLabel->Links()[FIndex].Text);
    return {};
}

QRect THtmlLinkAccessible::rect() const {
    if (!isValid())
        return {};
    const QRect link = FLabel->Links()[FIndex].Rect;
    return QRect(FLabel->mapToGlobal(link.topLeft()), link.size());
}

QAccessible::State THtmlLinkAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const bool target = !FLabel->Links()[FIndex].Href.isEmpty();
    state.linked = true;
    state.focusable = target;
    state.focused = target && FLabel->hasFocus() && FLabel->FocusedLink() == FIndex;
    state.invisible = !FLabel->isVisible();
    state.disabled = !FLabel->isEnabled();
    return state;
}

void* THtmlLinkAccessible::interface_cast(QAccessible::InterfaceType AType) {
    return AType == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
}

QStringList THtmlLinkAccessible::actionNames() const {
    return isValid() && !FLabel->Links()[FIndex].Href.isEmpty() ? QStringList{pressAction()}
                                                                : QStringList{};
}

void THtmlLinkAccessible::doAction(const QString& AActionName) {
    if (isValid() && AActionName == pressAction())
        FLabel->ActivateLink(FIndex);
}

QStringList THtmlLinkAccessible::keyBindingsForAction(const QString& AActionName) const {
    if (!isValid() || AActionName != pressAction())
        return {};
    return MnemonicBinding(FLabel->Links()[FIndex].Text);
}

// ---- notifications ----

void HtmlLabelTextChanged(THtmlLabel* ALabel) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent named(ALabel, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent children(ALabel, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&children);
}

void HtmlLabelFocusLink(THtmlLabel* ALabel) {
    if (!QAccessible::isActive() || !ALabel->hasFocus())
        return;
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(ALabel);
    QAccessibleInterface* link = label ? label->focusChild() : nullptr;
    if (!link)
        return; // the label is the link: Qt announced it when it took the focus
    QAccessibleEvent event(link, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}
