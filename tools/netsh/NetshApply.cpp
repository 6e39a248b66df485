#include "NetshApply.h"

#include "NetshBackend.h"
#include "NetshSystem.h"
#include "NmLoader.h"
#include "os/System.h"
#include "os/linux/NetshState.h"

namespace netsh {

void Apply(const Command& command) {
    CheckInterface(command.interfaceName);
    // NetworkManager decides itself whom it lets change what it owns; anything else is the
    // kernel's configuration, which needs the capability.
    std::string whyNot;
    if (ApplyThroughNetworkManager(command, whyNot))
        return;
    if (!os::HasNetworkAdminRights())
        throw Failure{"The requested operation requires elevation (Run as administrator). " +
                      whyNot};
    Dispatch(*MakeDirectBackend(os::NetshStateFolder()), command);
}

} // namespace netsh
