// Path utilities: joining with one delimiter, trailing delimiters and registry paths.
#include "uParvela.PathUtils.h"
#include "uParvela.StringUtils.h"

#include "os/System.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Owns a TPathUtilsImpl built with its own TStringUtilsImpl and uses it only through the
// TPathUtils interface.
class PathUtilsTest : public ::testing::Test {
protected:
    // impl is declared before paths, so it is already built when paths is bound to it.
    TPathUtilsImpl impl{std::make_unique<TStringUtilsImpl>()};
    TPathUtils& paths = impl;
};

// The Windows forms, with a backslash as the delimiter.
class WindowsPathUtilsTest : public PathUtilsTest {
protected:
    // Every test of this fixture starts with the backslash set as the delimiter.
    void SetUp() override { paths.SetDelimiter("\\"); }
};

TEST_F(PathUtilsTest, StartsWithThePlatformDelimiterAndNoTailFlag) {
    // The default delimiter is the character os::PathDelimiter reports for this platform.
    EXPECT_EQ(paths.Delimiter(), QString(QChar::fromLatin1(os::PathDelimiter())));
    EXPECT_FALSE(paths.TailDelimiter());
    paths.SetTailDelimiter(true);
    EXPECT_TRUE(paths.TailDelimiter());
    paths.SetDelimiter("::");
    EXPECT_EQ(paths.Delimiter(), "::");
}

struct MakeCase {
    QString root, path, made;
};

TEST_F(WindowsPathUtilsTest, Make) {
    // Each case is root, path and result: trailing blanks and a delimiter on the root give way to
    // exactly one delimiter, an empty root leaves the path alone, and an empty path gives the root
    // trimmed only on the right.
    const MakeCase cases[] = {
        {"C:\\dir", "f.txt", "C:\\dir\\f.txt"},
        {"C:\\dir\\", "f.txt", "C:\\dir\\f.txt"},
        {"", "f.txt", "f.txt"},
        {"C:\\dir ", "", "C:\\dir"},
        {"C:\\dir\t\n", "f.txt", "C:\\dir\\f.txt"},
        {"  C:\\dir", "f.txt", "C:\\dir\\f.txt"},   // AddTail trims both ends
        {"  C:\\dir", "", "  C:\\dir"},             // without a path only the right is trimmed
        {"C:\\dir", "\\f.txt", "C:\\dir\\\\f.txt"}, // the path is taken as it is
        {"C:\\dir", " f.txt ", "C:\\dir\\ f.txt "},
        {"", "", ""},
    };
    for (const MakeCase& c : cases) {
        SCOPED_TRACE(("[" + c.root + "] [" + c.path + "]").toStdString());
        EXPECT_EQ(paths.Make(c.root, c.path), c.made);
    }
}

TEST_F(PathUtilsTest, MakeWithThePlatformDelimiter) {
    // With the slash delimiter, a root already ending in one gets no second, and "/" alone joins
    // to "/etc".
    EXPECT_EQ(paths.Make("/var/lib", "zentrio"), "/var/lib/zentrio");
    EXPECT_EQ(paths.Make("/var/lib/", "zentrio"), "/var/lib/zentrio");
    EXPECT_EQ(paths.Make("/", "etc"), "/etc");
}

struct TailCase {
    QString path, added, removed;
};

TEST_F(WindowsPathUtilsTest, AddTailAndRemoveTail) {
    // Each case is a path, what AddTail makes and what RemoveTail makes: both trim blanks and line
    // breaks, AddTail leaves an empty result empty, and RemoveTail turns a lone backslash into
    // nothing.
    const TailCase cases[] = {
        {"", "", ""},
        {"C:", "C:\\", "C:"},
        {"C:\\", "C:\\", "C:"},
        {"C:\\dir\\\\", "C:\\dir\\\\", "C:\\dir\\"}, // only one delimiter goes
        {" C:\\dir \r\n", "C:\\dir\\", "C:\\dir"},
        {"   ", "", ""},
        {"\\", "\\", ""},
    };
    for (const TailCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(paths.AddTail(c.path), c.added);
        EXPECT_EQ(paths.RemoveTail(c.path), c.removed);
    }
}

TEST_F(PathUtilsTest, ALongDelimiterIsAlwaysAddedAndNeverRemoved) {
    paths.SetDelimiter("//");
    // A path that already ends in // gets another //, and RemoveTail leaves it unchanged.
    EXPECT_EQ(paths.AddTail("a//"), "a////");
    EXPECT_EQ(paths.RemoveTail("a//"), "a//");
}

