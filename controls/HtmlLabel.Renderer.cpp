/*
 * Turns a node tree into positioned chunks and uses them to paint and to hit-test. Reparse walks
 * the tree depth first, cuts each node's text into tokens and places them left to right, wrapping
 * when word break is on. PaintTo draws the chunks that meet a clip, and TrackMouse finds the chunk
 * under a point and the nearest Id above it. Chunks point into the tree, so Reparse must run after
 * SetHtml and whenever the tree changes, before painting or hit-testing.
 */
#include "HtmlLabel.Renderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

bool IsLineBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Length of the character at AIndex (2 for a surrogate pair) and whether it is a letter or
// digit.
std::pair<qsizetype, bool> CharAt(QStringView AText, qsizetype AIndex) {
    const QChar c = AText[AIndex];
    if (c.isHighSurrogate() && AIndex + 1 < AText.size() && AText[AIndex + 1].isLowSurrogate()) {
        const char32_t code = QChar::surrogateToUcs4(c, AText[AIndex + 1]);
        return {2, QChar::isLetterOrNumber(code)};
    }
    return {1, c.isLetterOrNumber()};
}

} // namespace

// "&&a&b&" gives "&ab": "&&" keeps one "&", "&b" keeps "b", and the final "&" is dropped.
QString StripMnemonic(const QString& AText) {
    QString result;
    result.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (AText[i] == u'&' && i + 1 < AText.size())
            ++i; // the marked character (or the second "&") follows
        else if (AText[i] == u'&')
            continue;
        result.append(AText[i]);
    }
    return result;
}

// "Hi, you" gives "Hi,", " " and "you"; "a\r\nb" gives "a", "\r", "\n" and "b".
std::vector<QStringView> CutTokens(QStringView AText) {
    std::vector<QStringView> tokens;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < AText.size()) {
        if (IsLineBreak(AText[i])) {
            if (i > start)
                tokens.push_back(AText.mid(start, i - start));
            tokens.push_back(AText.mid(i, 1));
            start = ++i;
            continue;
        }
        const auto [length, word] = CharAt(AText, i);
        i += length;
        if (!word) {
            tokens.push_back(AText.mid(start, i - start));
            start = i;
        }
    }
    if (start < AText.size())
        tokens.push_back(AText.mid(start));
    return tokens;
}

void THtmlRenderer::SetWordBreak(bool AValue) {
    FWordBreak = AValue;
    if (AValue)
        FAutoWidth = false;
}

void THtmlRenderer::SetAutoWidth(bool AValue) {
    FAutoWidth = AValue;
    if (AValue)
        FWordBreak = false;
}

