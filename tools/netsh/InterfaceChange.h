#pragma once
// One all-or-nothing change of an interface on the direct path. What a change can replace is
// recorded when it starts (the link's addresses, default routes and up state, the tool's lines
// in the resolver file, the tool's state) and put back when a step fails. A switch of the tool
// also keeps that record on disk while it runs (SwitchRecord.h), so that the next run can put
// it back should this process end part way.
#include "LinkSetup.h"
#include "NetshSystem.h"
#include "SwitchRecord.h"
#include "os/linux/NetshState.h"

#include <exception>
#include <string>
#include <vector>

namespace netsh {

os::NetshState ReadState(const std::string& folder, const std::string& name);
void WriteState(const std::string& folder, const std::string& name, const os::NetshState& state);

// Puts back what the record holds: the link (unless the interface went away), the tool's lines
// in the resolver file (other lines stay as they are now) and the tool's state. Returns the
// failure's message, which also tells when something could not be put back; a failure of an
// interface that went away reads as such. Never throws.
std::string PutBack(LinkControl* control, const std::string& name, const std::string& folder,
                    const SwitchRecord& before, const std::string& failure) noexcept;

class InterfaceChange {
public:
    enum class Record { InMemory, OnDisk };

    // Records the interface's configuration; to be made under the state lock. Without a
    // control the change leaves the link alone (DNS only). OnDisk: a switch of the tool, whose
    // record is written at once.
    InterfaceChange(LinkControl* control, std::string name, std::string stateFolder,
                    Record record = Record::InMemory);

    const std::string& Name() const { return name_; }
    const os::NetshState& StateBefore() const { return before_.state; }
    const LinkSetup& LinkBefore() const { return *before_.link; }

    // The steps; each throws Failure.
    void SetLink(const LinkSetup& wanted);
    // Replaces the tool's resolver lines for the interface by lines for the servers, and
    // records them in the state.
    void SetResolvServers(os::NetshState& state, const std::vector<std::string>& servers);
    void WriteState(const os::NetshState& state);
    // The state that completes the switch: from here on, a run that finds the record finishes
    // the switch instead of putting it back.
    void Commit(os::NetshState state);
    // The switch is over: its record goes.
    void Finish();

    // Puts back what was recorded (PutBack), the link as it was also when a lease event
    // changed it meanwhile, and removes the record. Never throws.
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
    SwitchRecord before_;
    bool onDisk_ = false;
};

} // namespace netsh
