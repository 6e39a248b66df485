// The HTML label's parser: captions and the trees they give.
#include "HtmlLabel.Parser.h"

#include <gtest/gtest.h>

namespace {

// Writes the colour's low 24 bits as six lowercase hex digits after '$', zero-padded and in the
// order the TColor value holds them, so both color=255 and clRed dump as $0000ff.
QString Hex(TColor AColor) {
    return QStringLiteral("$%1").arg(quint32(AColor) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// A node as text: what its font changes against its parent's in <...>, then its text in
// quotes (line breaks as \n), then its children in [...].
QString Dump(const THtmlNode& ANode, const TFontData& AParentFont) {
    QStringList changes;
    const TFontData& font = ANode.Font();
    // A non-empty id comes first, marked with '#'. Links carry the id link:<href>, so a link's
    // href can be read from the dump, and an <a> with no href dumps as #link:.
    if (!ANode.Id().isEmpty())
        changes << QLatin1Char('#') + ANode.Id();
    // Colour, size and face are listed only where they differ from the parent's. A tag whose
    // values are rejected, as with color=$, therefore dumps no <...> at all.
    if (font.FColor != AParentFont.FColor)
        changes << Hex(font.FColor);
    if (font.FSize != AParentFont.FSize)
        changes << QStringLiteral("s%1").arg(font.FSize);
    if (font.FName != AParentFont.FName)
        changes << QLatin1Char('f') + font.FName;
    // Bold and underline are listed only when switched on under a parent that lacks them. A style
    // that a child clears is never shown.
    if ((font.FStyle & fsBold) && !(AParentFont.FStyle & fsBold))
        changes << QStringLiteral("b");
    if ((font.FStyle & fsUnderline) && !(AParentFont.FStyle & fsUnderline))
        changes << QStringLiteral("u");
    // With no changes the node starts straight with its text or children. With changes but no text
    // or children, only the tag is shown, so "<b></b>" gives just "<b>".
    QString out = changes.isEmpty() ? QString() : '<' + changes.join(',') + '>';
    // The parser's line breaks are CR LF pairs, shown here as backslash-n. That is why a <br> node
    // dumps as "\n" and stays on one line.
    if (!ANode.Text().isEmpty())
        out += '"' + QString(ANode.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\\n")) +
               '"';
    if (!ANode.Nodes().empty()) {
        QStringList children;
        // Children are compared against this node's font, not the base font, so each level shows
        // only its own changes.
        for (const auto& child : ANode.Nodes())
            children << Dump(*child, font);
        out += '[' + children.join(' ') + ']';
    }
    return out;
}

// The default font handed to the parser, and also the parent that the top-level nodes are compared
// with, so the two always agree.
TFontData BaseFont() {
    return {QStringLiteral("Arial"), clBlack, 10, 0};
}

// A new parser for each call keeps state from carrying between cases. The root itself is not
// dumped, only its children joined by spaces, so an empty caption gives an empty string.
QString Parsed(const QString& ACaption, bool ALinkUnderline = true) {
    auto parser = MakeLabelParser();
    parser->SetDefaultFont(BaseFont());
    parser->SetLinkUnderline(ALinkUnderline);
    parser->Parse(ACaption);
    QStringList top;
    for (const auto& child : parser->Root()->Nodes())
        top << Dump(*child, BaseFont());
    return top.join(' ');
}

struct ParseCase {
    const char* caption;
    const char* tree;
};

TEST(HtmlParser, CaptionsGiveTheseTrees) {
    // Only a, b, font, br and div are tags here. A name must follow '<' directly and letter case
    // is ignored. A closing tag counts only if it closes the innermost open tag, and a bad
    // attribute value is dropped while the good ones in the same tag apply. In every other case
    // the brackets stay in the text.
    const ParseCase cases[] = {
        {"", ""},
        {"plain text", R"("plain text")"},
        // The main window's Help link.
        {R"(<a href="link"><font color="$5196ff">Help</font></a>)",
         R"(<#link:link,$ff0000,u>[<$5196ff>["Help"]])"},
        {"<a>no href</a>", R"(<#link:,$ff0000,u>["no href"])"},
        {"<a href=bare>x</a>", R"(<#link:bare,$ff0000,u>["x"])"},
        {R"(<a HREF="x y" target=z>t</a>)", R"(<#link:x y,$ff0000,u>["t"])"},
        {"<a href='single'>t</a>", R"(<#link:'single',$ff0000,u>["t"])"},
        {"<a  href=x\thref=y>t</a>", R"(<#link:x,$ff0000,u>["t"])"},
        {"<b><font size=14 color=clRed>x</font></b>", R"(<b>[<$0000ff,s14>["x"]])"},
        {R"(<font color="$5196ff" size="12" face="Tahoma">t</font>)",
         R"(<$5196ff,s12,fTahoma>["t"])"},
        {"<font color=255>t</font>", R"(<$0000ff>["t"])"},
        {"<font color=CLBLUE>t</font>", R"(<$ff0000>["t"])"},
        {"<font color=nonsense size=big face=Courier>t</font>", R"(<fCourier>["t"])"},
        {"<font color=$>t</font>", R"(["t"])"},
        // Tags of other names, stray and unmatched brackets stay text.
        {"a<i>b</i>c", R"("a<i>b</i>c")"},
        {"a < b > c", R"("a < b > c")"},
        {"x<", R"("x<")"},
        {"<", R"("<")"},
        {"<>", R"("<>")"},
        {"x<br", R"("x<br")"},
        {"<<b>x</b>", R"("<" <b>["x"])"},
        {"</b>x", R"("</b>x")"},
        {"< b>x</b>", R"("< b>x</b>")"},
        // Line breaks: any letter case; with a slash they are text.
        {"one<br>two<BR>three", R"("one" "\n" "two" "\n" "three")"},
        {"x<br/>y</br>z", R"("x<br/>y</br>z")"},
        {"x<br >y", R"("x" "\n" "y")"},
        // A closing tag that does not close the innermost open one is text.
        {"<a href=x>1<b>2</a>3</b>4", R"(<#link:x,$ff0000,u>["1" <b>["2</a>3"] "4"])"},
        {"<b>x</B>y", R"(<b>["x"] "y")"},
        {"<b >x</b >y", R"(<b>["x"] "y")"},
        {"<b>open to the end", R"(<b>["open to the end"])"},
        {"<b></b>", "<b>"},
        {"one<div>two", R"("one" <$c0c0c0>" | " "two")"},
        {"<b>x<div>y</b>", R"(<b>["x" <$c0c0c0>" | " "y"])"},
        {"&amp; &lt;", R"("&amp; &lt;")"},
    };
    // The caption is streamed with each failure, so a broken case can be told apart from the rest.
    for (const auto& c : cases)
        EXPECT_EQ(Parsed(QString::fromUtf8(c.caption)), QString::fromUtf8(c.tree)) << c.caption;
}

TEST(HtmlParser, LinksAreUnderlinedOnlyWhenAsked) {
    // With underline off, a link keeps its id and colour but loses the u.
    EXPECT_EQ(Parsed("<a href=x>t</a>", false), R"(<#link:x,$ff0000>["t"])");
    auto parser = MakeLabelParser();
    // Only the last SetLinkUnderline before Parse counts: switching off and back on leaves links
    // underlined.
    parser->SetLinkUnderline(false);
    parser->SetLinkUnderline(true);
    parser->Parse("<a>t</a>");
    EXPECT_TRUE(parser->Root()->Nodes().front()->Font().FStyle & fsUnderline);
}

TEST(HtmlParser, ParsingAgainStartsFromAnEmptyTree) {
    auto parser = MakeLabelParser();
    // A second Parse discards the first tree, so only the node for "two" remains, with no bold
    // node left from before.
    parser->Parse("<b>one</b>");
    parser->Parse("two");
    ASSERT_EQ(parser->Root()->Nodes().size(), 1u);
    EXPECT_EQ(parser->Root()->Nodes().front()->Text(), "two");
}

TEST(HtmlParser, TakesMarkupOfAnyDepthAndLengthWithoutRecursion) {
    // The font tags are never closed, so the tree keeps nesting down to the end of the caption.
    const int depth = 200000;
    const QString deep = QStringLiteral("<b>").repeated(depth) + "x" +
                         QStringLiteral("<font color=1>").repeated(depth);
    auto parser = MakeLabelParser();
    parser->Parse(deep);
    int levels = 0;
    // Follows the last child at each level and counts the nodes that have children: 1 root +
    // 200000 b + 199999 font = 400000, because the innermost font tag is empty.
    for (const THtmlNode* node = parser->Root(); !node->Nodes().empty();
         node = node->Nodes().back().get())
        ++levels;
    EXPECT_EQ(levels, 2 * depth); // the root, the b tags, all font tags but the innermost
    // Brackets that never close, a tag name that never ends: all text.
    for (const QString& text :
         {QString(500000, QLatin1Char('<')), "<" + QString(500000, QLatin1Char('b')) + ">"}) {
        parser->Parse(text);
        ASSERT_EQ(parser->Root()->Nodes().size(), 1u);
        EXPECT_EQ(parser->Root()->Nodes().front()->Text(), text);
    }
    // The parser goes out of scope still holding this deep tree, so tearing it down is exercised
    // as well.
    parser->Parse(deep); // and the deep tree goes again
}

TEST(HtmlNode, ADestroyedNodeLeavesItsParent) {
    THtmlNode root;
    // Add takes the unique_ptr and hands back a plain pointer to the node it holds. Deleting
    // through that pointer must take the node out of root's list, as the size check confirms.
    THtmlNode* first = root.Add(std::make_unique<THtmlNode>());
    root.Add(std::make_unique<THtmlNode>())->SetText("second");
    first->Add(std::make_unique<THtmlNode>());
    delete first;
    ASSERT_EQ(root.Nodes().size(), 1u);
    EXPECT_EQ(root.Nodes().front()->Text(), "second");
}

TEST(HtmlAttributes, ValuesAndNumbers) {
    // Unquoted values run to the next white space, and a value may contain '='. Double quotes are
    // stripped only when closed, and attribute names ignore case. A name must stand alone, so
    // xhref does not match, and the first href wins. A bare name has no value, unlike href="",
    // which gives the empty string.
    const std::pair<const char*, std::optional<QString>> values[] = {
        {"href=x", "x"},         {R"(HREF="a b")", "a b"},
        {R"(href="")", ""},      {"href", std::nullopt},
        {"xhref=1 href=2", "2"}, {"href=1 href=2", "1"},
        {"href=a=b", "a=b"},     {R"(href="unclosed)", R"("unclosed)"},
    };
    for (const auto& [text, value] : values)
        EXPECT_EQ(AttributeValue(QString::fromUtf8(text), u"href"), value) << text;

    // Decimal numbers take one optional minus sign; hex takes '$' or 0x. Hex is read as 32 bits,
    // so $FFFFFFFF is -1, while a decimal above 2147483647 has no value. Trailing letters, an
    // empty string, a bare '$' and a doubled sign give no value either.
    const std::pair<const char*, std::optional<std::int32_t>> numbers[] = {
        {"12", 12},
        {"-5", -5},
        {"$ff", 255},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"12px", std::nullopt},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& [text, number] : numbers)
        EXPECT_EQ(ParseInteger(QString::fromUtf8(text)), number) << text;
}

} // namespace
