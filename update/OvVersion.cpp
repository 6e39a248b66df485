#include "OvVersion.h"

#include "uVersionInfo.h"

#include <QMutex>

namespace {

// The version information compiled into the program from the project's version.
constexpr TAppVersion ProgramVersionInfo() {
    TAppVersion version;
    version.Major = ZentrioVersionMajor;
    version.Minor = ZentrioVersionMinor;
    version.Release = ZentrioVersionRelease;
    version.Build = ZentrioVersionBuild;
    return version;
}

QMutex gOverrideLock; // the update thread may ask while a test sets the version
std::optional<TAppVersion> gOverride;

} // namespace

QString AppVersionToStr(const TAppVersion& AVersion) {
    return QString::asprintf("%d.%d.%d build %d", AVersion.Major, AVersion.Minor, AVersion.Release,
                             AVersion.Build);
}

qint64 AppVersionWeight(const TAppVersion& AVersion) {
    return qint64(AVersion.Major) * 10000 + qint64(AVersion.Minor) * 100 + AVersion.Release;
}

int CompareAppVersions(const TAppVersion& A, const TAppVersion& B) {
    const qint64 a = AppVersionWeight(A);
    const qint64 b = AppVersionWeight(B);
    return a > b ? 1 : a < b ? -1 : 0;
}

bool IsOlderVersion(const TAppVersion& A, const TAppVersion& B) {
    return CompareAppVersions(A, B) == -1;
}

TAppVersion RunningAppVersion() {
    QMutexLocker lock(&gOverrideLock);
    return gOverride.value_or(ProgramVersionInfo());
}

void SetRunningAppVersion(std::optional<TAppVersion> AVersion) {
    QMutexLocker lock(&gOverrideLock);
    gOverride = AVersion;
}
