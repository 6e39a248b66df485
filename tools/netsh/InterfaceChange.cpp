#include "InterfaceChange.h"

#include "NetshSystem.h"
#include "ResolvConf.h"
#include "StateLock.h"

#include <cerrno>
#include <cstring>

namespace netsh {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string ReadResolv() {
    const std::string path = ResolvConfPath();
    std::string text;
    if (const int error = ReadResolvConf(path, text))
        throw Failure{"Cannot read " + path + ": " + std::strerror(error) + "."};
    return text;
}

} // namespace

os::NetshState ReadState(const std::string& folder, const std::string& name) {
    os::NetshState state;
    os::ReadNetshState(folder, name, state);
    return state;
}

void WriteState(const std::string& folder, const std::string& name, const os::NetshState& state) {
    if (const int error = os::WriteNetshState(folder, name, state))
        throw Failure{error == EPERM ? UnsafeStateFolder(folder)
                                     : "Cannot record the state of " + Quoted(name) + ": " +
                                           std::strerror(error) + "."};
}

InterfaceChange::InterfaceChange(LinkControl* control, std::string name, std::string stateFolder)
    : control_(control), name_(std::move(name)), folder_(std::move(stateFolder)) {
    if (control_) {
        index_ = control_->IndexOf(name_);
        linkBefore_ = control_->Read(index_);
    }
    stateBefore_ = netsh::ReadState(folder_, name_);
    resolvBefore_ = ReadResolv();
}

void InterfaceChange::SetLink(const LinkSetup& wanted) {
    if (!control_)
        throw Failure{"Internal error: a DNS change cannot change the addresses."};
    control_->Apply(index_, name_, wanted);
}

void InterfaceChange::SetResolvServers(os::NetshState& state,
                                       const std::vector<std::string>& servers) {
    const std::string text = ReadResolv();
    const std::vector<std::string> lines = NameServerLines(servers, name_);
    const std::string updated = AddNameServerLines(RemoveOwnLines(text, name_), lines);
    if (updated != text) {
        const std::string path = ResolvConfPath();
        if (const int error = WriteResolvConf(path, updated))
            throw Failure{"Cannot write " + path + ": " + std::strerror(error) + "."};
    }
    state.resolvLines = lines;
}

void InterfaceChange::WriteState(const os::NetshState& state) {
    stateWritten_ = true;
    netsh::WriteState(folder_, name_, state);
}

std::string InterfaceChange::Undo(const std::string& failure) noexcept {
    std::string message = failure;
    const auto note = [&](const std::string& what) {
        message += " Putting back " + what + " failed too.";
    };
    try {
        if (control_)
            control_->Apply(index_, name_, linkBefore_);
    } catch (const Failure& problem) {
        note("the addresses and routes (" + problem.message + ")");
    } catch (...) {
        note("the addresses and routes");
    }
    try {
        // Only while nothing but the tool's own lines changed: someone else's edit stays.
        const std::string text = ReadResolv();
        if (text != resolvBefore_ &&
            RemoveOwnLines(text, name_) == RemoveOwnLines(resolvBefore_, name_) &&
            WriteResolvConf(ResolvConfPath(), resolvBefore_) != 0)
            note("the resolver file");
    } catch (...) {
        note("the resolver file");
    }
    try {
        if (stateWritten_)
            netsh::WriteState(folder_, name_, stateBefore_);
    } catch (...) {
        note("the tool's state");
    }
    return message;
}

} // namespace netsh
