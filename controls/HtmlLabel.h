#pragma once
// A windowless label showing a caption in a small subset of HTML: coloured and sized runs of
// text (font), bold text (b), line breaks (br), a grey separator (div) and links (a) that
// report their href to the owner through OnLinkClick when the left button goes down on them.
// The caption's base font is the label's font, its base colour the palette's text colour.
#include "HtmlLabel.Parser.h"
#include "HtmlLabel.Renderer.h"
#include "uCustomControl.h"

#include <functional>
#include <memory>

using TLinkClickEvent = std::function<void(TEventSender Sender, const QString& LinkId)>;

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

    // Raised with the link's href when the left button goes down on a link that has one.
    TLinkClickEvent OnLinkClick;

protected:
    void Paint(QPainter& ACanvas, const QRect& AClipRect) override;
    void changeEvent(QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    // Parses the caption with the label's font as the default font, then lays it out.
    void ParseCaption();
    // Lays the parsed caption out for the client area and follows AutoHeight and AutoWidth.
    void Relayout();
    void FitSize();
    bool OverLink(const QPoint& APos);

    std::unique_ptr<THtmlParser> FParser;
    std::unique_ptr<THtmlRenderer> FRenderer;
    QString FCaption;
    int FWidth = -1; // the width at the last word-wrapping layout
    Qt::CursorShape FLinkCursor = Qt::PointingHandCursor;
    bool FTransparent = false;
    bool FFitting = false;
};
