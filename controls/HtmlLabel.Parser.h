#pragma once
// Turns an HTML label's caption into a tree of nodes. It never rejects input: whatever is no
// recognised tag stays text, and tags still open at the end close there.
#include "HtmlLabel.Nodes.h"
#include "HtmlLabel.Tags.h"

#include <QString>
#include <memory>
#include <vector>

class THtmlParser {
public:
    THtmlParser();

    void Parse(const QString& AText);
    // Appends ATag; the parser owns it. A missing tag is a programming error.
    void RegisterTag(std::unique_ptr<THtmlTag> ATag);
    void SetDefaultFont(const TFontData& AFont);
    void SetLinkUnderline(bool AValue);

    bool LinkUnderline() const { return FLinkUnderline; }
    const TFontData& DefaultFont() const { return FDefaultFont; }
    THtmlNode* Root() const { return FRoot.get(); }
    const std::vector<std::unique_ptr<THtmlTag>>& Tags() const { return FTags; }

private:
    struct TFoundTag {
        THtmlTag* tag = nullptr;
        qsizetype close = -1; // index of its ">"
        QString attributes;
    };
    // The registered tag whose text starts at AStart, or none.
    TFoundTag FindTag(const QString& AText, qsizetype AStart);
    qsizetype NextClosingBracket(const QString& AText, qsizetype AFrom);

    std::unique_ptr<THtmlNode> FRoot;
    std::vector<std::unique_ptr<THtmlTag>> FTags;
    TFontData FDefaultFont;
    bool FLinkUnderline = true;
    qsizetype FMaxNameLength = 0;
    // The first ">" at or after FBracketFrom (or -1): searches only move forward in a parse,
    // so each character is looked at once.
    qsizetype FBracketFrom = -1;
    qsizetype FBracketAt = -1;
};

// A parser with the label's five tags registered in the order a, font, br, b, div.
std::unique_ptr<THtmlParser> MakeLabelParser();
