#pragma once
// Registry utilities: delete a value, delete a key with everything below it, delete a key only
// when it is empty, and test whether a key is empty. Paths are full: root key name, backslash,
// key path.
#include "intf_Parvela.h"

#include <cstdint>
#include <memory>
#include <string>

namespace os {
class RegistryKey;
}

class PARVELA_SHARED ERegistryException : public Exception {
    using Exception::Exception;
};

namespace parvela {

// Windows access masks for opening keys: read and write, optionally in one registry view.
inline constexpr std::uint32_t kAccessAll = 0xF003F;
inline constexpr std::uint32_t kAccessReadWrite = 0x2001F;
inline constexpr std::uint32_t kAccessReadWrite64 = 0x2011F;
inline constexpr std::uint32_t kAccessReadWrite32 = 0x2021F;

// The mask for an operation: the view flag counts only for a 32-bit process on 64-bit Windows.
std::uint32_t RegistryAccessMask(bool AIsWow64Process, bool AWow64);

} // namespace parvela

class TRegistryUtilsImpl : public TRegistryUtils {
public:
    TRegistryUtilsImpl(); // obtains its path and system utilities through ParvelaFactory
    ~TRegistryUtilsImpl() override;

    void DeleteValue(const QString& ARegPath, bool AWow64) override;
    void DeleteKey(const QString& ARegPath, bool AWow64) override;
    void DeleteEmptyKey(const QString& ARegPath, bool AWow64) override;
    bool IsKeyEmpty(const QString& ARegPath, bool AWow64) override;

    // The access mask the last operation used (kAccessAll before the first).
    std::uint32_t AccessMask() const;

private:
    struct TRegAccess;
    struct TSubject {
        std::string parent; // key path of the subject's parent; "" is the root key itself
        std::string name;   // last name of the subject
        std::string path;   // key path of the subject
    };

    TSubject Prepare(const QString& ARegPath, bool AWow64);
    bool OpenKey(const std::string& APath);

    std::unique_ptr<TRegAccess> FRegAccess;
    std::unique_ptr<TPathUtils> FPaths;
    std::unique_ptr<TSystemUtils> FSystem;
};
