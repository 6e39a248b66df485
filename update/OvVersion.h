#pragma once
// The version value of a program: major, minor, release and build numbers, its text form,
// its weight and the comparison that tells an older version from a newer one.
#include <QDate>
#include <QString>
#include <optional>

struct TAppVersion {
    qint32 Major = 0;
    qint32 Minor = 0;
    qint32 Release = 0;
    qint32 Build = 0;
    QDate ReleaseDate; // never filled by the update check
};

TAppVersion MakeAppVersion(qint32 AMajor, qint32 AMinor, qint32 ARelease, qint32 ABuild = 0);

// "%d.%d.%d build %d", e.g. "3.4.5 build 6".
QString AppVersionToStr(const TAppVersion& AVersion);
// Major * 10000 + Minor * 100 + Release; the build does not count.
qint64 AppVersionWeight(const TAppVersion& AVersion);
// 1 when A weighs more than B, -1 when less, 0 when equal.
int CompareAppVersions(const TAppVersion& A, const TAppVersion& B);
// True when A is older than B.
bool IsOlderVersion(const TAppVersion& A, const TAppVersion& B);

// The running program's version, read from its version information at each call.
TAppVersion RunningAppVersion();
// Makes RunningAppVersion() answer AVersion instead of the program's own version (for tests);
// an empty value goes back to the program's own.
void SetRunningAppVersion(std::optional<TAppVersion> AVersion);
