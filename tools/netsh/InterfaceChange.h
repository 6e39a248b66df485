#pragma once
// One all-or-nothing change of an interface on the direct path. What a change can replace is
// recorded when it starts (the link's addresses, default routes and up state, the resolver
// file, the tool's state) and put back when a step fails.
#include "LinkSetup.h"
#include "NetshSystem.h"
#include "os/linux/NetshState.h"

#include <exception>
#include <string>
#include <vector>

namespace netsh {

os::NetshState ReadState(const std::string& folder, const std::string& name);
void WriteState(const std::string& folder, const std::string& name, const os::NetshState& state);

class InterfaceChange {
public:
    // Records the interface's configuration; to be made under the state lock. Without a
    // control the change leaves the link alone (DNS only).
    InterfaceChange(LinkControl* control, std::string name, std::string stateFolder);

    const std::string& Name() const { return name_; }
    const os::NetshState& StateBefore() const { return stateBefore_; }
    const LinkSetup& LinkBefore() const { return linkBefore_; }

    // The steps; each throws Failure.
    void SetLink(const LinkSetup& wanted);
    // Replaces the tool's resolver lines for the interface by lines for the servers, and
    // records them in the state.
    void SetResolvServers(os::NetshState& state, const std::vector<std::string>& servers);
    void WriteState(const os::NetshState& state);

    // Puts back what was recorded: the link as it was (also when a lease event changed it
    // meanwhile), the resolver file while only the tool's own lines differ, and the state when
    // it was written. Returns the failure's message, which also tells when
    // something could not be put back. Never throws.
    std::string Undo(const std::string& failure) noexcept;

    // Runs steps; when one fails, puts back what was there and throws the failure.
    template <typename Steps> void AllOrNothing(Steps&& steps) {
        try {
            steps();
        } catch (const Failure& failure) {
            throw Failure{Undo(failure.message)};
        } catch (const std::exception& error) {
            throw Failure{Undo(error.what())};
        }
    }

private:
    LinkControl* control_;
    std::string name_;
    std::string folder_;
    int index_ = 0;
    LinkSetup linkBefore_;
    os::NetshState stateBefore_;
    std::string resolvBefore_;
    bool stateWritten_ = false;
};

} // namespace netsh
