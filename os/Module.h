#pragma once
// Shared libraries loaded at run time.
#include <string>

namespace os {

using ModuleHandle = void*;

struct ModuleLoadResult {
    ModuleHandle handle = nullptr; // nullptr on failure
    int errorCode = 0;             // the system's error code on failure
    std::string errorText;         // the loader's own words on failure
};

// Loads a module by path. A bare file name is looked for beside the running executable
// first, then along the system's search order, as Windows does.
ModuleLoadResult LoadModule(const std::string& path);
void* FindSymbol(ModuleHandle module, const std::string& name);
void UnloadModule(ModuleHandle module);
// Whether a module whose file name (without folder) equals fileName is loaded.
bool IsModuleLoaded(const std::string& fileName);
// Releases one load of the module with that file name; false when none is loaded.
bool UnloadModuleByName(const std::string& fileName);

} // namespace os
