// How long loading a language file and translating a window take, by size.
#include "Localizer.Localizer.h"
#include "uComponentLayer.h"
#include "uLocalGlobals.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A form of AControls labels, each with a caption and a hint.
class TWideForm : public TForm {
public:
    // Builds AControls labels named lbLabel0, lbLabel1, … under one panel. These are the names
    // WriteLanguage gives its entries, so every label finds a Caption and a Hint translation.
    // Loaded() runs once, after every label exists.
    explicit TWideForm(int AControls) : TForm(nullptr, "Wide") {
        auto* panel = new TPanel(this, "paMain");
        for (int i = 0; i < AControls; ++i) {
            auto* label = new TLabel(panel, QStringLiteral("lbLabel%1").arg(i), "Caption");
            label->SetHint("Hint");
        }
        Loaded();
    }
};

// A language with AForms forms of AEntries entries each; the first form is "Wide".
QString WriteLanguage(const QTemporaryDir& ADir, int AForms, int AEntries) {
    // Each form holds AEntries / 2 label indices with two entries each (Caption and Hint), so an
    // odd AEntries loses one. For example, 200 gives indices 0–99 and 200 entries. Only form 0 is
    // named Wide, which matches TWideForm.
    QString forms;
    for (int f = 0; f < AForms; ++f) {
        const QString name = f == 0 ? QStringLiteral("Wide") : QStringLiteral("Form%1").arg(f);
        forms += "<" + name + ">";
        for (int e = 0; e < AEntries / 2; ++e)
            forms += QStringLiteral("<lbLabel%1.Caption>Beschriftung %1</lbLabel%1.Caption>"
                                    "<lbLabel%1.Hint>Hinweis %1</lbLabel%1.Hint>")
                         .arg(e);
        forms += "</" + name + ">";
    }
    const QString text = "<Locale><Version>1</Version><LocaleName>Deutsch</LocaleName>"
                         "<LocaleShortName>DE</LocaleShortName><Forms>" +
                         forms + "</Forms></Locale>";
    const QString path = ADir.filePath("de.lng");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    return path;
}

void BM_LoadLocale(benchmark::State& AState) {
    QTemporaryDir dir;
    // Every form gets 200 entries, so the items reported are forms × 200 per load. For example,
    // Arg(50) counts 10,000 entries per iteration.
    const QString path = WriteLanguage(dir, int(AState.range(0)), 200);
    TLocalizerImpl localizer(LocalStringUtils(), LocalPathUtils(), dir.path());
    for (auto _ : AState)
        localizer.LoadLocale(path, false);
    AState.SetItemsProcessed(AState.iterations() * AState.range(0) * 200);
}
BENCHMARK(BM_LoadLocale)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_LocalizeForm(benchmark::State& AState) {
    QTemporaryDir dir;
    const int controls = int(AState.range(0));
    // Twice the controls means each label index has both of its entries. For example, 1000
    // controls give 2000 entries for indices 0–999.
    const QString path = WriteLanguage(dir, 1, controls * 2);
    TLocalizerImpl localizer(LocalStringUtils(), LocalPathUtils(), dir.path());
    // The language is loaded once, before the loop, so only LocalizeForm is timed.
    localizer.LoadLocale(path, false);
    TWideForm form(controls);
    for (auto _ : AState)
        localizer.LocalizeForm(&form, {});
    AState.SetItemsProcessed(AState.iterations() * controls);
}
BENCHMARK(BM_LocalizeForm)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
