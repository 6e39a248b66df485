/*
 * The parvela helpers here trim characters of code 32 or less, fold ASCII letters to upper case
 * and format fixed-point decimals, and TStringUtilsImpl builds its comparison, compression and
 * size formatting on them. The class holds no state besides FLocals, whose strings label the units
 * in the formatting methods. Add and AddWithEmpties are the primitives under Join, JoinWithEmpties
 * and StringOf, and Delete underlies DeleteEmpties.
 */
#include "uParvela.StringUtils.h"

#include <QLocale>
#include <cmath>

namespace parvela {

QString TrimControl(const QString& AValue) {
    qsizetype first = 0;
    qsizetype last = AValue.size();
    // Code 32 or less covers space, tab, CR, LF and NUL alike.
    while (first < last && AValue.at(first).unicode() <= 32)
        ++first;
    while (last > first && AValue.at(last - 1).unicode() <= 32)
        --last;
    return AValue.mid(first, last - first);
}

QString TrimControlRight(const QString& AValue) {
    qsizetype last = AValue.size();
    while (last > 0 && AValue.at(last - 1).unicode() <= 32)
        --last;
    return AValue.left(last);
}

QString AsciiUpper(const QString& AValue) {
    QString result = AValue;
    // Characters outside a to z, accented letters included, pass through unchanged.
    for (QChar& c : result) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return result;
}

QString FormatDecimal(long double AValue, int ADecimals) {
    // ADecimals of 0 gives a scale of 1, which leaves an empty fraction and no separator.
    std::int64_t scale = 1;
    for (int i = 0; i < ADecimals; ++i)
        scale *= 10;
    // The value is rounded once, scaled, and then split with integer arithmetic. Example with
    // ADecimals 2: 2.5 scales to 250, giving integer part 2 and fraction "50", trimmed to "5", so
    // "2.5".
    const long double scaled = std::round(AValue * static_cast<long double>(scale));
    // The negated test also sends NaN down this branch.
    if (!(std::fabs(scaled) < 9.0e18L)) // beyond 64 bits: no decimals are left to show anyway
        return QString::number(static_cast<double>(std::round(AValue)), 'f', 0);

    const auto units = static_cast<std::int64_t>(scaled);
    // Unsigned negation takes the magnitude without signed overflow.
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    // The sign follows the rounded units, so -0.004 with two decimals rounds to 0 and prints "0",
    // not "-0".
    QString result = units < 0 ? QStringLiteral("-") : QString();
    result += QString::number(magnitude / static_cast<std::uint64_t>(scale));
    // rightJustified restores leading zeros of the fraction: 3.05 leaves remainder 5, padded to
    // "05".
    QString fraction = QString::number(magnitude % static_cast<std::uint64_t>(scale))
                           .rightJustified(ADecimals, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        result += QLocale().decimalPoint() + fraction;
    return result;
}

} // namespace parvela

namespace {

// Picks the largest unit whose size the value reaches; below the smallest threshold the value
// is shown undivided with the base unit.
QString FormatUnits(std::int64_t AValue, std::int64_t AStep, const QString* const AUnits[5]) {
    // Starts at AStep to the fourth power for index 4 and divides by AStep per step, so index 1
    // tests AStep itself. Example with step 1024: 1536 first reaches 1024 at index 1 and prints
    // "1.5" with the unit at index 1.
    std::int64_t size = AStep * AStep * AStep * AStep;
    for (int index = 4; index >= 1; --index, size /= AStep) {
        if (AValue >= size) {
            const long double quotient =
                static_cast<long double>(AValue) / static_cast<long double>(size);
            return parvela::FormatDecimal(quotient, 2) + u' ' + *AUnits[index];
        }
    }
    // Values below AStep, zero and negative values included, are printed whole with the unit at
    // index 0.
    return QString::number(AValue) + u' ' + *AUnits[0];
}

} // namespace

TStringLocals TStringUtilsImpl::Locals() const {
    return FLocals;
}

void TStringUtilsImpl::Add(QString& AResult, const QString& AValue,
                           const QString& ADelimiter) const {
    // An empty value is skipped entirely, delimiter included.
    if (!AValue.isEmpty())
        AddWithEmpties(AResult, AValue, ADelimiter);
}

void TStringUtilsImpl::AddWithEmpties(QString& AResult, const QString& AValue,
                                      const QString& ADelimiter) const {
    // An empty AResult takes the value with no delimiter in front.
    if (AResult.isEmpty())
        AResult = AValue;
    else
        AResult += ADelimiter + AValue;
}

QString TStringUtilsImpl::Join(const TStringDynArray& AValues, const QString& ADelimiter) const {
    QString result;
    for (const QString& value : AValues)
        Add(result, value, ADelimiter);
    return result;
}

QString TStringUtilsImpl::JoinWithEmpties(const TStringDynArray& AValues,
                                          const QString& ADelimiter) const {
    QString result;
    for (const QString& value : AValues)
        AddWithEmpties(result, value, ADelimiter);
    return result;
}

TStringDynArray TStringUtilsImpl::Split(const QString& AValue, const QString& ADelim) const {
    if (ADelim.isEmpty())
        throw EArgumentError(QStringLiteral("The delimiter to split at must not be empty"));
    TStringDynArray result;
    const qsizetype length = ADelim.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i + length <= AValue.size()) {
        // Matches do not overlap and scanning resumes after each one: "aaa" split at "aa" gives ""
        // and "a".
        if (QStringView(AValue).mid(i, length) == ADelim) {
            result.append(AValue.mid(start, i - start));
            i += length;
            start = i;
        } else {
            ++i;
        }
    }
    // The text after the last match is always appended, so an empty value yields one empty element
    // and "a,,b" split at "," yields "a", "" and "b".
    result.append(AValue.mid(start));
    return result;
}

