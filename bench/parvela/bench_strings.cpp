// Speed of the string and path utilities on inputs of growing size.
#include "uParvela.PathUtils.h"
#include "uParvela.StringUtils.h"

#include <benchmark/benchmark.h>

namespace {

QString Joined(int ACount) {
    // The result is ACount parts joined by "--", e.g. 3 gives item0--item1--item2.
    QStringList parts;
    for (int i = 0; i < ACount; ++i)
        parts.append(QStringLiteral("item%1").arg(i));
    return parts.join(QStringLiteral("--"));
}

void BM_Split(benchmark::State& AState) {
    const TStringUtilsImpl strings;
    const QString text = Joined(static_cast<int>(AState.range(0)));
    for (auto _ : AState)
        benchmark::DoNotOptimize(strings.Split(text, QStringLiteral("--")));
    AState.SetComplexityN(AState.range(0));
}
// A multiplier of 8 from 8 to 4096 runs the sizes 8, 64, 512 and 4096.
BENCHMARK(BM_Split)->RangeMultiplier(8)->Range(8, 4096)->Complexity();

void BM_Join(benchmark::State& AState) {
    const TStringUtilsImpl strings;
    // The parts come from QString::split, so the input to Join does not depend on the Split under
    // test.
    const QStringList parts = Joined(static_cast<int>(AState.range(0))).split(QStringLiteral("--"));
    for (auto _ : AState)
        benchmark::DoNotOptimize(strings.Join(parts, QStringLiteral(",")));
    AState.SetComplexityN(AState.range(0));
}
BENCHMARK(BM_Join)->RangeMultiplier(8)->Range(8, 4096)->Complexity();

void BM_SpaceCompress(benchmark::State& AState) {
    const TStringUtilsImpl strings;
    QString text;
    // Each repetition adds 13 characters: four letters, four spaces, CR, LF and three spaces.
    for (int i = 0; i < AState.range(0); ++i)
        text += QStringLiteral("word    \r\n   ");
    for (auto _ : AState)
        benchmark::DoNotOptimize(strings.SpaceCompress(text));
    AState.SetComplexityN(AState.range(0));
}
BENCHMARK(BM_SpaceCompress)->RangeMultiplier(8)->Range(8, 4096)->Complexity();

void BM_FormatBytes(benchmark::State& AState) {
    const TStringUtilsImpl strings;
    std::int64_t value = 1;
    for (auto _ : AState) {
        benchmark::DoNotOptimize(strings.FormatBytes(value));
        // The value changes every iteration (1, 8, 57, 400, …), so successive calls get numbers of
        // growing size.
        value = value * 7 + 1;
    }
}
BENCHMARK(BM_FormatBytes);

void BM_PathMake(benchmark::State& AState) {
    const TPathUtilsImpl paths(std::make_unique<TStringUtilsImpl>());
    for (auto _ : AState)
        benchmark::DoNotOptimize(
            paths.Make(QStringLiteral("/home/user/.local/share/Ovalith Brenvo "),
                       QStringLiteral("Preferences.xml")));
}
BENCHMARK(BM_PathMake);

} // namespace

BENCHMARK_MAIN();
