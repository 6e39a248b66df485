#pragma once
// The entry point of the NetworkManager module (netsh-nm.so beside the tool).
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

// Applies the command through NetworkManager. kZentrioNmNotOwned with the reason, when
// NetworkManager does not own the interface's configuration; kZentrioNmFailed with the
// failure (everything as it was). The message is cut to size and always terminated.
int zentrio_netsh_nm_apply(const ZentrioNmCommand* command, char* message, std::size_t size);
using ZentrioNmApply = int (*)(const ZentrioNmCommand*, char*, std::size_t);
}
