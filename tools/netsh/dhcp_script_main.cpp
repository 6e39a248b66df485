// The program udhcpc runs at every lease event (its "script"): sets the leased address, mask
// and default route on the interface (all or nothing) and records the lease's DNS servers for
// netsh. Values
// arrive in the environment and are checked before use; no shell is involved.
#include "LeaseEvents.h"
#include "NetshSystem.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s EVENT (run by udhcpc)\n", argv[0]);
        return 1;
    }
    std::map<std::string, std::string> env;
    for (const char* key : {"interface", "ip", "subnet", "router", "dns"})
        if (const char* value = std::getenv(key))
            env[key] = value;
    try {
        netsh::HandleLeaseEvent(argv[1], env, int(::getppid())); // udhcpc is the parent
    } catch (const netsh::Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.message.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
