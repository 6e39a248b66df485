#include "uIpAddress.h"

#include <QStringList>
#include <optional>

namespace {

// Pieces are the maximal runs of characters other than '.', CR and LF; empty runs do not count.
QStringList Pieces(const QString& AText) {
    QStringList result;
    QString current;
    for (const QChar ch : AText) {
        if (ch == QLatin1Char('.') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (!current.isEmpty())
                result.append(current);
            current.clear();
        } else {
            current.append(ch);
        }
    }
    if (!current.isEmpty())
        result.append(current);
    return result;
}

// A decimal integer with an optional sign; leading blanks are ignored, anything else makes
// the piece no number. Values outside the 32-bit signed range are no number either.
std::optional<qint64> PieceNumber(const QString& APiece) {
    qsizetype i = 0;
    while (i < APiece.size() && APiece[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < APiece.size() && (APiece[i] == QLatin1Char('+') || APiece[i] == QLatin1Char('-'))) {
        negative = APiece[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= APiece.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < APiece.size(); ++i) {
        const QChar ch = APiece[i];
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (ch.unicode() - '0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (!negative && value > 2147483647LL)
        return std::nullopt;
    return negative ? -value : value;
}

std::uint32_t ToNumber(const TIpAddress& AAddress) {
    return (std::uint32_t(AAddress.A) << 24) | (std::uint32_t(AAddress.B) << 16) |
           (std::uint32_t(AAddress.C) << 8) | std::uint32_t(AAddress.D);
}

} // namespace

TIpAddress MakeIp(std::uint8_t A, std::uint8_t B, std::uint8_t C, std::uint8_t D) {
    return TIpAddress{A, B, C, D};
}

QString IpToStr(const TIpAddress& AAddress) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(AAddress.A)
        .arg(AAddress.B)
        .arg(AAddress.C)
        .arg(AAddress.D);
}

TIpAddress StrToIp(const QString& AText) {
    TIpAddress result = MakeIp(255, 255, 255, 255);
    const QStringList pieces = Pieces(AText);
    if (pieces.size() != 4)
        return result;
    std::uint8_t* fields[4] = {&result.A, &result.B, &result.C, &result.D};
    for (int i = 0; i < 4; ++i) {
        const std::optional<qint64> number = PieceNumber(pieces[i]);
        *fields[i] = number ? std::uint8_t(std::uint64_t(*number) & 0xFF) : 255;
    }
    return result;
}

bool IsValidIp(const QString& AText) {
    const QStringList pieces = Pieces(AText);
    if (pieces.size() != 4)
        return false;
    for (const QString& piece : pieces) {
        const std::optional<qint64> number = PieceNumber(piece);
        if (!number || *number < 0 || *number > 255)
            return false;
    }
    return AText != QLatin1String("0.0.0.0") && AText != QLatin1String("255.255.255.255");
}

bool IpEqual(const TIpAddress& ALeft, const TIpAddress& ARight) {
    return ALeft.A == ARight.A && ALeft.B == ARight.B && ALeft.C == ARight.C && ALeft.D == ARight.D;
}

bool IpGreater(const TIpAddress& ALeft, const TIpAddress& ARight) {
    return ToNumber(ALeft) > ToNumber(ARight);
}

bool IpLess(const TIpAddress& ALeft, const TIpAddress& ARight) {
    return ToNumber(ALeft) < ToNumber(ARight);
}

bool IpGreaterOrEqual(const TIpAddress& ALeft, const TIpAddress& ARight) {
    return IpGreater(ALeft, ARight) || IpEqual(ALeft, ARight);
}

bool IpLessOrEqual(const TIpAddress& ALeft, const TIpAddress& ARight) {
    return IpLess(ALeft, ARight) || IpEqual(ALeft, ARight);
}

TIpClass IpClassOf(const TIpAddress& AAddress) {
    struct Range {
        TIpAddress low, high;
        TIpClass ipClass;
    };
    static const Range kRanges[] = {
        {MakeIp(0, 0, 0, 0), MakeIp(127, 255, 255, 255), icA},
        {MakeIp(128, 0, 0, 0), MakeIp(191, 255, 255, 255), icB},
        {MakeIp(192, 0, 0, 0), MakeIp(223, 255, 255, 255), icC},
        {MakeIp(224, 0, 0, 0), MakeIp(239, 255, 255, 255), icD},
        {MakeIp(240, 0, 0, 0), MakeIp(255, 255, 255, 255), icE},
    };
    for (const Range& range : kRanges) {
        if (IpGreaterOrEqual(AAddress, range.low) && IpLessOrEqual(AAddress, range.high))
            return range.ipClass;
    }
    return icNone; // unreachable: the ranges cover every address
}

TIpAddress DefaultMask(TIpClass AClass) {
    switch (AClass) {
    case icNone:
    case icA:
        return MakeIp(255, 0, 0, 0);
    case icB:
        return MakeIp(255, 255, 0, 0);
    case icC:
    case icD:
    case icE:
        break;
    }
    return MakeIp(255, 255, 255, 0);
}
