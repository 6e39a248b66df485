#include "OvVersion.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TAppVersion V(int AMajor, int AMinor, int ARelease, int ABuild = 0) {
    TAppVersion version;
    version.Major = AMajor;
    version.Minor = AMinor;
    version.Release = ARelease;
    version.Build = ABuild;
    return version;
}

struct CompareCase {
    TAppVersion A;
    TAppVersion B;
    int Expected;
};

class AppVersionCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(AppVersionCompare, ComparesByWeightAndIgnoresTheBuild) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(CompareAppVersions(c.A, c.B), c.Expected);
    EXPECT_EQ(CompareAppVersions(c.B, c.A), -c.Expected);
    EXPECT_EQ(IsOlderVersion(c.A, c.B), c.Expected == -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppVersionCompare,
                         ::testing::Values(CompareCase{V(3, 4, 5), V(3, 5, 0), -1},
                                           CompareCase{V(3, 4, 5, 6), V(3, 4, 5, 99), 0},
                                           CompareCase{V(3, 4, 6), V(3, 4, 5), 1},
                                           CompareCase{V(4, 0, 0), V(3, 99, 99), 1},
                                           CompareCase{V(0, 0, 0), V(0, 0, 1), -1},
                                           // Weights this large do not wrap around.
                                           CompareCase{V(300000, 0, 0), V(1, 0, 0), 1}));

TEST(AppVersion, TextFormAndWeight) {
    EXPECT_EQ(AppVersionToStr(V(3, 4, 5, 6)), "3.4.5 build 6");
    EXPECT_EQ(AppVersionToStr(V(10, 0, 12, 345)), "10.0.12 build 345");
    EXPECT_EQ(AppVersionWeight(V(3, 4, 5, 6)), 30405);
}

TEST(AppVersion, RunningVersionIsTheProjectVersionUnlessATestSetsOne) {
    const QString project = QStringLiteral(ZENTRIO_PROJECT_VERSION);
    const TAppVersion running = RunningAppVersion();
    EXPECT_TRUE(AppVersionToStr(running).startsWith(QStringLiteral("%1.%2.%3 build ")
                                                        .arg(running.Major)
                                                        .arg(running.Minor)
                                                        .arg(running.Release)));
    EXPECT_TRUE(project.startsWith(
        QStringLiteral("%1.%2.%3").arg(running.Major).arg(running.Minor).arg(running.Release)))
        << project.toStdString();

    SetRunningAppVersion(V(3, 4, 5, 6));
    EXPECT_EQ(AppVersionToStr(RunningAppVersion()), "3.4.5 build 6");
    SetRunningAppVersion(std::nullopt);
    EXPECT_EQ(AppVersionToStr(RunningAppVersion()), AppVersionToStr(running));
}

} // namespace
