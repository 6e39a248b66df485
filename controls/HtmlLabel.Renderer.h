#pragma once
// Lays a parsed caption out into positioned pieces of text, paints them and finds the link
// under a point.
#include "HtmlLabel.Nodes.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringView>
#include <vector>

class QPainter;

struct THtmlRenderChunk {
    TFontData FFont;
    int FPosX = 0;
    int FPosY = 0;
    QString FText;
    int FWidth = 0;
    int FHeight = 0;
    const THtmlNode* FNode = nullptr; // not owned
};

// The tokens text is laid out in: each ends with the first character that is no letter or
// digit (a word with its comma, a blank, the next word); the rest of only letters and digits
// is one token. Line-break characters (CR, LF) are tokens of their own. A character outside
// the basic plane counts as one character.
std::vector<QStringView> CutTokens(QStringView AText);

// AText as painted with the mnemonic-prefix convention: "&" before a character goes, "&&"
// becomes "&", a last "&" goes.
QString StripMnemonic(const QString& AText);

class THtmlRenderer {
public:
    // The tree to lay out; not owned.
    void SetHtml(const THtmlNode* AValue) { FHtml = AValue; }
    const THtmlNode* Html() const { return FHtml; }

    void Reparse(const QRect& TextRect);
    void PaintTo(QPainter& Canvas, const QRect& TextRect) const;
    // Paints only the chunks that meet AClip (a paint asks for its damaged area, and a caption
    // of megabytes must not cost seconds per paint). Returns how many were drawn.
    int PaintTo(QPainter& Canvas, const QRect& TextRect, const QRect& AClip) const;
    void TrackMouse(int X, int Y);

    // WordBreak and AutoWidth exclude each other: switching one on switches the other off.
    bool WordBreak() const { return FWordBreak; }
    void SetWordBreak(bool AValue);
    bool AutoWidth() const { return FAutoWidth; }
    void SetAutoWidth(bool AValue);
    bool AutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool AValue) { FAutoHeight = AValue; }

    int ParsedWidth() const { return FParsedWidth; }
    int ParsedHeight() const { return FParsedHeight; }
    const QString& TextId() const { return FTextId; }
    const std::vector<THtmlRenderChunk>& Chunks() const { return FChunks; }

private:
    const THtmlNode* FHtml = nullptr;
    bool FWordBreak = false;
    std::vector<THtmlRenderChunk> FChunks;
    bool FAutoHeight = false;
    int FParsedHeight = 0;
    bool FAutoWidth = false;
    int FParsedWidth = 0;
    QString FTextId;
};
