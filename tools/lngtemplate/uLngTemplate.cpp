#include "uLngTemplate.h"

#include "Localizer.Localizer.h"
#include "uLocalGlobals.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// Reads AFileName back as a language file with an engine of its own, so the caller's engine
// keeps its language; raises what the reader raises.
void CheckReadable(const QString& AFileName) {
    TLocalizerImpl reader(LocalStringUtils(), LocalPathUtils(),
                          QFileInfo(AFileName).absolutePath());
    reader.LoadLocale(AFileName, false);
}

// Puts ASource in the place of ATarget in one step: readers see the old file or the new one,
// never none. On failure both files stay as they were.
void ReplaceFile(const QString& ASource, const QString& ATarget) {
    if (std::rename(QFile::encodeName(ASource).constData(),
                    QFile::encodeName(ATarget).constData()) != 0)
        throw Exception(QStringLiteral("Unable to write \"%1\"").arg(ATarget));
}

} // namespace

void WriteLanguageTemplate(TLocalizer& ALocalizer, const QString& AFileName,
                           const QList<TFormFactory>& AForms, QObject* AStrings) {
    // Built beside the target and moved over it at the end, so a failure leaves the old file.
    const QString part = AFileName + QStringLiteral(".part");
    QFile::remove(part);
    try {
        // Forms first: the strings may go into any file, a form only into one with forms.
        for (const TFormFactory& create : AForms) {
            const std::unique_ptr<QWidget> form = create();
            ALocalizer.SaveForm(form.get(), part);
        }
        if (AStrings)
            ALocalizer.SaveStrings(AStrings, part);
        if (!QFile::exists(part))
            return; // nothing to write
        CheckReadable(part);
        ReplaceFile(part, AFileName);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}
