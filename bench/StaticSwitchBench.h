#pragma once
// The engine's static switch end to end, shared by the benchmarks that compare it with other
// ways of making the same change: two static profiles on the interface (the first address and
// the next one, mask 255.255.255.0, the gateway, DNS from DHCP), switched in turn.
#include "EngineTestSupport.h"
#include "os/System.h"
#include "uIpProfiles.Impl.h"
#include "uSwitchCheck.h"

#include <benchmark/benchmark.h>

inline void SwitchBetweenTwoStaticProfiles(benchmark::State& state, const QString& link,
                                           TIpAddress first, TIpAddress gateway) {
    ScopedEngineGlobals globals(QString::fromStdString(os::SystemToolFolder()));
    // The check after the switch reads the adapter back as always; its settle time is a wait by
    // design, not work, and would only measure itself.
    const TSwitchCheckOptions checkOptions = SwitchCheckOptions();
    SwitchCheckOptions().SettleMs = 0;
    struct Restore {
        TSwitchCheckOptions options;
        ~Restore() { SwitchCheckOptions() = options; }
    } restore{checkOptions};
    TIpAdaptersImpl adapters;
    adapters.Refresh();
    TIpAdapter* adapter = nullptr;
    for (int i = 0; i < adapters.Count(); ++i)
        if (adapters.Items(i)->Name() == link)
            adapter = adapters.Items(i);
    if (!adapter) {
        state.SkipWithError("the benchmark interface is not in the adapter list");
        return;
    }
    TIpProfiles profiles;
    TIpProfileImpl* pair[2];
    for (int i = 0; i < 2; ++i) {
        auto profile = std::make_unique<TIpProfileImpl>();
        profile->SetAdapter(adapter);
        TIpAddress address = first;
        address.D = std::uint8_t(address.D + i);
        profile->SetIpAddress(address);
        profile->SetMask(MakeIp(255, 255, 255, 0));
        profile->SetGateway(gateway);
        profile->SetAutoDns(true);
        pair[i] = profile.get();
        profiles.Add(std::move(profile));
    }
    int next = 0;
    for (auto _ : state) {
        try {
            pair[next]->Switch();
        } catch (const Exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        next ^= 1;
    }
}