struct RootCase {
    QString path;
    HKEY root;
};

TEST_F(PathUtilsTest, RegExtractRoot) {
    // Only full root names in any letter case, at the very start and followed by a backslash or
    // the end, are found; short forms, roots later in the path, a leading blank and a slash give
    // 0.
    const RootCase cases[] = {
        {"hkey_local_machine\\Software", parvela::kLocalMachine},
        {"HKEY_CLASSES_ROOT\\.txt", parvela::kClassesRoot},
        {"HKEY_CURRENT_USER", parvela::kCurrentUser},
        {"HKEY_USERS\\S-1-5-18", parvela::kUsers},
        {"HKEY_PERFORMANCE_DATA\\x", parvela::kPerformanceData},
        {"Hkey_Current_Config\\x", parvela::kCurrentConfig},
        {"HKEY_DYN_DATA\\x", parvela::kDynData},
        {"HKLM\\Software", 0},
        {"HKCU\\Software", 0},
        {"Software\\HKEY_CURRENT_USER", 0},
        {"HKEY_CURRENT_USER/Software", 0}, // only a backslash separates
        {"", 0},
        {" HKEY_USERS\\x", 0},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(paths.RegExtractRoot(c.path), c.root);
    }
}

TEST_F(PathUtilsTest, RegRootCatNamesTheSevenRoots) {
    // Each value is paired with the prefix RegRootCat writes for it; the value after the seven,
    // and 0, give the path with no root.
    const std::pair<HKEY, const char*> roots[] = {
        {0x80000000u, "HKEY_CLASSES_ROOT\\Software"},
        {0x80000001u, "HKEY_CURRENT_USER\\Software"},
        {0x80000002u, "HKEY_LOCAL_MACHINE\\Software"},
        {0x80000003u, "HKEY_USERS\\Software"},
        {0x80000004u, "HKEY_PERFORMANCE_DATA\\Software"},
        {0x80000005u, "HKEY_CURRENT_CONFIG\\Software"},
        {0x80000006u, "HKEY_DYN_DATA\\Software"},
        {0x80000007u, "Software"},
        {0u, "Software"},
    };
    for (const auto& [root, expected] : roots) {
        SCOPED_TRACE(root);
        EXPECT_EQ(paths.RegRootCat(root, "Software"), QString::fromLatin1(expected));
        // What RegRootCat joins, RegExtractRoot finds again.
        if (QString::fromLatin1(expected) != "Software") {
            EXPECT_EQ(paths.RegExtractRoot(paths.RegRootCat(root, "Software")), root);
        }
    }
    // An empty subpath still gets the joining backslash.
    EXPECT_EQ(paths.RegRootCat(parvela::kCurrentUser, ""), "HKEY_CURRENT_USER\\");
}

struct SeparateCase {
    QString path, root, rest;
};

TEST_F(PathUtilsTest, RegSeparatePath) {
    // Each case is a path and the root and rest it splits into; both outputs start as "stale" to
    // show that every case overwrites them, with an empty root when none is found.
    const SeparateCase cases[] = {
        {"HKEY_CURRENT_USER\\Software\\X", "HKEY_CURRENT_USER", "Software\\X"},
        {"Software\\X", "", "Software\\X"},
        {"hkey_users\\A", "hkey_users", "A"}, // the root keeps its spelling
        {"HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE", ""},
        {"HKEY_LOCAL_MACHINE\\", "HKEY_LOCAL_MACHINE", ""},
        {"HKLM\\Software", "", "HKLM\\Software"},
        {"", "", ""},
    };
    for (const SeparateCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString root = "stale";
        QString rest = "stale";
        paths.RegSeparatePath(c.path, root, rest);
        EXPECT_EQ(root, c.root);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST_F(PathUtilsTest, RegSeparatePathIntoItsOwnArgument) {
    QString path = "HKEY_CURRENT_USER\\Software\\X";
    QString root;
    // path is both the input and the rest output, yet the root is still taken from the original
    // text.
    paths.RegSeparatePath(path, root, path);
    EXPECT_EQ(root, "HKEY_CURRENT_USER");
    EXPECT_EQ(path, "Software\\X");
}

TEST(PathUtilsOwnership, NeedsStringUtils) {
    // Building without a string utilities object is refused with EArgumentError.
    EXPECT_THROW(TPathUtilsImpl(nullptr), EArgumentError);
}

} // namespace
