// Registry reads happen on every repaint of the profile list; writes save the whole store.
#include "os/Registry.h"
#include "os/linux/FileRegistry.h"
#include "os/memory/MemoryRegistryTree.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string MakeFolder() {
    // mkdtemp replaces the XXXXXX in the string itself, so the returned string is the created
    // folder's path. Failure aborts, since the benchmark has no folder to work in.
    std::string pattern = "/tmp/zentrio-bench-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

// A store with keys × values entries, like a few dozen interfaces with their values.
void Fill(os::Registry& registry, int keys, int values) {
    // Creates keys Bench\Key0 … Bench\Key(keys−1), each with values Value0 … Value(values−1).
    // Value v holds "192.0.2.v". With 8 values, Value7 is the last one written.
    for (int k = 0; k < keys; ++k) {
        auto key = registry.Create(os::RegRoot::CurrentUser, "Bench\\Key" + std::to_string(k));
        for (int v = 0; v < values; ++v)
            key->WriteString("Value" + std::to_string(v), "192.0.2." + std::to_string(v));
    }
}

void BM_ReadValueFileStore(benchmark::State& state) {
    const std::string folder = MakeFolder();
    auto registry = os::MakeFileRegistry(folder);
    Fill(*registry, static_cast<int>(state.range(0)), 8);
    // The key is opened once, before the loop, so each iteration times only ReadString.
    auto key = registry->Open(os::RegRoot::CurrentUser, "Bench\\Key0", os::RegAccess::Read);
    for (auto _ : state)
        benchmark::DoNotOptimize(key->ReadString("Value7"));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadValueFileStore)->Arg(1)->Arg(64);

void BM_ReadValueMemory(benchmark::State& state) {
    os::Registry registry;
    registry.Mount(os::RegRoot::CurrentUser, "", std::make_shared<os::MemoryRegistryTree>());
    Fill(registry, static_cast<int>(state.range(0)), 8);
    for (auto _ : state) {
        // Here the Open runs inside the loop, so the path lookup is timed together with the read.
        auto key = registry.Open(os::RegRoot::CurrentUser, "bench\\key0", os::RegAccess::Read);
        benchmark::DoNotOptimize(key->ReadString("Value7"));
    }
}
BENCHMARK(BM_ReadValueMemory)->Arg(1)->Arg(64);

void BM_WriteValueFileStore(benchmark::State& state) {
    const std::string folder = MakeFolder();
    auto registry = os::MakeFileRegistry(folder);
    Fill(*registry, static_cast<int>(state.range(0)), 8);
    auto key = registry->Create(os::RegRoot::CurrentUser, "Bench\\Key0");
    std::uint32_t n = 0;
    // Each iteration writes the next number, so no write repeats the value already stored. The Arg
    // sets how many keys the store around this value holds.
    for (auto _ : state)
        key->WriteDWord("Counter", ++n);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteValueFileStore)->Arg(1)->Arg(64);

} // namespace

BENCHMARK_MAIN();