TStringDynArray TStringUtilsImpl::Delete(const TStringDynArray& AValues,
                                         const QString& AValue) const {
    TStringDynArray result;
    result.reserve(AValues.size());
    for (const QString& value : AValues) {
        // Every element equal to AValue is dropped; the others keep their order.
        if (value != AValue)
            result.append(value);
    }
    return result;
}

bool TStringUtilsImpl::Eq(const QString& AFirst, const QString& ASecond,
                          bool ACaseSensitive) const {
    if (ACaseSensitive)
        return AFirst == ASecond;
    // Case folding covers ASCII letters only.
    return parvela::AsciiUpper(AFirst) == parvela::AsciiUpper(ASecond);
}

bool TStringUtilsImpl::Eq(const TStringDynArray& AFirst, const TStringDynArray& ASecond,
                          bool ACaseSensitive) const {
    // Arrays of different lengths are unequal, and so are two empty arrays.
    if (AFirst.size() != ASecond.size() || AFirst.isEmpty())
        return false;
    for (qsizetype i = 0; i < AFirst.size(); ++i) {
        if (!Eq(AFirst.at(i), ASecond.at(i), ACaseSensitive))
            return false;
    }
    return true;
}

QString TStringUtilsImpl::SpaceCompress(const QString& Value) const {
    QString result = Value;
    // Only CR LF pairs become spaces; a lone CR or LF inside the text stays, though trimming
    // removes it at the ends.
    result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    result = parvela::TrimControl(result);
    // One replace pass at best halves a run of spaces, so it repeats until nothing changes: four
    // spaces become two, then one.
    for (;;) {
        QString next = result;
        next.replace(QStringLiteral("  "), QStringLiteral(" "));
        next = parvela::TrimControl(next);
        if (next == result)
            return result;
        result = next;
    }
}

TStringDynArray TStringUtilsImpl::DeleteEmpties(const TStringDynArray& AValues) const {
    return Delete(AValues, QString());
}

QString TStringUtilsImpl::StringOf(const QString& AValue, int ACount) const {
    QString result;
    // AValue is repeated with no separator; ACount of zero or less, or an empty AValue, gives an
    // empty string.
    for (int i = 0; i < ACount; ++i)
        Add(result, AValue, QString());
    return result;
}

