/*
 * Draws the panel's rounded background for one of four states: white alone, two fixed gradients,
 * or the panel's own colours as a gradient or a glass look. Each setter stores its value and
 * schedules a repaint. Paint draws into an image kept at the panel's size and copies the clipped
 * part to the screen. DrawBackground and RoundedRect are static, so code outside a panel can draw
 * the same look.
 */
#include "uItemPanel.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// The size of the square each corner arc is drawn in, so the corners have a radius of 3.
constexpr qreal ArcSize = 6;

struct TLook {
    QColor Top;
    QColor Bottom;
    QColor Border;
};

void FillGradient(QPainter& ACanvas, const QPainterPath& APath, qreal ATop, qreal ABottom,
                  const QColor& AFrom, const QColor& ATo) {
    QLinearGradient gradient(0, ATop, 0, ABottom);
    gradient.setColorAt(0, AFrom);
    gradient.setColorAt(1, ATo);
    ACanvas.fillPath(APath, gradient);
}

// Stroked one pixel short of the width and height, so the 1-pixel line falls on the last row and
// column rather than outside the image.
void Outline(QPainter& ACanvas, const QSize& ASize, const QColor& ABorder) {
    ACanvas.strokePath(TCustomItemPanel::RoundedRect(0, 0, ASize.width() - 1, ASize.height() - 1),
                       QPen(ABorder, 1));
}

} // namespace

TCustomItemPanel::TCustomItemPanel(QWidget* AParent, const QString& AName)
    : TCustomControl(AParent, AName) {
    // The background covers every pixel, so nothing need be erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCustomItemPanel::SetState(TItemPanelState AValue) {
    FState = AValue;
    update();
}

void TCustomItemPanel::SetStyle(TItemPanelStyle AValue) {
    FStyle = AValue;
    update();
}

void TCustomItemPanel::SetBorderColor(TColor AValue) {
    FBorderColor = AValue;
    update();
}

void TCustomItemPanel::SetGradientBegin(TColor AValue) {
    FGradientBegin = AValue;
    update();
}

void TCustomItemPanel::SetGradientEnd(TColor AValue) {
    FGradientEnd = AValue;
    update();
}

QPainterPath TCustomItemPanel::RoundedRect(qreal AX, qreal AY, qreal AWidth, qreal AHeight) {
    // Four quarter arcs clockwise from the top left corner, joined by straight edges, and the
    // left edge drawn back up to where the first arc starts.
    const qreal r = ArcSize;
    QPainterPath path;
    path.arcMoveTo(AX, AY, r, r, 180);
    path.arcTo(AX, AY, r, r, 180, -90);
    path.arcTo(AX + AWidth - r, AY, r, r, 90, -90);
    path.arcTo(AX + AWidth - r, AY + AHeight - r, r, r, 0, -90);
    path.arcTo(AX, AY + AHeight - r, r, r, 270, -90);
    path.lineTo(AX, AY + AHeight - r);
    // Ends on the left edge half an arc below the top, where arcMoveTo began: for r = 6 that is AY
    // + 3.
    path.lineTo(AX, AY + int(r) / 2);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

void TCustomItemPanel::DrawBackground(QPainter& ACanvas, const QSize& ASize, TItemPanelState AState,
                                      TItemPanelStyle AStyle, TColor ABorder, TColor ABegin,
                                      TColor AEnd) {
    const int w = ASize.width();
    const int h = ASize.height();
    // White goes under every look, so the area outside the rounded corners shows white; ipsNormal
    // stops here.
    ACanvas.fillRect(QRect(-1, -1, w + 1, h + 1), Qt::white);
    TLook look;
    switch (AState) {
    case ipsNormal:
        return;
    case ipsHot:
        look = {QColor(0xFF, 0xFF, 0xFF), QColor(0xF3, 0xF8, 0xFF), QColor(0xB9, 0xD7, 0xFC)};
        break;
    case ipsSelected:
        look = {QColor(0xEC, 0xF5, 0xFF), QColor(0xD0, 0xE5, 0xFF), QColor(0x84, 0xAC, 0xDD)};
        break;
    case ipsCustom:
        if (AStyle == istGlass) {
            // Glass runs from the end colour at the top to the begin colour at the bottom, the
            // reverse of the custom gradient, then lays a translucent white sheen over the upper
            // half.
            FillGradient(ACanvas, RoundedRect(0, 0, w, h), 0, h, ColorOf(AEnd), ColorOf(ABegin));
            FillGradient(ACanvas, RoundedRect(0, 0, w, h / 2.0), 0, h / 2.0,
                         QColor(255, 255, 255, 0x88), QColor(255, 255, 255, 0x22));
            Outline(ACanvas, ASize, ColorOf(ABorder));
            return;
        }
        look = {ColorOf(ABegin), ColorOf(AEnd), ColorOf(ABorder)};
        break;
    }
    FillGradient(ACanvas, RoundedRect(0, 0, w, h), 0, h, look.Top, look.Bottom);
    Outline(ACanvas, ASize, look.Border);
}

void TCustomItemPanel::Paint(QPainter& ACanvas, const QRect& AClipRect) {
    // A paint that starts while another is running is ignored.
    if (FPainting > 0)
        return;
    ++FPainting;
    // A new image is made only when the size has changed, so most paints reuse the old one.
    if (FBuf.size() != size())
        FBuf = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    {
        // This block ends the buffer's painter before the image is copied out.
        QPainter buffer(&FBuf);
        buffer.setClipRect(AClipRect);
        DrawBackground(buffer, size(), FState, FStyle, FBorderColor, FGradientBegin, FGradientEnd);
    }
    ACanvas.drawImage(AClipRect.topLeft(), FBuf, AClipRect);
    --FPainting;
}
