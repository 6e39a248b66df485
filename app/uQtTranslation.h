#pragma once
// Qt's own texts (the buttons of message boxes and dialogs, context menus) in the language the
// user chose, from the translations Qt ships.
#include <QString>

// Uses Qt's translation for the language with the short name ALanguage ("DE", "fr"); Qt's
// built-in English when there is none (English itself, or a language Qt does not ship).
// Returns whether a translation is in use.
bool UseQtTranslation(const QString& ALanguage);
