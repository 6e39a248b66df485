#pragma once
// Settling what a switch on the direct path left when its process was ended part way (killed,
// or stopped for good): the next run of the tool, or the next lease event of a client, finds
// it and settles it before anything else, holding the interface's switch lock (so the switch
// is known to be over) and the state lock.
#include <string>
#include <vector>

namespace netsh {

// The live udhcpc processes this tool started for the interface (they carry its pid file).
std::vector<int> OwnDhcpClients(const std::string& stateFolder, const std::string& interfaceName);

// Whether a switch of the interface may have been ended part way: its record is there, or the
// state names a process starting a client. Reads without a lock; a true answer is checked
// again by SettleUnfinishedSwitch.
bool SwitchMayBeUnfinished(const std::string& stateFolder, const std::string& interfaceName);

// A switch that completed its state is finished: the clients of the tool that the state does
// not name are stopped. Any other is put back as its record has it (the link, the tool's
// resolver lines and state; the client it started is stopped, the one before serves again).
// A state that names a starter but has no record (left by an older version) is repaired from
// the kernel. eventClient: the client whose lease event settles; it waits for its event
// program, so it is only asked to end. Never throws: whatever cannot be put back is left to
// the switch that follows.
void SettleUnfinishedSwitch(const std::string& stateFolder, const std::string& interfaceName,
                            int eventClient = 0) noexcept;

// NetworkManager has a connection of its own active on the interface: nothing of the direct
// path may go on there. The tool's DHCP clients for it are stopped (eventClient only asked to
// end), its resolver lines go and its state is cleared but for what NetworkManager was seen
// to do. Cheap when the tool keeps nothing for the interface. Call under the state lock.
void RetireDirectConfiguration(const std::string& stateFolder, const std::string& interfaceName,
                               int eventClient = 0) noexcept;

} // namespace netsh
