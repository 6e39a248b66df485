/*
 * Keeps at most one Qt translator in a function-local static, replacing it on each call.
 * UseLanguage runs the language steps in the order the header requires.
 */
#include "uQtTranslation.h"

#include "uBrenvo.Strings.h"
#include "Localizer.Localizer.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {

std::unique_ptr<QTranslator>& Installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool UseQtTranslation(const QString& ALanguage) {
    if (Installed()) {
        QCoreApplication::removeTranslator(Installed().get());
        Installed().reset();
    }
    auto translator = std::make_unique<QTranslator>();
    // An empty name, or a qtbase file Qt does not have, leaves no translator installed, so Qt
    // falls back to its built-in English.
    if (ALanguage.isEmpty() ||
        !translator->load(QStringLiteral("qtbase_") + ALanguage.toLower(),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    Installed() = std::move(translator);
    return true;
}

void UseLanguage(const QString& APath) {
    TLocalizer* localizer = LocalizerInstance();
    localizer->LoadLocale(APath, false);
    UseQtTranslation(localizer->LocaleShortName());
    localizer->LocalizeStrings(&BrenvoStrings());
    localizer->Notify();
}
