// From process start to the main window shown on the display: Zentrio against a minimal Qt
// Widgets program that shows an empty window. Needs an X display (run it under xvfb-run);
// each run uses fresh settings and runtime folders and ends the program with SIGTERM.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

// Whether a top-level window titled ATitle is viewable.
bool WindowShown(xcb_connection_t* AConnection, xcb_window_t ARoot, const std::string& ATitle) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(AConnection, xcb_query_tree(AConnection, ARoot), nullptr);
    if (!tree)
        return false;
    bool shown = false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !shown; ++i) {
        xcb_get_property_reply_t* name = xcb_get_property_reply(
            AConnection,
            xcb_get_property(AConnection, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 64),
            nullptr);
        if (name && std::string(static_cast<const char*>(xcb_get_property_value(name)),
                                xcb_get_property_value_length(name)) == ATitle) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                AConnection, xcb_get_window_attributes(AConnection, children[i]), nullptr);
            shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
        }
        free(name);
    }
    free(tree);
    return shown;
}

// Sets the variables for the programs started and puts the old values back at the end.
class ScopedEnvironment {
public:
    ~ScopedEnvironment() {
        for (const auto& [name, value] : FSaved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    void Set(const char* AName, const std::string& AValue) {
        if (!FSaved.count(AName)) {
            const char* old = getenv(AName);
            FSaved[AName] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        setenv(AName, AValue.c_str(), 1);
    }

private:
    std::map<std::string, std::optional<std::string>> FSaved;
};

void StartToWindow(benchmark::State& AState, const std::string& AProgram, const std::string& ATitle,
                   const std::string& AArgument = {}) {
    // One connection for the whole run, opened before any program is started.
    static xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        AState.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::string name = "zentrio-bench-" + std::to_string(getpid());
    const std::filesystem::path home = std::filesystem::temp_directory_path() / name;
    // A desktop session's runtime folder is a tmpfs (/run/user/UID), where the flush of the
    // program's instance lock costs nothing; /dev/shm stands in for it where there is one, so
    // the start is not measured with a disk flush that a session does not pay.
    const std::filesystem::path runtime = std::filesystem::is_directory("/dev/shm")
                                              ? std::filesystem::path("/dev/shm") / (name + "-run")
                                              : home / "run";
    ScopedEnvironment environment;
    for (auto _ : AState) {
        std::filesystem::remove_all(home);
        std::filesystem::remove_all(runtime);
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        environment.Set("HOME", home.c_str());
        environment.Set("XDG_CONFIG_HOME", (home / "config").c_str());
        environment.Set("XDG_DATA_HOME", (home / "data").c_str());
        environment.Set("XDG_CACHE_HOME", (home / "cache").c_str());
        environment.Set("XDG_RUNTIME_DIR", runtime.c_str());
        // No update check, and none could leave this machine.
        environment.Set("ZENTRIO_VENDOR_SITE", "https://127.0.0.1:9");
        std::filesystem::create_directories(home / "data" / "Ovalith Brenvo");
        std::ofstream(home / "data" / "Ovalith Brenvo" / "Preferences.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><Brenvo><Adapters/><Profiles/>"
               "</Brenvo><AutoUpdate>False</AutoUpdate><StayRunning>True</StayRunning>"
               "<Lang></Lang></Root>\n";
        char* argv[] = {const_cast<char*>(AProgram.c_str()),
                        AArgument.empty() ? nullptr : const_cast<char*>(AArgument.c_str()),
                        nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, AProgram.c_str(), nullptr, nullptr, argv, environ) != 0) {
            AState.SkipWithError("cannot start the program");
            break;
        }
        bool shown = false;
        while (!(shown = WindowShown(connection, root, ATitle))) {
            if (waitpid(child, nullptr, WNOHANG) == child)
                break;
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30))
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const auto end = std::chrono::steady_clock::now();
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        if (!shown) {
            AState.SkipWithError("the window did not appear");
            break;
        }
        AState.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(runtime);
}

// The fastest of the starts measured.
double Fastest(const std::vector<double>& ATimes) {
    return *std::min_element(ATimes.begin(), ATimes.end());
}

} // namespace

// Each start is one repetition, so the report holds the median and the fastest start besides
// the mean: on a machine that others share, a busy moment moves the mean far more than those.
// --benchmark_enable_random_interleaving=true alternates the three programs.
BENCHMARK_CAPTURE(StartToWindow, MinimalQtWidgets, MINIMAL_WINDOW_PATH, "Minimal")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
// The same with one line of text: the part of Zentrio's start that any window with text pays.
BENCHMARK_CAPTURE(StartToWindow, MinimalQtWidgetsWithText, MINIMAL_WINDOW_PATH, "Minimal", "text")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(StartToWindow, Zentrio, ZENTRIO_PATH, "Ovalith Zentrio")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
