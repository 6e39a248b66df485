/*
 * Carries out the steps of an InterfaceChange and the put-back that undoes them. The constructor
 * captures the link (when a control is given), the tool's state and the tool's resolver lines into
 * a SwitchRecord. For OnDisk it also writes that record before any step runs. Each step raises
 * Failure on error. Undo hands the record to PutBack, which restores each part on its own and
 * gathers every failure into one message, then removes the record through Finish.
 */
#include "InterfaceChange.h"

#include "NetshSystem.h"
#include "ResolvConf.h"
#include "StateLock.h"

#include <cerrno>
#include <cstring>
#include <net/if.h>

namespace netsh {

namespace {

std::string ReadResolv() {
    const std::string path = ResolvConfPath();
    std::string text;
    // A nonzero result is an errno value, reported with the file's path.
    if (const int error = ReadResolvConf(path, text))
        throw Failure{"Cannot read " + path + ": " + std::strerror(error) + "."};
    return text;
}

// Makes the tool's lines for the interface these ones, leaving every other line alone.
void SetOwnLines(const std::string& name, const std::vector<std::string>& lines) {
    const std::string text = ReadResolv();
    // Comparing first means an unchanged set of lines never rewrites the resolver file.
    if (OwnLines(text, name) == lines)
        return; // also where they stand
    // The interface's old lines go before the new ones are added, so the file never holds both
    // sets.
    const std::string updated = AddNameServerLines(RemoveOwnLines(text, name), lines);
    const std::string path = ResolvConfPath();
    if (const int error = WriteResolvConf(path, updated))
        throw Failure{"Cannot write " + path + ": " + std::strerror(error) + "."};
}

} // namespace

os::NetshState ReadState(const std::string& folder, const std::string& name) {
    os::NetshState state;
    os::ReadNetshState(folder, name, state);
    return state;
}

void WriteState(const std::string& folder, const std::string& name, const os::NetshState& state) {
    // EPERM gets its own message about the state folder instead of the generic error text.
    if (const int error = os::WriteNetshState(folder, name, state))
        throw Failure{error == EPERM ? UnsafeStateFolder(folder)
                                     : "Cannot record the state of " + Quoted(name) + ": " +
                                           std::strerror(error) + "."};
}

std::string PutBack(LinkControl* control, const std::string& name, const std::string& folder,
                    const SwitchRecord& before, const std::string& failure) noexcept {
    const int index = before.index;
    // The interface went away (or another one has its name now): that is what happened.
    const bool gone = index > 0 && int(::if_nametoindex(name.c_str())) != index;
    std::string message =
        gone ? "The interface " + Quoted(name) + " went away during the switch." : failure;
    const auto note = [&](const std::string& what) {
        message += " Putting back " + what + " failed too.";
    };
    // Each part is restored in its own try, so a failure in one still lets the later parts be put
    // back.
    try {
        if (control && before.link && !gone)
            control->Apply(index, name, *before.link);
    } catch (const Failure& problem) {
        note("the addresses and routes (" + problem.message + ")");
    } catch (...) {
        note("the addresses and routes");
    }
    try {
        SetOwnLines(name, before.resolvLines);
    } catch (...) {
        note("the resolver file");
    }
    try {
        // With no state before the change, any state written since is removed; a nonzero result
        // counts as failure.
        if (before.hadState)
            netsh::WriteState(folder, name, before.state);
        else if (os::RemoveNetshState(folder, name) != 0)
            throw Failure{};
    } catch (...) {
        note("the tool's state");
    }
    return message;
}

InterfaceChange::InterfaceChange(LinkControl* control, std::string name, std::string stateFolder,
                                 Record record)
    : control_(control), name_(std::move(name)), folder_(std::move(stateFolder)) {
    if (control_) {
        before_.index = control_->IndexOf(name_);
        before_.link = control_->Read(before_.index);
    }
    before_.hadState = os::ReadNetshState(folder_, name_, before_.state);
    before_.resolvLines = OwnLines(ReadResolv(), name_);
    if (record == Record::OnDisk) {
        // Written before any step, so a process that ends part way leaves the record for the next
        // run.
        before_.id = NewSwitchId();
        WriteSwitchRecord(folder_, name_, before_);
        onDisk_ = true;
    }
}

void InterfaceChange::SetLink(const LinkSetup& wanted) {
    if (!control_)
        throw Failure{"Internal error: a DNS change cannot change the addresses."};
    control_->Apply(before_.index, name_, wanted);
}

void InterfaceChange::SetResolvServers(os::NetshState& state,
                                       const std::vector<std::string>& servers) {
    const std::vector<std::string> lines = NameServerLines(servers, name_);
    SetOwnLines(name_, lines);
    state.resolvLines = lines;
}

void InterfaceChange::WriteState(const os::NetshState& state) {
    netsh::WriteState(folder_, name_, state);
}

void InterfaceChange::Commit(os::NetshState state) {
    state.switchId = before_.id;
    netsh::WriteState(folder_, name_, state);
}

void InterfaceChange::Finish() {
    if (onDisk_)
        RemoveSwitchRecord(folder_, name_);
    // If RemoveSwitchRecord throws, onDisk_ stays set and a later Finish tries again.
    onDisk_ = false;
}

std::string InterfaceChange::Undo(const std::string& failure) noexcept {
    std::string message = PutBack(control_, name_, folder_, before_, failure);
    try {
        Finish();
    } catch (const Failure& problem) {
        message += " " + problem.message;
    }
    return message;
}

} // namespace netsh
