#pragma once
// Rights beyond the user's own. On Linux no window runs with more rights than the user who
// started it: the netsh tool alone is started with them, through pkexec and the installed
// polkit action, for one change at a time. Windows restarts the program itself elevated
// ("runas").
#include <string>
#include <vector>

namespace os {

// The command that starts the netsh tool at toolPath with the rights to change interfaceName,
// to be followed by the tool's path and arguments; empty when the tool runs as this process
// (its rights suffice, NetworkManager owns the interface and asks itself, or no route holds
// and the tool reports what is missing).
std::vector<std::string> ElevatingLauncher(const std::string& toolPath,
                                           const std::string& interfaceName);
// The launcher's exit codes when nothing ran: the user dismissed the authentication, or the
// user is not authorized (refused, failed authentication, no agent to ask).
inline constexpr int kLauncherDismissed = 126;
inline constexpr int kLauncherRefused = 127;

// Whether the program can start itself again with more rights (Windows); never on Linux.
bool CanRestartElevated();
// Starts the program at programPath again with more rights, the system asking the user; false
// when it could not be started.
bool RestartElevated(const std::string& programPath);

} // namespace os
