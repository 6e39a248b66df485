// The program's own string and path utilities: created on first use, the same afterwards,
// freed by the shut-down and created again on the next use.
#include "QtPrinters.h"
#include "uLocalGlobals.h"
#include "uParvela.PathUtils.h"
#include "uParvela.StringUtils.h"

#include <gtest/gtest.h>

namespace {

class LocalGlobalsTest : public ::testing::Test {
protected:
    void TearDown() override { ReleaseLocalGlobals(); }
};

TEST_F(LocalGlobalsTest, TheSameInstancesUntilReleased) {
    TStringUtils& strings = LocalStringUtils();
    TPathUtils& paths = LocalPathUtils();
    EXPECT_EQ(&strings, &LocalStringUtils());
    EXPECT_EQ(&paths, &LocalPathUtils());
    EXPECT_NE(dynamic_cast<TStringUtilsImpl*>(&strings), nullptr);
    EXPECT_NE(dynamic_cast<TPathUtilsImpl*>(&paths), nullptr);
    EXPECT_EQ(strings.Join({"a", "", "b"}, ","), "a,b");
    EXPECT_EQ(paths.Make("/usr", "share"), "/usr/share");
}

TEST_F(LocalGlobalsTest, ReleasingFreesThemAndTheNextUseStartsAfresh) {
    LocalPathUtils().SetDelimiter("\\");
    EXPECT_EQ(LocalPathUtils().Make("C:", "x"), "C:\\x");
    ReleaseLocalGlobals();
    ReleaseLocalGlobals();                        // twice is harmless
    EXPECT_EQ(LocalPathUtils().Delimiter(), "/"); // a new object with the default delimiter
    EXPECT_EQ(LocalStringUtils().Quote("a", true), "\"a\"");
}

} // namespace
