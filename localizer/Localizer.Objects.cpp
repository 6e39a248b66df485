/*
 * Implements the translation tree, where each node owns a list of its children and each list keeps
 * a name index for fast lookups. A node tells the list holding it when it is renamed, so the index
 * is rebuilt on the next search. A list that holds nodes of another class skips the index and
 * scans instead. Freeing goes through FreeNodes, which flattens the tree with a work stack, and
 * ObjectForPath walks the tree by names, extending it where a name is missing.
 */
#include "Localizer.Objects.h"

TLObjectImpl::TLObjectImpl() : FObjects(std::make_unique<TLObjectListImpl>(this)) {}

TLObjectImpl::~TLObjectImpl() {
    // The own list is emptied here, so the later destruction of FObjects finds no nodes and the
    // descendants are freed without recursion.
    TLObjectListImpl::FreeNodes(FObjects->FList);
}

void TLObjectImpl::SetName(const QString& AValue) {
    FName = AValue;
    if (FList)
        FList->FIndexValid = false;
}

TLObjectList* TLObjectImpl::Objects() {
    return FObjects.get();
}

TLObject* TLObjectImpl::AddObject() {
    return FObjects->AddObject();
}

std::unique_ptr<TLObject> TLObjectImpl::MakeObject() const {
    return std::make_unique<TLObjectImpl>();
}

TLObject* TLObjectImpl::FindObject(const QString& AName) const {
    return FObjects->Find(AName);
}

TLObjectListImpl::~TLObjectListImpl() {
    FreeNodes(FList);
}

TLObject* TLObjectListImpl::Items(int AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? FList[size_t(AIndex)].get() : nullptr;
}

TLObject* TLObjectListImpl::AddObject() {
    return Add(std::make_unique<TLObjectImpl>());
}

TLObject* TLObjectListImpl::Add(std::unique_ptr<TLObject> AObject) {
    AObject->SetParent(FParent);
    // Only this class reports renames back to its list; any other kind is counted as foreign,
    // which makes Find scan the list linearly until Clear.
    if (auto* impl = dynamic_cast<TLObjectImpl*>(AObject.get()))
        impl->FList = this;
    else
        ++FForeign;
    TLObject* added = AObject.get();
    FList.push_back(std::move(AObject));
    // With duplicate names the index keeps the first node, matching a scan from the front; while
    // the index is stale it is left alone, since the next Find rebuilds it.
    if (FIndexValid && !FIndex.contains(added->Name()))
        FIndex.insert(added->Name(), added);
    return added;
}

void TLObjectListImpl::Clear() {
    FreeNodes(FList);
    FIndex.clear();
    // An empty list has a complete index, so lookups need no rebuild.
    FIndexValid = true;
    FForeign = 0;
}

TLObject* TLObjectListImpl::Find(const QString& AName) const {
    if (FForeign > 0) {
        for (const auto& object : FList)
            if (object->Name() == AName)
                return object.get();
        return nullptr;
    }
    // Lazy rebuild: in a list of "A" and "C", renaming "A" to "B" marks the index stale, and the
    // next Find("B") rebuilds it from FList and returns that node.
    if (!FIndexValid) {
        FIndex.clear();
        for (const auto& object : FList)
            if (!FIndex.contains(object->Name()))
                FIndex.insert(object->Name(), object.get());
        FIndexValid = true;
    }
    return FIndex.value(AName, nullptr);
}

void TLObjectListImpl::FreeNodes(std::vector<std::unique_ptr<TLObject>>& AList) {
    // Every node's children are moved out before the node is freed, so each destructor finds
    // an empty list and the depth of the tree does not matter.
    std::vector<std::unique_ptr<TLObject>> pending = std::move(AList);
    // Puts the moved-from vector into a known empty state.
    AList.clear();
    while (!pending.empty()) {
        std::unique_ptr<TLObject> node = std::move(pending.back());
        pending.pop_back();
        if (auto* impl = dynamic_cast<TLObjectImpl*>(node.get())) {
            auto& children = impl->FObjects->FList;
            for (auto& child : children)
                pending.push_back(std::move(child));
            children.clear();
        }
    }
}

TLObject* ObjectForPath(TLObject& ARoot, const QStringList& ANames) {
    TLObject* node = &ARoot;
    for (const QString& name : ANames) {
        TLObject* child = node->FindObject(name);
        if (!child) {
            // Named before it joins the list, which then need not rebuild its index.
            std::unique_ptr<TLObject> made = node->MakeObject();
            made->SetName(name);
            child = node->Objects()->Add(std::move(made));
        }
        node = child;
    }
    return node;
}
