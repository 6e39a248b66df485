// The netsh tool loads its NetworkManager module only where nobody but root (or the user it
// runs as) can change it: run as root through pkexec, anything else would run another user's
// code as root.
#include "NmLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a tree of its own below the temp directory, named by the process id:
// root_/lib/netsh-nm.so, with both folders at 0755 and the module at 0644, so only their owner can
// change any of them.
class ModuleTrust : public testing::Test {
protected:
    // The chmod calls set the modes outright, so the trusted baseline does not depend on the umask
    // the tests run with.
    void SetUp() override {
        // Below a folder of the test's own: /tmp's sticky bit is the one exception above it.
        root_ = fs::temp_directory_path() / ("zentrio-module-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "lib");
        ::chmod(root_.c_str(), 0755);
        ::chmod((root_ / "lib").c_str(), 0755);
        // The content is not a real shared object; the tests only look at whether the file is
        // opened, never at whether it loads.
        std::ofstream(Module()) << "not really a module";
        ::chmod(Module().c_str(), 0644);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Module() const { return root_ / "lib" / "netsh-nm.so"; }
    // The descriptor's answer: empty when trusted, else the reason.
    std::string Verdict(const fs::path& path) const {
        std::string why;
        // A non-negative descriptor counts as accepted and is closed at once, so a loop calling
        // this many times leaks nothing; a refusal must come with a reason, or the expectation
        // below fails.
        const int fd = netsh::OpenTrustedModule(path.string(), why);
        if (fd >= 0) {
            ::close(fd);
            return {};
        }
        EXPECT_FALSE(why.empty());
        return why;
    }

    fs::path root_;
};

TEST_F(ModuleTrust, AModuleOnlyItsOwnerCanChangeIsOpened) {
    EXPECT_EQ(Verdict(Module()), "");
}

struct Tampering {
    const char* what;
    std::function<void(const fs::path& root, const fs::path& module)> apply;
    const char* reason; // contained in the refusal
};

TEST_F(ModuleTrust, AModuleAnotherUserCouldChangeIsRefused) {
    const Tampering cases[] = {
        {"a module every user may write",
         [](auto&, const fs::path& module) { ::chmod(module.c_str(), 0666); },
         "other users can change the module"},
        {"a module its group may write",
         [](auto&, const fs::path& module) { ::chmod(module.c_str(), 0664); },
         "other users can change the module"},
        {"a folder every user may write",
         [](const fs::path& root, auto&) { ::chmod((root / "lib").c_str(), 0777); },
         "other users can change the folder"},
        {"a sticky folder every user may write, as the module's own",
         [](const fs::path& root, auto&) { ::chmod((root / "lib").c_str(), 01777); },
         "other users can change the folder"},
        {"a folder above every user may write",
         [](const fs::path& root, auto&) { ::chmod(root.c_str(), 0777); },
         "other users can change the folder"},
        {"a link to the module",
         [](const fs::path& root, const fs::path& module) {
             // The module's name becomes a link to the real file, which keeps its trusted 0644
             // mode; the refusal expected is still the one for the open itself.
             fs::rename(module, root / "elsewhere.so");
             fs::create_symlink(root / "elsewhere.so", module);
         },
         "cannot be opened"},
        {"no module", [](auto&, const fs::path& module) { fs::remove(module); },
         "cannot be opened"},
    };
    // Each case rebuilds the tree first, so a mode or link that one case leaves behind never
    // reaches the next.
    for (const Tampering& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.apply(root_, Module());
        // The streamed Verdict runs a second time only when the check fails, to print the whole
        // refusal.
        EXPECT_NE(Verdict(Module()).find(c.reason), std::string::npos) << Verdict(Module());
    }
}

TEST_F(ModuleTrust, AModuleOwnedByAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the module to another user";
    for (const fs::path& path : {Module(), Module().parent_path()}) {
        SCOPED_TRACE(path.string());
        TearDown();
        SetUp();
        // Needs root; the module and then its folder are given to uid and gid 65534 with their
        // modes unchanged, so the refusal can come from ownership alone.
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        EXPECT_NE(Verdict(Module()).find("other users can change"), std::string::npos);
    }
}

TEST_F(ModuleTrust, ARelativePathIsRefused) {
    EXPECT_NE(Verdict("netsh-nm.so").find("no absolute path"), std::string::npos);
}

} // namespace
