// System utilities: the version mapping, and the Linux answers for rights and folders.
#include "QtPrinters.h"
#include "TempXdg.h"
#include "uParvela.SystemUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using parvela::TOsVersionInfo;

// Version report as platform, major, minor and workstation flag (as the trace labels them), then
// the WOW64 flag and the expected result.
struct VersionCase {
    TOsVersionInfo info;
    bool wow64;
    TWindowsVersion version;
};

TEST(WindowsVersionOf, MapsTheVersionReport) {
    const auto nt = TOsVersionInfo::pfNT;
    const auto win9x = TOsVersionInfo::pfWin9x;
    // NT 5.0 is 2000 and 5.1 is XP. A 5.2 non-workstation is 2003, while a 5.2 workstation seen
    // under WOW64 is XP. Any NT 6.x non-workstation is 2008, and workstation 6.0 and 6.1 are Vista
    // and Seven. Win9x splits on the minor version: below 10 is 95, 10 to 89 is 98, and 90 is ME.
    const VersionCase cases[] = {
        {{nt, 5, 0, true}, false, wv2000},
        {{nt, 5, 1, true}, false, wvXP},
        {{nt, 5, 2, true}, true, wvXP}, // 64-bit XP, seen from a 32-bit process
        {{nt, 5, 2, false}, false, wv2003},
        {{nt, 6, 0, true}, false, wvVista},
        {{nt, 6, 1, true}, false, wvSeven},
        {{nt, 6, 0, false}, false, wv2008},
        {{nt, 6, 1, false}, false, wv2008},
        {{nt, 6, 3, false}, false, wv2008}, // any 6.x server
        {{nt, 6, 2, true}, false, wvUnknown},
        {{nt, 6, 3, true}, false, wvUnknown},
        {{nt, 10, 0, true}, false, wvUnknown},
        {{nt, 4, 0, true}, false, wvUnknown}, // wvNT4 is never produced
        {{nt, 5, 3, true}, false, wvUnknown},
        {{win9x, 4, 0, true}, false, wv95},
        {{win9x, 4, 9, true}, false, wv95},
        {{win9x, 4, 10, true}, false, wv98},
        {{win9x, 4, 89, true}, false, wv98},
        {{win9x, 4, 90, true}, false, wvME},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.info.platform << " " << c.info.major << "." << c.info.minor
                     << " ws=" << c.info.workstation << " wow64=" << c.wow64);
        EXPECT_EQ(parvela::WindowsVersionOf(c.info, c.wow64), c.version);
    }
}

TEST(SystemUtils, ThisSystemIsNoWindowsAndAsksAgainEachTime) {
    // There is no version report here, so the version is unknown. The second call checks that
    // asking again gives the same answer.
    TSystemUtilsImpl system;
    EXPECT_FALSE(parvela::QueryOsVersion().has_value());
    EXPECT_EQ(system.GetWindowsVersion(), wvUnknown);
    EXPECT_EQ(system.GetWindowsVersion(), wvUnknown);
    EXPECT_FALSE(system.IsWow64());
}

// The effective capability set of this process, read independently of the platform layer.
std::optional<bool> HasNetAdminCapability() {
    // Reads the CapEff line of /proc/self/status. The seven characters of "CapEff:" are skipped,
    // and the rest is parsed as a hex mask; stoull skips the leading whitespace. If the file or
    // the line is missing, the result is nullopt.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("CapEff:", 0) == 0) {
            const unsigned long long caps = std::stoull(line.substr(7), nullptr, 16);
            return (caps >> 12) & 1; // CAP_NET_ADMIN
        }
    }
    return std::nullopt;
}

// Without NetworkManager (no system bus here), admin means the capability alone; the tests in
// tests/netns cover the rights NetworkManager grants.
TEST(SystemUtils, AdminMeansTheNetworkAdministrationCapability) {
    const std::optional<bool> expected = HasNetAdminCapability();
    if (!expected)
        GTEST_SKIP() << "no capability information in /proc";
    // Points the system bus at a socket path that does not exist, so no bus is reachable and the
    // capability alone decides. The variable is left set after the test.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zentrio-test-bus", 1);
    TSystemUtilsImpl system;
    EXPECT_EQ(system.IsAdmin(), *expected);
}

// Sets an environment variable for one scope.
class EnvScope {
public:
    // The old value is saved before overwriting, so the destructor can restore it, or unset the
    // variable when there was none. Only the name pointer is kept, so the name must outlive the
    // scope; the tests pass literals.
    EnvScope(const char* AName, const std::string& AValue) : FName(AName) {
        if (const char* old = std::getenv(AName))
            FOld = old;
        setenv(AName, AValue.c_str(), 1);
    }
    ~EnvScope() {
        if (FOld)
            setenv(FName, FOld->c_str(), 1);
        else
            unsetenv(FName);
    }

private:
    const char* FName;
    std::optional<std::string> FOld;
};

TEST(SystemUtils, FoldersComeWithoutATrailingDelimiter) {
    // Each folder must come back without trailing delimiters, repeated ones included ("tools//").
    // Everything lives under the temporary configuration root.
    const std::string base = TempXdgEnvironment::Root().string();
    TSystemUtilsImpl system;
    {
        EnvScope data("XDG_DATA_HOME", base + "/appdata/");
        EXPECT_EQ(system.UserAppData(), QString::fromStdString(base + "/appdata"));
    }
    {
        EnvScope tools("ZENTRIO_SYSTEM_DIR", base + "/tools//");
        EXPECT_EQ(system.SystemPath(), QString::fromStdString(base + "/tools"));
    }
    {
        // The inner block closes the stream, so the file is flushed before UserDocs reads it.
        std::ofstream dirs(TempXdgEnvironment::Root() / "config" / "user-dirs.dirs");
        dirs << "XDG_DOCUMENTS_DIR=\"" << base << "/papers\"\n";
    }
    EXPECT_EQ(system.UserDocs(), QString::fromStdString(base + "/papers"));
    // WindowsPath is expected to be the folder of the running executable.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(system.WindowsPath(), QString::fromStdString(executable.parent_path().string()));
}

} // namespace
