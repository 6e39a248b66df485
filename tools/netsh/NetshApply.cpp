#include "NetshApply.h"

#include "NetshBackend.h"
#include "NetshSystem.h"
#include "NmLoader.h"
#include "Recovery.h"
#include "StateLock.h"
#include "os/System.h"
#include "os/linux/NetshState.h"

#include <memory>

namespace netsh {

void Apply(const Command& command) {
    const std::string& name = command.interfaceName;
    CheckInterface(name);
    const std::string folder = os::NetshStateFolder();
    // Whoever may change the kernel's configuration keeps the tool's state: every switch of
    // the interface waits for the one before, and first settles what one that was ended part
    // way left.
    std::unique_ptr<SwitchLock> lock;
    if (os::HasNetworkAdminRights()) {
        lock = std::make_unique<SwitchLock>(folder, name);
        if (SwitchMayBeUnfinished(folder, name)) {
            StateLock state(folder);
            SettleUnfinishedSwitch(folder, name);
        }
    }
    // NetworkManager decides itself whom it lets change what it owns; anything else is the
    // kernel's configuration, which needs the capability.
    std::string whyNot;
    if (ApplyThroughNetworkManager(command, whyNot))
        return;
    if (!os::HasNetworkAdminRights())
        throw Failure{"The requested operation requires elevation (Run as administrator). " +
                      whyNot};
    Dispatch(*MakeDirectBackend(folder), command);
}

} // namespace netsh
