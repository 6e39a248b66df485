#pragma once
// The resolver configuration file: the tool adds its own nameserver lines, each marked with the
// interface it serves, and later removes exactly those, leaving every other line alone. The
// mark makes them known from the file itself, whatever became of the tool's state.
#include <string>
#include <vector>

namespace netsh {

// $ZENTRIO_RESOLV_CONF, or /etc/resolv.conf.
std::string ResolvConfPath();

// Removes the tool's lines for the interface.
std::string RemoveOwnLines(const std::string& text, const std::string& interfaceName);
// The tool's lines for the interface, in their order.
std::vector<std::string> OwnLines(const std::string& text, const std::string& interfaceName);
// Inserts the lines before the first nameserver line, so that they are asked first, or at the
// end when there is none.
std::string AddNameServerLines(const std::string& text, const std::vector<std::string>& lines);
// "nameserver SERVER # netsh INTERFACE" for each server (resolvers read only the first word
// after "nameserver").
std::vector<std::string> NameServerLines(const std::vector<std::string>& servers,
                                         const std::string& interfaceName);

// Reads the file (a missing file reads as empty); returns 0 or the system's error.
int ReadResolvConf(const std::string& path, std::string& text);
// Rewrites the file in place: inside a network namespace it is a bind mount, which cannot be
// replaced by a rename, and /etc/netns/NAME/resolv.conf is the source of such mounts, which a
// rename would leave behind. On failure the original content is put back. Returns 0 or the
// system's error.
int WriteResolvConf(const std::string& path, const std::string& text);

} // namespace netsh
