#include "os/Module.h"

#include "os/System.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

namespace os {

namespace {

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The full path of a loaded module with that file name, or "" when none is loaded.
std::string LoadedModulePath(const std::string& fileName) {
    struct Search {
        const std::string* fileName;
        std::string path;
    } search{&fileName, {}};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) -> int {
            auto* s = static_cast<Search*>(data);
            if (!info->dlpi_name || !*info->dlpi_name)
                return 0; // the program itself
            const std::string name = info->dlpi_name;
            if (BaseName(name) != *s->fileName)
                return 0;
            s->path = name;
            return 1;
        },
        &search);
    return search.path;
}

} // namespace

ModuleLoadResult LoadModule(const std::string& path) {
    ModuleLoadResult result;
    std::string tried = path;
    if (path.find('/') == std::string::npos) {
        // A bare name: beside the program first, as Windows looks, then the loader's order.
        const std::string folder = InstallationFolder();
        if (!folder.empty() && IsFile(folder + "/" + path))
            tried = folder + "/" + path;
    }
    ::dlerror();
    result.handle = ::dlopen(tried.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (result.handle)
        return result;
    const char* text = ::dlerror();
    result.errorText = text ? text : "cannot load " + tried;
    bool missing = false;
    if (tried.find('/') != std::string::npos) {
        struct stat st {};
        missing = ::stat(tried.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
    } else {
        // Searched along the loader's path: it says when no file was found anywhere.
        missing = result.errorText.find(std::strerror(ENOENT)) != std::string::npos;
    }
    result.errorCode = missing ? ENOENT : ENOEXEC;
    return result;
}

void* FindSymbol(ModuleHandle module, const std::string& name) {
    if (!module)
        return nullptr;
    return ::dlsym(module, name.c_str());
}

void UnloadModule(ModuleHandle module) {
    if (module)
        ::dlclose(module);
}

bool IsModuleLoaded(const std::string& fileName) {
    return !fileName.empty() && !LoadedModulePath(fileName).empty();
}

bool UnloadModuleByName(const std::string& fileName) {
    if (fileName.empty())
        return false;
    const std::string path = LoadedModulePath(fileName);
    if (path.empty())
        return false;
    // A handle without a new load, then two releases: that handle's and one earlier load's.
    void* handle = ::dlopen(path.c_str(), RTLD_NOLOAD | RTLD_NOW);
    if (!handle)
        return false;
    ::dlclose(handle);
    ::dlclose(handle);
    return true;
}

} // namespace os
