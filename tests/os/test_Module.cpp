// Modules loaded at run time, with a library built beside this test program.
#include "TempFolder.h"

#include "os/Files.h"
#include "os/Module.h"
#include "os/System.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace os;

namespace {

// Tests the os module loader with OsTestModule.so, a library expected in InstallationFolder() next
// to the test program, and with the C library. The cases show a bare name found beside the program
// first and through the loader's own search otherwise, loads counted so that each unload releases
// one, symbols looked up by name on a handle, and failures returned as an errno code with the
// loader's own message. Every test that loads the module unloads it again, so the next test starts
// with it unloaded.
const char* const kModule = "OsTestModule.so";

TEST(Module, BareNameIsFoundBesideTheProgram) {
    ASSERT_TRUE(FileExists(InstallationFolder() + "/" + kModule)) << "test module not built";
    EXPECT_FALSE(IsModuleLoaded(kModule));
    const ModuleLoadResult loaded = LoadModule(kModule);
    ASSERT_NE(loaded.handle, nullptr) << loaded.errorText;
    EXPECT_EQ(loaded.errorCode, 0);
    EXPECT_TRUE(IsModuleLoaded(kModule));
    // The check wants the full file name: the name without its suffix and the empty name are both
    // reported as not loaded.
    EXPECT_FALSE(IsModuleLoaded("OsTestModule"));
    EXPECT_FALSE(IsModuleLoaded(""));

    using Twice = int (*)(int);
    // FindSymbol returns an untyped pointer, so it is cast to the signature os_test_twice is
    // expected to have; 21 giving 42 proves the right code ran.
    const auto twice = reinterpret_cast<Twice>(FindSymbol(loaded.handle, "os_test_twice"));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice(21), 42);
    EXPECT_EQ(FindSymbol(loaded.handle, "os_test_missing"), nullptr);
    // A null handle yields null rather than searching anywhere.
    EXPECT_EQ(FindSymbol(nullptr, "os_test_twice"), nullptr);

    UnloadModule(loaded.handle);
    EXPECT_FALSE(IsModuleLoaded(kModule));
}

TEST(Module, UnloadByNameReleasesOneLoad) {
    const ModuleLoadResult first = LoadModule(kModule);
    const ModuleLoadResult second = LoadModule(InstallationFolder() + "/" + kModule);
    ASSERT_NE(first.handle, nullptr) << first.errorText;
    ASSERT_NE(second.handle, nullptr) << second.errorText;
    // The bare name and the full path resolve to the same file, so both calls return one handle
    // and the module now has two loads.
    EXPECT_EQ(first.handle, second.handle);

    // Each call releases one load: after the first it is still loaded, after the second it is
    // gone, and a third finds nothing and returns false.
    EXPECT_TRUE(UnloadModuleByName(kModule));
    EXPECT_TRUE(IsModuleLoaded(kModule));
    EXPECT_TRUE(UnloadModuleByName(kModule));
    EXPECT_FALSE(IsModuleLoaded(kModule));
    EXPECT_FALSE(UnloadModuleByName(kModule));
    EXPECT_FALSE(UnloadModuleByName(""));
}

TEST(Module, LoaderSearchOrderAppliesWhenNothingIsBesideTheProgram) {
    // The C library is never beside a test program, and it is loaded already.
    const ModuleLoadResult loaded = LoadModule("libc.so.6");
    ASSERT_NE(loaded.handle, nullptr) << loaded.errorText;
    EXPECT_NE(FindSymbol(loaded.handle, "strlen"), nullptr);
    EXPECT_TRUE(IsModuleLoaded("libc.so.6"));
    UnloadModule(loaded.handle);
}

TEST(Module, FailuresCarryTheirCodeAndTheLoadersWords) {
    TempFolder folder;
    folder.Write("bad.so", "this is not a shared library");
    struct Case {
        std::string path;
        int code;
    };
    // A missing file, an unknown bare name and a missing folder all give ENOENT; a text file and a
    // folder give ENOEXEC, as they exist but cannot be loaded.
    const Case cases[] = {
        {folder / "missing.so", ENOENT},
        {"NoSuchModule.so", ENOENT},
        {folder / "missing-folder/x.so", ENOENT},
        {folder / "bad.so", ENOEXEC},
        {folder.Path(), ENOEXEC},
    };
    for (const auto& c : cases) {
        const ModuleLoadResult result = LoadModule(c.path);
        EXPECT_EQ(result.handle, nullptr) << c.path;
        EXPECT_EQ(result.errorCode, c.code) << c.path;
        EXPECT_FALSE(result.errorText.empty()) << c.path;
    }
}

} // namespace
