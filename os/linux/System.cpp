/*
 * Linux answers to the portable system queries. It finds folders for user data, configuration and
 * documents by the XDG base directory rules, falling back to the home folder. It also locates the
 * running program and its netsh tool, and checks whether the process holds the network
 * administration capability. The home folder comes from HOME, then from the effective user's
 * password entry, and finally "/".
 */
#include "os/System.h"

#include <cstdlib>
#include <fstream>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace os {

namespace {

std::string WithoutTrailingSlashes(std::string path) {
    // Keeps a lone "/" so the root is never emptied: "/home/me//" gives "/home/me".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (home.empty()) {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf returns -1 when it has no limit to report, and 16384 bytes is used then.
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir)
            home = found->pw_dir;
    }
    return home.empty() ? std::string("/") : WithoutTrailingSlashes(home);
}

std::string BelowHome(const std::string& relative) {
    const std::string home = HomeFolder();
    // Avoids a doubled slash such as "//Documents" when the home folder is the root.
    return (home == "/" ? std::string() : home) + "/" + relative;
}

// An XDG base folder: only absolute values count, as the base directory rules say.
std::string XdgFolder(const char* variable, const char* belowHome) {
    const std::string value = Environment(variable);
    if (!value.empty() && value[0] == '/')
        return WithoutTrailingSlashes(value);
    return BelowHome(belowHome);
}

// The value of XDG_DOCUMENTS_DIR="..." in user-dirs.dirs: "$HOME/..." or an absolute path.
std::string DocumentsFromUserDirs(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    std::string result;
    while (std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string text = line.substr(start + key.size());
        // At least the opening quote and one more character are needed before a value can close.
        if (text.size() < 2 || text.front() != '"')
            continue;
        std::string value;
        bool closed = false;
        for (std::size_t i = 1; i < text.size(); ++i) {
            // A backslash takes the next character literally, so \" does not end the value.
            if (text[i] == '\\' && i + 1 < text.size()) {
                value += text[++i];
            } else if (text[i] == '"') {
                closed = true;
                break;
            } else {
                value += text[i];
            }
        }
        if (!closed)
            continue;
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0)
            value = HomeFolder() + value.substr(5);
        if (!value.empty() && value[0] == '/')
            result = WithoutTrailingSlashes(value); // the last assignment wins, as in a shell
    }
    return result;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // A file directly in the root gives "/", and a name without any slash gives an empty folder.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

bool HasNetworkAdminRights() {
    // One system call; libcap would add a run-time dependency to the program and the library
    // for nothing more.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    // Returns false when capget fails, so an unreadable set counts as no rights; CAP_TO_INDEX
    // picks the 32-bit word and CAP_TO_MASK the bit within it.
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[CAP_TO_INDEX(CAP_NET_ADMIN)].effective & CAP_TO_MASK(CAP_NET_ADMIN)) != 0;
}

std::string LocalAppDataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string ConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string DocumentsFolder() {
    const std::string configured = DocumentsFromUserDirs(ConfigFolder() + "/user-dirs.dirs");
    // Falls back to Documents below home when user-dirs.dirs is missing or sets no absolute value.
    return configured.empty() ? BelowHome("Documents") : configured;
}

std::string ExecutablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        // readlink neither terminates the text nor reports truncation, so a result that fills the
        // whole buffer may be cut; the buffer then doubles and the link is read again.
        const ssize_t size = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (size < 0)
            return std::string();
        if (static_cast<std::size_t>(size) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(size));
        buffer.resize(buffer.size() * 2);
    }
}

std::string InstallationFolder() {
    return FolderOf(ExecutablePath());
}

std::string SystemToolFolder() {
    // A set environment variable takes the place of the folder holding the executable.
    const std::string configured = Environment("ZENTRIO_SYSTEM_DIR");
    if (!configured.empty())
        return WithoutTrailingSlashes(configured);
    return InstallationFolder();
}

std::string NetshToolPath() {
    return SystemToolFolder() + "/netsh";
}

char PathDelimiter() {
    return '/';
}

std::string AutostartCaption() {
    return "Start when I log in";
}

} // namespace os
