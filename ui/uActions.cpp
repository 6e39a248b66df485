/*
 * Builds the action layer on QAction. The command item's setters also update Qt's tool tip, status
 * tip and checkable flag. An action runs its OnExecute and OnUpdate callbacks, and a list finds
 * its actions among its children. A client link follows its action's changed and toggled signals,
 * calling ActionChanged so the control stays in step with the action.
 */
#include "uActions.h"

#include <cstring>

TCommandItem::TCommandItem(QObject* AOwner, const QString& AName)
    : QAction(AOwner), TComponent(this) {
    setObjectName(AName);
}

void TCommandItem::SetHint(const QString& AValue) {
    FHint = AValue;
    // The hint is shown both as the tool tip and in the status bar.
    setToolTip(AValue);
    setStatusTip(AValue);
}

void TCommandItem::SetChecked(bool AValue) {
    // QAction ignores setChecked on an action that is not checkable, so checking makes it
    // checkable first; unchecking leaves checkability as it is.
    if (AValue)
        setCheckable(true);
    setChecked(AValue);
}

void TCommandItem::SetImageIndex(int AValue) {
    // An equal value returns early, so no changed() is emitted.
    if (FImageIndex == AValue)
        return;
    FImageIndex = AValue;
    ImageIndexChanged();
}

TAction::TAction(QObject* AOwner, const QString& AName, const QString& ACaption)
    : TCommandItem(AOwner, AName) {
    SetCaption(ACaption);
}

bool TAction::Execute() {
    if (!OnExecute)
        return false;
    OnExecute(this);
    return true;
}

bool TAction::Update() {
    if (!OnUpdate)
        return false;
    OnUpdate(this);
    return true;
}

TActionList::TActionList(QObject* AOwner, const QString& AName)
    : QObject(AOwner), TComponent(this) {
    setObjectName(AName);
}

QList<TAction*> TActionList::Actions() const {
    // findChildren searches recursively, so actions under child objects of the list are included
    // too.
    return findChildren<TAction*>();
}

TAction* TActionList::Add(const QString& AName, const QString& ACaption) {
    return new TAction(this, AName, ACaption);
}

void TActionList::UpdateActions() {
    for (TAction* action : Actions())
        action->Update();
}

void TActionClient::SetAction(TAction* AValue) {
    if (FAction == AValue)
        return;
    // The old action's connections are dropped first, so it no longer refreshes this control.
    for (const auto& connection : FConnections)
        QObject::disconnect(connection);
    FConnections.clear();
    FAction = AValue;
    if (!AValue)
        return;
    // FAction is a QPointer and becomes null if the action is destroyed, so refresh checks it
    // first.
    auto refresh = [this] {
        if (FAction)
            ActionChanged(*FAction);
    };
    // Using FClientSelf as the context ends these connections when the control is destroyed.
    FConnections << QObject::connect(AValue, &QAction::changed, FClientSelf, refresh)
                 << QObject::connect(AValue, &QAction::toggled, FClientSelf, refresh);
    // The state is copied once right away, because the signals fire only on later changes.
    ActionChanged(*AValue);
}

bool TActionClient::IsActionProperty(const char* APropName) {
    // Matched with strcmp, so names must match exactly, including case.
    static const char* const names[] = {"Caption", "Hint",    "Enabled",
                                        "Checked", "Visible", "ImageIndex"};
    for (const char* name : names)
        if (std::strcmp(name, APropName) == 0)
            return true;
    return false;
}

bool TActionClient::ExecuteAction() {
    return FAction && FAction->Execute();
}
