// Prints "allowed" or "denied": whether this user has administrative rights for switching, as
// the program asks for them (the capability, NetworkManager's permission, or the installed
// polkit action). With --why, the route that holds or what is missing follows on the same
// line. Started by the namespace and installation tests as different users; not a test of its
// own.
#include "os/System.h"

#include <cstdio>
#include <cstring>

namespace {

const char* RouteName(os::ChangeRoute route) {
    switch (route) {
    case os::ChangeRoute::Capability:
        return "capability";
    case os::ChangeRoute::NetworkManager:
        return "network-manager";
    case os::ChangeRoute::Authentication:
        return "authentication";
    case os::ChangeRoute::None:
        break;
    }
    return "none";
}

const char* GapName(os::RightsGap gap) {
    switch (gap) {
    case os::RightsGap::NotInstalled:
        return "not-installed";
    case os::RightsGap::Refused:
        return "refused";
    case os::RightsGap::NoPolkit:
        return "no-polkit";
    case os::RightsGap::NoPkexec:
        return "no-pkexec";
    case os::RightsGap::None:
        break;
    }
    return "none";
}

} // namespace

int main(int argc, char** argv) {
    const os::NetworkChangeRights rights = os::CurrentNetworkChangeRights();
    const bool allowed = rights.route != os::ChangeRoute::None;
    if (argc > 1 && std::strcmp(argv[1], "--why") == 0)
        std::printf("%s %s\n", allowed ? "allowed" : "denied",
                    allowed ? RouteName(rights.route) : GapName(rights.gap));
    else
        std::printf("%s\n", allowed ? "allowed" : "denied");
    return 0;
}
