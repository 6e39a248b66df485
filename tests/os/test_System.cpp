// Facts about the system and the user's folders.
#include "TempFolder.h"

#include "os/Files.h"
#include "os/System.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace os;

namespace {

// Sets or clears environment variables for one test and restores them afterwards.
class ScopedEnvironment {
public:
    // Restores in reverse order of Set, so a variable set twice ends with the value it had before
    // the first Set: after Set("HOME", a) and Set("HOME", b), saved_ holds the original and then
    // a, and applying a first and the original last leaves the original.
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    // The old value is copied into a string before setenv or unsetenv runs, because the pointer
    // getenv returns may not stay valid once the environment changes. A nullopt value unsets the
    // variable, which is not the same as setting it to an empty string.
    void Set(const std::string& name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    // Name and prior value for each Set call, in call order, with nullopt where the variable was
    // unset; one name may appear more than once.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Trailing slashes are trimmed from the variable and from HOME, while an unset, empty or relative
// value falls back to the folder below HOME.
TEST(SystemFolders, XdgVariablesAreHonoured) {
    TempFolder home;
    struct Case {
        const char* variable;
        std::optional<std::string> value;
        std::function<std::string()> folder;
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME", "/srv/data", LocalAppDataFolder, "/srv/data"},
        {"XDG_DATA_HOME", "/srv/data//", LocalAppDataFolder, "/srv/data"},
        {"XDG_DATA_HOME", std::nullopt, LocalAppDataFolder, home / ".local/share"},
        {"XDG_DATA_HOME", "", LocalAppDataFolder, home / ".local/share"},
        {"XDG_DATA_HOME", "relative/data", LocalAppDataFolder, home / ".local/share"},
        {"XDG_CONFIG_HOME", "/srv/config", ConfigFolder, "/srv/config"},
        {"XDG_CONFIG_HOME", std::nullopt, ConfigFolder, home / ".config"},
        {"XDG_CONFIG_HOME", "config", ConfigFolder, home / ".config"},
        {"ZENTRIO_SYSTEM_DIR", "/opt/tools/", SystemToolFolder, "/opt/tools"},
        {"ZENTRIO_SYSTEM_DIR", std::nullopt, SystemToolFolder, InstallationFolder()},
    };
    // A new ScopedEnvironment for each case restores HOME and the variable before the next case,
    // so no case sees another's setting.
    for (const auto& c : cases) {
        ScopedEnvironment environment;
        // HOME ends in a slash, so the fallback expectations, which have no doubled slash, show
        // that the slash is trimmed before joining.
        environment.Set("HOME", home.Path() + "/");
        environment.Set(c.variable, c.value);
        EXPECT_EQ(c.folder(), c.expected) << c.variable << "=" << c.value.value_or("(unset)");
    }
}

TEST(SystemFolders, WithoutHomeTheUserDatabaseGivesTheHome) {
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    std::string home = user->pw_dir;
    // Trailing slashes go but a lone root stays, so a home of "/" gives "/.config" below rather
    // than "//.config".
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    ScopedEnvironment environment;
    environment.Set("HOME", std::nullopt);
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(ConfigFolder(), (home == "/" ? "" : home) + "/.config");
}

TEST(SystemFolders, DocumentsFolderComesFromUserDirs) {
    TempFolder home;
    struct Case {
        const char* label;
        std::optional<std::string> userDirs; // nullopt: no file
        std::string expected;
    };
    const Case cases[] = {
        {"no file", std::nullopt, home / "Documents"},
        {"below home",
         "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/My Docs\"\n",
         home / "My Docs"},
        {"absolute", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "/srv/docs"},
        {"escaped quote", "XDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\"\n", home / "a\"b"},
        {"home itself", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", home.Path()},
        {"relative is ignored", "XDG_DOCUMENTS_DIR=\"docs\"\n", home / "Documents"},
        {"unquoted is ignored", "XDG_DOCUMENTS_DIR=$HOME/x\n", home / "Documents"},
        {"commented out", "#XDG_DOCUMENTS_DIR=\"/srv/x\"\n", home / "Documents"},
        {"last one wins", "XDG_DOCUMENTS_DIR=\"/a\"\nXDG_DOCUMENTS_DIR=\"/b\"\n", "/b"},
    };
    for (const auto& c : cases) {
        // A fresh config folder for each case keeps an earlier case's user-dirs.dirs from being
        // read; a nullopt case writes no file at all.
        TempFolder config;
        if (c.userDirs)
            config.Write("user-dirs.dirs", *c.userDirs);
        ScopedEnvironment environment;
        environment.Set("HOME", home.Path());
        environment.Set("XDG_CONFIG_HOME", config.Path());
        EXPECT_EQ(DocumentsFolder(), c.expected) << c.label;
    }
}

TEST(SystemFolders, ExecutableAndInstallationFolder) {
    const std::string exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.front(), '/');
    EXPECT_TRUE(FileExists(exe));
    EXPECT_EQ(exe.substr(exe.rfind('/') + 1), "test_os");
    EXPECT_EQ(InstallationFolder() + "/test_os", exe);
    EXPECT_TRUE(FolderExists(InstallationFolder()));
    EXPECT_EQ(PathDelimiter(), '/');
}

// The effective capability set as the kernel reports it in /proc.
bool EffectiveNetAdminFromProc() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // rfind at position 0 is a prefix test. substr(7) skips "CapEff:", and stoull in base 16 skips
    // the whitespace before the hexadecimal mask, from which the CAP_NET_ADMIN bit is shifted
    // down.
    while (std::getline(status, line))
        if (line.rfind("CapEff:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> CAP_NET_ADMIN) & 1u;
    ADD_FAILURE() << "no CapEff line";
    return false;
}

TEST(SystemRights, NetworkAdminIsTheEffectiveCapability) {
    EXPECT_EQ(HasNetworkAdminRights(), EffectiveNetAdminFromProc());
}

TEST(SystemRights, DroppingTheCapabilityRemovesTheRight) {
    if (!HasNetworkAdminRights())
        GTEST_SKIP() << "needs CAP_NET_ADMIN to drop it";
    // The capability is dropped in a forked child, so this process keeps it for the tests that
    // follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Version 3 with pid 0 addresses the calling thread. Version 3 needs
        // _LINUX_CAPABILITY_U32S_3 data words because the capability bits are split across 32-bit
        // words.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        // The child leaves through _exit so that it runs no exit handlers of the copied test
        // program. Codes 10 and 11 tell a failed capget or capset apart from the answer.
        if (::syscall(SYS_capget, &header, data) != 0)
            ::_exit(10);
        // CAP_TO_INDEX picks the word and CAP_TO_MASK the bit; only the effective set is changed.
        data[CAP_TO_INDEX(CAP_NET_ADMIN)].effective &= ~CAP_TO_MASK(CAP_NET_ADMIN);
        if (::syscall(SYS_capset, &header, data) != 0)
            ::_exit(11);
        ::_exit(HasNetworkAdminRights() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS is only meaningful after a normal exit, so a child ended by a signal fails here
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: still reported; 10/11: capget/capset failed";
}

} // namespace
