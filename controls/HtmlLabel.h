#pragma once
// A windowless label showing a caption in a small subset of HTML: coloured and sized runs of
// text (font), bold text (b), line breaks (br), a grey separator (div) and links (a) that
// report their href to the owner through OnLinkClick when the left button goes down on them.
// The caption's base font is the label's font, its base colour the palette's text colour.
//
// Keyboard: a label with links takes the focus with Tab, one link at a time (Tab and Shift+Tab
// move between its links before leaving it); Return or Space raise OnLinkClick for the focused
// link, which wears a focus frame in the text colour. A link whose text marks a letter with
// "&" is also reached with Alt and that letter.
#include "HtmlLabel.Parser.h"
#include "HtmlLabel.Renderer.h"
#include "uCustomControl.h"

#include <QKeySequence>
#include <functional>
#include <memory>
#include <vector>

using TLinkClickEvent = std::function<void(TEventSender Sender, const QString& LinkId)>;

// One link of the laid-out caption.
struct THtmlLink {
    const THtmlNode* Node = nullptr; // the link's node in the parsed caption; not owned
    QString Href;                    // empty for a link without one, which raises nothing
    QString Text;                    // as written, "&" marks included
    QRect Rect;                      // the part of the label its text takes
};

class THtmlLabel : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool AutoHeight READ AutoHeight WRITE SetAutoHeight)
    Q_PROPERTY(bool AutoWidth READ AutoWidth WRITE SetAutoWidth)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(bool WordBreak READ WordBreak WRITE SetWordBreak)
    Q_PROPERTY(Qt::CursorShape LinkCursor READ LinkCursor WRITE SetLinkCursor)
    Q_PROPERTY(bool LinkUnderline READ LinkUnderline WRITE SetLinkUnderline)

public:
    explicit THtmlLabel(QWidget* AParent = nullptr, const QString& AName = {});
    ~THtmlLabel() override;

    // Not transparent: the label fills its area with Color before drawing the text.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool AValue);
    bool AutoHeight() const { return FRenderer->AutoHeight(); }
    void SetAutoHeight(bool AValue);
    bool AutoWidth() const { return FRenderer->AutoWidth(); }
    void SetAutoWidth(bool AValue);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    bool WordBreak() const { return FRenderer->WordBreak(); }
    void SetWordBreak(bool AValue);
    Qt::CursorShape LinkCursor() const { return FLinkCursor; }
    void SetLinkCursor(Qt::CursorShape AValue) { FLinkCursor = AValue; }
    bool LinkUnderline() const { return FParser->LinkUnderline(); }
    void SetLinkUnderline(bool AValue);

    // In a Qt layout, a label sized to its text asks for the laid-out text's size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    const THtmlParser& Parser() const { return *FParser; }
    const THtmlRenderer& Renderer() const { return *FRenderer; }

    // The caption as plain text: the words, separators and line breaks, mnemonic marks gone.
    QString PlainText() const;
    // The links of the laid-out caption, in reading order.
    const std::vector<THtmlLink>& Links() const { return FLinks; }
    // The link that has (or last had) the keyboard focus; -1 when no link can take it.
    int FocusedLink() const { return FFocusedLink; }
    // Raises OnLinkClick for link AIndex when it has an href.
    void ActivateLink(int AIndex);

    // Raised with the link's href when the left button goes down on a link that has one.
    TLinkClickEvent OnLinkClick;

protected:
    void Paint(QPainter& ACanvas, const QRect& AClipRect) override;
    void changeEvent(QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    bool focusNextPrevChild(bool ANext) override;
    bool event(QEvent* AEvent) override;

private:
    // Parses the caption with the label's font as the default font, then lays it out.
    void ParseCaption();
    // Lays the parsed caption out for the client area and follows AutoHeight and AutoWidth.
    void Relayout();
    void FitSize();
    bool OverLink(const QPoint& APos);
    // Collects the links from the layout; the focus and the mnemonics follow them.
    void CollectLinks();
    void UpdateMnemonics();
    // The next link after (ANext) or before AFrom that has an href, or -1.
    int NextFocusableLink(int AFrom, bool ANext) const;

    std::unique_ptr<THtmlParser> FParser;
    std::unique_ptr<THtmlRenderer> FRenderer;
    QString FCaption;
    int FWidth = -1; // the width at the last word-wrapping layout
    Qt::CursorShape FLinkCursor = Qt::PointingHandCursor;
    bool FTransparent = false;
    bool FFitting = false;
    std::vector<THtmlLink> FLinks;
    int FFocusedLink = -1;
    QList<QKeySequence> FMnemonicKeys;
    QList<int> FMnemonicIds; // the grabbed shortcut of each of FMnemonicKeys
};
