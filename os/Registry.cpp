/*
 * Implements the key path helpers, the typed value accessors and the mount table of Registry.
 * Paths are split at backslashes and compared by folding ASCII letters to upper case, so each
 * mount point is stored in one normalized form. Resolve holds the mutex only while it finds the
 * longest mounted prefix of a path under its root, and returns that tree with the rest of the
 * path. Open, Create and DeleteTree then call the tree after that lock is released. The typed
 * helpers only wrap the virtual ReadValue and WriteValue.
 */
#include "os/Registry.h"

#include "os/OsError.h"

#include <cerrno>

namespace os {

// ---------------------------------------------------------------------------------------------
// Key names and paths

namespace {

// Only ASCII a to z are folded; the bytes of UTF-8 multibyte characters pass unchanged, so
// non-ASCII letters compare by exact bytes.
char FoldChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Joins parts[from, to) with single backslashes; an empty range gives "", which is how the root's
// own mount point is named.
std::string JoinKeyPath(const std::vector<std::string>& parts, std::size_t from, std::size_t to) {
    std::string path;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from)
            path += '\\';
        path += parts[i];
    }
    return path;
}

} // namespace

std::vector<std::string> SplitKeyPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts from leading, trailing or doubled separators are skipped: "\A\\B\" gives A and
    // B, and "" gives no parts. The <= lets a last part that runs to the end be taken, and end is
    // set to size() before end + 1, so start cannot wrap.
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool SameKeyName(const std::string& a, const std::string& b) {
    // Folding never changes the length, so different lengths can fail at once.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldChar(a[i]) != FoldChar(b[i]))
            return false;
    return true;
}

std::string FoldKeyName(const std::string& name) {
    std::string folded = name;
    for (char& c : folded)
        c = FoldChar(c);
    return folded;
}

std::string RootKeyName(RegRoot root) {
    switch (root) {
    case RegRoot::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case RegRoot::CurrentUser:
        return "HKEY_CURRENT_USER";
    case RegRoot::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case RegRoot::Users:
        return "HKEY_USERS";
    case RegRoot::PerformanceData:
        return "HKEY_PERFORMANCE_DATA";
    case RegRoot::CurrentConfig:
        return "HKEY_CURRENT_CONFIG";
    case RegRoot::DynData:
        return "HKEY_DYN_DATA";
    }
    // Reached only for a value outside the listed enumerators, such as one cast from another
    // number; the name is then empty.
    return {};
}

// ---------------------------------------------------------------------------------------------
// Typed helpers

std::optional<RegType> RegistryKey::ValueType(const std::string& name) const {
    const auto value = ReadValue(name);
    if (!value)
        return std::nullopt;
    return value->type;
}

std::optional<std::string> RegistryKey::ReadString(const std::string& name) const {
    auto value = ReadValue(name);
    // Both the declared type and the variant alternative must match, so data of another shape also
    // reads as nullopt. The value is a local copy, so its text is moved out.
    if (!value || (value->type != RegType::String && value->type != RegType::ExpandString))
        return std::nullopt;
    if (auto* text = std::get_if<std::string>(&value->data))
        return std::move(*text);
    return std::nullopt;
}

std::optional<std::vector<std::string>>
RegistryKey::ReadMultiString(const std::string& name) const {
    auto value = ReadValue(name);
    if (!value || value->type != RegType::MultiString)
        return std::nullopt;
    if (auto* list = std::get_if<std::vector<std::string>>(&value->data))
        return std::move(*list);
    return std::nullopt;
}

std::optional<std::uint32_t> RegistryKey::ReadDWord(const std::string& name) const {
    const auto value = ReadValue(name);
    if (!value || value->type != RegType::DWord)
        return std::nullopt;
    if (const auto* number = std::get_if<std::uint32_t>(&value->data))
        return *number;
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> RegistryKey::ReadBinary(const std::string& name) const {
    auto value = ReadValue(name);
    if (!value || value->type != RegType::Binary)
        return std::nullopt;
    if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value->data))
        return std::move(*bytes);
    return std::nullopt;
}

void RegistryKey::WriteString(const std::string& name, const std::string& value) {
    // Always stores type String, so rewriting an ExpandString value through this helper changes
    // its type.
    WriteValue(name, RegValue{RegType::String, value});
}

void RegistryKey::WriteMultiString(const std::string& name, const std::vector<std::string>& value) {
    WriteValue(name, RegValue{RegType::MultiString, value});
}

void RegistryKey::WriteDWord(const std::string& name, std::uint32_t value) {
    WriteValue(name, RegValue{RegType::DWord, value});
}

void RegistryKey::WriteBinary(const std::string& name, const std::vector<std::uint8_t>& value) {
    WriteValue(name, RegValue{RegType::Binary, value});
}

// ---------------------------------------------------------------------------------------------
// Mount table

void Registry::Mount(RegRoot root, const std::string& path, std::shared_ptr<RegistryTree> tree) {
    // A null tree is refused with EINVAL; mounting at a point already in use replaces that tree.
    if (!tree)
        throw Error(EINVAL, "no registry tree to mount");
    const auto parts = SplitKeyPath(path);
    std::lock_guard lock(mutex_);
    // Splitting and rejoining normalizes the path, so "\Software\" and "software" name the same
    // mount point.
    mounts_[{root, FoldKeyName(JoinKeyPath(parts, 0, parts.size()))}] = std::move(tree);
}

void Registry::Unmount(RegRoot root, const std::string& path) {
    const auto parts = SplitKeyPath(path);
    std::lock_guard lock(mutex_);
    mounts_.erase({root, FoldKeyName(JoinKeyPath(parts, 0, parts.size()))});
}

Registry::Resolved Registry::Resolve(RegRoot root, const std::string& path) const {
    const auto parts = SplitKeyPath(path);
    std::lock_guard lock(mutex_);
    // Tries the longest prefix first, with n running from parts.size() down to 0. With mounts at
    // "" and "SOFTWARE", "Software\A\B" tries SOFTWARE\A\B, then SOFTWARE\A, then SOFTWARE, which
    // matches and leaves "A\B"; n = 0 looks for the root's mount.
    for (std::size_t n = parts.size() + 1; n-- > 0;) {
        const auto found = mounts_.find({root, FoldKeyName(JoinKeyPath(parts, 0, n))});
        if (found != mounts_.end())
            return {found->second, JoinKeyPath(parts, n, parts.size())};
    }
    return {};
}

std::unique_ptr<RegistryKey> Registry::Open(RegRoot root, const std::string& path, RegAccess access,
                                            RegView view) {
    const auto resolved = Resolve(root, path);
    // When no mount covers the path, the key counts as missing.
    if (!resolved.tree)
        return nullptr;
    return resolved.tree->Open(resolved.relative, access, view);
}

std::unique_ptr<RegistryKey> Registry::Create(RegRoot root, const std::string& path, RegView view) {
    const auto resolved = Resolve(root, path);
    // Create reports a missing mount as ENOENT rather than returning a null handle.
    if (!resolved.tree)
        throw Error(ENOENT, "no registry store for " + RootKeyName(root));
    return resolved.tree->Create(resolved.relative, view);
}

bool Registry::DeleteTree(RegRoot root, const std::string& path, RegView view) {
    const auto resolved = Resolve(root, path);
    if (!resolved.tree)
        return false;
    return resolved.tree->DeleteTree(resolved.relative, view);
}

} // namespace os
