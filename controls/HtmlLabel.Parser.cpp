/*
 * Builds a node tree from the caption in one left-to-right pass. A "<" begins a tag only when a
 * registered tag name follows it, ending at a blank or at the next ">"; otherwise it stays text.
 * Each tag's node takes the font of the node it opens inside, and then the tag's attributes change
 * it. Text between tags becomes text nodes in the font of the innermost open node. A stack of
 * enclosing tags tracks nesting, and a closing tag is recognised only for the tag open at that
 * moment.
 */
#include "HtmlLabel.Parser.h"

#include <cassert>

THtmlParser::THtmlParser() : FRoot(std::make_unique<THtmlNode>()) {}

void THtmlParser::RegisterTag(std::unique_ptr<THtmlTag> ATag) {
    assert(ATag);
    // Link tags take the current underline setting now, and SetLinkUnderline updates them later.
    if (auto* link = dynamic_cast<TLinkTag*>(ATag.get()))
        link->FLinkUnderline = FLinkUnderline;
    // FMaxNameLength limits how far FindTag reads a name.
    FMaxNameLength = std::max(FMaxNameLength, ATag->Name().size());
    FTags.push_back(std::move(ATag));
}

void THtmlParser::SetDefaultFont(const TFontData& AFont) {
    FDefaultFont = AFont;
    FRoot->SetFont(AFont);
}

void THtmlParser::SetLinkUnderline(bool AValue) {
    FLinkUnderline = AValue;
    for (const auto& tag : FTags)
        if (auto* link = dynamic_cast<TLinkTag*>(tag.get()))
            link->FLinkUnderline = AValue;
}

qsizetype THtmlParser::NextClosingBracket(const QString& AText, qsizetype AFrom) {
    // The cached ">" is searched again only when AFrom is before the last search start or past the
    // ">" found. If no ">" was found, moving forward cannot find one, so -1 stays cached.
    if (FBracketFrom < 0 || AFrom < FBracketFrom || (FBracketAt >= 0 && AFrom > FBracketAt)) {
        FBracketAt = AText.indexOf(u'>', AFrom);
        FBracketFrom = AFrom;
    }
    return FBracketAt;
}

THtmlParser::TFoundTag THtmlParser::FindTag(const QString& AText, qsizetype AStart) {
    const qsizetype close = NextClosingBracket(AText, AStart);
    if (close < 0)
        return {};
    // A name longer than every registered one matches none; looking further is not needed.
    const qsizetype reach = std::min(close - AStart, FMaxNameLength + 1);
    const QStringView head = QStringView(AText).mid(AStart, reach);
    const qsizetype blank = head.indexOf(u' ');
    if (blank < 0 && reach < close - AStart)
        return {};
    const QStringView name = blank < 0 ? head : head.left(blank);
    for (const auto& tag : FTags)
        if (name.compare(tag->Name(), Qt::CaseInsensitive) == 0) {
            // Attributes run from after the first blank to the ">"; a tag with no blank gets an
            // empty string.
            const qsizetype attributes = blank < 0 ? close : AStart + blank + 1;
            return {tag.get(), close, AText.mid(attributes, close - attributes)};
        }
    return {};
}

void THtmlParser::Parse(const QString& AText) {
    // FRoot keeps its font through Clear, so a default font set earlier still applies.
    FRoot->Clear();
    // The bracket cache belongs to the previous text and must not carry over.
    FBracketFrom = FBracketAt = -1;
    THtmlNode* node = FRoot.get();
    THtmlTag* open = nullptr;
    std::vector<THtmlTag*> stack;
    qsizetype pending = 0;
    const qsizetype length = AText.size();

    const auto emitText = [&](qsizetype AEnd) {
        if (AEnd <= pending)
            return;
        auto text = std::make_unique<THtmlNode>();
        text->SetText(AText.mid(pending, AEnd - pending));
        text->SetFont(node->Font());
        node->Add(std::move(text));
    };

    for (qsizetype p = 0; p < length; ++p) {
        if (AText[p] != u'<')
            continue;
        // Closing tags of any other tag fall through to the opening search below. There the name
        // starts with "/", which matches none of the label's tags, so they stay text.
        if (open && open->RequireClosure() && p + 2 < length && AText[p + 1] == u'/') {
            if (const TFoundTag found = FindTag(AText, p + 2); found.tag == open) {
                emitText(p);
                p = found.close;
                pending = p + 1;
                open = stack.back();
                stack.pop_back();
                node = node->Parent();
                continue;
            }
        }
        if (p + 1 >= length)
            continue;
        TFoundTag found = FindTag(AText, p + 1);
        if (!found.tag)
            continue; // stays text
        emitText(p);
        p = found.close;
        pending = p + 1;
        // The enclosing tag is pushed, null at the top level, so a closing tag or a tag that needs
        // no closure can bring it back.
        stack.push_back(open);
        open = found.tag;
        auto created = open->CreateNode();
        // The font is inherited before ApplyAttributes runs, so attributes change a copy of the
        // enclosing font.
        created->SetFont(node->Font());
        node = node->Add(std::move(created));
        open->ApplyAttributes(found.attributes, node);
        // A tag that needs no closure is left at once, so the text after it goes to the enclosing
        // node.
        if (!open->RequireClosure()) {
            open = stack.back();
            stack.pop_back();
            node = node->Parent();
        }
    }
    // Trailing text is emitted; tags still open at the end are left open, and nothing is reported.
    emitText(length);
}

std::unique_ptr<THtmlParser> MakeLabelParser() {
    auto parser = std::make_unique<THtmlParser>();
    parser->RegisterTag(std::make_unique<TLinkTag>());
    parser->RegisterTag(std::make_unique<TFontTag>());
    parser->RegisterTag(std::make_unique<TLineBreakTag>());
    parser->RegisterTag(std::make_unique<TBoldTag>());
    parser->RegisterTag(std::make_unique<TDivTag>());
    return parser;
}
