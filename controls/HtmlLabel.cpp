#include "HtmlLabel.h"

#include "uApplication.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

THtmlLabel::THtmlLabel(QWidget* AParent, const QString& AName)
    : TCustomControl(AParent, AName), FParser(MakeLabelParser()),
      FRenderer(std::make_unique<THtmlRenderer>()) {
    setMouseTracking(true);
    FRenderer->SetHtml(FParser->Root());
    QFont base = font();
    base.setFamily(QStringLiteral("Arial"));
    setFont(base); // parses the (empty) caption through changeEvent
    ParseCaption();
}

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

void THtmlLabel::SetCaption(const QString& AValue) {
    FCaption = AValue;
    ParseCaption();
}

void THtmlLabel::SetLinkUnderline(bool AValue) {
    if (AValue == FParser->LinkUnderline())
        return;
    FParser->SetLinkUnderline(AValue);
    ParseCaption();
}

void THtmlLabel::ParseCaption() {
    if (!FParser)
        return; // a font change while the base class is being built
    TFontData base;
    base.Assign(font(), ToTColor(palette().color(QPalette::WindowText)));
    FParser->SetDefaultFont(base);
    FParser->Parse(FCaption);
    Relayout();
}

void THtmlLabel::Relayout() {
    FRenderer->Reparse(ClientRect());
    FWidth = width();
    FitSize();
    updateGeometry(); // a layout holding the label asks its size again
    update();
}

QSize THtmlLabel::sizeHint() const {
    return QSize(AutoWidth() ? FRenderer->ParsedWidth() : width(),
                 AutoHeight() ? FRenderer->ParsedHeight() : height());
}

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

void THtmlLabel::Paint(QPainter& ACanvas, const QRect& AClipRect) {
    FitSize();
    if (!AutoWidth() && WordBreak() && width() != FWidth)
        Relayout();
    if (!FTransparent)
        ACanvas.fillRect(rect(), Color());
    FRenderer->PaintTo(ACanvas, ClientRect(), AClipRect);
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
