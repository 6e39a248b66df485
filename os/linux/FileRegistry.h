#pragma once
// The file-backed registry of Linux: one store file per root key in a folder, such as
// HKEY_CURRENT_USER.reg. A store is read at first use and again whenever the file changed on
// disk (another registry object of this or another process wrote it), and written through a
// temporary file and a rename after every change. A store file that cannot be read as a
// store is kept aside as NAME.damaged and the store starts empty.
#include "os/Registry.h"

#include <memory>
#include <string>

namespace os {

// One root key's store in the file at path.
std::shared_ptr<RegistryTree> MakeFileRegistryTree(const std::string& path, RegRoot root);

// A registry with a store for every root key in folder (created when first written).
std::unique_ptr<Registry> MakeFileRegistry(const std::string& folder);

} // namespace os
