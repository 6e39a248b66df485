#pragma once
// Registry keys held in memory: the one tree implementation behind the in-memory test double
// and the file-backed stores. A store plugs in through RegistryBacking; the tree does the
// locking, the case-insensitive lookup, the ordering and the key handles.
#include "os/Registry.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace os {

struct RegistryNode {
    std::string name;
    RegistryNode* parent = nullptr; // not owning; null for the root and for deleted keys
    bool deleted = false;
    std::vector<std::shared_ptr<RegistryNode>> subkeys;   // creation order
    std::vector<std::pair<std::string, RegValue>> values; // creation order

    // Index of the subkey or value with that name (letter case ignored), or -1.
    std::ptrdiff_t SubKeyIndex(const std::string& name) const;
    std::ptrdiff_t ValueIndex(const std::string& name) const;
    RegistryNode* SubKey(const std::string& name) const;
    // Appends a new subkey and returns it.
    RegistryNode& AddSubKey(const std::string& name);
    // Adds or replaces a value, keeping the position of a replaced one.
    void SetValue(const std::string& name, RegValue value);
};

// Throws os::Error(EINVAL) when the data alternative does not fit the type.
void CheckValueShape(const RegValue& value);

// Where a tree keeps its keys besides memory. Both calls run under the tree's lock.
class RegistryBacking {
public:
    virtual ~RegistryBacking() = default;
    // Called before every operation. Returns a tree read from the store when the store holds
    // something newer than what the tree was last given or saved (and at the first call),
    // nullptr otherwise.
    virtual std::unique_ptr<RegistryNode> LoadIfChanged() = 0;
    // Called after every change; throws os::Error when the change cannot be kept, which
    // undoes the change in memory.
    virtual void Save(const RegistryNode& root) = 0;
};

class NodeRegistryTree : public RegistryTree {
public:
    explicit NodeRegistryTree(bool readOnly = false,
                              std::unique_ptr<RegistryBacking> backing = nullptr);
    ~NodeRegistryTree() override;

    std::unique_ptr<RegistryKey> Open(const std::string& path, RegAccess access,
                                      RegView view) override;
    std::unique_ptr<RegistryKey> Create(const std::string& path, RegView view) override;
    // The mount point itself cannot go: deleting "" empties it instead.
    bool DeleteTree(const std::string& path, RegView view) override;

    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

    struct State; // shared with the key handles, which outlive the tree object safely

protected:
    // Operations that ignore the read-only flag, for code that fills a read-only tree.
    std::unique_ptr<RegistryKey> CreateIgnoringReadOnly(const std::string& path);
    bool DeleteTreeIgnoringReadOnly(const std::string& path);

private:
    std::shared_ptr<State> state_;
};

} // namespace os
