#pragma once
// A registry of keys and typed values, as Windows keeps one. Paths are UTF-8 with backslash
// separators, relative to a root key; name comparison ignores ASCII letter case.
//
// The registry is a mount table: a RegistryTree serves the subtree below the key path it is
// mounted at (the longest mounted prefix wins). Linux mounts file-backed stores at the roots
// and live views of the system below them; tests mount in-memory trees.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace os {

enum class RegRoot : std::uint32_t {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
    PerformanceData = 0x80000004u,
    CurrentConfig = 0x80000005u,
    DynData = 0x80000006u,
};

// Value types with the Windows type numbers.
enum class RegType : std::uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    DWord = 4,
    MultiString = 7,
};

// 32/64-bit registry view. Only Windows redirects keys by view; elsewhere it is recorded.
enum class RegView { Default, View64, View32 };

enum class RegAccess { Read, ReadWrite };

using RegData = std::variant<std::string,              // String, ExpandString
                             std::vector<std::string>, // MultiString
                             std::uint32_t,            // DWord
                             std::vector<std::uint8_t> // Binary, None
                             >;

struct RegValue {
    RegType type = RegType::None;
    RegData data = std::vector<std::uint8_t>{};
};

// One open key. Operations on a key deleted meanwhile fail with an os::Error.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;

    virtual bool Writable() const = 0;
    virtual RegView View() const = 0;

    // Names in a stable order (the order they were created in).
    virtual std::vector<std::string> SubKeyNames() const = 0;
    virtual std::vector<std::string> ValueNames() const = 0;
    virtual std::size_t SubKeyCount() const = 0;
    virtual std::size_t ValueCount() const = 0;
    virtual bool HasSubKey(const std::string& name) const = 0;

    // nullopt when the value does not exist.
    virtual std::optional<RegValue> ReadValue(const std::string& name) const = 0;
    // Throws os::Error (EACCES) on a read-only key.
    virtual void WriteValue(const std::string& name, const RegValue& value) = 0;
    // False when there was no such value.
    virtual bool DeleteValue(const std::string& name) = 0;

    // Typed helpers over ReadValue/WriteValue; a missing value or a value of another type
    // reads as nullopt.
    bool ValueExists(const std::string& name) const { return ReadValue(name).has_value(); }
    std::optional<RegType> ValueType(const std::string& name) const;
    std::optional<std::string> ReadString(const std::string& name) const; // String or ExpandString
    std::optional<std::vector<std::string>> ReadMultiString(const std::string& name) const;
    std::optional<std::uint32_t> ReadDWord(const std::string& name) const;
    std::optional<std::vector<std::uint8_t>> ReadBinary(const std::string& name) const;
    void WriteString(const std::string& name, const std::string& value);
    void WriteMultiString(const std::string& name, const std::vector<std::string>& value);
    void WriteDWord(const std::string& name, std::uint32_t value);
    void WriteBinary(const std::string& name, const std::vector<std::uint8_t>& value);
};

// A subtree served at a mount point. Paths given to it are relative to the mount point
// ("" is the mount point itself).
class RegistryTree {
public:
    virtual ~RegistryTree() = default;
    // nullptr when the key does not exist; throws os::Error(EACCES) when write access is
    // asked of a read-only tree.
    virtual std::unique_ptr<RegistryKey> Open(const std::string& path, RegAccess access,
                                              RegView view) = 0;
    // Opens the key for writing, creating it and its missing parents.
    virtual std::unique_ptr<RegistryKey> Create(const std::string& path, RegView view) = 0;
    // Deletes the key with everything below it; false when it did not exist.
    virtual bool DeleteTree(const std::string& path, RegView view) = 0;
};

class Registry {
public:
    void Mount(RegRoot root, const std::string& path, std::shared_ptr<RegistryTree> tree);
    void Unmount(RegRoot root, const std::string& path);

    std::unique_ptr<RegistryKey> Open(RegRoot root, const std::string& path, RegAccess access,
                                      RegView view = RegView::Default);
    std::unique_ptr<RegistryKey> Create(RegRoot root, const std::string& path,
                                        RegView view = RegView::Default);
    bool DeleteTree(RegRoot root, const std::string& path, RegView view = RegView::Default);

private:
    struct Resolved {
        std::shared_ptr<RegistryTree> tree;
        std::string relative;
    };
    Resolved Resolve(RegRoot root, const std::string& path) const;

    mutable std::mutex mutex_;
    // Key: root, then the mount path folded to upper case.
    std::map<std::pair<RegRoot, std::string>, std::shared_ptr<RegistryTree>> mounts_;
};

// The process-wide registry: on Linux its roots are file-backed stores under
// $XDG_CONFIG_HOME/zentrio/registry (written atomically) and the system's live views are
// mounted below HKEY_LOCAL_MACHINE as they arrive.
Registry& SystemRegistry();

// Key path helpers shared by every tree: split at backslashes, dropping empty parts, and
// compare names ignoring ASCII case.
std::vector<std::string> SplitKeyPath(const std::string& path);
bool SameKeyName(const std::string& a, const std::string& b);
std::string FoldKeyName(const std::string& name);
// The root key's Windows name, such as "HKEY_CURRENT_USER".
std::string RootKeyName(RegRoot root);

} // namespace os
