// A static switch end to end (model, netsh tool, ip) against the bare ip commands that make
// the same change, on a veth interface inside a network namespace this program creates and
// removes. Needs root. Documentation addresses only.
#include "StaticSwitchBench.h"
#include "os/OsError.h"
#include "os/Process.h"
#include "os/System.h"
#include "uIpProfiles.Impl.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The first executable of the usual locations, else the bare name.
std::string IpPath() {
    for (const char* candidate : {"/usr/sbin/ip", "/sbin/ip", "/bin/ip"})
        if (::access(candidate, X_OK) == 0)
            return candidate;
    return "ip";
}

// Runs a program by argument vector and returns its exit code; its output is passed on.
int Run(const std::vector<std::string>& command, std::string* output = nullptr) {
    os::ProcessOptions options;
    options.program = command.at(0);
    options.args.assign(command.begin() + 1, command.end());
    auto process = os::StartProcess(options);
    std::string text;
    char buffer[4096];
    // Polls in 10 ms steps and empties both pipes each round, so a talkative child never stalls on
    // a full pipe; the round in which it ends still collects its last output.
    for (bool ended = false; !ended;) {
        ended = process->Wait(10);
        for (os::Pipe* pipe : {&process->StdOut(), &process->StdErr()})
            while (const std::size_t available = pipe->BytesAvailable())
                text.append(buffer, pipe->Read(buffer, std::min(available, sizeof buffer)));
    }
    if (output)
        *output = text;
    else if (!text.empty())
        std::fputs(text.c_str(), stdout);
    // -1 when the process gives no exit code.
    return process->ExitCode().value_or(-1);
}

// Set only for the run inside the namespace; main tells the two runs apart by it.
const char* Link() {
    return std::getenv("ZENTRIO_BENCH_LINK");
}

void BM_EngineStaticSwitch(benchmark::State& state) {
    SwitchBetweenTwoStaticProfiles(state, QString::fromLatin1(Link()), MakeIp(192, 0, 2, 10),
                                   MakeIp(192, 0, 2, 1));
}
BENCHMARK(BM_EngineStaticSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareIpCommands(benchmark::State& state) {
    const std::string ip = IpPath();
    const std::string link = Link();
    int next = 0;
    for (auto _ : state) {
        const std::string address = "192.0.2." + std::to_string(10 + next) + "/24";
        // Flushing the IPv4 addresses first makes each iteration start from the same empty state;
        // && stops at the first failing command.
        const bool ok = Run({ip, "-4", "addr", "flush", "dev", link}) == 0 &&
                        Run({ip, "addr", "add", address, "dev", link}) == 0 &&
                        Run({ip, "route", "add", "default", "via", "192.0.2.1", "dev", link,
                             "metric", "1"}) == 0;
        if (!ok) {
            state.SkipWithError("an ip command failed");
            return;
        }
        next ^= 1;
    }
}
BENCHMARK(BM_BareIpCommands)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sets up the namespace, runs this program inside it and removes everything again.
int RunOutside(int argc, char** argv) {
    if (::geteuid() != 0) {
        std::printf("bench_engine_switch needs root (it creates a network namespace).\n");
        return 1;
    }
    // The process id keeps the names of concurrent runs apart.
    const std::string id = std::to_string(::getpid());
    const std::string ns = "ztb" + id;
    const std::string link = "zb" + id + "a";
    const std::string peer = "zb" + id + "b";
    const std::string ip = IpPath();
    const std::filesystem::path work = std::filesystem::temp_directory_path() / ("zt-bench-" + id);
    std::filesystem::create_directories(work);
    std::filesystem::create_directories("/etc/netns/" + ns);
    // ip netns exec mounts the files of /etc/netns/<name> over /etc inside the namespace, so the
    // child sees this resolv.conf.
    std::ofstream("/etc/netns/" + ns + "/resolv.conf") << "nameserver 203.0.113.53\n";
    // Stays 1 when a setup step fails; the clean-up below runs anyway.
    int code = 1;
    if (Run({ip, "netns", "add", ns}) == 0 &&
        Run({ip, "-n", ns, "link", "add", link, "type", "veth", "peer", "name", peer}) == 0 &&
        Run({ip, "-n", ns, "link", "set", link, "up"}) == 0 &&
        Run({ip, "-n", ns, "link", "set", peer, "up"}) == 0) {
        ::setenv("ZENTRIO_BENCH_LINK", link.c_str(), 1);
        ::setenv("ZENTRIO_NETSH_STATE_DIR", (work / "state").c_str(), 1);
        ::setenv("ZENTRIO_RESOLV_CONF", ("/etc/netns/" + ns + "/resolv.conf").c_str(), 1);
        ::setenv("ZENTRIO_SYSTEM_DIR", BENCH_BIN_FOLDER, 1);
        ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
        // Reruns this executable inside the namespace with the same arguments; the environment set
        // above is inherited, and ZENTRIO_BENCH_LINK sends it into the benchmarks.
        std::vector<std::string> command{ip, "netns", "exec", ns, os::ExecutablePath()};
        command.insert(command.end(), argv + 1, argv + argc);
        code = Run(command);
    }
    std::string pids;
    Run({ip, "netns", "pids", ns}, &pids);
    // One pid per line: "123\n456\n" gives 123 and 456, and a last line without a newline ends at
    // npos.
    for (std::size_t at = 0; at < pids.size();) {
        const std::size_t end = pids.find('\n', at);
        const int pid = std::atoi(pids.substr(at, end - at).c_str());
        // atoi gives 0 for an empty line, and pid 1 is never killed.
        if (pid > 1)
            ::kill(pid, SIGKILL);
        at = end == std::string::npos ? pids.size() : end + 1;
    }
    // The namespace, its /etc/netns folder and the work folder are removed whatever the benchmarks
    // returned.
    Run({ip, "netns", "del", ns});
    std::filesystem::remove_all("/etc/netns/" + ns);
    std::filesystem::remove_all(work);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    // Without the link this is the outer root run, which builds the namespace and calls itself
    // inside it.
    if (!Link())
        return RunOutside(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
