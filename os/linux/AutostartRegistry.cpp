/*
 * Serves one registry key whose values are the *.desktop files of a single folder. AutostartTree
 * hands out an AutostartKey only for the empty path, and that key maps each value name to a file
 * stem. Reads list the folder, parse each file with ReadDesktopEntry and ParseExec, and return the
 * argv joined into a Windows-style command line. Writes split the command line, requote it for
 * Exec, and merge it into any existing file text before replacing the file atomically. Nothing is
 * cached, so every call sees the folder as it is on disk.
 */
#include "os/linux/AutostartRegistry.h"

#include "os/Files.h"
#include "os/OsError.h"
#include "os/RegistryNodes.h"
#include "os/System.h"
#include "os/linux/DesktopEntry.h"

#include <algorithm>
#include <cerrno>

namespace os {

namespace {

// The file ending that marks an entry: EntryStems strips it to get value names and PathOf appends
// it again.
constexpr std::string_view kSuffix = ".desktop";

// A value name is used directly as a file name, so it must be a single path component: not empty,
// not "." or "..", and without a slash or NUL byte. The two-character string is built with an
// explicit length so that the NUL is part of the search set.
bool ValidValueName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// A flat key with no subkeys. Its values are only the files that Read accepts, so hidden,
// unreadable or malformed entries do not appear.
class AutostartKey final : public RegistryKey {
public:
    AutostartKey(std::string folder, bool writable, RegView view)
        : folder_(std::move(folder)), writable_(writable), view_(view) {}

    bool Writable() const override { return writable_; }
    RegView View() const override { return view_; }
    std::vector<std::string> SubKeyNames() const override { return {}; }
    std::size_t SubKeyCount() const override { return 0; }
    bool HasSubKey(const std::string&) const override { return false; }

    // Each stem costs a full read and parse of its file, and the names stay sorted because
    // EntryStems sorts them.
    std::vector<std::string> ValueNames() const override {
        std::vector<std::string> names;
        for (const std::string& stem : EntryStems())
            if (Read(stem))
                names.push_back(stem);
        return names;
    }
    // Counts by listing, so it reads every entry file just as ValueNames does.
    std::size_t ValueCount() const override { return ValueNames().size(); }

    std::optional<RegValue> ReadValue(const std::string& name) const override {
        const auto stem = Find(name, true);
        if (!stem)
            return std::nullopt;
        const auto argv = Read(*stem);
        // The value is always reported as String, even when it was written as ExpandString.
        return RegValue{RegType::String, JoinCommandLine(*argv)};
    }

    void WriteValue(const std::string& name, const RegValue& value) override {
        if (!writable_)
            throw Error(EACCES, "the Run key is open for reading only");
        CheckValueShape(value);
        if (value.type != RegType::String && value.type != RegType::ExpandString)
            throw Error(EINVAL, "a Run value holds a command line (a string)");
        if (!ValidValueName(name))
            throw Error(EINVAL, "\"" + name + "\" cannot name an autostart entry");
        // The search includes hidden and unreadable files (presentOnly false). Writing "foo" when
        // only a hidden Foo.desktop exists therefore reuses that file instead of adding a second
        // one that differs in case, and WriteDesktopEntry then drops its Hidden line.
        const std::string stem = Find(name, false).value_or(name);
        const std::string path = PathOf(stem);
        std::string existing;
        // The existing text is read so that WriteDesktopEntry can keep its other keys. A read
        // failure aborts rather than replace the file with a bare entry.
        if (FileExists(path))
            if (const int error = ReadWholeFile(path, existing))
                throw Error(error, "cannot read the autostart entry " + path);
        // FileExists is the isFile test. For /opt/My App/run -x, the program becomes "/opt/My
        // App/run" when that file exists.
        const auto argv = SplitCommandLine(std::get<std::string>(value.data), FileExists);
        // name, not the matched stem, goes into Name=, and only when a new entry is built.
        const std::string text = WriteDesktopEntry(existing, name, FormatExec(argv));
        // The folder is created on the first write, so an absent autostart folder simply lists no
        // values until then.
        int error = CreateFolderChain(folder_);
        if (!error)
            error = WriteFileAtomically(path, text);
        if (error)
            throw Error(error, "cannot write the autostart entry " + path);
    }

