#pragma once
// Writes one complete language file for translators: the texts of every form given and the
// loose strings, in the language file format, ready to be translated.
#include "iLocalizer.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

// Creates one form of the program (built, with its components and texts).
using TFormFactory = std::function<std::unique_ptr<QWidget>()>;

// Writes the template AFileName, replacing any file of that name once the whole template has
// been written. The forms are created one at a time and freed after their texts are taken.
void WriteLanguageTemplate(TLocalizer& ALocalizer, const QString& AFileName,
                           const QList<TFormFactory>& AForms, QObject* AStrings);
