/*
 * Scans the text for runs of digits and dots and hands the first run with exactly three inner dots
 * to ParseIp, whose answer, an address or none, is final.
 */
#include "uDottedAddress.h"

namespace {

bool IsAddressChar(QChar AChar) {
    return (AChar >= u'0' && AChar <= u'9') || AChar == u'.';
}

} // namespace

std::optional<TIpAddress> FirstDottedAddress(QStringView AText) {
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
        // The first address-shaped run decides.
        if (run.count(u'.') == 3)
            return ParseIp(std::u16string_view(run.utf16(), std::size_t(run.size())));
        i = end;
    }
    return std::nullopt;
}