    bool DeleteValue(const std::string& name) override {
        if (!writable_)
            throw Error(EACCES, "the Run key is open for reading only");
        // Only present entries are found. A hidden or malformed file with this name makes the call
        // return false and stays on disk.
        const auto stem = Find(name, true);
        if (!stem)
            return false;
        // The whole file goes, including any other keys it held.
        if (const int error = DeleteFile(PathOf(*stem)))
            throw Error(error, "cannot delete the autostart entry " + PathOf(*stem));
        return true;
    }

private:
    std::string PathOf(const std::string& stem) const {
        return folder_ + "/" + stem + std::string(kSuffix);
    }

    // The stems of the *.desktop files in the folder, sorted; none when it cannot be listed.
    std::vector<std::string> EntryStems() const {
        std::vector<DirEntry> entries;
        std::vector<std::string> stems;
        if (ListFolder(folder_, entries) != 0)
            return stems;
        for (const DirEntry& entry : entries) {
            const std::string& n = entry.name;
            // A file named exactly ".desktop" is skipped because its stem would be empty, and so
            // are folders ending in the suffix.
            if ((entry.attributes & faDirectory) || n.size() <= kSuffix.size() ||
                n.compare(n.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
                continue;
            stems.push_back(n.substr(0, n.size() - kSuffix.size()));
        }
        std::sort(stems.begin(), stems.end());
        return stems;
    }

    // The command of a present entry: readable, well-formed, not hidden.
    std::optional<std::vector<std::string>> Read(const std::string& stem) const {
        std::string text;
        if (ReadWholeFile(PathOf(stem), text) != 0)
            return std::nullopt;
        const DesktopEntry entry = ReadDesktopEntry(text);
        if (!entry.valid || entry.hidden)
            return std::nullopt;
        auto argv = ParseExec(entry.exec);
        if (!argv || argv->empty())
            return std::nullopt;
        return argv;
    }

    // The file for a value name: the exact name first, else one equal ignoring case.
    // presentOnly limits the search to entries that count as values.
    std::optional<std::string> Find(const std::string& name, bool presentOnly) const {
        // An exact match wins even when a case-insensitive match came earlier in sorted order.
        // With stems "Foo" and "foo" and name "foo", the result is "foo"; otherwise the first
        // folded match is kept.
        std::optional<std::string> folded;
        for (const std::string& stem : EntryStems()) {
            if (presentOnly && !Read(stem))
                continue;
            if (stem == name)
                return stem;
            if (!folded && SameKeyName(stem, name))
                folded = stem;
        }
        return folded;
    }

    std::string folder_;
    bool writable_;
    RegView view_;
};

class AutostartTree final : public RegistryTree {
public:
    explicit AutostartTree(std::string folder) : folder_(std::move(folder)) {}

    std::unique_ptr<RegistryKey> Open(const std::string& path, RegAccess access,
                                      RegView view) override {
        // Any non-empty path yields no key, and any access other than ReadWrite gives a read-only
        // key.
        if (!SplitKeyPath(path).empty())
            return nullptr; // the Run key has no subkeys
        return std::make_unique<AutostartKey>(folder_, access == RegAccess::ReadWrite, view);
    }
    std::unique_ptr<RegistryKey> Create(const std::string& path, RegView view) override {
        if (!SplitKeyPath(path).empty())
            throw Error(EACCES, "the Run key cannot hold subkeys");
        // Always writable. Nothing is created on disk until a value is written.
        return std::make_unique<AutostartKey>(folder_, true, view);
    }
    bool DeleteTree(const std::string&, RegView) override {
        // Deleting the key would remove every program's autostart entry.
        throw Error(EACCES, "the Run key cannot be deleted");
    }

private:
    std::string folder_;
};

} // namespace

std::shared_ptr<RegistryTree> MakeAutostartTree(const std::string& folder) {
    return std::make_shared<AutostartTree>(folder);
}

void MountAutostart(Registry& registry) {
    // The autostart folder under ConfigFolder() is mounted at kRunKey below CurrentUser.
    registry.Mount(RegRoot::CurrentUser, kRunKey, MakeAutostartTree(ConfigFolder() + "/autostart"));
}

} // namespace os
