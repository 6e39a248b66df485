#pragma once
// The parsed form of an HTML label's caption: a tree of nodes, each with a detached copy of
// the font its text is drawn in.
#include "uCustomControl.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// Colours are TColor values: red in the low byte, then green, then blue ($5196ff is red 255,
// green 150, blue 81).
constexpr TColor clBlack = 0x000000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clSilver = 0xC0C0C0;

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

// A detached copy of a font. A positive size is in points, a negative one in pixels.
struct TFontData {
    QString FName;
    TColor FColor = clBlack;
    int FSize = 0;
    TFontStyles FStyle = 0;

    void Assign(const TFontData& Source) { *this = Source; }
    // The colour of a font object is not part of it in Qt: it comes separately.
    void Assign(const QFont& Source, TColor AColor);
    // Writes name, size and style into Font (its colour is FColor).
    void SetFont(QFont& Font) const;
    QFont ToFont() const;
    TFontData Clone() const { return *this; }
    bool operator==(const TFontData&) const = default;
};

class THtmlNode {
public:
    THtmlNode() = default;
    // Leaves its parent's list first (the parent does not free it again); frees its
    // children without recursion, so trees of any depth can go.
    virtual ~THtmlNode();
    THtmlNode(const THtmlNode&) = delete;
    THtmlNode& operator=(const THtmlNode&) = delete;

    // Detaches and frees all children.
    void Clear();
    void SetFont(const TFontData& AFont) { FFont = AFont; }
    // Appends ANode as the last child and returns it.
    THtmlNode* Add(std::unique_ptr<THtmlNode> ANode);

    const std::vector<std::unique_ptr<THtmlNode>>& Nodes() const { return FNodes; }
    THtmlNode* Parent() const { return FParent; }
    const QString& Text() const { return FText; }
    void SetText(const QString& AValue) { FText = AValue; }
    const TFontData& Font() const { return FFont; }
    TFontData& Font() { return FFont; }
    const QString& Id() const { return FId; }
    void SetId(const QString& AValue) { FId = AValue; }

private:
    std::vector<std::unique_ptr<THtmlNode>> FNodes;
    THtmlNode* FParent = nullptr; // not owned
    QString FText;
    TFontData FFont;
    QString FId;
};
