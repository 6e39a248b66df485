/*
 * Parses dotted text into TIpAddress, formats it back, and converts it to and from a 32-bit number
 * with the first field in the high byte. One template parses both narrow and UTF-16 text.
 */
#include "uIpv4.h"

namespace {

template <class Char> std::optional<TIpAddress> ParseDotted(std::basic_string_view<Char> AText) {
    std::uint8_t fields[4] = {};
    std::size_t i = 0;
    for (int field = 0; field < 4; ++field) {
        if (field > 0) {
            // In "1234.1.1.1" the first field reads 123, then finds '4' where a dot must be, and
            // the parse gives none.
            if (i >= AText.size() || AText[i] != Char('.'))
                return std::nullopt;
            ++i;
        }
        const std::size_t start = i;
        unsigned value = 0;
        // At most three digits: a fourth is left over and refused below.
        while (i < AText.size() && i - start < 3 && AText[i] >= Char('0') &&
               AText[i] <= Char('9')) {
            value = value * 10 + unsigned(AText[i] - Char('0'));
            ++i;
        }
        const std::size_t digits = i - start;
        if (digits == 0 || value > 255 || (digits > 1 && AText[start] == Char('0')))
            return std::nullopt;
        fields[field] = std::uint8_t(value);
    }
    if (i != AText.size())
        return std::nullopt;
    return MakeIp(fields[0], fields[1], fields[2], fields[3]);
}

} // namespace

TIpAddress MakeIp(std::uint8_t A, std::uint8_t B, std::uint8_t C, std::uint8_t D) {
    return TIpAddress{A, B, C, D};
}

std::optional<TIpAddress> ParseIp(std::string_view AText) {
    return ParseDotted(AText);
}

std::optional<TIpAddress> ParseIp(std::u16string_view AText) {
    return ParseDotted(AText);
}

std::string FormatIp(const TIpAddress& AAddress) {
    return std::to_string(AAddress.A) + '.' + std::to_string(AAddress.B) + '.' +
           std::to_string(AAddress.C) + '.' + std::to_string(AAddress.D);
}

std::uint32_t IpToNumber(const TIpAddress& AAddress) {
    return (std::uint32_t(AAddress.A) << 24) | (std::uint32_t(AAddress.B) << 16) |
           (std::uint32_t(AAddress.C) << 8) | std::uint32_t(AAddress.D);
}

// This is the inverse of IpToNumber: each byte goes back to its field, high byte first.
TIpAddress NumberToIp(std::uint32_t ANumber) {
    return MakeIp(std::uint8_t(ANumber >> 24), std::uint8_t(ANumber >> 16),
                  std::uint8_t(ANumber >> 8), std::uint8_t(ANumber));
}
