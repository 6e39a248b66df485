/*
 * Turns a SwitchRecord into text and back, and keeps that text as the file "<interface>.switch" in
 * the private folder. The text is the tool's state text followed by record_ lines. Parsing hands
 * the whole text to os::ParseNetshState and then picks out the record_ lines by their prefixes.
 * Write, remove and read each work on that one file and report system errors as Failure; remove
 * and read return without error when the file is missing or unreadable.
 */
#include "SwitchRecord.h"

#include "NetshCommand.h"
#include "NetshSystem.h"
#include "StateLock.h"
#include "os/linux/SafeFiles.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace netsh {

namespace {

// Keys of their own: the state's lines share the file.
constexpr const char* kId = "record_id=";
constexpr const char* kResolv = "record_resolv=";
constexpr const char* kHadState = "record_state=";
constexpr const char* kLink = "record_link=";
constexpr const char* kIndex = "record_index=";
constexpr const char* kAddress = "record_address=";
// Each key includes its "=", so a line matches a key only when the "=" follows the name directly.
constexpr const char* kRoute = "record_route=";

std::string FileName(const std::string& interfaceName) {
    return interfaceName + ".switch";
}

// A line shorter than the key compares unequal. rest is set only on a match, for example
// "record_index=3" gives "3".
bool Starts(const std::string& line, const char* key, std::string& rest) {
    const std::size_t size = std::strlen(key);
    if (line.compare(0, size, key) != 0)
        return false;
    rest = line.substr(size);
    return true;
}

} // namespace

// The id combines the process id with the system clock in nanoseconds; pid 1234 at 5000000000 ns
// gives "1234.5000000000".
std::string NewSwitchId() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(::getpid()) + "." +
           std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

std::string FormatSwitchRecord(const SwitchRecord& record) {
    std::ostringstream out;
    out << os::FormatNetshState(record.state) << kId << record.id << "\n";
    // Written as 1 or 0; parsing treats only "1" as true.
    out << kHadState << (record.hadState ? 1 : 0) << "\n";
    for (const std::string& line : record.resolvLines)
        out << kResolv << line << "\n";
    out << kIndex << record.index << "\n";
    // The address and route lines follow the link line because parsing drops them until a
    // record_link line has made the link present.
    if (record.link) {
        out << kLink << (record.link->up ? 1 : 0) << "\n";
        for (const AddressSetup& a : record.link->addresses)
            out << kAddress << a.local << " " << a.prefix << " " << a.broadcast << " " << a.flags
                << " " << a.validLifetime << " " << a.preferredLifetime << " " << a.label << "\n";
        for (const DefaultRouteSetup& r : record.link->defaults)
            out << kRoute << r.gateway << " " << r.metric << " " << r.protocol << " "
                << (r.onlink ? 1 : 0) << "\n";
    }
    return out.str();
}

SwitchRecord ParseSwitchRecord(const std::string& text) {
    SwitchRecord record;
    // The state lines and the record lines share one text; the loop below acts only on record_
    // lines.
    os::ParseNetshState(text, record.state);
    std::istringstream in(text);
    for (std::string line, rest; std::getline(in, line);) {
        if (Starts(line, kId, rest)) {
            record.id = rest;
        } else if (Starts(line, kIndex, rest)) {
            // atoi yields 0 for text that is not a number, which is the same as "not recorded".
            record.index = std::atoi(rest.c_str());
        } else if (Starts(line, kHadState, rest)) {
            record.hadState = rest == "1";
        } else if (Starts(line, kResolv, rest)) {
            record.resolvLines.push_back(rest);
        } else if (Starts(line, kLink, rest)) {
            // emplace resets the link, so a second record_link line discards the addresses and
            // routes read before it.
            record.link.emplace();
            record.link->up = rest == "1";
        } else if (Starts(line, kAddress, rest) && record.link) {
            AddressSetup a;
            std::istringstream fields(rest);
            // An address is kept only when all six leading fields parse. A missing label makes
            // that extraction fail and leaves the label as it was.
            if (fields >> a.local >> a.prefix >> a.broadcast >> a.flags >> a.validLifetime >>
                a.preferredLifetime) {
                fields >> a.label;
                record.link->addresses.push_back(a);
            }
        } else if (Starts(line, kRoute, rest) && record.link) {
            DefaultRouteSetup r;
            int onlink = 0;
            std::istringstream fields(rest);
            // onlink is read as a number, and any value other than 0 counts as true.
            if (fields >> r.gateway >> r.metric >> r.protocol >> onlink) {
                r.onlink = onlink != 0;
                record.link->defaults.push_back(r);
            }
        }
    }
    return record;
}

void WriteSwitchRecord(const std::string& stateFolder, const std::string& interfaceName,
                       const SwitchRecord& record) {
    const std::string folder = PrivateFolder(stateFolder);
    // The folder is not created here and is opened without following a link, so a missing folder
    // or a symbolic link ends in a Failure.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // WriteFileAt reports an errno-style code, where 0 means success, and the same error path as a
    // failing open handles it.
    const int error =
        fd < 0 ? errno
               : os::WriteFileAt(fd, FileName(interfaceName), FormatSwitchRecord(record), 0600);
    if (fd >= 0)
        ::close(fd);
    if (error)
        throw Failure{"Cannot record the switch of " + Quoted(interfaceName) + " in " + folder +
                      ": " + std::strerror(error) + "."};
}

void RemoveSwitchRecord(const std::string& stateFolder, const std::string& interfaceName) {
    const std::string path = PrivateFolder(stateFolder) + "/" + FileName(interfaceName);
    // ENOENT counts as success, so removing a record that is already gone does not throw.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw Failure{"Cannot remove " + path + ": " + std::strerror(errno) + "."};
}

std::optional<SwitchRecord> ReadSwitchRecord(const std::string& stateFolder,
                                             const std::string& interfaceName) {
    std::string text;
    // When the read reports false, the result is no record rather than a Failure.
    if (!os::ReadFileNoFollow(PrivateFolder(stateFolder) + "/" + FileName(interfaceName), text))
        return std::nullopt;
    return ParseSwitchRecord(text);
}

} // namespace netsh
