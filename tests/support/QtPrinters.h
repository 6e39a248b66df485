/*
 * Overloads GoogleTest picks for QString, QStringList and QVariant, so a failed comparison shows
 * the values as text.
 */
#pragma once
// Readable Qt values in GoogleTest failure messages.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& AValue, std::ostream* AStream) {
    *AStream << '"' << AValue.toStdString() << '"';
}

inline void PrintTo(const QStringList& AValue, std::ostream* AStream) {
    *AStream << '{';
    for (qsizetype i = 0; i < AValue.size(); ++i)
        *AStream << (i ? ", " : "") << '"' << AValue.at(i).toStdString() << '"';
    *AStream << '}';
}

// The type name, then the value as text, for example int(5) for a QVariant holding 5.
inline void PrintTo(const QVariant& AValue, std::ostream* AStream) {
    *AStream << AValue.typeName() << '(' << AValue.toString().toStdString() << ')';
}
