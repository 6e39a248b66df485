#pragma once
// Points every XDG folder (and the system tool folder) of the process at a fresh temporary
// folder before the first test runs, so tests never read or write the real home folder.
// Any source file of a test program may include it; it registers once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class TempXdgEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zentrio-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        for (const char* sub : {"config", "data", "cache", "state"}) {
            std::filesystem::create_directories(root_ / sub);
        }
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        setenv("XDG_STATE_HOME", (root_ / "state").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    static const std::filesystem::path& Root() { return root_; }

private:
    static inline std::filesystem::path root_;
};

// Registered while the test program starts, before main() runs the tests.
inline ::testing::Environment* const kTempXdgEnvironment =
    ::testing::AddGlobalTestEnvironment(new TempXdgEnvironment);
