// The NetworkManager path as a module the tool loads only where NetworkManager may run: its D-Bus
// client (GIO and what it pulls in) would otherwise be loaded at every start of the tool, which
// costs the direct path more than its whole change. A C entry point: nothing of the C++ runtime
// crosses the boundary.
#include "NmModule.h"

#include "NetshSystem.h"
#include "NmPath.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

void Copy(const std::string& text, char* message, std::size_t size) {
    if (!size)
        return;
    const std::size_t count = std::min(text.size(), size - 1);
    std::memcpy(message, text.data(), count);
    message[count] = '\0';
}

} // namespace

static_assert(int(os::nm::Role::NotRunning) == kZentrioNmRoleNotRunning &&
              int(os::nm::Role::UnknownDevice) == kZentrioNmRoleUnknownDevice &&
              int(os::nm::Role::Unmanaged) == kZentrioNmRoleUnmanaged &&
              int(os::nm::Role::NoConnection) == kZentrioNmRoleNoConnection &&
              int(os::nm::Role::External) == kZentrioNmRoleExternal &&
              int(os::nm::Role::Owner) == kZentrioNmRoleOwner &&
              int(os::nm::Role::NoAnswer) == kZentrioNmRoleNoAnswer);

extern "C" int zentrio_netsh_nm_apply(const ZentrioNmCommand* in, int* role, char* message,
                                      std::size_t size) {
    netsh::Command command;
    command.operation = static_cast<netsh::Operation>(in->operation);
    command.interfaceName = in->interfaceName;
    command.address = in->address;
    command.mask = in->mask;
    if (in->hasGateway)
        command.gateway = in->gateway;
    command.metric = in->metric;
    *role = kZentrioNmRoleNoAnswer;
    try {
        os::nm::Role found = os::nm::Role::NotRunning;
        std::string whyNot;
        std::unique_ptr<netsh::Backend> backend =
            netsh::MakeNetworkManagerBackend(command.interfaceName, found, whyNot);
        *role = int(found);
        if (!backend) {
            Copy(whyNot, message, size);
            return kZentrioNmNotOwned;
        }
        netsh::Dispatch(*backend, command);
    } catch (const netsh::Failure& failure) {
        Copy(failure.message, message, size);
        return kZentrioNmFailed;
    } catch (const std::exception& e) {
        Copy(e.what(), message, size);
        return kZentrioNmFailed;
    }
    return kZentrioNmApplied;
}

extern "C" int zentrio_netsh_nm_role(const char* interfaceName, char* message, std::size_t size) {
    try {
        os::nm::Role found = os::nm::Role::NotRunning;
        std::string whyNot;
        netsh::MakeNetworkManagerBackend(interfaceName, found, whyNot);
        Copy(whyNot, message, size);
        return int(found);
    } catch (const netsh::Failure& failure) {
        Copy(failure.message, message, size);
    } catch (const std::exception& e) {
        Copy(e.what(), message, size);
    }
    return kZentrioNmRoleNoAnswer; // it answered, but not whether it manages the interface
}
