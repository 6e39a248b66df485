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

namespace {

// Keeps what NetworkManager was seen to do with the interface, for when it does not answer.
void Remember(const std::string& folder, const std::string& name, NmRole role) {
    if (role == NmRole::NotRunning || role == NmRole::NoAnswer)
        return;
    const int managed = Manages(role) ? 1 : 0;
    StateLock lock(folder);
    os::NetshState state;
    if (os::ReadNetshState(folder, name, state) && state.nmManaged == managed)
        return;
    state.nmManaged = managed;
    os::WriteNetshState(folder, name, state); // only a hint: the switch goes on without it
}

// Why a switch does not take the direct path although NetworkManager did not take it; empty
// when it may. NetworkManager manages the device without a connection of its own on it: a
// direct change would be undone, or doubled, when it connects the device, and a DHCP client
// of the tool would compete with its own. Silent: it may manage it.
std::string NotDirect(const std::string& folder, const std::string& name, const NmOutcome& nm) {
    const std::string then = ": connect the interface in NetworkManager, then switch again. "
                             "Nothing was changed.";
    switch (nm.role) {
    case NmRole::NoConnection:
        return "NetworkManager manages the interface " + Quoted(name) +
               " but has no connection active on it" + then;
    case NmRole::External:
        return "NetworkManager manages the interface " + Quoted(name) +
               ", but the configuration in force was not made by it" + then;
    case NmRole::NoAnswer: {
        os::NetshState state;
        os::ReadNetshState(folder, name, state);
        if (state.nmManaged == 0)
            return {}; // it did not manage it when last asked
        return nm.whyNot +
               (state.nmManaged == 1 ? " It managed the interface when last asked"
                                     : " Whether it manages the interface is not known") +
               ", so the interface keeps its previous settings.";
    }
    default:
        return {};
    }
}

} // namespace

void Apply(const Command& command) {
    const std::string& name = command.interfaceName;
    CheckInterface(name);
    const std::string folder = os::NetshStateFolder();
    // Whoever may change the kernel's configuration keeps the tool's state: every switch of
    // the interface waits for the one before, and first settles what one that was ended part
    // way left. A user NetworkManager lets switch keeps neither; NetworkManager checks the
    // connection's version itself.
    std::unique_ptr<SwitchLock> lock;
    if (os::HasNetworkAdminRights()) {
        lock = std::make_unique<SwitchLock>(folder, name);
        if (SwitchMayBeUnfinished(folder, name)) {
            StateLock state(folder);
            SettleUnfinishedSwitch(folder, name);
        }
    }
    const NmOutcome nm = ApplyThroughNetworkManager(command);
    if (lock) {
        try {
            Remember(folder, name, nm.role);
            if (nm.role == NmRole::Owner) {
                StateLock state(folder);
                RetireDirectConfiguration(folder, name);
            }
        } catch (const Failure&) {
            // Bookkeeping only: what NetworkManager did stands.
        }
    }
    if (nm.applied)
        return;
    if (const std::string refused = NotDirect(folder, name, nm); !refused.empty())
        throw Failure{refused};
    // NetworkManager decides itself whom it lets change what it owns; anything else is the
    // kernel's configuration, which needs the capability.
    if (!lock)
        throw Failure{"The requested operation requires elevation (Run as administrator). " +
                      nm.whyNot};
    Dispatch(*MakeDirectBackend(folder), command);
}

} // namespace netsh