void THtmlRenderer::Reparse(const QRect& TextRect) {
    FChunks.clear();
    // Without a tree, the chunks are cleared but ParsedWidth and ParsedHeight keep their old
    // values.
    if (!FHtml)
        return;
    const int left = TextRect.left();
    const int right = TextRect.left() + TextRect.width(); // the exclusive right edge
    int x = left;
    int y = TextRect.top();
    FParsedWidth = 0;
    FParsedHeight = 0;

    // A break moves down by the line height of the current node's font, not by the tallest chunk
    // on the line.
    const auto lineBreak = [&](int ALineHeight) {
        FParsedWidth = std::max(FParsedWidth, x);
        x = left;
        y += ALineHeight;
    };

    // Depth first in child order, without recursion: trees may be as deep as the caption is
    // long.
    std::vector<std::pair<const THtmlNode*, std::size_t>> path{{FHtml, 0}};
    bool entering = true;
    while (!path.empty()) {
        // next is advanced before emplace_back, which may reallocate path and leave node and next
        // dangling until the next pass binds them again.
        auto& [node, next] = path.back();
        // Text is laid out only on the first visit, before the children, not again when control
        // comes back up from them.
        if (entering && !node->Text().isEmpty()) {
            // Measured for the screen, which is what the label paints on.
            const QFontMetrics metrics(node->Font().ToFont());
            const int lineHeight = metrics.height();
            const auto tokens = CutTokens(node->Text());
            for (std::size_t t = 0; t < tokens.size(); ++t) {
                const QStringView token = tokens[t];
                // CR followed by LF makes one break, and a lone CR or LF makes one each.
                if (token == u"\r") {
                    if (t + 1 < tokens.size() && tokens[t + 1] == u"\n")
                        ++t;
                    lineBreak(lineHeight);
                    continue;
                }
                if (token == u"\n") {
                    lineBreak(lineHeight);
                    continue;
                }
                // As painted: an "&" marking a letter takes no room.
                const int w = metrics.horizontalAdvance(StripMnemonic(token.toString()));
                const int h = metrics.height();
                FParsedHeight = std::max(FParsedHeight, y + h);
                // A chunk that already starts a line is never moved, so a token wider than the
                // line still goes on that line. A wrapped chunk starts below the lowest bottom so
                // far, not one line height down.
                if (FWordBreak && x + w > right && x > left) {
                    FParsedWidth = std::max(FParsedWidth, x);
                    x = left;
                    y = FParsedHeight;
                    FParsedHeight += h;
                }
                FChunks.push_back({node->Font(), x, y, token.toString(), w, h, node});
                x += w;
                FParsedWidth = std::max(FParsedWidth, x);
            }
        }
        if (next < node->Nodes().size()) {
            const THtmlNode* child = node->Nodes()[next++].get();
            path.emplace_back(child, 0);
            entering = true;
        } else {
            path.pop_back();
            entering = false;
        }
    }
    // Two is added after the walk, so even an empty tree reports a height of 2.
    FParsedHeight += 2;
}

void THtmlRenderer::PaintTo(QPainter& Canvas, const QRect& TextRect) const {
    PaintTo(Canvas, TextRect, TextRect);
}

int THtmlRenderer::PaintTo(QPainter& Canvas, const QRect& TextRect, const QRect& AClip) const {
    // Chunks lie in layout order, their tops never going up: the first that reaches into the
    // clip is found by halving, and the walk stops below it.
    const auto first = std::partition_point(FChunks.begin(), FChunks.end(), [&](const auto& c) {
        return c.FPosY + c.FHeight <= AClip.top();
    });
    Canvas.save();
    Canvas.setBrush(Qt::NoBrush);
    int drawn = 0;
    for (auto chunk = first; chunk != FChunks.end() && chunk->FPosY <= AClip.bottom(); ++chunk) {
        // Chunks entirely left or right of the clip are skipped, but the walk carries on past
        // them.
        if (chunk->FPosX > AClip.right() || chunk->FPosX + chunk->FWidth < AClip.left())
            continue;
        Canvas.setFont(chunk->FFont.ToFont());
        Canvas.setPen(ColorOf(chunk->FFont.FColor));
        // The text area runs from the chunk's position to TextRect's bottom-right corner, and
        // TextShowMnemonic hides the "&" whose room StripMnemonic left out of the width.
        const QRect area(QPoint(chunk->FPosX, chunk->FPosY), TextRect.bottomRight());
        Canvas.drawText(area,
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                        chunk->FText);
        ++drawn;
    }
    Canvas.restore();
    return drawn;
}

void THtmlRenderer::TrackMouse(int X, int Y) {
    FTextId.clear();
    // The first chunk in layout order whose half-open box holds the point wins.
    const auto hit = std::find_if(FChunks.begin(), FChunks.end(), [X, Y](const auto& chunk) {
        return X >= chunk.FPosX && X < chunk.FPosX + chunk.FWidth && Y >= chunk.FPosY &&
               Y < chunk.FPosY + chunk.FHeight;
    });
    if (hit == FChunks.end())
        return;
    // Walking up the parents lets text inside a bold run within a link still return the link's Id;
    // with no Id anywhere above, TextId stays empty.
    for (const THtmlNode* node = hit->FNode; node; node = node->Parent())
        if (!node->Id().isEmpty()) {
            FTextId = node->Id();
            return;
        }
}
