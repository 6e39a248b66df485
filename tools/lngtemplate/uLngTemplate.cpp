#include "uLngTemplate.h"

#include <QFile>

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
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    if (!QFile::exists(part))
        return; // nothing to write
    QFile::remove(AFileName);
    if (!QFile::rename(part, AFileName))
        throw Exception(QStringLiteral("Unable to write \"%1\"").arg(AFileName));
}
