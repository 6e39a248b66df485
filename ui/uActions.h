#pragma once
// Actions: one command with its caption, hint and state, shared by the menu items, buttons and
// tool buttons linked to it. A linked control shows the action's texts and state and runs the
// action when clicked; those texts then belong to the action, so the control does not store
// them (translation writes them once, under the action).
#include "uComponents.h"

#include <QAction>
#include <QPointer>

#include "uExtCtrls.h"

// What actions and menu items have in common: a command with a caption, a hint, a state and
// a picture from an image list.
class TCommandItem : public QAction, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool Checked READ isChecked WRITE SetChecked)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)

public:
    explicit TCommandItem(QObject* AOwner, const QString& AName = {});

    // A separator's caption is "-", but it shows no text: styles draw a separator's text
    // beside its line.
    QString Caption() const { return isSeparator() ? QStringLiteral("-") : text(); }
    virtual void SetCaption(const QString& AValue) { setText(AValue); }
    // Qt's tool tip falls back to the caption; the hint is only what was set.
    QString Hint() const { return FHint; }
    void SetHint(const QString& AValue);
    void SetChecked(bool AValue);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);

protected:
    // Called when ImageIndex has changed.
    virtual void ImageIndexChanged() {}

private:
    QString FHint;
    int FImageIndex = -1;
};

class TAction : public TCommandItem {
    Q_OBJECT

public:
    explicit TAction(QObject* AOwner, const QString& AName = {}, const QString& ACaption = {});

    // Runs OnExecute; false when there is none.
    bool Execute();
    // Runs OnUpdate (which adjusts caption and state); false when there is none.
    bool Update();

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

protected:
    // Linked controls pick the new picture up through QAction::changed.
    void ImageIndexChanged() override { emit changed(); }
};

// A non-visual container that groups the actions of a form; the actions still belong to the
// form. Actions created with the list as parent appear in Actions().
class TActionList : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)

public:
    explicit TActionList(QObject* AOwner, const QString& AName = {});

    QList<TAction*> Actions() const;
    TAction* Add(const QString& AName, const QString& ACaption = {});
    // Runs OnUpdate of every action of the list.
    void UpdateActions();

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AValue) { FImages = AValue; }

private:
    QPointer<TImageList> FImages; // not owned
};

// The link of a control to its action. The control reflects the action's state through
// ActionChanged and asks IsLinked() which of its own properties are not stored.
class TActionClient {
public:
    explicit TActionClient(QObject* AClientSelf) : FClientSelf(AClientSelf) {}
    virtual ~TActionClient() = default;
    TActionClient(const TActionClient&) = delete;
    TActionClient& operator=(const TActionClient&) = delete;

    TAction* Action() const { return FAction; }
    void SetAction(TAction* AValue);

protected:
    // Copies the action's caption, hint and state into the control.
    virtual void ActionChanged(TAction& AAction) = 0;
    bool IsLinked() const { return !FAction.isNull(); }
    // The properties a linked action supplies; a linked control does not store them.
    static bool IsActionProperty(const char* APropName);
    // Runs the linked action; false when there is none or it has no OnExecute.
    bool ExecuteAction();

private:
    QObject* FClientSelf; // the control's own object; not owned
    QPointer<TAction> FAction;
    QList<QMetaObject::Connection> FConnections;
};
