#pragma once
// The resolver configuration file: the tool adds its own nameserver lines and later removes
// exactly those, leaving every other line alone.
#include <string>
#include <vector>

namespace netsh {

// $ZENTRIO_RESOLV_CONF, or /etc/resolv.conf.
std::string ResolvConfPath();

// Removes the first line equal to each of lines (one occurrence each).
std::string RemoveLines(const std::string& text, const std::vector<std::string>& lines);
// Inserts the lines before the first nameserver line, so that they are asked first, or at the
// end when there is none.
std::string AddNameServerLines(const std::string& text, const std::vector<std::string>& lines);
std::vector<std::string> NameServerLines(const std::vector<std::string>& servers);

// Reads the file (a missing file reads as empty); returns 0 or the system's error.
int ReadResolvConf(const std::string& path, std::string& text);
// Rewrites the file in place: inside a network namespace it is a bind mount, which cannot be
// replaced by a rename, and /etc/netns/NAME/resolv.conf is the source of such mounts, which a
// rename would leave behind. On failure the original content is put back. Returns 0 or the
// system's error.
int WriteResolvConf(const std::string& path, const std::string& text);

} // namespace netsh
