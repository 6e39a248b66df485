#pragma once
// The record a switch on the direct path keeps in the private folder while it runs: what it
// may replace, as it was before (the tool's state, the link's addresses, default routes and up
// state, the tool's lines in the resolver file). It is written before the first change and
// removed after the last step; one left behind while no switch holds the interface's lock
// tells the next run that a switch was ended part way, and what to put back.
#include "LinkSetup.h"
#include "os/linux/NetshState.h"

#include <optional>
#include <string>
#include <vector>

namespace netsh {

struct SwitchRecord {
    std::string id;                       // the state that completes the switch carries it
    os::NetshState state;                 // the tool's state before
    bool hadState = true;                 // whether there was a state at all
    std::optional<LinkSetup> link;        // the link before (switches of the address)
    int index = 0;                        // the interface's index then (0: not recorded)
    std::vector<std::string> resolvLines; // the tool's lines for the interface before
};

// An id no other switch has had.
std::string NewSwitchId();
// Each throws Failure on an error of the system.
void WriteSwitchRecord(const std::string& stateFolder, const std::string& interfaceName,
                       const SwitchRecord& record);
void RemoveSwitchRecord(const std::string& stateFolder, const std::string& interfaceName);
// The record, when there is one.
std::optional<SwitchRecord> ReadSwitchRecord(const std::string& stateFolder,
                                             const std::string& interfaceName);

// The record's text and back (unknown lines are skipped).
std::string FormatSwitchRecord(const SwitchRecord& record);
SwitchRecord ParseSwitchRecord(const std::string& text);

} // namespace netsh
