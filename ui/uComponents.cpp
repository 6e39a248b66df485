/*
 * Keeps the ownership records of the component model and answers questions about them. Each
 * TComponent, when built, finds the nearest ancestor that owns children, appends itself to that
 * owner's list and takes the next number of a global counter; its destructor undoes both links.
 * OwnedComponents, ComponentPath and FindComponent walk these records, PublishedProperties and
 * IsPropertyStored pick the properties that hold text, and CheckNames and Loaded run over an
 * owner's list once it is built.
 */
#include "uComponents.h"

#include <QMetaObject>
#include <QSet>
#include <algorithm>
#include <atomic>

namespace {

// Pre-incremented, so the first component gets 1; being atomic, concurrent constructions still get
// distinct numbers.
std::atomic<quint64> gCreationCounter{0};

// Qt's own classes are named Q...; ours start with another letter (T...).
bool IsQtClass(const QMetaObject* AClass) {
    const char* name = AClass->className();
    // "QWidget" passes; "TToolBar" does not, nor a lone "Q", whose second character is the
    // terminator.
    return name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z';
}

// The nearest component among AObject and its ancestors that owns what is created inside it.
TComponent* NearestOwner(QObject* AObject) {
    for (QObject* object = AObject; object; object = object->parent()) {
        TComponent* component = AsComponent(object);
        if (component && component->OwnsChildren())
            return component;
    }
    return nullptr;
}

// Whether AObject has a text translation would write: a published, writable, stored string
// property that is not empty.
bool HasText(const QObject* AObject) {
    for (const QMetaProperty& property : PublishedProperties(AObject->metaObject()))
        if (property.metaType().id() == QMetaType::QString && property.isWritable() &&
            IsPropertyStored(AObject, property) && !property.read(AObject).toString().isEmpty())
            return true;
    return false;
}

void CollectOwned(const QObject* AParent, QList<QObject*>& AResult) {
    for (QObject* child : AParent->children()) {
        TComponent* component = AsComponent(child);
        // A panel-like component is listed and then searched further; a form or frame is listed
        // but what lies inside it is left to it.
        if (component) {
            AResult.append(child);
            if (component->OwnsChildren())
                continue; // what is inside belongs to the child
        }
        CollectOwned(child, AResult);
    }
}

} // namespace

TComponent::TComponent(QObject* ASelf)
    : FSelf(ASelf), FOwner(NearestOwner(ASelf->parent())), FCreationOrder(++gCreationCounter) {
    if (FOwner)
        FOwner->FComponents.append(this);
}

TComponent::~TComponent() {
    if (FOwner)
        FOwner->FComponents.removeOne(this);
    // The owned components outlive this list, so their back links are cut to keep their own
    // destructors from touching it.
    for (TComponent* component : std::as_const(FComponents))
        component->FOwner = nullptr;
}

QList<QObject*> TComponent::Components() const {
    QList<QObject*> result;
    for (TComponent* component : FComponents)
        result.append(component->Self());
    return result;
}

void TComponent::CheckNames() const {
    QSet<QString> names;
    for (TComponent* component : FComponents) {
        const QString name = component->Name();
        if (name.isEmpty()) {
            // An unnamed component is allowed only when it has no text and owns nothing; empty
            // names never enter the set, so many such components can share one owner.
            if (HasText(component->Self()) || !component->FComponents.isEmpty())
                throw EComponentError(
                    QStringLiteral("A component of \"%1\" has text to translate but no name (%2)")
                        .arg(ComponentPath(FSelf),
                             QLatin1String(component->Self()->metaObject()->className())));
            continue;
        }
        if (names.contains(name))
            throw EComponentError(QStringLiteral("\"%1\" has two components named \"%2\"")
                                      .arg(ComponentPath(FSelf), name));
        names.insert(name);
    }
}

bool TComponent::IsStored(const char*) const {
    return true;
}

void TComponent::Loaded() {
    FLoading = false;
    if (!OwnsChildren())
        return;
    // Only owners pass it on, and only to owned components still loading; an owned form or frame
    // then passes it to its own.
    for (QObject* object : OwnedComponents(FSelf)) {
        TComponent* component = AsComponent(object);
        if (component->IsLoading())
            component->Loaded();
    }
}

TComponent* AsComponent(const QObject* AObject) {
    return AObject ? dynamic_cast<TComponent*>(const_cast<QObject*>(AObject)) : nullptr;
}

QObject* OwnerOf(const QObject* AObject) {
    const TComponent* component = AsComponent(AObject);
    return component ? component->Owner() : nullptr;
}

QString ComponentPath(const QObject* AObject) {
    QStringList names;
    // Button "buOk" owned by form "AboutForm" gives "AboutForm.buOk".
    for (const QObject* object = AObject; object; object = OwnerOf(object))
        names.prepend(object->objectName());
    return names.join(u'.');
}

QList<QObject*> OwnedComponents(const QObject* AOwner) {
    if (!AOwner)
        return {};
    if (const TComponent* self = AsComponent(AOwner))
        return self->Components();
    QList<QObject*> result;
    CollectOwned(AOwner, result);
    // CollectOwned appends only components, so AsComponent is never null here; the sort restores
    // creation order.
    std::stable_sort(result.begin(), result.end(), [](QObject* ALeft, QObject* ARight) {
        return AsComponent(ALeft)->CreationOrder() < AsComponent(ARight)->CreationOrder();
    });
    return result;
}

bool IsWindowControl(const QObject* AObject) {
    if (!AObject)
        return false;
    if (TComponent* component = AsComponent(AObject))
        return component->IsWindowControl();
    return AObject->isWidgetType();
}

QList<QMetaProperty> PublishedProperties(const QMetaObject* AClass) {
    QList<const QMetaObject*> chain;
    // The chain stops at the first Qt class: for TToolButton only its own properties remain, none
    // of QToolButton's.
    for (const QMetaObject* meta = AClass; meta && !IsQtClass(meta); meta = meta->superClass())
        chain.prepend(meta);
    QList<QMetaProperty> result;
    for (const QMetaObject* meta : chain)
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            result.append(meta->property(i));
    return result;
}

bool IsPropertyStored(const QObject* AObject, const QMetaProperty& AProperty) {
    if (!AProperty.isStored())
        return false;
    const TComponent* component = AsComponent(AObject);
    // The declared STORED flag and the instance must both agree: a TToolButton linked to an action
    // does not store the properties it takes from it.
    return !component || component->IsStored(AProperty.name());
}

QObject* FindComponent(const QObject* ARoot, const QString& APath) {
    const QObject* current = ARoot;
    // Each piece is sought among the components owned by the previous match, so for "A.B" B must
    // be owned by A; with duplicate names the first created wins.
    for (const QString& name : APath.split(u'.')) {
        const QList<QObject*> owned = OwnedComponents(current);
        auto it = std::find_if(owned.begin(), owned.end(),
                               [&](QObject* AObject) { return AObject->objectName() == name; });
        if (it == owned.end())
            return nullptr;
        current = *it;
    }
    return const_cast<QObject*>(current);
}
