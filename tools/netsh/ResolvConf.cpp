/*
 * Edits resolver configuration text line by line: text is split into lines, filtered or extended,
 * and joined with a newline after every line. The tool's lines are nameserver lines ending in " #
 * netsh NAME"; NameServerLines makes them, and RemoveOwnLines and OwnLines find them by that
 * ending alone. ReadResolvConf and WriteResolvConf move the text to and from the file, the write
 * rewriting it in place and putting the old content back when writing fails.
 */
#include "ResolvConf.h"

#include "os/linux/SafeFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace netsh {

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    // getline keeps a last line that lacks a newline, and JoinLines adds one after every line, so
    // "a\nb" comes back as "a\nb\n"; empty text stays empty.
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

bool IsNameServerLine(const std::string& line) {
    // Leading spaces and tabs are allowed, and a space or tab must follow the word: "
    // nameserver\tX" matches, while "nameservers X" and a bare "nameserver" do not.
    const std::size_t start = line.find_first_not_of(" \t");
    return start != std::string::npos && line.compare(start, 10, "nameserver") == 0 &&
           line.size() > start + 10 && (line[start + 10] == ' ' || line[start + 10] == '\t');
}

std::string Mark(const std::string& interfaceName) {
    // The leading space and the name at the very end keep interfaces apart: a line ending in "#
    // netsh eth0" does not end in " # netsh h0".
    return " # netsh " + interfaceName;
}

} // namespace

std::string ResolvConfPath() {
    const char* path = std::getenv("ZENTRIO_RESOLV_CONF");
    // An unset or empty variable falls back to the system file.
    return path && *path ? path : "/etc/resolv.conf";
}

namespace {

bool IsOwnLine(const std::string& line, const std::string& mark) {
    // Both tests must hold: a comment line, or any other line that merely ends in the mark, stays.
    return IsNameServerLine(line) && line.size() >= mark.size() &&
           line.compare(line.size() - mark.size(), mark.size(), mark) == 0;
}

} // namespace

std::string RemoveOwnLines(const std::string& text, const std::string& interfaceName) {
    const std::string mark = Mark(interfaceName);
    std::vector<std::string> kept;
    for (const std::string& line : SplitLines(text))
        if (!IsOwnLine(line, mark))
            kept.push_back(line);
    return JoinLines(kept);
}

std::vector<std::string> OwnLines(const std::string& text, const std::string& interfaceName) {
    const std::string mark = Mark(interfaceName);
    std::vector<std::string> own;
    for (const std::string& line : SplitLines(text))
        if (IsOwnLine(line, mark))
            own.push_back(line);
    return own;
}

std::string AddNameServerLines(const std::string& text, const std::vector<std::string>& lines) {
    std::vector<std::string> current = SplitLines(text);
    // For "search lan\nnameserver X\n", at stops on the second line and the new lines go between
    // the two. With no nameserver line, at is end() and they are appended.
    auto at = current.begin();
    while (at != current.end() && !IsNameServerLine(*at))
        ++at;
    current.insert(at, lines.begin(), lines.end());
    return JoinLines(current);
}

std::vector<std::string> NameServerLines(const std::vector<std::string>& servers,
                                         const std::string& interfaceName) {
    std::vector<std::string> lines;
    for (const std::string& server : servers)
        lines.push_back("nameserver " + server + Mark(interfaceName));
    return lines;
}

int ReadResolvConf(const std::string& path, std::string& text) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing file is not an error: the call returns 0 with empty text, while any other open
    // failure returns its errno.
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    const int error = os::ReadFromStart(fd, text);
    ::close(fd);
    return error;
}

int WriteResolvConf(const std::string& path, const std::string& text) {
    // Not truncated first: a write that fails part way (a full disk, a size limit) puts the
    // original content back, so the resolver never finds the file empty or cut short.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // Made here: readable by every user whatever the umask, as every program resolves names.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::fchmod(fd, 0644);
        else if (errno == EEXIST)
            fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    }
    if (fd < 0)
        return errno;
    std::string original;
    // The current content is kept so that it can be written back if the new text fails.
    if (const int error = os::ReadFromStart(fd, original)) {
        ::close(fd);
        return error;
    }
    int error = os::WriteFromStart(fd, text);
    // Truncates after writing, to the new size, so a shorter text drops the old tail.
    if (!error && ::ftruncate(fd, off_t(text.size())) != 0)
        error = errno;
    // EINVAL from fsync means the file does not support syncing and is not counted as a failure.
    if (!error && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (error) {
        // Within the space the file already had, so this does not fail for the same reason.
        if (os::WriteFromStart(fd, original) == 0 && ::ftruncate(fd, off_t(original.size())) == 0)
            ::fsync(fd);
    }
    // A close failure is reported only when nothing failed before it, so the first error is the
    // one returned.
    if (::close(fd) != 0 && !error)
        error = errno;
    return error;
}

} // namespace netsh
