/*
 * Checks the version helpers: ordering by weight with the build ignored, the text form, the weight
 * itself, and overriding the running version. The parameterised suite runs each pair in both
 * directions, so one expected sign covers the order, its reverse and IsOlderVersion. The plain
 * tests pin exact strings and the set-then-clear cycle of the override.
 */
#include "OvVersion.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Expected is the sign of comparing A with B: -1, 0 or 1.
struct CompareCase {
    TAppVersion A;
    TAppVersion B;
    int Expected;
};

// Lets gtest name a failing case by its two versions in text form.
void PrintTo(const CompareCase& ACase, std::ostream* AOut) {
    *AOut << AppVersionToStr(ACase.A).toStdString() << " against "
          << AppVersionToStr(ACase.B).toStdString();
}

class AppVersionCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(AppVersionCompare, ComparesByWeightAndIgnoresTheBuild) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(CompareAppVersions(c.A, c.B), c.Expected);
    // Swapping the arguments must negate the result, so each case also checks antisymmetry, and 0
    // stays 0.
    EXPECT_EQ(CompareAppVersions(c.B, c.A), -c.Expected);
    // IsOlderVersion must hold exactly when A compares below B.
    EXPECT_EQ(IsOlderVersion(c.A, c.B), c.Expected == -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppVersionCompare,
    ::testing::Values(CompareCase{MakeAppVersion(3, 4, 5), MakeAppVersion(3, 5, 0), -1},
                      CompareCase{MakeAppVersion(3, 4, 5, 6), MakeAppVersion(3, 4, 5, 99), 0},
                      CompareCase{MakeAppVersion(3, 4, 6), MakeAppVersion(3, 4, 5), 1},
                      CompareCase{MakeAppVersion(4, 0, 0), MakeAppVersion(3, 99, 99), 1},
                      CompareCase{MakeAppVersion(0, 0, 0), MakeAppVersion(0, 0, 1), -1},
                      // Weights this large do not wrap around.
                      CompareCase{MakeAppVersion(300000, 0, 0), MakeAppVersion(1, 0, 0), 1}));

TEST(AppVersion, TextFormAndWeight) {
    EXPECT_EQ(AppVersionToStr(MakeAppVersion(3, 4, 5, 6)), "3.4.5 build 6");
    EXPECT_EQ(AppVersionToStr(MakeAppVersion(10, 0, 12, 345)), "10.0.12 build 345");
    // The expected 30405 matches 3*10000 + 4*100 + 5, with build 6 adding nothing.
    EXPECT_EQ(AppVersionWeight(MakeAppVersion(3, 4, 5, 6)), 30405);
}

TEST(AppVersion, RunningVersionIsTheProjectVersionUnlessATestSetsOne) {
    // With no override, the running version must agree with the first three numbers of the project
    // version, and its text must continue with " build ".
    const QString project = QStringLiteral(ZENTRIO_PROJECT_VERSION);
    const TAppVersion running = RunningAppVersion();
    EXPECT_TRUE(AppVersionToStr(running).startsWith(QStringLiteral("%1.%2.%3 build ")
                                                        .arg(running.Major)
                                                        .arg(running.Minor)
                                                        .arg(running.Release)));
    EXPECT_TRUE(project.startsWith(
        QStringLiteral("%1.%2.%3").arg(running.Major).arg(running.Minor).arg(running.Release)))
        << project.toStdString();

    SetRunningAppVersion(MakeAppVersion(3, 4, 5, 6));
    EXPECT_EQ(AppVersionToStr(RunningAppVersion()), "3.4.5 build 6");
    // std::nullopt clears the override, so the running version returns to what it was before and
    // later tests see it unchanged.
    SetRunningAppVersion(std::nullopt);
    EXPECT_EQ(AppVersionToStr(RunningAppVersion()), AppVersionToStr(running));
}

} // namespace
