#include "os/Elevation.h"
#include "os/System.h"

#include "os/linux/NmWatch.h"
#include "os/linux/PolkitAuthority.h"

#include <unistd.h>

namespace os {

namespace {

// pkexec from the system's own folders, never through the user's search path.
std::string PkexecPath() {
    for (const char* candidate : {"/usr/bin/pkexec", "/bin/pkexec"})
        if (::access(candidate, X_OK) == 0)
            return candidate;
    return {};
}

// The polkit route for the netsh tool at toolPath: None with the gap, or Authentication.
NetworkChangeRights PolkitRoute(const std::string& toolPath) {
    NetworkChangeRights rights;
    if (PkexecPath().empty()) {
        rights.gap = RightsGap::NoPkexec;
        return rights;
    }
    const polkit::Answer answer = polkit::ExecAuthorization(toolPath);
    switch (answer.verdict) {
    case polkit::Verdict::Allowed:
        rights.route = ChangeRoute::Authentication;
        break;
    case polkit::Verdict::Refused:
        rights.gap = RightsGap::Refused;
        break;
    case polkit::Verdict::NoAction:
        rights.gap = RightsGap::NotInstalled;
        break;
    case polkit::Verdict::Unreachable:
        rights.gap = RightsGap::NoPolkit;
        rights.detail = answer.reason;
        break;
    }
    return rights;
}

} // namespace

NetworkChangeRights CurrentNetworkChangeRights() {
    if (HasNetworkAdminRights())
        return {ChangeRoute::Capability, RightsGap::None, {}};
    if (NmWatch::Instance()->AllowsChanges())
        return {ChangeRoute::NetworkManager, RightsGap::None, {}};
    return PolkitRoute(NetshToolPath());
}

bool MayChangeNetworkConfiguration() {
    return CurrentNetworkChangeRights().route != ChangeRoute::None;
}

std::vector<std::string> ElevatingLauncher(const std::string& toolPath,
                                           const std::string& interfaceName) {
    if (HasNetworkAdminRights())
        return {};
    // NetworkManager asks for the rights itself, for what it owns.
    const auto watch = NmWatch::Instance();
    if (watch->AllowsChanges() && watch->InForce().count(interfaceName))
        return {};
    if (PolkitRoute(toolPath).route != ChangeRoute::Authentication)
        return {}; // the tool says what is missing
    // Never the text agent on a terminal the user cannot see: the desktop's agent asks, or
    // pkexec fails at once.
    return {PkexecPath(), "--disable-internal-agent"};
}

} // namespace os
