#pragma once
// A registry tree in memory for tests: lay out keys as Windows lays them out, mount the tree,
// and change it between the reads of the code under test, also when the tree is read-only
// for that code.
#include "os/RegistryNodes.h"

#include <memory>
#include <string>

namespace os {

class MemoryRegistryTree : public NodeRegistryTree {
public:
    explicit MemoryRegistryTree(bool readOnly = false) : NodeRegistryTree(readOnly) {}

    // The key at path, created with its missing parents, writable even on a read-only tree.
    std::unique_ptr<RegistryKey> Edit(const std::string& path) {
        return CreateIgnoringReadOnly(path);
    }
    // Deletes the key and everything below it, even on a read-only tree.
    bool Remove(const std::string& path) { return DeleteTreeIgnoringReadOnly(path); }
    // Deletes one value, even on a read-only tree; false when there was none.
    bool RemoveValue(const std::string& path, const std::string& name);
};

} // namespace os
