#pragma once
// The current user's Run key served from the XDG autostart folder
// ($XDG_CONFIG_HOME/autostart): each value is an entry file NAME.desktop, its name the value
// name, its data the command line, written into Exec with the quoting desktop entries require
// and read back unquoted. Entries with Hidden=true, and files that cannot be read as entries,
// count as absent and are never touched. Entries other programs wrote are values like any.
// Writes go through a temporary file and a rename.
#include "os/Registry.h"

#include <memory>
#include <string>

namespace os {

inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The key at the mount point, with values and no subkeys, backed by folder (created when the
// first value is written).
std::shared_ptr<RegistryTree> MakeAutostartTree(const std::string& folder);

// Mounts the tree for ConfigFolder()/autostart at the current user's Run key.
void MountAutostart(Registry& registry);

} // namespace os
