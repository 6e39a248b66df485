// Text forms of the serializer's values: comma text, floats and date-times. They never depend on
// the user's locale, so a document written under one locale reads back under any other.
#include "uDXMLSerializer.h"
#include "uXmlDocument.h"

#include <QLocale>
#include <QTimeZone>
#include <cmath>

namespace {

// Blanks and control characters end an unquoted item, as the comma does.
bool IsBlank(QChar AChar) {
    return AChar.unicode() <= u' ';
}

bool NeedsQuotes(const QString& AItem) {
    for (QChar c : AItem)
        if (IsBlank(c) || c == u'"' || c == u',')
            return true;
    return false;
}

QString Quoted(const QString& AItem) {
    QString result = AItem;
    result.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + result + u'"';
}

} // namespace

QString StringsToCommaText(const QStringList& AStrings) {
    if (AStrings.size() == 1 && AStrings.front().isEmpty())
        return QStringLiteral("\"\"");
    QString result;
    for (qsizetype i = 0; i < AStrings.size(); ++i) {
        if (i > 0)
            result += u',';
        const QString& item = AStrings[i];
        result += NeedsQuotes(item) ? Quoted(item) : item;
    }
    return result;
}

QStringList CommaTextToStrings(const QString& AText) {
    QStringList result;
    const qsizetype n = AText.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && IsBlank(AText[p]))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString item;
        if (AText[p] == u'"') {
            // A quoted item runs to the next single quote; a doubled quote is one quote. An
            // unterminated item takes the rest of the text.
            ++p;
            while (p < n) {
                if (AText[p] == u'"') {
                    if (p + 1 < n && AText[p + 1] == u'"') {
                        item += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += AText[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && !IsBlank(AText[p]) && AText[p] != u',')
                ++p;
            item = AText.mid(start, p - start);
        }
        result.append(item);
        skipBlanks();
        if (p < n && AText[p] == u',') {
            // A trailing comma stands for one more, empty item.
            if (p + 1 == n)
                result.append(QString());
            ++p;
            skipBlanks();
        }
    }
    return result;
}

QString TDStrings::CommaText() const {
    return StringsToCommaText(FStrings);
}

void TDStrings::SetCommaText(const QString& AValue) {
    FStrings = CommaTextToStrings(AValue);
}

QString XmlFloatToStr(double AValue) {
    if (std::isnan(AValue))
        return QStringLiteral("NAN");
    if (std::isinf(AValue))
        return AValue < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // QString::number is locale independent; only the exponent's look is adjusted.
    QString text = QString::number(AValue, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e < 0)
        return text;
    const int exponent = text.mid(e + 1).toInt();
    return text.left(e) + u'E' + QString::number(exponent);
}

double XmlStrToFloat(const QString& AText) {
    const QString text = AText.trimmed();
    const QString upper = text.toUpper();
    if (upper == QLatin1String("NAN"))
        return std::nan("");
    if (upper == QLatin1String("INF") || upper == QLatin1String("+INF"))
        return INFINITY;
    if (upper == QLatin1String("-INF"))
        return -INFINITY;
    QLocale c = QLocale::c();
    // Without this, "1,5" would read as fifteen.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text, &ok);
    if (!ok || text.isEmpty())
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(AText));
    return value;
}

QString XmlDateTimeToStr(const QDateTime& AValue) {
    if (!AValue.isValid())
        return QString();
    const QDateTime local = AValue.toLocalTime();
    QString text = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    const int offset = local.offsetFromUtc();
    if (offset == 0)
        return text + u'Z';
    const int minutes = std::abs(offset) / 60;
    text += offset < 0 ? u'-' : u'+';
    text += QStringLiteral("%1:%2")
                .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return text;
}

QDateTime XmlStrToDateTime(const QString& AText) {
    const QString text = AText.trimmed();
    if (text.isEmpty())
        return QDateTime();
    const QDateTime value = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!value.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(AText));
    return value.toLocalTime();
}

QString XmlSafeText(const QString& AText) {
    return XmlCarriableText(AText);
}
