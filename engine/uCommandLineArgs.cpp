/*
 * Walks the text once, one character at a time, with two flags. quoted says whether blanks belong
 * to the current argument. inArgument says whether an argument has begun, so an empty quoted pair
 * still yields an empty argument. A run of backslashes is counted in full before its meaning is
 * decided, because that depends on what follows the run.
 */
#include "uCommandLineArgs.h"

QStringList SplitCommandLine(const QString& AParams) {
    QStringList result;
    QString current;
    bool inArgument = false; // something, possibly an empty quoted group, has been seen
    bool quoted = false;
    const qsizetype n = AParams.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = AParams[i];
        if (!quoted && (ch == QLatin1Char(' ') || ch == QLatin1Char('\t'))) {
            if (inArgument) {
                result.append(current);
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        inArgument = true;
        if (ch == QLatin1Char('\\')) {
            qsizetype slashes = 0;
            while (i < n && AParams[i] == QLatin1Char('\\')) {
                ++slashes;
                ++i;
            }
            // Example: three backslashes and a quote give one backslash and a literal quote; four
            // give two backslashes, and the quote then toggles grouping.
            if (i < n && AParams[i] == QLatin1Char('"')) {
                current.append(QString(slashes / 2, QLatin1Char('\\')));
                if (slashes % 2 == 1) {
                    current.append(QLatin1Char('"'));
                    ++i;
                }
                // An even count leaves the quote to the grouping rule below.
            } else {
                current.append(QString(slashes, QLatin1Char('\\')));
            }
            continue;
        }
        if (ch == QLatin1Char('"')) {
            if (quoted && i + 1 < n && AParams[i + 1] == QLatin1Char('"')) {
                current.append(QLatin1Char('"'));
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current.append(ch);
        ++i;
    }
    // Text that ends inside an argument, or right after a quoted empty group, still yields that
    // last argument.
    if (inArgument)
        result.append(current);
    return result;
}
