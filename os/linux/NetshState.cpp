/*
 * Keeps the netsh tool's per-interface state as one key=value text file per interface in a shared
 * folder. FormatNetshState and ParseNetshState convert between a NetshState and that text. The
 * read, write and remove functions check the interface name and then work on folder/name. Writing
 * first opens the folder through OpenNetshStateFolder, which makes it when missing and refuses one
 * not owned by this user or writable by others. DhcpClientAlive checks a recorded DHCP client id
 * against /proc, because the recorded id may belong to another process by now.
 */
#include "os/linux/NetshState.h"

#include "os/OsError.h"
#include "os/linux/SafeFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

// An empty variable counts as unset, so the default folder is used.
std::string NetshStateFolder() {
    const char* folder = std::getenv("ZENTRIO_NETSH_STATE_DIR");
    return folder && *folder ? folder : "/run/zentrio/netsh";
}

namespace {

// Rejects names that would leave the folder or be awkward as file names: empty ones, those
// starting with a dot (so "." and ".."), and any with a slash or a newline.
bool SafeFileName(const std::string& name) {
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
           name.find('\n') == std::string::npos;
}

// Splits on runs of whitespace, so repeated spaces give no empty words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Makes the folder and its missing parents, each 0755 whatever the umask: the live view reads
// the folder without privileges.
int MakeFolders(const std::string& folder) {
    // Visits each prefix ending before a slash, then the whole path: "/run/zentrio/netsh" gives ""
    // (skipped), "/run", "/run/zentrio" and "/run/zentrio/netsh".
    std::size_t start = 0;
    while (start <= folder.size()) {
        const std::size_t slash = folder.find('/', start);
        const std::string path =
            folder.substr(0, slash == std::string::npos ? folder.size() : slash);
        if (!path.empty()) {
            // The chmod is needed because mkdir's mode is reduced by the umask; it runs only on
            // folders made here, and folders that already exist keep their mode.
            if (::mkdir(path.c_str(), 0755) == 0)
                ::chmod(path.c_str(), 0755);
            else if (errno != EEXIST)
                return errno;
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return 0;
}

} // namespace

// Errors come back negated, those from MakeFolders included, so the sign alone tells a descriptor
// (zero or more) from a failure.
int OpenNetshStateFolder(const std::string& folder, bool create) {
    if (create)
        if (const int error = MakeFolders(folder))
            return -error;
    // O_NOFOLLOW refuses a link at the last component and O_DIRECTORY anything that is not a
    // folder; links among the parents are still followed.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    struct stat info {};
    // fstat on the open descriptor checks the very folder that was opened, not whatever the path
    // names by now.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(fd);
        return -EPERM;
    }
    return fd;
}

// Six keys are always written and the rest only when set, so a default state gives six lines.
std::string FormatNetshState(const NetshState& state) {
    std::ostringstream out;
    out << "dhcp=" << (state.dhcp ? 1 : 0) << "\n";
    out << "lease=" << (state.leaseBound ? 1 : 0) << "\n";
    out << "pid=" << state.dhcpClientPid << "\n";
    out << "starter=" << state.dhcpStarter << "\n";
    out << "dns=" << state.staticDns << "\n";
    out << "dhcp_dns=";
    for (std::size_t i = 0; i < state.dhcpDns.size(); ++i)
        out << (i ? " " : "") << state.dhcpDns[i];
    out << "\n";
    for (const std::string& line : state.resolvLines)
        out << "resolv=" << line << "\n";
    if (!state.leaseAddress.empty())
        out << "lease_address=" << state.leaseAddress << "\n";
    if (!state.leaseRouter.empty())
        out << "lease_router=" << state.leaseRouter << "\n";
    if (!state.leaseError.empty())
        out << "lease_error=" << state.leaseError.substr(0, state.leaseError.find('\n')) << "\n";
    if (!state.switchId.empty())
        out << "switch=" << state.switchId << "\n";
    if (state.nmManaged >= 0)
        out << "nm=" << state.nmManaged << "\n";
    return out.str();
}

// The state is reset first, so keys absent from the text keep their defaults; a repeated key keeps
// its last value, except resolv, whose lines accumulate.
void ParseNetshState(const std::string& text, NetshState& state) {
    state = NetshState{};
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        // The value is everything after the first '=', so it may itself contain '='.
        const std::string value = line.substr(equals + 1);
        if (key == "dhcp")
            state.dhcp = value == "1";
        else if (key == "lease")
            state.leaseBound = value == "1";
        else if (key == "pid")
            state.dhcpClientPid = std::atoi(value.c_str());
        else if (key == "starter")
            state.dhcpStarter = std::atoi(value.c_str());
        else if (key == "dns")
            state.staticDns = value;
        else if (key == "dhcp_dns")
            state.dhcpDns = Words(value);
        else if (key == "resolv")
            state.resolvLines.push_back(value);
        else if (key == "lease_address")
            state.leaseAddress = value;
        else if (key == "lease_router")
            state.leaseRouter = value;
        else if (key == "lease_error")
            state.leaseError = value;
        else if (key == "switch")
            state.switchId = value;
        else if (key == "nm")
            state.nmManaged = value == "1" ? 1 : value == "0" ? 0 : -1;
    }
}

