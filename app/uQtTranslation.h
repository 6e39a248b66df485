#pragma once
// Qt's own texts (the buttons of message boxes and dialogs, context menus) in the language the
// user chose, from the translations Qt ships; and the whole change of language.
#include <QString>

// Uses Qt's translation for the language with the short name ALanguage ("DE", "fr"); Qt's
// built-in English when there is none (English itself, or a language Qt does not ship).
// Returns whether a translation is in use.
bool UseQtTranslation(const QString& ALanguage);

// Makes the language file APath the program's: its texts, Qt's own, the program's composed
// strings, and only then tells every window, so that what a window composes from those strings
// on the news is in the new language too. Raises what loading the file raises.
void UseLanguage(const QString& APath);
