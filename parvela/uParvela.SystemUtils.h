#pragma once
// System facts: the Windows version, WOW64, administrative rights and four standard folders.
#include "intf_Parvela.h"

#include <cstdint>
#include <optional>

namespace parvela {

// What the system reports about its version, as the Windows version query gives it.
struct TOsVersionInfo {
    enum TPlatform { pfWin9x, pfNT };
    TPlatform platform = pfNT;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    bool workstation = true; // the product type
};

// Maps a version report to the enumeration; wvNT4 is never produced.
TWindowsVersion WindowsVersionOf(const TOsVersionInfo& AInfo, bool AIsWow64);

// The running system's version report; none when the system is not Windows.
std::optional<TOsVersionInfo> QueryOsVersion();

} // namespace parvela

class TSystemUtilsImpl : public TSystemUtils {
public:
    // Detection ending in wvUnknown is repeated at the next call; any other result is kept.
    TWindowsVersion GetWindowsVersion() override;
    bool IsWow64() override;
    bool IsAdmin() override;
    QString UserAppData() override;
    QString UserDocs() override;
    QString SystemPath() override;
    QString WindowsPath() override;

private:
    TWindowsVersion FWinVersion = wvUnknown;
};
