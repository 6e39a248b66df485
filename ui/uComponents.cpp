#include "uComponents.h"

#include <QMetaObject>
#include <algorithm>
#include <atomic>

namespace {

std::atomic<quint64> gCreationCounter{0};

// Qt's own classes are named Q...; ours start with another letter (T...).
bool IsQtClass(const QMetaObject* AClass) {
    const char* name = AClass->className();
    return name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z';
}

void CollectOwned(const QObject* AParent, QList<QObject*>& AResult) {
    for (QObject* child : AParent->children()) {
        TComponent* component = AsComponent(child);
        if (component) {
            AResult.append(child);
            if (component->OwnsChildren())
                continue; // what is inside belongs to the child
        }
        CollectOwned(child, AResult);
    }
}

} // namespace

TComponent::TComponent(QObject* ASelf) : FSelf(ASelf), FCreationOrder(++gCreationCounter) {}

QObject* TComponent::Owner() const {
    return OwnerOf(FSelf);
}

QList<QObject*> TComponent::Components() const {
    if (!OwnsChildren())
        return {};
    return OwnedComponents(FSelf);
}

bool TComponent::IsStored(const char*) const {
    return true;
}

void TComponent::Loaded() {
    FLoading = false;
    if (!OwnsChildren())
        return;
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
    if (!AObject)
        return nullptr;
    for (QObject* parent = AObject->parent(); parent; parent = parent->parent()) {
        TComponent* component = AsComponent(parent);
        if (component && component->OwnsChildren())
            return parent;
    }
    return nullptr;
}

QList<QObject*> OwnedComponents(const QObject* AOwner) {
    QList<QObject*> result;
    if (!AOwner)
        return result;
    if (TComponent* self = AsComponent(AOwner); self && !self->OwnsChildren())
        return result;
    CollectOwned(AOwner, result);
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
    return !component || component->IsStored(AProperty.name());
}

QObject* FindComponent(const QObject* ARoot, const QString& APath) {
    const QObject* current = ARoot;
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
