/*
 * Holds a font as plain values that convert to and from QFont, with the colour kept beside it, and
 * a tree of nodes that own their children through unique_ptr and point back to their parent. Both
 * Clear and the destructor free the tree without recursion, however deep it is.
 */
#include "HtmlLabel.Nodes.h"

#include <algorithm>

void TFontData::Assign(const QFont& Source, TColor AColor) {
    FName = Source.family();
    FColor = AColor;
    // A font sized in pixels reports no positive point size, so it is stored negated: a 12-pixel
    // font gives -12.
    FSize = Source.pointSize() > 0 ? Source.pointSize() : -Source.pixelSize();
    FStyle = (Source.bold() ? fsBold : 0) | (Source.italic() ? fsItalic : 0) |
             (Source.underline() ? fsUnderline : 0) | (Source.strikeOut() ? fsStrikeOut : 0);
}

void TFontData::SetFont(QFont& Font) const {
    if (!FName.isEmpty())
        Font.setFamily(FName);
    // Sizes beyond any screen are capped, so a caption cannot make painting unbounded.
    constexpr int kLargest = 1000;
    // A zero size leaves the font's own size untouched.
    if (FSize > 0)
        Font.setPointSize(std::min(FSize, kLargest));
    else if (FSize < 0)
        Font.setPixelSize(FSize < -kLargest ? kLargest : -FSize);
    Font.setBold(FStyle & fsBold);
    Font.setItalic(FStyle & fsItalic);
    Font.setUnderline(FStyle & fsUnderline);
    Font.setStrikeOut(FStyle & fsStrikeOut);
}

QFont TFontData::ToFont() const {
    QFont font;
    SetFont(font);
    return font;
}

THtmlNode::~THtmlNode() {
    Clear();
    if (FParent) {
        auto& siblings = FParent->FNodes;
        const auto self = std::find_if(siblings.begin(), siblings.end(),
                                       [this](const auto& node) { return node.get() == this; });
        if (self != siblings.end()) {
            // The unique_ptr is released before erasing, or erase would delete this node a second
            // time.
            self->release(); // being destroyed already
            siblings.erase(self);
        }
    }
}

void THtmlNode::Clear() {
    // Flatten the subtree first: every node then dies with no children of its own.
    std::vector<std::unique_ptr<THtmlNode>> doomed = std::move(FNodes);
    FNodes.clear();
    // An index, not an iterator, is needed: push_back grows doomed while it is walked. Each node's
    // children are moved to the end of doomed, so when doomed is destroyed each node has no parent
    // and no children, and its destructor does nothing further.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        doomed[i]->FParent = nullptr;
        for (auto& child : doomed[i]->FNodes)
            doomed.push_back(std::move(child));
        doomed[i]->FNodes.clear();
    }
}

THtmlNode* THtmlNode::Add(std::unique_ptr<THtmlNode> ANode) {
    ANode->FParent = this;
    FNodes.push_back(std::move(ANode));
    return FNodes.back().get();
}
