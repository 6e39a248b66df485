/*
 * Keeps registry keys in memory as a tree of RegistryNode objects, optionally mirrored to a
 * RegistryBacking. The tree object and every key handle share one State holding the mutex, the
 * root, the read-only flag and the backing. Each operation locks it and calls Refresh to merge any
 * newer store contents into the live nodes before it acts. A change is made in memory first and
 * then saved; when Save throws, the change is undone and the exception passed on. Removed keys are
 * marked deleted rather than dropped, so handles still holding them fail with ENOENT.
 */
#include "os/RegistryNodes.h"

#include "os/OsError.h"

#include <cerrno>
#include <map>

namespace os {

// ---------------------------------------------------------------------------------------------
// Nodes

std::ptrdiff_t RegistryNode::SubKeyIndex(const std::string& key) const {
    // Linear scan in creation order; the first name that is equal when ASCII case is ignored wins.
    for (std::size_t i = 0; i < subkeys.size(); ++i)
        if (SameKeyName(subkeys[i]->name, key))
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

std::ptrdiff_t RegistryNode::ValueIndex(const std::string& value) const {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (SameKeyName(values[i].first, value))
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

RegistryNode* RegistryNode::SubKey(const std::string& key) const {
    const auto i = SubKeyIndex(key);
    return i < 0 ? nullptr : subkeys[static_cast<std::size_t>(i)].get();
}

// No check for an existing name is made here; callers look the name up first.
RegistryNode& RegistryNode::AddSubKey(const std::string& key) {
    auto node = std::make_shared<RegistryNode>();
    node->name = key;
    node->parent = this;
    subkeys.push_back(node);
    return *node;
}

// A new value is appended at the end, which WriteValue's undo relies on when it drops the last
// entry.
void RegistryNode::SetValue(const std::string& value, RegValue data) {
    const auto i = ValueIndex(value);
    if (i < 0)
        values.emplace_back(value, std::move(data));
    else
        values[static_cast<std::size_t>(i)].second = std::move(data);
}

// Example: {DWord, a string} throws EINVAL, while {Binary, empty bytes} passes.
void CheckValueShape(const RegValue& value) {
    bool fits = false;
    switch (value.type) {
    case RegType::String:
    case RegType::ExpandString:
        fits = std::holds_alternative<std::string>(value.data);
        break;
    case RegType::MultiString:
        fits = std::holds_alternative<std::vector<std::string>>(value.data);
        break;
    case RegType::DWord:
        fits = std::holds_alternative<std::uint32_t>(value.data);
        break;
    default: // None, Binary and the types without a typed form keep their bytes
        fits = std::holds_alternative<std::vector<std::uint8_t>>(value.data);
        break;
    }
    if (!fits)
        throw Error(EINVAL, "registry value data does not match its type");
}

namespace {

// Subkeys are kept, so Reattach can restore the subtree. Every descendant is flagged, so handles
// anywhere below fail in Live.
void MarkDeleted(RegistryNode& node) {
    node.deleted = true;
    node.parent = nullptr;
    for (auto& child : node.subkeys)
        MarkDeleted(*child);
}

// Puts a deleted subtree back in place (undo of a delete whose saving failed).
void Reattach(RegistryNode& node, RegistryNode* parent) {
    node.deleted = false;
    // Parent links are rebuilt top-down, each child pointing at the node being restored.
    node.parent = parent;
    for (auto& child : node.subkeys)
        Reattach(*child, &node);
}

// Makes live hold what fresh holds while keeping the identity of every key present in both,
// so that open handles follow their key and handles of keys gone report the deletion.
void Merge(RegistryNode& live, RegistryNode& fresh) {
    // Values are taken from fresh as a whole; only keys keep their identity.
    live.values = std::move(fresh.values);
    std::map<std::string, std::shared_ptr<RegistryNode>> old;
    // Live children are indexed by folded name and moved out of live.subkeys, which is replaced at
    // the end.
    for (auto& child : live.subkeys)
        old.emplace(FoldKeyName(child->name), std::move(child));
    std::vector<std::shared_ptr<RegistryNode>> merged;
    merged.reserve(fresh.subkeys.size());
    // The result follows fresh's order. Example: live {A, B} and fresh {b, C} give the old B node
    // renamed b and merged recursively, then the fresh C adopted, and A is marked deleted.
    for (auto& child : fresh.subkeys) {
        const auto found = old.find(FoldKeyName(child->name));
        if (found != old.end()) {
            auto kept = std::move(found->second);
            old.erase(found);
            kept->name = child->name;
            Merge(*kept, *child);
            merged.push_back(std::move(kept));
        } else {
            child->parent = &live;
            merged.push_back(std::move(child));
        }
    }
    for (auto& gone : old)
        MarkDeleted(*gone.second);
    live.subkeys = std::move(merged);
}

Error ReadOnlyError() {
    return Error(EACCES, "registry key is read-only");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared state and key handles

struct NodeRegistryTree::State {
    std::mutex mutex;
    std::shared_ptr<RegistryNode> root = std::make_shared<RegistryNode>();
    bool readOnly = false;
    std::unique_ptr<RegistryBacking> backing;

    // Both run with the mutex held.
    void Refresh() {
        // Without a backing the tree lives only in memory and never reloads.
        if (!backing)
            return;
        // A result is merged into the existing nodes rather than replacing root, because handles
        // hold those nodes.
        if (auto fresh = backing->LoadIfChanged())
            Merge(*root, *fresh);
    }
    void Save() {
        // Without a backing saving cannot throw, so no undo runs.
        if (backing)
            backing->Save(*root);
    }

    // The node at path, or nullptr; with the mutex held.
    std::shared_ptr<RegistryNode> Find(const std::string& path) const {
        // An empty path yields the root itself.
        std::shared_ptr<RegistryNode> node = root;
        for (const auto& part : SplitKeyPath(path)) {
            const auto i = node->SubKeyIndex(part);
            if (i < 0)
                return nullptr;
            node = node->subkeys[static_cast<std::size_t>(i)];
        }
        return node;
    }
};

namespace {

using State = NodeRegistryTree::State;

class NodeKey final : public RegistryKey {
public:
    // The handle shares State, so it keeps working after the tree object is gone. writable is
    // fixed when the handle is opened; ignoreReadOnly lets handles made by the IgnoringReadOnly
    // operations write into a read-only tree.
    NodeKey(std::shared_ptr<State> state, std::shared_ptr<RegistryNode> node, bool writable,
            bool ignoreReadOnly, RegView view)
        : state_(std::move(state)), node_(std::move(node)), writable_(writable),
          ignoreReadOnly_(ignoreReadOnly), view_(view) {}

    bool Writable() const override {
        std::lock_guard lock(state_->mutex);
        return CanWrite();
    }
    RegView View() const override { return view_; }

    std::vector<std::string> SubKeyNames() const override {
        std::lock_guard lock(state_->mutex);
        std::vector<std::string> names;
        // Each reader goes through Live, so it first catches up with the store and throws ENOENT
        // for a deleted key.
        for (const auto& child : Live().subkeys)
            names.push_back(child->name);
        return names;
    }
    std::vector<std::string> ValueNames() const override {
        std::lock_guard lock(state_->mutex);
        std::vector<std::string> names;
        for (const auto& value : Live().values)
            names.push_back(value.first);
        return names;
    }
    std::size_t SubKeyCount() const override {
        std::lock_guard lock(state_->mutex);
        return Live().subkeys.size();
    }
    std::size_t ValueCount() const override {
        std::lock_guard lock(state_->mutex);
        return Live().values.size();
    }
    bool HasSubKey(const std::string& name) const override {
        std::lock_guard lock(state_->mutex);
        return Live().SubKeyIndex(name) >= 0;
    }

    std::optional<RegValue> ReadValue(const std::string& name) const override {
        std::lock_guard lock(state_->mutex);
        const RegistryNode& node = Live();
        const auto i = node.ValueIndex(name);
        if (i < 0)
            return std::nullopt;
        // Returns a copy, so later changes to the node do not reach the caller.
        return node.values[static_cast<std::size_t>(i)].second;
    }

    void WriteValue(const std::string& name, const RegValue& value) override {
        // The shape is checked before locking and before the read-only test, so a mismatched value
        // throws EINVAL even on a read-only key.
        CheckValueShape(value);
        std::lock_guard lock(state_->mutex);
        if (!CanWrite())
            throw ReadOnlyError();
        RegistryNode& node = Live();
        const auto i = node.ValueIndex(name);
        std::optional<std::pair<std::string, RegValue>> previous;
        if (i >= 0)
            previous = node.values[static_cast<std::size_t>(i)];
        node.SetValue(name, value);
        try {
            state_->Save();
        } catch (...) {
            // A replaced value goes back at its index; a new one was appended by SetValue, so
            // dropping the last entry removes it.
            if (previous)
                node.values[static_cast<std::size_t>(i)] = std::move(*previous);
            else
                node.values.pop_back();
            throw;
        }
    }

    bool DeleteValue(const std::string& name) override {
        std::lock_guard lock(state_->mutex);
        if (!CanWrite())
            throw ReadOnlyError();
        RegistryNode& node = Live();
        const auto i = node.ValueIndex(name);
        if (i < 0)
            return false;
        // The removed entry is kept and reinserted at the same index if saving fails, so the
        // creation order is unchanged.
        const auto at = node.values.begin() + i;
        auto removed = std::move(*at);
        node.values.erase(at);
        try {
            state_->Save();
        } catch (...) {
            node.values.insert(node.values.begin() + i, std::move(removed));
            throw;
        }
        return true;
    }

private:
    // The tree's flag is read on every call, so SetReadOnly also affects handles opened earlier
    // unless they ignore it.
    bool CanWrite() const { return writable_ && (ignoreReadOnly_ || !state_->readOnly); }

    // The key's node after catching up with the store; throws when the key is gone.
    RegistryNode& Live() const {
        state_->Refresh();
        if (node_->deleted)
            throw Error(ENOENT, "registry key has been deleted");
        return *node_;
    }

    std::shared_ptr<State> state_;
    std::shared_ptr<RegistryNode> node_;
    bool writable_;
    bool ignoreReadOnly_;
    RegView view_;
};

std::unique_ptr<RegistryKey> CreateKey(const std::shared_ptr<State>& state, const std::string& path,
                                       RegView view, bool ignoreReadOnly) {
    std::lock_guard lock(state->mutex);
    // The read-only test comes before any lookup, so a read-only tree refuses even a path that
    // already exists.
    if (state->readOnly && !ignoreReadOnly)
        throw ReadOnlyError();
    state->Refresh();
    std::shared_ptr<RegistryNode> node = state->root;
    RegistryNode* firstNew = nullptr;
    // Existing parts are reused, and from the first missing part on, each part is appended under
    // the one before. Example: with A present, "A\B\C" reuses A, creates B under A and C under B,
    // and firstNew is B.
    for (const auto& part : SplitKeyPath(path)) {
        const auto i = node->SubKeyIndex(part);
        if (i >= 0) {
            node = node->subkeys[static_cast<std::size_t>(i)];
            continue;
        }
        RegistryNode& created = node->AddSubKey(part);
        if (!firstNew)
            firstNew = &created;
        node = node->subkeys.back();
    }
    // Saving happens only when a key was created; opening an existing key changes nothing.
    if (firstNew) {
        try {
            state->Save();
        } catch (...) {
            // Only the first new node needs undoing, since the rest hang below it. It was appended
            // last to its parent during this call, so pop_back removes it.
            RegistryNode* parent = firstNew->parent;
            MarkDeleted(*firstNew);
            parent->subkeys.pop_back();
            throw;
        }
    }
    // The handle always asks for write access; its writes still obey the tree's flag unless
    // ignoreReadOnly is set.
    return std::make_unique<NodeKey>(state, std::move(node), true, ignoreReadOnly, view);
}

bool DeleteKeyTree(const std::shared_ptr<State>& state, const std::string& path,
                   bool ignoreReadOnly) {
    std::lock_guard lock(state->mutex);
    if (state->readOnly && !ignoreReadOnly)
        throw ReadOnlyError();
    state->Refresh();
    auto parts = SplitKeyPath(path);
    RegistryNode& root = *state->root;
    // The root node stays, so handles to it remain usable. Its contents are moved aside and put
    // back if saving fails.
    if (parts.empty()) {
        auto subkeys = std::move(root.subkeys);
        auto values = std::move(root.values);
        root.subkeys.clear();
        root.values.clear();
        for (auto& child : subkeys)
            MarkDeleted(*child);
        try {
            state->Save();
        } catch (...) {
            for (auto& child : subkeys)
                Reattach(*child, &root);
            root.subkeys = std::move(subkeys);
            root.values = std::move(values);
            throw;
        }
        return true;
    }
    const std::string last = parts.back();
    parts.pop_back();
    RegistryNode* parent = &root;
    // A missing intermediate key returns false without saving.
    for (const auto& part : parts) {
        parent = parent->SubKey(part);
        if (!parent)
            return false;
    }
    const auto i = parent->SubKeyIndex(last);
    if (i < 0)
        return false;
    const auto at = parent->subkeys.begin() + i;
    auto removed = std::move(*at);
    parent->subkeys.erase(at);
    MarkDeleted(*removed);
    try {
        state->Save();
    } catch (...) {
        // Reattaching before reinserting at index i restores both the parent links and the
        // original order.
        Reattach(*removed, parent);
        parent->subkeys.insert(parent->subkeys.begin() + i, std::move(removed));
        throw;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Tree

NodeRegistryTree::NodeRegistryTree(bool readOnly, std::unique_ptr<RegistryBacking> backing)
    : state_(std::make_shared<State>()) {
    state_->readOnly = readOnly;
    state_->backing = std::move(backing);
}

NodeRegistryTree::~NodeRegistryTree() = default;

std::unique_ptr<RegistryKey> NodeRegistryTree::Open(const std::string& path, RegAccess access,
                                                    RegView view) {
    std::lock_guard lock(state_->mutex);
    // Write access to a read-only tree throws before the path is looked up, even when the key does
    // not exist.
    const bool write = access == RegAccess::ReadWrite;
    if (write && state_->readOnly)
        throw ReadOnlyError();
    state_->Refresh();
    auto node = state_->Find(path);
    if (!node)
        return nullptr;
    return std::make_unique<NodeKey>(state_, std::move(node), write, false, view);
}

std::unique_ptr<RegistryKey> NodeRegistryTree::Create(const std::string& path, RegView view) {
    return CreateKey(state_, path, view, false);
}

// Keys here do not depend on the view, so it is not used.
bool NodeRegistryTree::DeleteTree(const std::string& path, RegView /*view*/) {
    return DeleteKeyTree(state_, path, false);
}

bool NodeRegistryTree::ReadOnly() const {
    std::lock_guard lock(state_->mutex);
    return state_->readOnly;
}

// Existing handles see the change, since CanWrite reads this flag on every call.
void NodeRegistryTree::SetReadOnly(bool readOnly) {
    std::lock_guard lock(state_->mutex);
    state_->readOnly = readOnly;
}

// Handles made here also ignore the flag for their later value writes and deletions.
std::unique_ptr<RegistryKey> NodeRegistryTree::CreateIgnoringReadOnly(const std::string& path) {
    return CreateKey(state_, path, RegView::Default, true);
}

bool NodeRegistryTree::DeleteTreeIgnoringReadOnly(const std::string& path) {
    return DeleteKeyTree(state_, path, true);
}

} // namespace os
