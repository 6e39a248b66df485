// Runs one command of the netsh tool through NetworkManager, as the tool does where NetworkManager
// owns the interface (started by test_netns_nm.cpp, also as another user; not a test of its
// own). Prints "Ok.", "direct: " and the reason NetworkManager does not own the interface, or
// the failure; exits 0, 2 or 1. With "--allows" it prints whether this user has administrative
// rights for switching (the capability, or NetworkManager's permission).
#include "NetshCommand.h"
#include "NetshSystem.h"
#include "NmPath.h"
#include "os/System.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args == std::vector<std::string>{"--allows"}) {
        std::printf("%s\n", os::MayChangeNetworkConfiguration() ? "allowed" : "denied");
        return 0;
    }
    const netsh::ParseResult parsed = netsh::ParseCommand(args);
    if (!parsed.command) {
        std::printf("%s\n", parsed.error.c_str());
        return 1;
    }
    try {
        std::string whyNot;
        if (!netsh::ApplyThroughNetworkManager(*parsed.command, whyNot)) {
            std::printf("direct: %s\n", whyNot.c_str());
            return 2;
        }
    } catch (const netsh::Failure& failure) {
        std::printf("%s\n", failure.message.c_str());
        return 1;
    }
    std::printf("Ok.\n");
    return 0;
}
