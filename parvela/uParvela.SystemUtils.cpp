#include "uParvela.SystemUtils.h"

#include "os/System.h"

namespace parvela {

TWindowsVersion WindowsVersionOf(const TOsVersionInfo& AInfo, bool AIsWow64) {
    if (AInfo.platform == TOsVersionInfo::pfWin9x) {
        if (AInfo.minor < 10)
            return wv95;
        return AInfo.minor < 90 ? wv98 : wvME;
    }
    if (AInfo.major == 5) {
        switch (AInfo.minor) {
        case 0:
            return wv2000;
        case 1:
            return wvXP;
        case 2:
            return AIsWow64 ? wvXP : wv2003; // 64-bit XP reports itself as 5.2
        default:
            return wvUnknown;
        }
    }
    if (AInfo.major == 6) {
        if (!AInfo.workstation)
            return wv2008;
        if (AInfo.minor == 0)
            return wvVista;
        if (AInfo.minor == 1)
            return wvSeven;
    }
    return wvUnknown;
}

std::optional<TOsVersionInfo> QueryOsVersion() {
    return std::nullopt; // this build runs on a system that is not Windows
}

} // namespace parvela

namespace {

QString Folder(const std::string& APath) {
    QString folder = QString::fromStdString(APath);
    const QChar delimiter = QChar::fromLatin1(os::PathDelimiter());
    while (folder.size() > 1 && folder.endsWith(delimiter))
        folder.chop(1);
    return folder;
}

} // namespace

TWindowsVersion TSystemUtilsImpl::GetWindowsVersion() {
    if (FWinVersion == wvUnknown) {
        if (const auto info = parvela::QueryOsVersion())
            FWinVersion = parvela::WindowsVersionOf(*info, IsWow64());
    }
    return FWinVersion;
}

bool TSystemUtilsImpl::IsWow64() {
    return false; // no 32-bit process on a 64-bit Windows here
}

bool TSystemUtilsImpl::IsAdmin() {
    // May this process change the network configuration: the capability, or NetworkManager
    // owns the adapters and lets this user change them.
    return os::MayChangeNetworkConfiguration();
}

QString TSystemUtilsImpl::UserAppData() {
    return Folder(os::LocalAppDataFolder());
}

QString TSystemUtilsImpl::UserDocs() {
    return Folder(os::DocumentsFolder());
}

QString TSystemUtilsImpl::SystemPath() {
    return Folder(os::SystemToolFolder());
}

QString TSystemUtilsImpl::WindowsPath() {
    return Folder(os::InstallationFolder());
}
