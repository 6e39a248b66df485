/*
 * Builds, formats and compares version values, and supplies the running program's version, which
 * tests may override through a mutex-guarded optional.
 */
#include "OvVersion.h"

#include "uVersionInfo.h"

#include <QMutex>

namespace {

QMutex gOverrideLock; // the update thread may ask while a test sets the version
std::optional<TAppVersion> gOverride;

} // namespace

TAppVersion MakeAppVersion(qint32 AMajor, qint32 AMinor, qint32 ARelease, qint32 ABuild) {
    TAppVersion version;
    version.Major = AMajor;
    version.Minor = AMinor;
    version.Release = ARelease;
    version.Build = ABuild;
    return version;
}

QString AppVersionToStr(const TAppVersion& AVersion) {
    return QString::asprintf("%d.%d.%d build %d", AVersion.Major, AVersion.Minor, AVersion.Release,
                             AVersion.Build);
}

qint64 AppVersionWeight(const TAppVersion& AVersion) {
    // Example: 3.4.5 weighs 3*10000 + 4*100 + 5 = 30405. Builds 6 and 7 of 3.4.5 weigh the same,
    // so CompareAppVersions returns 0 for them.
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
    // The override wins over the compiled-in numbers whenever it is set. The value is copied under
    // the lock, so a reader never sees an override that is only half written.
    QMutexLocker lock(&gOverrideLock);
    // The version information compiled into the program from the project's version.
    return gOverride.value_or(MakeAppVersion(ZentrioVersionMajor, ZentrioVersionMinor,
                                             ZentrioVersionRelease, ZentrioVersionBuild));
}

void SetRunningAppVersion(std::optional<TAppVersion> AVersion) {
    QMutexLocker lock(&gOverrideLock);
    gOverride = AVersion;
}