bool ReadNetshState(const std::string& folder, const std::string& interfaceName,
                    NetshState& state) {
    // Reset before the name check, so a false return always leaves the default state.
    state = NetshState{};
    std::string text;
    if (!SafeFileName(interfaceName) || !ReadFileNoFollow(folder + "/" + interfaceName, text))
        return false;
    ParseNetshState(text, state);
    return true;
}

// Returns a positive error, unlike OpenNetshStateFolder, whose negative result is turned back
// here.
int WriteNetshState(const std::string& folder, const std::string& interfaceName,
                    const NetshState& state) {
    if (!SafeFileName(interfaceName))
        return EINVAL;
    const int dir = OpenNetshStateFolder(folder, true);
    if (dir < 0)
        return -dir;
    // The folder's descriptor is closed whatever the write returns.
    const int error = WriteFileAt(dir, interfaceName, FormatNetshState(state), 0644);
    ::close(dir);
    return error;
}

// Splits on commas and drops empty pieces without trimming spaces: "a,,b," gives {"a", "b"} and ""
// gives none.
std::vector<std::string> StaticDnsServers(const std::string& staticDns) {
    std::vector<std::string> servers;
    std::size_t start = 0;
    while (start <= staticDns.size()) {
        const std::size_t comma = staticDns.find(',', start);
        const std::size_t end = comma == std::string::npos ? staticDns.size() : comma;
        if (end > start)
            servers.push_back(staticDns.substr(start, end - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return servers;
}

// Joining servers that contain no commas and no empty entries gives a text that StaticDnsServers
// splits back into the same list.
std::string JoinStaticDnsServers(const std::vector<std::string>& servers) {
    std::string text;
    for (std::size_t i = 0; i < servers.size(); ++i)
        text += (i ? "," : "") + servers[i];
    return text;
}

// /proc/<pid>/cmdline ends each argument with a NUL byte: "udhcpc\0-i\0eth0\0" gives three
// arguments. An unreadable file reads as empty text and gives none.
std::vector<std::string> ProcessArguments(int pid) {
    std::vector<std::string> args;
    if (pid <= 0)
        return args;
    // A process that has ended (a zombie included) has no arguments left to read.
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    std::string text((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\0', start);
        // Without a closing NUL, end is npos and the substring takes the rest of the text.
        args.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return args;
}

bool DhcpClientAlive(int pid, const std::string& interfaceName) {
    const std::vector<std::string> args = ProcessArguments(pid);
    bool isClient = false, forInterface = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The program may sit at any position and be named bare or by a path; the size test keeps
        // "/udhcpc" alone from matching.
        if (arg == "udhcpc" || (arg.size() > 7 && arg.compare(arg.size() - 7, 7, "/udhcpc") == 0))
            isClient = true;
        // The interface must be the argument right after "-i"; a "-i" at the very end is ignored.
        if (arg == "-i" && i + 1 < args.size() && args[i + 1] == interfaceName)
            forInterface = true;
    }
    return isClient && forInterface;
}

int RemoveNetshState(const std::string& folder, const std::string& interfaceName) {
    if (!SafeFileName(interfaceName))
        return EINVAL;
    // unlink removes a link itself rather than its target, and ENOENT counts as success.
    if (::unlink((folder + "/" + interfaceName).c_str()) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

} // namespace os
