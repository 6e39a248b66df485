// netsh for Linux: applies the interface address and DNS commands the program builds, through
// NetworkManager where it owns the interface, else over rtnetlink, with the udhcpc DHCP client
// and resolv.conf; every change is all or nothing. Prints one line and exits non-zero on any
// failure.
#include "NetshApply.h"
#include "NetshCommand.h"
#include "NetshSystem.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const netsh::ParseResult parsed = netsh::ParseCommand(args);
    if (!parsed.command) {
        std::printf("%s\n", parsed.error.c_str());
        return 1;
    }
    try {
        netsh::Apply(*parsed.command);
    } catch (const netsh::Failure& failure) {
        std::printf("%s\n", failure.message.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::printf("%s\n", e.what());
        return 1;
    }
    std::printf("Ok.\n");
    return 0;
}
