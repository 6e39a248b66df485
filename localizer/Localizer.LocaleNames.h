#pragma once
// The names of a language, read from the start of a language file without parsing the rest:
// the scan of the "Lang" folder opens every file there and must cost little whatever they hold.
#include <QIODevice>
#include <QString>

// Larger than any real language file; a larger file is not a language file.
constexpr qint64 cMaxLanguageFileSize = 4 * 1024 * 1024;

struct TLocaleNames {
    QString Name;
    QString ShortName;
};

// Reads the texts of the first LocaleName and LocaleShortName children of the document
// element, piece by piece, and stops as soon as it has both. False when the document breaks
// off or is not well-formed before then, nests deeper than the program's documents may, holds
// a character XML cannot carry, or either name is missing, empty or not plain text.
bool ReadLocaleNames(QIODevice& ADevice, TLocaleNames& ANames);
