#pragma once
// The component model every window is built from. A component is a QObject of one of our own
// classes that also derives from TComponent. It has
// - a name (objectName), by which translation and templates address it;
// - an owner: the nearest enclosing component, when it is created, that owns what is created
//   inside it (forms, frames, menus, data modules). Plain containers (panels, tool bars, tab
//   sheets) own nothing, so a label on a panel belongs to the panel's form. The owner is
//   recorded then and never changes: Qt re-parenting a widget (a layout, a list showing a row)
//   does not move it to another owner, and a component created without one has none. An owner
//   lists its components in creation order;
// - published properties: the Q_PROPERTYs declared by the project's own classes (not the ones
//   Qt's classes declare), ancestors first, each class's own in declaration order. Whether a
//   property is stored can depend on the instance (a caption taken from a linked action is not).
#include <QList>
#include <QMetaProperty>
#include <QObject>
#include <QString>

#include "uExceptions.h"
#include "uNotifyEvent.h"

// A programming error in how components are put together, such as two components of one
// owner with the same name.
class EComponentError : public Exception {
    using Exception::Exception;
};

class TComponent : public TObject {
public:
    // ASelf is the QObject this component is part of (the derived object's `this`), already
    // given its parent; the owner is found from there.
    explicit TComponent(QObject* ASelf);
    ~TComponent() override;

    QObject* Self() const { return FSelf; }
    QString Name() const { return FSelf->objectName(); }
    void SetName(const QString& AValue) { FSelf->setObjectName(AValue); }

    // The component this one belongs to, or none for a top-level component.
    QObject* Owner() const { return FOwner ? FOwner->Self() : nullptr; }
    // The components this one owns, in creation order (empty unless OwnsChildren()).
    QList<QObject*> Components() const;

    // True for forms, frames and menus: components created inside them belong to them.
    virtual bool OwnsChildren() const { return false; }
    // Window controls are the only components whose owned components translation visits.
    virtual bool IsWindowControl() const { return FSelf->isWidgetType(); }
    // Whether the published property APropName is stored for this instance.
    virtual bool IsStored(const char* APropName) const;

    // True until the component (for forms and frames: with all its components) has been built.
    bool IsLoading() const { return FLoading; }
    // Marks the component as built. Forms and frames pass it on to the components they own
    // that are still loading; calling it again only reaches components added since.
    virtual void Loaded();

    quint64 CreationOrder() const { return FCreationOrder; }

    // Raises EComponentError, naming this component and the offending one, unless the names
    // of the owned components tell them apart for translation: each name unique, and a name
    // wherever there is text to translate. Forms and frames check when they are loaded.
    void CheckNames() const;

private:
    QObject* FSelf;                 // the object this component is part of; not owned
    TComponent* FOwner = nullptr;   // not owned; cleared when the owner goes first
    QList<TComponent*> FComponents; // owned in the sense of names; not freed here
    quint64 FCreationOrder;
    bool FLoading = true;
};

// The component part of AObject, or none when AObject is not one of our components.
TComponent* AsComponent(const QObject* AObject);

// The owner of AObject (see TComponent::Owner); none for objects without one.
QObject* OwnerOf(const QObject* AObject);

// The names of AObject's owners, outermost first, and its own, joined by dots: "Main.Frame".
QString ComponentPath(const QObject* AObject);

// The components AOwner owns, in creation order. A plain QObject that is not a component is
// treated as an owner of the components among its descendants that are not inside another
// owner, so code can ask any container what it holds.
QList<QObject*> OwnedComponents(const QObject* AOwner);

// A window control in the sense of translation: a component answering IsWindowControl(), or
// any other widget.
bool IsWindowControl(const QObject* AObject);

// The published properties of a class, ancestors first, each class's own in declaration order.
QList<QMetaProperty> PublishedProperties(const QMetaObject* AClass);

// Whether AProperty of AObject is stored: declared STORED and stored for this instance.
bool IsPropertyStored(const QObject* AObject, const QMetaProperty& AProperty);

// Finds a component owned (directly or through nested owners) by ARoot by its dotted path of
// names, e.g. "PrefFrame.chAutoLoad". None when a piece is not found.
QObject* FindComponent(const QObject* ARoot, const QString& APath);
