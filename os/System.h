#pragma once
// Facts about the running system and user.
#include <cstdint>
#include <string>

namespace os {

// Whether the process may change the network configuration (effective CAP_NET_ADMIN on Linux).
bool HasNetworkAdminRights();

// The ways to a change of an adapter's configuration, tried in this order.
enum class ChangeRoute {
    None,
    Capability,     // the process's own rights (HasNetworkAdminRights)
    NetworkManager, // NetworkManager manages adapters and lets this user control the network
                    // and modify system connections, at once or after authenticating
    Authentication, // the installed polkit action lets this user run the netsh tool through
                    // pkexec, at once or after authenticating
};
// What is missing when no route holds (the capability and NetworkManager's permission always
// are then); the polkit route is the one an ordinary user can be given.
enum class RightsGap {
    None,
    NotInstalled, // no polkit action names the netsh tool: the program is not installed
    Refused,      // the action exists, but polkit does not let this user run the tool
    NoPolkit,     // polkit cannot be asked (no system bus, or no polkit on it)
    NoPkexec,     // pkexec, which asks for the rights, is not installed
};
struct NetworkChangeRights {
    ChangeRoute route = ChangeRoute::None;
    RightsGap gap = RightsGap::None;
    std::string detail; // for NoPolkit: what failed
};
// Asks each route in turn (the capability is one system call; NetworkManager and polkit are
// asked over the system bus only when the routes before them do not hold).
NetworkChangeRights CurrentNetworkChangeRights();
// Administrative rights for switching: some route holds.
bool MayChangeNetworkConfiguration();
// Moves whenever the network configuration the program shows may have changed (interfaces,
// addresses, routes, DHCP clients, NetworkManager's connections), from inside or outside the
// program. Cheap: no process, no bus call unless something changed.
std::uint64_t NetworkConfigurationGeneration();
// A descriptor that becomes readable when NetworkConfigurationGeneration() may have moved, for
// the GUI thread to wait on (poll, a socket notifier): ask the generation then, which consumes
// what made it readable; never read from it. -1 where the system cannot tell: ask on a timer.
int NetworkConfigurationChangeDescriptor();

// Folders, without a trailing delimiter; each can be redirected by the XDG variables
// (and ZENTRIO_SYSTEM_DIR for the system tools) so that tests stay out of the real home.
std::string LocalAppDataFolder(); // $XDG_DATA_HOME or ~/.local/share
std::string DocumentsFolder();    // XDG documents folder
std::string ConfigFolder();       // $XDG_CONFIG_HOME or ~/.config
std::string SystemToolFolder();   // where the system tools (netsh) live
std::string NetshToolPath();      // the netsh tool in SystemToolFolder()
std::string InstallationFolder(); // folder of the running executable
std::string ExecutablePath();

char PathDelimiter(); // '/' on POSIX, '\\' on Windows

// The autostart option's caption in this system's words: "Start when I log in" (Windows:
// "Start with Windows").
std::string AutostartCaption();

} // namespace os
