#include "uDottedAddress.h"

#include <QList>

namespace {

bool IsAddressChar(QChar AChar) {
    return (AChar >= u'0' && AChar <= u'9') || AChar == u'.';
}

// The four values of ARun when its four parts make an address. AIsFourParts tells whether ARun
// has four parts at all (an address or a bad one) rather than another shape.
std::optional<std::array<std::uint8_t, 4>> FourParts(QStringView ARun, bool& AIsFourParts) {
    const QList<QStringView> parts = ARun.split(u'.');
    AIsFourParts = parts.size() == 4;
    if (!AIsFourParts)
        return std::nullopt;
    std::array<std::uint8_t, 4> values{};
    for (int i = 0; i < 4; ++i) {
        const QStringView part = parts[i];
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        const int value = part.toInt();
        if (value > 255)
            return std::nullopt;
        values[i] = std::uint8_t(value);
    }
    return values;
}

} // namespace

std::optional<std::array<std::uint8_t, 4>> FirstDottedAddress(QStringView AText) {
    qsizetype i = 0;
    while (i < AText.size()) {
        if (!IsAddressChar(AText[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < AText.size() && IsAddressChar(AText[end]))
            ++end;
        QStringView run = AText.sliced(i, end - i);
        while (run.startsWith(u'.'))
            run = run.sliced(1);
        while (run.endsWith(u'.'))
            run.chop(1);
        bool fourParts = false;
        const auto address = FourParts(run, fourParts);
        if (fourParts)
            return address; // the first address-shaped run decides
        i = end;
    }
    return std::nullopt;
}
