/*
 * Adapts the IPv4 value to Qt text and classifies it. The QString parser hands the text to the
 * UTF-16 view parser. Ordering compares each address's 32-bit number, while equality compares the
 * four parts. The class lookup and its default mask build on these comparisons.
 */
#include "uIpAddress.h"

QString IpToStr(const TIpAddress& AAddress) {
    return QString::fromStdString(FormatIp(AAddress));
}

std::optional<TIpAddress> ParseIp(QStringView AText) {
    return ParseIp(std::u16string_view(AText.utf16(), std::size_t(AText.size())));
}

bool IsValidIp(const QString& AText) {
    const std::optional<TIpAddress> address = ParseIp(AText);
    return address && IpToNumber(*address) != 0 && IpToNumber(*address) != 0xFFFFFFFFu;
}

bool IpEqual(const TIpAddress& ALeft, const TIpAddress& ARight) {
    return ALeft.A == ARight.A && ALeft.B == ARight.B && ALeft.C == ARight.C && ALeft.D == ARight.D;
}

bool IpGreater(const TIpAddress& ALeft, const TIpAddress& ARight) {
    return IpToNumber(ALeft) > IpToNumber(ARight);
}

bool IpLess(const TIpAddress& ALeft, const TIpAddress& ARight) {
    return IpToNumber(ALeft) < IpToNumber(ARight);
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
