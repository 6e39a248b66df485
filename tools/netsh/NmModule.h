#pragma once
// The entry points of the NetworkManager module (netsh-nm.so beside the tool).
#include <cstddef>
#include <cstdint>

extern "C" {

struct ZentrioNmCommand {
    int operation; // netsh::Operation
    const char* interfaceName;
    std::uint32_t address; // host byte order
    std::uint32_t mask;
    int hasGateway;
    std::uint32_t gateway;
    unsigned metric;
};

enum { kZentrioNmApplied = 0, kZentrioNmFailed = 1, kZentrioNmNotOwned = 2 };

// What NetworkManager has to do with an interface, as netsh::NmRole (and os::nm::Role) count.
enum {
    kZentrioNmRoleNotRunning,
    kZentrioNmRoleUnknownDevice,
    kZentrioNmRoleUnmanaged,
    kZentrioNmRoleNoConnection,
    kZentrioNmRoleExternal,
    kZentrioNmRoleOwner,
    kZentrioNmRoleNoAnswer,
};

// Applies the command through NetworkManager where it owns the interface. kZentrioNmNotOwned
// with the reason, when it does not own the interface's configuration; kZentrioNmFailed with
// the failure, which says what is in force. The role found goes to *role; the message is cut
// to size and always terminated.
int zentrio_netsh_nm_apply(const ZentrioNmCommand* command, int* role, char* message,
                           std::size_t size);
using ZentrioNmApply = int (*)(const ZentrioNmCommand*, int*, char*, std::size_t);

// The role only (kZentrioNmRole...), and why changes do not go through NetworkManager.
int zentrio_netsh_nm_role(const char* interfaceName, char* message, std::size_t size);
using ZentrioNmRoleOf = int (*)(const char*, char*, std::size_t);
}
