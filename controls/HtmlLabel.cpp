/*
 * Keeps the caption, a parser that turns it into a node tree, and a renderer that lays that tree
 * out into positioned chunks and paints them. Setters and font or palette changes call
 * ParseCaption, which parses with the label's current font and text colour and then calls
 * Relayout. Relayout lays the tree out for the client area, fits the size, rebuilds FLinks and
 * repaints. The focused link index, the focus policy and the grabbed mnemonic shortcuts are all
 * derived from FLinks, so any change to the layout must go through Relayout to keep them in step.
 */
#include "HtmlLabel.h"

#include "HtmlLabel.Accessible.h"
#include "uApplication.h"

#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <utility>

THtmlLabel::THtmlLabel(QWidget* AParent, const QString& AName)
    : TCustomControl(AParent, AName), FParser(MakeLabelParser()),
      FRenderer(std::make_unique<THtmlRenderer>()) {
    setMouseTracking(true);
    // The renderer gets the parser's root only here; Relayout later passes just the client rect,
    // so layouts always read from this root.
    FRenderer->SetHtml(FParser->Root());
    QFont base = font();
    base.setFamily(QStringLiteral("Arial"));
    setFont(base); // parses the (empty) caption through changeEvent
    // setFont sends no FontChange when the resolved font is already the same, so the caption is
    // parsed here in any case.
    ParseCaption();
}

// The renderer was given the parser's root, so it is released before the parser that holds that
// tree.
THtmlLabel::~THtmlLabel() {
    FRenderer.reset();
    FParser.reset();
}

void THtmlLabel::SetTransparent(bool AValue) {
    FTransparent = AValue;
    update();
}

void THtmlLabel::SetAutoHeight(bool AValue) {
    FRenderer->SetAutoHeight(AValue);
    Relayout();
}

void THtmlLabel::SetAutoWidth(bool AValue) {
    FRenderer->SetAutoWidth(AValue);
    Relayout();
}

void THtmlLabel::SetWordBreak(bool AValue) {
    FRenderer->SetWordBreak(AValue);
    Relayout();
}

// The caption is reparsed even when unchanged, but HtmlLabelTextChanged is raised only on a real
// change.
void THtmlLabel::SetCaption(const QString& AValue) {
    const bool changed = AValue != FCaption;
    FCaption = AValue;
    ParseCaption();
    if (changed)
        HtmlLabelTextChanged(this);
}

void THtmlLabel::SetLinkUnderline(bool AValue) {
    if (AValue == FParser->LinkUnderline())
        return;
    FParser->SetLinkUnderline(AValue);
    ParseCaption();
}

// The base font and colour are read fresh on every parse, which is how font and palette changes
// reach the caption.
void THtmlLabel::ParseCaption() {
    if (!FParser)
        return; // a font change while the base class is being built
    TFontData base;
    base.Assign(font(), ToTColor(palette().color(QPalette::WindowText)));
    FParser->SetDefaultFont(base);
    FParser->Parse(FCaption);
    Relayout();
}

// Order matters: FitSize reads the parsed size, and CollectLinks reads chunk positions, so both
// come after Reparse. FWidth lets resizeEvent and Paint skip re-wrapping when the width is
// unchanged.
void THtmlLabel::Relayout() {
    FRenderer->Reparse(ClientRect());
    FWidth = width();
    FitSize();
    CollectLinks();
    updateGeometry(); // a layout holding the label asks its size again
    update();
}

