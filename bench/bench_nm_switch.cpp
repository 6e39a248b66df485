// A static switch through NetworkManager end to end (model, netsh tool, NetworkManager's D-Bus
// API) against `nmcli connection modify` followed by `nmcli device reapply` making the same
// lasting change. NetworkManager runs confined to namespaces this program creates and removes
// (see NmNamespace.h); the benchmarks run in a copy of this program inside the client
// namespace. Needs root. Documentation addresses only.
#include "StaticSwitchBench.h"
#include "NmNamespace.h"
#include "os/OsError.h"
#include "os/System.h"
#include "uIpProfiles.Impl.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <cstdio>
#include <unistd.h>

namespace {

QString Link() {
    return qEnvironmentVariable("ZENTRIO_BENCH_LINK");
}

QString Address(int which) {
    return QStringLiteral("198.51.100.%1").arg(10 + which);
}

void BM_EngineStaticSwitchThroughNm(benchmark::State& state) {
    SwitchBetweenTwoStaticProfiles(state, Link(), MakeIp(198, 51, 100, 10),
                                   MakeIp(198, 51, 100, 1));
}
BENCHMARK(BM_EngineStaticSwitchThroughNm)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a repaint costs per profile on an adapter NetworkManager owns: the view answers from
// its snapshot, with no D-Bus call while NetworkManager announces nothing.
void BM_IsActiveOnAnAdapterNmOwns(benchmark::State& state) {
    ScopedEngineGlobals globals(QString::fromStdString(os::SystemToolFolder()));
    TIpAdaptersImpl adapters;
    adapters.Refresh();
    TIpProfileImpl profile;
    for (int i = 0; i < adapters.Count(); ++i)
        if (adapters.Items(i)->Name() == Link())
            profile.SetAdapter(adapters.Items(i));
    profile.SetAutoIp(true);
    profile.SetAutoDns(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(profile.IsActive());
}
BENCHMARK(BM_IsActiveOnAnAdapterNmOwns)->Unit(benchmark::kMicrosecond);

void BM_NmcliModifyAndReapply(benchmark::State& state) {
    const QString profile = qEnvironmentVariable("ZENTRIO_NM_PROFILE");
    int next = 0;
    for (auto _ : state) {
        const bool ok = RunCommand("nmcli", {"connection", "modify", profile, "ipv4.method",
                                             "manual", "ipv4.addresses", Address(next) + "/24",
                                             "ipv4.gateway", "198.51.100.1"})
                                .exitCode == 0 &&
                        RunCommand("nmcli", {"device", "reapply", Link()}).exitCode == 0;
        if (!ok) {
            state.SkipWithError("nmcli failed");
            return;
        }
        next ^= 1;
    }
}
BENCHMARK(BM_NmcliModifyAndReapply)->Unit(benchmark::kMillisecond)->UseRealTime();

// Starts NetworkManager in namespaces of its own, runs this program inside the client
// namespace and removes everything again.
int RunOutside(int argc, char** argv) {
    if (const QString why = NmNamespace::Unavailable(); !why.isEmpty()) {
        std::printf("bench_nm_switch: %s\n", qPrintable(why));
        return 1;
    }
    NmNamespace ns;
    if (const QString failed = ns.Start(); !failed.isEmpty()) {
        std::printf("bench_nm_switch: %s\n", qPrintable(failed));
        return 1;
    }
    QTemporaryDir work;
    QProcessEnvironment env = ns.ClientEnvironment();
    env.insert("ZENTRIO_BENCH_LINK", ns.clientLink);
    env.insert("ZENTRIO_NM_PROFILE", ns.profile);
    env.insert("ZENTRIO_SYSTEM_DIR", BENCH_BIN_FOLDER);
    env.insert("ZENTRIO_NETSH_STATE_DIR", work.filePath("state"));
    env.insert("ZENTRIO_RESOLV_CONF", "/etc/netns/" + ns.client + "/resolv.conf");
    env.insert("XDG_CONFIG_HOME", work.filePath("config"));
    QProcess inside;
    inside.setProcessEnvironment(env);
    inside.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList args = {"netns", "exec", ns.client, QString::fromStdString(os::ExecutablePath())};
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    inside.start(ns.ip, args);
    if (!inside.waitForFinished(-1) || inside.exitStatus() != QProcess::NormalExit)
        return 1;
    return inside.exitCode();
}

} // namespace

int main(int argc, char** argv) {
    if (Link().isEmpty())
        return RunOutside(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
