#include "NmLoader.h"

#include "NetshSystem.h"
#include "NmModule.h"
#include "os/System.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace netsh {

namespace {

bool IsSocket(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Whether NetworkManager may be reachable: a bus given by address (its socket exists, or it is
// of another kind, which only the D-Bus client can try), or the system bus's socket together
// with NetworkManager's run-time folder, which it makes at every start. Asking costs loading
// the D-Bus client and a connection, more than a direct change itself.
bool NetworkManagerMayRun() {
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (!address || !*address) {
        struct stat info {};
        return (IsSocket("/run/dbus/system_bus_socket") ||
                IsSocket("/var/run/dbus/system_bus_socket")) &&
               ::stat("/run/NetworkManager", &info) == 0 && S_ISDIR(info.st_mode);
    }
    const std::string text = address;
    const std::string prefix = "unix:path=";
    if (text.rfind(prefix, 0) != 0)
        return true;
    return IsSocket(text.substr(prefix.size(), text.find_first_of(",;") - prefix.size()));
}

bool OwnedByUs(const struct stat& info) {
    return info.st_uid == 0 || info.st_uid == ::geteuid();
}

bool WritableByOthers(const struct stat& info) {
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Whether the folders from the module's own up to the root can be changed only by us.
bool TrustedFolders(std::string folder, std::string& whyNot) {
    bool own = true; // the module's own folder: no sticky exception
    for (;;) {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            whyNot = "the folder " + folder + " cannot be examined";
            return false;
        }
        if (!OwnedByUs(info) || (WritableByOthers(info) && (own || !(info.st_mode & S_ISVTX)))) {
            whyNot = "other users can change the folder " + folder;
            return false;
        }
        if (folder == "/")
            return true;
        const auto slash = folder.rfind('/');
        folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
        own = false;
    }
}

// The module's entry point, loaded through the descriptor that was checked, for the rest of
// this short-lived process; null with the reason when it cannot be.
template <typename Entry> Entry ModuleEntry(const char* name, std::string& whyNot) {
    const std::string module = os::InstallationFolder() + "/netsh-nm.so";
    const int fd = OpenTrustedModule(module, whyNot);
    if (fd < 0) {
        whyNot = "NetworkManager cannot be asked: " + whyNot + ".";
        return nullptr;
    }
    void* handle = ::dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_NOW | RTLD_LOCAL);
    ::close(fd);
    const auto entry = handle ? reinterpret_cast<Entry>(::dlsym(handle, name)) : nullptr;
    if (!entry) {
        const char* error = ::dlerror();
        whyNot = "NetworkManager cannot be asked: " + std::string(error ? error : module) + ".";
    }
    return entry;
}

NmRole Role(int role) {
    return role >= kZentrioNmRoleNotRunning && role <= kZentrioNmRoleNoAnswer
               ? static_cast<NmRole>(role)
               : NmRole::NoAnswer;
}

} // namespace

int OpenTrustedModule(const std::string& path, std::string& whyNot) {
    const auto slash = path.rfind('/');
    if (path.empty() || path[0] != '/' || slash == std::string::npos) {
        whyNot = "the module " + path + " has no absolute path";
        return -1;
    }
    if (!TrustedFolders(slash == 0 ? std::string("/") : path.substr(0, slash), whyNot))
        return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        whyNot = "the module " + path + " cannot be opened: " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !OwnedByUs(info) ||
        WritableByOthers(info)) {
        ::close(fd);
        whyNot = "other users can change the module " + path;
        return -1;
    }
    return fd;
}

NmOutcome ApplyThroughNetworkManager(const Command& command) {
    NmOutcome outcome;
    if (!NetworkManagerMayRun()) {
        outcome.whyNot = "NetworkManager is not running.";
        return outcome;
    }
    const auto apply = ModuleEntry<ZentrioNmApply>("zentrio_netsh_nm_apply", outcome.whyNot);
    if (!apply) {
        outcome.role = NmRole::NoAnswer;
        return outcome;
    }
    const ZentrioNmCommand in{static_cast<int>(command.operation),
                              command.interfaceName.c_str(),
                              command.address,
                              command.mask,
                              command.gateway ? 1 : 0,
                              command.gateway.value_or(0),
                              command.metric};
    char message[1024] = {};
    int role = kZentrioNmRoleNotRunning;
    const int result = apply(&in, &role, message, sizeof message);
    outcome.role = Role(role);
    switch (result) {
    case kZentrioNmApplied:
        outcome.applied = true;
        return outcome;
    case kZentrioNmNotOwned:
        outcome.whyNot = message;
        return outcome;
    default:
        throw Failure{message};
    }
}

NmRole NetworkManagerRole(const std::string& interfaceName, std::string& whyNot) {
    if (!NetworkManagerMayRun()) {
        whyNot = "NetworkManager is not running.";
        return NmRole::NotRunning;
    }
    const auto roleOf = ModuleEntry<ZentrioNmRoleOf>("zentrio_netsh_nm_role", whyNot);
    if (!roleOf)
        return NmRole::NoAnswer;
    char message[1024] = {};
    const NmRole role = Role(roleOf(interfaceName.c_str(), message, sizeof message));
    whyNot = message;
    return role;
}

} // namespace netsh