// Each chunk is mapped to its nearest ancestor whose id starts with "link:" (case ignored). The
// walk records every node it passes in linkOf, including nodes with no link (mapped to null), so
// later chunks stop at the first node already known.
void THtmlLabel::CollectLinks() {
    // The link each node lies in, found once per node: captions may nest deeply.
    QHash<const THtmlNode*, const THtmlNode*> linkOf;
    const auto findLink = [&linkOf](const THtmlNode* ANode) {
        QList<const THtmlNode*> path;
        const THtmlNode* link = nullptr;
        for (const THtmlNode* node = ANode; node; node = node->Parent()) {
            if (auto known = linkOf.constFind(node); known != linkOf.constEnd()) {
                link = *known;
                break;
            }
            path.append(node);
            if (node->Id().startsWith(kLinkPrefix, Qt::CaseInsensitive)) {
                link = node;
                break;
            }
        }
        for (const THtmlNode* node : std::as_const(path))
            linkOf.insert(node, link);
        return link;
    };
    // The href of the focused link is saved before FLinks is cleared, so the focus can be found
    // again afterwards.
    const QString focusedHref = FFocusedLink >= 0 && FFocusedLink < int(FLinks.size())
                                    ? FLinks[FFocusedLink].Href
                                    : QString();
    FLinks.clear();
    for (const THtmlRenderChunk& chunk : FRenderer->Chunks()) {
        const THtmlNode* link = findLink(chunk.FNode);
        if (!link)
            continue;
        const QRect rect(chunk.FPosX, chunk.FPosY, chunk.FWidth, chunk.FHeight);
        // Consecutive chunks of the same link node merge into one entry, with their texts joined
        // and their rects united. A link wrapped over two lines becomes one entry whose rect
        // covers both lines. A run of link A, then link B, then A again gives three entries.
        if (FLinks.empty() || FLinks.back().Node != link)
            FLinks.push_back({link, link->Id().mid(kLinkPrefix.size()), {}, rect});
        FLinks.back().Text += chunk.FText;
        FLinks.back().Rect |= rect;
    }
    // The focus stays on the same link when the caption is laid out again.
    int focused = -1;
    // Links with empty hrefs never match. When no link matches, the first link with an href takes
    // the focus, or -1 when there is none.
    for (int i = 0; i < int(FLinks.size()) && focused < 0; ++i)
        if (!FLinks[i].Href.isEmpty() && FLinks[i].Href == focusedHref)
            focused = i;
    FFocusedLink = focused >= 0 ? focused : NextFocusableLink(-1, true);
    // The label joins the Tab chain only while it has a focusable link.
    setFocusPolicy(FFocusedLink >= 0 ? Qt::TabFocus : Qt::NoFocus);
    UpdateMnemonics();
}

// One key per link, kept at the link's index, so event() can turn a shortcut id back into a link
// index. Links without an href get an empty key and id 0. Shortcuts are released and grabbed again
// only when the key list changes.
void THtmlLabel::UpdateMnemonics() {
    QList<QKeySequence> keys;
    for (const THtmlLink& link : FLinks)
        keys.append(link.Href.isEmpty() ? QKeySequence() : QKeySequence::mnemonic(link.Text));
    if (keys == FMnemonicKeys)
        return;
    for (int id : std::as_const(FMnemonicIds))
        if (id)
            releaseShortcut(id);
    FMnemonicIds.clear();
    for (const QKeySequence& key : std::as_const(keys))
        FMnemonicIds.append(key.isEmpty() ? 0 : grabShortcut(key));
    FMnemonicKeys = keys;
}

// Walking backwards from -1 starts at the last link. With 3 links, (-1, false) tries 2, 1 and 0;
// (0, false) tries nothing and gives -1.
int THtmlLabel::NextFocusableLink(int AFrom, bool ANext) const {
    const int count = int(FLinks.size());
    for (int i = ANext ? AFrom + 1 : (AFrom < 0 ? count - 1 : AFrom - 1); i >= 0 && i < count;
         i += ANext ? 1 : -1)
        if (!FLinks[i].Href.isEmpty())
            return i;
    return -1;
}

