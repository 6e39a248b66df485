// IsActive of 100 profiles against the live network view: what every repaint of the profile
// list costs. Reads only; changes nothing.
#include "os/linux/NetworkView.h"
#include "uIpProfiles.Impl.h"

#include <benchmark/benchmark.h>

namespace {

void BM_IsActiveOf100Profiles(benchmark::State& state) {
    os::Registry registry;
    // Adapters and IsActive read the live network through this registry.
    os::MountNetworkView(registry);
    TIpAdaptersImpl adapters(&registry);
    adapters.Refresh();
    if (adapters.Count() == 0) {
        state.SkipWithError("no network interface besides loopback");
        return;
    }
    TIpProfiles profiles;
    for (int i = 0; i < 100; ++i) {
        auto profile = std::make_unique<TIpProfileImpl>();
        // Profiles are spread round-robin: 100 profiles on 3 adapters give 34, 33 and 33.
        profile->SetAdapter(adapters.Items(i % adapters.Count()));
        // The last byte runs 10 to 109, inside the uint8_t range.
        profile->SetIpAddress(MakeIp(192, 0, 2, std::uint8_t(10 + i)));
        profile->SetMask(MakeIp(255, 255, 255, 0));
        // Every third profile uses automatic IP and every second automatic DNS, so all four
        // combinations appear.
        profile->SetAutoIp(i % 3 == 0);
        profile->SetAutoDns(i % 2 == 0);
        profiles.Add(std::move(profile));
    }
    int active = 0;
    for (auto _ : state) {
        for (int i = 0; i < profiles.Count(); ++i)
            active += profiles.Items(i)->IsActive() ? 1 : 0;
        // Keeps the loop from being optimized away; active keeps growing across iterations.
        benchmark::DoNotOptimize(active);
    }
    state.SetLabel("100 profiles per iteration");
}
BENCHMARK(BM_IsActiveOf100Profiles)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
