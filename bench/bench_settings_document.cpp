// The settings document with 1,000 profiles: written to and read from a file, and the parts
// of that work done in memory.
#include "uSettings.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// kProfiles also serves as the check in BM_LoadDocument that the whole document came back.
constexpr int kProfiles = 1000;
constexpr int kAdapters = 8;

// The program's settings object with a file of the benchmark's choosing.
class TBenchSettings : public TIpSettings {
public:
    // Overriding GetFileName sends Save and Load to a file in the benchmark's temporary folder.
    explicit TBenchSettings(QString AFileName) : FName(std::move(AFileName)) {}

protected:
    QString GetFileName() override { return FName; }

private:
    QString FName;
};

// The index becomes the first group as eight zero-padded hex digits, e.g. 255 gives
// {000000ff-AAAA-BBBB-CCCC-000000000000}.
QString Guid(int AIndex) {
    return QStringLiteral("{%1-AAAA-BBBB-CCCC-000000000000}").arg(AIndex, 8, 16, QLatin1Char('0'));
}

// Adds 8 adapters with GUIDs 0–7 and 1000 profiles with GUIDs 100000–100999, so the two ranges
// never meet. Profile i belongs to adapter i % 8. Its last address octet is i % 254 + 1, which
// stays in 1–254: i = 253 gives .254, i = 254 gives .1. Every second profile uses automatic DNS
// and every third an automatic address.
void Fill(TIpSettings& ASettings) {
    for (int i = 0; i < kAdapters; ++i) {
        TAdapterSettings* adapter = ASettings.Brenvo()->Adapters()->Add();
        adapter->SetName(QStringLiteral("Connection %1").arg(i));
        adapter->SetGUID(Guid(i));
    }
    for (int i = 0; i < kProfiles; ++i) {
        TProfileSettings* profile = ASettings.Brenvo()->Profiles()->Add();
        profile->SetName(QStringLiteral("Profile number %1").arg(i));
        profile->SetGuid(Guid(100000 + i));
        profile->SetAdapterGUID(Guid(i % kAdapters));
        profile->SetIpAddress(QStringLiteral("192.0.2.%1").arg(i % 254 + 1));
        profile->SetMask(QStringLiteral("255.255.255.0"));
        profile->SetGateway(QStringLiteral("192.0.2.254"));
        profile->SetDns(QStringLiteral("198.51.100.53"));
        profile->SetAutoDns(i % 2 == 0);
        profile->SetAutoIp(i % 3 == 0);
    }
    ASettings.SetLang(QStringLiteral("/usr/share/zentrio/Lang/English.lng"));
}

QString FileIn(const QTemporaryDir& ADir) {
    return ADir.filePath(QStringLiteral("Preferences.xml"));
}

void BM_SaveDocument(benchmark::State& AState) {
    QTemporaryDir dir;
    TBenchSettings settings(FileIn(dir));
    Fill(settings);
    for (auto _ : AState)
        settings.Save();
    // The counter records the file size left by the last Save.
    AState.counters["bytes"] = double(QFileInfo(FileIn(dir)).size());
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State& AState) {
    QTemporaryDir dir;
    {
        TBenchSettings settings(FileIn(dir));
        Fill(settings);
        settings.Save();
    }
    for (auto _ : AState) {
        // A fresh object each iteration means Load always fills empty settings. The count check
        // catches a load that produced fewer than kProfiles profiles.
        TBenchSettings settings(FileIn(dir));
        settings.Load();
        if (settings.Brenvo()->Profiles()->Count() != kProfiles)
            AState.SkipWithError("the document did not load");
        benchmark::DoNotOptimize(settings.Brenvo());
    }
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

// In memory only: objects to DOM and DOM to text.
void BM_SerializeToText(benchmark::State& AState) {
    TIpSettings settings;
    Fill(settings);
    for (auto _ : AState) {
        // Serialize rebuilds the DOM from the objects each pass, so SaveToBytes writes the current
        // state.
        settings.Serializer().Serialize(&settings);
        benchmark::DoNotOptimize(settings.Serializer().SaveToBytes());
    }
}
BENCHMARK(BM_SerializeToText)->Unit(benchmark::kMillisecond);

// In memory only: text to DOM and DOM to objects.
void BM_DeserializeFromText(benchmark::State& AState) {
    TIpSettings source;
    Fill(source);
    // The source text is produced once, outside the loop, so only the way back from text to
    // objects is timed.
    source.Serializer().Serialize(&source);
    const QByteArray text = source.Serializer().SaveToBytes();
    for (auto _ : AState) {
        TIpSettings settings;
        settings.Serializer().LoadFromBytes(text, QStringLiteral("memory"));
        settings.Serializer().Deserialize(&settings);
        benchmark::DoNotOptimize(settings.Brenvo());
    }
}
BENCHMARK(BM_DeserializeFromText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