// The nodes are walked depth first with an explicit stack, pushing children in reverse so that
// they pop in document order.
QString THtmlLabel::PlainText() const {
    QString text;
    QList<const THtmlNode*> pending{FParser->Root()};
    while (!pending.isEmpty()) {
        const THtmlNode* node = pending.takeLast();
        if (!node)
            continue;
        text += node->Text();
        const auto& children = node->Nodes();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.append(it->get());
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return StripMnemonic(text);
}

void THtmlLabel::ActivateLink(int AIndex) {
    if (AIndex < 0 || AIndex >= int(FLinks.size()))
        return;
    const QString href = FLinks[AIndex].Href;
    if (!href.isEmpty() && OnLinkClick)
        OnLinkClick(this, href);
}

// The parsed size is used only for the dimensions set to follow the text; the other dimension
// stays at its current size.
QSize THtmlLabel::sizeHint() const {
    return QSize(AutoWidth() ? FRenderer->ParsedWidth() : width(),
                 AutoHeight() ? FRenderer->ParsedHeight() : height());
}

// SetHeight or SetWidth can resize the label, which leads back here through resizeEvent and
// Relayout; FFitting stops that re-entry. With top, bottom or client alignment the width is set by
// the parent, so AutoWidth leaves it alone.
void THtmlLabel::FitSize() {
    if (FFitting)
        return;
    FFitting = true;
    if (AutoHeight() && height() != FRenderer->ParsedHeight())
        SetHeight(FRenderer->ParsedHeight());
    const bool stretched = Align() == alTop || Align() == alBottom || Align() == alClient;
    if (AutoWidth() && !stretched && width() != FRenderer->ParsedWidth())
        SetWidth(FRenderer->ParsedWidth());
    FFitting = false;
}

// Word wrapping follows the current width even when no resizeEvent reported the change. The focus
// frame is clipped to the label.
void THtmlLabel::Paint(QPainter& ACanvas, const QRect& AClipRect) {
    FitSize();
    if (!AutoWidth() && WordBreak() && width() != FWidth)
        Relayout();
    if (!FTransparent)
        ACanvas.fillRect(rect(), Color());
    FRenderer->PaintTo(ACanvas, ClientRect(), AClipRect);
    if (hasFocus() && FFocusedLink >= 0)
        DrawFocusFrame(ACanvas, FLinks[FFocusedLink].Rect.intersected(rect()),
                       palette().color(QPalette::WindowText), 1);
}

void THtmlLabel::changeEvent(QEvent* AEvent) {
    HandleExceptions([&] {
        TCustomControl::changeEvent(AEvent);
        if (AEvent->type() == QEvent::FontChange || AEvent->type() == QEvent::PaletteChange)
            ParseCaption();
    });
}

void THtmlLabel::resizeEvent(QResizeEvent* AEvent) {
    HandleExceptions([&] {
        TCustomControl::resizeEvent(AEvent);
        if (WordBreak() && width() != FWidth)
            Relayout();
    });
}

// TrackMouse updates the renderer's text id for the point; only ids with the link prefix count as
// links.
bool THtmlLabel::OverLink(const QPoint& APos) {
    FRenderer->TrackMouse(APos.x(), APos.y());
    return FRenderer->TextId().startsWith(kLinkPrefix, Qt::CaseInsensitive);
}

void THtmlLabel::mouseMoveEvent(QMouseEvent* AEvent) {
    HandleExceptions([&] {
        if (OverLink(AEvent->position().toPoint()))
            setCursor(FLinkCursor);
        else
            unsetCursor();
        TCustomControl::mouseMoveEvent(AEvent);
    });
}

// Return, Enter or Space with no modifier other than the keypad one activates the focused link;
// all other keys go to the base class.
void THtmlLabel::keyPressEvent(QKeyEvent* AEvent) {
    HandleExceptions([&] {
        const int key = AEvent->key();
        const bool activates =
            key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        if (activates && !(AEvent->modifiers() & ~Qt::KeypadModifier) && FFocusedLink >= 0) {
            ActivateLink(FFocusedLink);
            AEvent->accept();
            return;
        }
        TCustomControl::keyPressEvent(AEvent);
    });
}

// Tab enters at the first link and Shift+Tab at the last; any other reason keeps the link that was
// focused before.
void THtmlLabel::focusInEvent(QFocusEvent* AEvent) {
    HandleExceptions([&] {
        if (AEvent->reason() == Qt::TabFocusReason)
            FFocusedLink = NextFocusableLink(-1, true);
        else if (AEvent->reason() == Qt::BacktabFocusReason)
            FFocusedLink = NextFocusableLink(-1, false);
        TCustomControl::focusInEvent(AEvent);
        update();
        HtmlLabelFocusLink(this);
    });
}

void THtmlLabel::focusOutEvent(QFocusEvent* AEvent) {
    HandleExceptions([&] {
        TCustomControl::focusOutEvent(AEvent);
        update();
    });
}

// While the label has focus, Tab and Shift+Tab step through its links; the focus leaves the label
// only after the last link in that direction.
bool THtmlLabel::focusNextPrevChild(bool ANext) {
    if (hasFocus()) {
        const int next = NextFocusableLink(FFocusedLink, ANext);
        if (next >= 0) {
            FFocusedLink = next;
            update();
            HtmlLabelFocusLink(this);
            return true;
        }
    }
    return TCustomControl::focusNextPrevChild(ANext);
}

// FMnemonicIds is index-aligned with FLinks, so the position of the shortcut id is the index of
// the link.
bool THtmlLabel::event(QEvent* AEvent) {
    if (AEvent->type() == QEvent::Shortcut) {
        const int index =
            int(FMnemonicIds.indexOf(static_cast<QShortcutEvent*>(AEvent)->shortcutId()));
        if (index >= 0) {
            HandleExceptions([&] {
                FFocusedLink = index;
                setFocus(Qt::ShortcutFocusReason);
                update();
                ActivateLink(index);
            });
            return true;
        }
    }
    return TCustomControl::event(AEvent);
}

// Clicks use the renderer's id under the pointer, not FLinks, so a link needs no focus to be
// clicked.
void THtmlLabel::mousePressEvent(QMouseEvent* AEvent) {
    HandleExceptions([&] {
        if (AEvent->button() == Qt::LeftButton && OverLink(AEvent->position().toPoint())) {
            const QString id = FRenderer->TextId().mid(kLinkPrefix.size());
            if (!id.isEmpty() && OnLinkClick)
                OnLinkClick(this, id);
        }
        TCustomControl::mousePressEvent(AEvent);
    });
}
