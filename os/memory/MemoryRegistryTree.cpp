#include "os/memory/MemoryRegistryTree.h"

namespace os {

bool MemoryRegistryTree::RemoveValue(const std::string& path, const std::string& name) {
    // Only an existing key is touched: removing a value must not create its key.
    if (!Open(path, RegAccess::Read, RegView::Default))
        return false;
    return Edit(path)->DeleteValue(name);
}

} // namespace os
