/*
 * Reads tag attributes and turns them into changes on the node a tag has just created. Items are
 * split on blanks outside quotes, a value is looked up by its name, and numbers and colour names
 * are parsed into 32-bit values. Colours are TColor values with red in the low byte. Every
 * ApplyAttributes runs after the node has inherited its enclosing font, so it only changes what
 * its tag stands for.
 */
#include "HtmlLabel.Tags.h"

#include <QList>
#include <cassert>
#include <utility>

namespace {

struct TNamedColor {
    QStringView name;
    TColor color;
};

// The standard colour constants (blue first: $0000FF is red).
constexpr TNamedColor kColorTable[] = {
    {u"clBlack", 0x000000},      {u"clMaroon", 0x000080},  {u"clGreen", 0x008000},
    {u"clOlive", 0x008080},      {u"clNavy", 0x800000},    {u"clPurple", 0x800080},
    {u"clTeal", 0x808000},       {u"clGray", 0x808080},    {u"clSilver", 0xC0C0C0},
    {u"clRed", 0x0000FF},        {u"clLime", 0x00FF00},    {u"clYellow", 0x00FFFF},
    {u"clBlue", 0xFF0000},       {u"clFuchsia", 0xFF00FF}, {u"clAqua", 0xFFFF00},
    {u"clLtGray", 0xC0C0C0},     {u"clDkGray", 0x808080},  {u"clWhite", 0xFFFFFF},
    {u"clMoneyGreen", 0xC0DCC0}, {u"clSkyBlue", 0xF0CAA6}, {u"clCream", 0xF0FBFF},
    {u"clMedGray", 0xA4A0A0},
};

bool IsItemBreak(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The attribute items of AText in order.
QList<QStringView> AttributeItems(QStringView AText) {
    QList<QStringView> items;
    qsizetype start = -1;
    QChar quote;
    // The extra pass at i == size closes the last item. A quote that is never closed runs to the
    // end and still yields one item.
    for (qsizetype i = 0; i <= AText.size(); ++i) {
        const bool end = i == AText.size();
        const QChar c = end ? QChar() : AText[i];
        // Inside quotes blanks do not split, so href="a b" x=1 gives the two items href="a b" and
        // x=1.
        if (!end && !quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (end || IsItemBreak(c)) {
            if (start >= 0)
                items.append(AText.mid(start, i - start));
            start = -1;
            continue;
        }
        if (start < 0)
            start = i;
        if (c == u'"' || c == u'\'')
            quote = c;
    }
    return items;
}

} // namespace

// The first item whose name matches, ignoring case, wins. Only double quotes around the value are
// removed, so size='3' gives '3', which ParseInteger then rejects.
std::optional<QString> AttributeValue(QStringView AText, QStringView AName) {
    for (const QStringView item : AttributeItems(AText)) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals < 0 || item.left(equals).compare(AName, Qt::CaseInsensitive) != 0)
            continue;
        QStringView value = item.mid(equals + 1);
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.mid(1, value.size() - 2);
        return value.toString();
    }
    return std::nullopt;
}

std::optional<std::int32_t> ParseInteger(QStringView AText) {
    QStringView text = AText.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text = text.mid(1);
    } else if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.mid(2);
    }
    // A second sign after the prefix, as in "--5" or "$-5", is refused.
    if (text.isEmpty() || text.front() == u'+' || text.front() == u'-')
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = text.toULongLong(&ok, base);
    // Hexadecimal may fill all 32 bits ($FFFFFFFF is -1); decimal must fit a signed value.
    const qulonglong limit = base == 16 ? 0xFFFFFFFFull : 0x7FFFFFFFull + (negative ? 1 : 0);
    if (!ok || magnitude > limit)
        return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(magnitude);
    // Negating in unsigned arithmetic avoids signed overflow: "-2147483648" gives 0x80000000,
    // which is the smallest int32.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

// A colour name is tried first, ignoring case ("CLRED" works); anything else must be a number, so
// "255" is red.
std::optional<TColor> ParseColor(QStringView AText) {
    for (const auto& entry : kColorTable)
        if (AText.compare(entry.name, Qt::CaseInsensitive) == 0)
            return entry.color;
    return ParseInteger(AText);
}

void THtmlTag::ApplyAttributes(const QString&, THtmlNode*) {}

void TLinkTag::ApplyAttributes(const QString& AText, THtmlNode* ANode) {
    assert(ANode);
    ANode->Font().FColor = clBlue;
    if (FLinkUnderline)
        ANode->Font().FStyle |= fsUnderline;
    // Without an href the Id is kLinkPrefix alone.
    if (const auto href = AttributeValue(AText, u"href"))
        ANode->SetId(*href);
    ANode->SetId(kLinkPrefix.toString() + ANode->Id());
}

// Each attribute is applied on its own, and a value that does not parse leaves that part of the
// font as inherited. Size follows TFontData's sign rule, so size="-12" means 12 pixels.
void TFontTag::ApplyAttributes(const QString& AText, THtmlNode* ANode) {
    if (const auto text = AttributeValue(AText, u"color"))
        if (const auto color = ParseColor(*text))
            ANode->Font().FColor = *color;
    if (const auto face = AttributeValue(AText, u"face"))
        ANode->Font().FName = *face;
    if (const auto text = AttributeValue(AText, u"size"))
        if (const auto size = ParseInteger(*text))
            ANode->Font().FSize = *size;
}

void TLineBreakTag::ApplyAttributes(const QString&, THtmlNode* ANode) {
    // The renderer treats this CR LF pair as one line break.
    ANode->SetText(QStringLiteral("\r\n"));
}

void TBoldTag::ApplyAttributes(const QString&, THtmlNode* ANode) {
    assert(ANode);
    ANode->Font().FStyle |= fsBold;
}

void TDivTag::ApplyAttributes(const QString&, THtmlNode* ANode) {
    assert(ANode);
    // The separator is drawn in silver whatever colour the div is inside.
    ANode->SetText(kDivSeparator.toString());
    ANode->Font().FColor = clSilver;
}
