#include "NmLoader.h"

#include "NetshSystem.h"
#include "NmModule.h"
#include "os/System.h"

#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>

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

} // namespace

bool ApplyThroughNetworkManager(const Command& command, std::string& whyNot) {
    if (!NetworkManagerMayRun()) {
        whyNot = "NetworkManager is not running.";
        return false;
    }
    const std::string module = os::InstallationFolder() + "/netsh-nm.so";
    // Loaded for the rest of this short-lived process.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto apply =
        handle ? reinterpret_cast<ZentrioNmApply>(::dlsym(handle, "zentrio_netsh_nm_apply"))
               : nullptr;
    if (!apply) {
        const char* error = ::dlerror();
        whyNot = "NetworkManager cannot be asked: " + std::string(error ? error : module) + ".";
        return false;
    }
    const ZentrioNmCommand in{static_cast<int>(command.operation),
                              command.interfaceName.c_str(),
                              command.address,
                              command.mask,
                              command.gateway ? 1 : 0,
                              command.gateway.value_or(0),
                              command.metric};
    char message[1024] = {};
    switch (apply(&in, message, sizeof message)) {
    case kZentrioNmApplied:
        return true;
    case kZentrioNmNotOwned:
        whyNot = message;
        return false;
    default:
        throw Failure{message};
    }
}

} // namespace netsh
