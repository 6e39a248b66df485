// What hostile files cost the readers: a document nested N deep is refused after one linear
// pass, a language file of N entries and a registry store of N sibling keys load in linear time.
#include "Localizer.Localizer.h"
#include "os/linux/RegistryFile.h"
#include "uDXMLSerializer.h"
#include "uLocalGlobals.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

void BM_RefuseDeepDocument(benchmark::State& AState) {
    // The text is "<Root>", then N "<X>", then N "</X>", then "</Root>". For example, Arg(10000)
    // nests 10,000 levels deep.
    QByteArray text = "<Root>";
    for (int64_t i = 0; i < AState.range(0); ++i)
        text += "<X>";
    for (int64_t i = 0; i < AState.range(0); ++i)
        text += "</X>";
    text += "</Root>";
    TDXMLSerializer serializer(xeUtf8);
    for (auto _ : AState) {
        // An EXmlError is caught and dropped, so a refused document simply ends the iteration and
        // its cost is what gets timed.
        try {
            serializer.LoadFromBytes(text, QStringLiteral("deep"));
        } catch (const EXmlError&) {
        }
    }
    // Together with Complexity(), the N set here lets the library fit a growth curve over the two
    // sizes run.
    AState.SetComplexityN(AState.range(0));
}
BENCHMARK(BM_RefuseDeepDocument)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_LoadLanguageFileOfManyEntries(benchmark::State& AState) {
    QTemporaryDir folder;
    // All N entries are siblings inside the single form Main, named c0.Caption, c1.Caption, and so
    // on.
    QByteArray text = "<Locale><Version>1</Version><LocaleName>N</LocaleName>"
                      "<LocaleShortName>N</LocaleShortName><Forms><Main>";
    for (int64_t i = 0; i < AState.range(0); ++i)
        text += QStringLiteral("<c%1.Caption>x</c%1.Caption>").arg(i).toUtf8();
    text += "</Main></Forms></Locale>";
    const QString path = folder.filePath("many.lng");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    // The file is closed before loading, so its bytes are flushed when LoadLocale reads it.
    file.close();
    TLocalizerImpl localizer(LocalStringUtils(), LocalPathUtils(), folder.path());
    for (auto _ : AState)
        localizer.LoadLocale(path, false);
    AState.SetComplexityN(AState.range(0));
}
BENCHMARK(BM_LoadLanguageFileOfManyEntries)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ReadRegistryStoreOfManyKeys(benchmark::State& AState) {
    // The text is one header line, then one section line per key with no values. For example,
    // Arg(20000) gives 20,001 lines.
    std::string text = "Zentrio Registry Store 1\n";
    for (int64_t i = 0; i < AState.range(0); ++i)
        text += "[HKEY_CURRENT_USER\\k" + std::to_string(i) + "]\n";
    for (auto _ : AState)
        benchmark::DoNotOptimize(os::ParseRegistryStore("HKEY_CURRENT_USER", text));
    AState.SetComplexityN(AState.range(0));
}
BENCHMARK(BM_ReadRegistryStoreOfManyKeys)
    ->Arg(20000)
    ->Arg(200000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
