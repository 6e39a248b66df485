// The language files shipped with the program: each one loads and translates every text of the
// current template, with the same placeholders and accelerators.
#include "LocalizerTestKit.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// Every entry of a loaded language: "Form/path" for form texts, "Strings/key" for the strings.
TLStrings Entries(TLocalizer& ALocalizer) {
    TLStrings result;
    for (int i = 0; i < ALocalizer.Forms()->Count(); ++i) {
        TLObject& form = *ALocalizer.Forms()->Items(i);
        const TLStrings texts = FlattenTree(form);
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            result.insert(form.Name() + "/" + it.key(), it.value());
    }
    for (auto it = ALocalizer.Strings().cbegin(); it != ALocalizer.Strings().cend(); ++it)
        result.insert("Strings/" + it.key(), it.value());
    return result;
}

// What a translation must keep: placeholders (%s, %d, %1) and the number of accelerators.
QString Markers(const QString& AText) {
    static const QRegularExpression placeholder(QStringLiteral("%[0-9a-z]"));
    QStringList found;
    for (const auto& match : placeholder.globalMatch(AText))
        found << match.captured();
    found.sort();
    QString plain = AText;
    plain.remove(QStringLiteral("&&"));
    return found.join(',') + QStringLiteral(" &x%1").arg(plain.count('&'));
}

class ShippedLanguagesTest : public LocalizerFixture {};

TEST_F(ShippedLanguagesTest, EveryShippedFileTranslatesTheWholeTemplate) {
    const QString templatePath = ProgramFolder() + "/template.lng";
    QProcess command;
    command.start(LNGTEMPLATE_PATH, {templatePath});
    ASSERT_TRUE(command.waitForFinished(60000));
    ASSERT_EQ(command.exitCode(), 0) << command.readAllStandardError().toStdString();
    TLocalizer& localizer = InstallLocalizer();
    localizer.LoadLocale(templatePath, false);
    const TLStrings english = Entries(localizer);
    ASSERT_GT(english.size(), 50) << "the template misses the program's windows";

    const QStringList shipped =
        QDir(SHIPPED_LANG_DIR).entryList({QStringLiteral("*.lng")}, QDir::Files);
    ASSERT_GE(shipped.size(), 2);
    QStringList names;
    for (const QString& file : shipped) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_NO_THROW(localizer.LoadLocale(QDir(SHIPPED_LANG_DIR).filePath(file), false));
        EXPECT_FALSE(names.contains(localizer.LocaleName())) << "two files for one language";
        names << localizer.LocaleName();
        const TLStrings translated = Entries(localizer);
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            ASSERT_TRUE(translated.contains(it.key())) << "not translated";
            if (!it.value().trimmed().isEmpty()) {
                EXPECT_FALSE(translated[it.key()].trimmed().isEmpty());
            }
            EXPECT_EQ(Markers(translated[it.key()]), Markers(it.value()));
        }
        for (auto it = translated.cbegin(); it != translated.cend(); ++it)
            EXPECT_TRUE(english.contains(it.key()))
                << "no longer in the program: " << it.key().toStdString();
        // English is offered in the menu so a user can come back to the built-in texts: its
        // file holds exactly those.
        if (localizer.LocaleShortName() == QStringLiteral("EN")) {
            EXPECT_EQ(translated, english) << "English differs from the built-in texts";
        }
    }
}

} // namespace
