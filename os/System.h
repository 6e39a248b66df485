#pragma once
// Facts about the running system and user.
#include <cstdint>
#include <string>

namespace os {

// Whether the process may change the network configuration (effective CAP_NET_ADMIN on Linux).
bool HasNetworkAdminRights();
// Administrative rights for switching: HasNetworkAdminRights(), or (Linux) NetworkManager
// manages the adapters and lets this user control the network and modify system connections.
bool MayChangeNetworkConfiguration();
// Moves whenever the network configuration the program shows may have changed (interfaces,
// addresses, routes, DHCP clients, NetworkManager's connections), from inside or outside the
// program. Cheap enough to be asked on a timer.
std::uint64_t NetworkConfigurationGeneration();

// Folders, without a trailing delimiter; each can be redirected by the XDG variables
// (and ZENTRIO_SYSTEM_DIR for the system tools) so that tests stay out of the real home.
std::string LocalAppDataFolder(); // $XDG_DATA_HOME or ~/.local/share
std::string DocumentsFolder();    // XDG documents folder
std::string ConfigFolder();       // $XDG_CONFIG_HOME or ~/.config
std::string SystemToolFolder();   // where the system tools (netsh) live
std::string InstallationFolder(); // folder of the running executable
std::string ExecutablePath();

char PathDelimiter(); // '/' on POSIX, '\\' on Windows

} // namespace os
