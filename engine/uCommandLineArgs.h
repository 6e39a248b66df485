#pragma once
// Splits a parameter text into an argument vector by the rules Windows programs use for their
// command line, so that the same parameter text means the same arguments on every system
// without any shell seeing it.
#include <QString>
#include <QStringList>

// Arguments are separated by blanks or tabs; double quotes group words and are removed;
// 2n backslashes before a quote give n backslashes and the quote toggles grouping, 2n+1 give
// n backslashes and a literal quote; backslashes elsewhere are literal; inside a group two
// quotes in a row give one literal quote. "" alone is an empty argument.
QStringList SplitCommandLine(const QString& AParams);