int TStringUtilsImpl::TotalLength(const QList<TStringDynArray>& AArrays) const {
    qsizetype total = 0;
    for (const TStringDynArray& array : AArrays)
        total += array.size();
    return static_cast<int>(total);
}

TStringDynArray TStringUtilsImpl::Concat(const QList<TStringDynArray>& AArrays) const {
    TStringDynArray result;
    result.reserve(TotalLength(AArrays));
    for (const TStringDynArray& array : AArrays)
        result.append(array);
    return result;
}

std::int64_t TStringUtilsImpl::HexToInt(const QString& HexStr) const {
    QString digits = parvela::AsciiUpper(HexStr);
    // A trailing H suffix, lower case included after folding, is dropped: "1Fh" gives 31.
    if (digits.endsWith(u'H'))
        digits.chop(1);
    std::uint64_t result = 0; // wraps: only the last sixteen digits count
    for (const QChar c : digits) {
        const char16_t code = c.unicode();
        std::uint64_t digit = 0;
        if (code >= u'0' && code <= u'9')
            digit = code - u'0';
        else if (code >= u'A' && code <= u'F')
            digit = code - u'A' + 10;
        else
            return 0;
        result = result * 16 + digit;
    }
    return static_cast<std::int64_t>(result);
}

QString TStringUtilsImpl::StringToHex(const QString& Value) const {
    QString result;
    result.reserve(Value.size() * 2);
    for (const QChar c : Value)
        result += QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    return result;
}

TStringDynArray TStringUtilsImpl::ToArray(const QStringList& AList) const {
    return AList;
}

TStringDynArray TStringUtilsImpl::ToArray(std::span<const QString> AValues) const {
    return TStringDynArray(AValues.begin(), AValues.end());
}

QStringList TStringUtilsImpl::ToStrings(const TStringDynArray& AValues) const {
    return AValues;
}

bool TStringUtilsImpl::IsQuoted(const QString& Value) const {
    // A string of just one double-quote character counts as quoted, since that character is both
    // first and last.
    return !Value.isEmpty() && Value.front() == u'"' && Value.back() == u'"';
}

QString TStringUtilsImpl::Quote(const QString& Value, bool ACheckQuoted) const {
    // Without ACheckQuoted the value is wrapped even when already quoted.
    if (ACheckQuoted && IsQuoted(Value))
        return Value;
    return u'"' + Value + u'"';
}

QString TStringUtilsImpl::FormatBytes(std::int64_t ABytes) const {
    const QString* const units[5] = {&FLocals.Bytes, &FLocals.KBytes, &FLocals.MBytes,
                                     &FLocals.GBytes, &FLocals.TBytes};
    return FormatUnits(ABytes, 1024, units);
}

QString TStringUtilsImpl::FormatBitsPerSec(std::int64_t ABitsPerSec) const {
    const QString* const units[5] = {&FLocals.BitsPerSec, &FLocals.KBitsPerSec,
                                     &FLocals.MBitsPerSec, &FLocals.GBitsPerSec,
                                     &FLocals.TBitsPerSec};
    return FormatUnits(ABitsPerSec, 1000, units);
}

QString TStringUtilsImpl::FormatBytesPerSec(std::int64_t ABytesPerSec) const {
    const QString* const units[5] = {&FLocals.BytesPerSec, &FLocals.KBytesPerSec,
                                     &FLocals.MBytesPerSec, &FLocals.GBytesPerSec,
                                     &FLocals.TBytesPerSec};
    return FormatUnits(ABytesPerSec, 1024, units);
}

QString TStringUtilsImpl::FormatMeters(std::int64_t AMeters) const {
    // Example: 1500 gives "1.5" with the kilometre label, while 999 and any negative value stay in
    // meters.
    if (AMeters >= 1000) {
        const long double kilometers = static_cast<long double>(AMeters) / 1000.0L;
        return parvela::FormatDecimal(kilometers, 1) + u' ' + FLocals.KiloMeters;
    }
    return QString::number(AMeters) + u' ' + FLocals.Meters;
}
