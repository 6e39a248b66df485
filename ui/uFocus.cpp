/*
 * Draws the focus frame and lets Return or Enter click a button. DrawFocusFrame fills four bands
 * inside a rectangle, PaintFocusFrame applies that to a whole focused widget, and ClickOnEnter
 * takes a button's key event.
 */
#include "uFocus.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

QColor FocusFrameColor() {
    return QColor(0x20, 0x20, 0x20);
}

void DrawFocusFrame(QPainter& ACanvas, const QRect& ARect, const QColor& AColor, int AWidth) {
    const QRect outer = ARect.normalized();
    if (outer.isEmpty())
        return;
    // Halving keeps opposite bands from overlapping. A rectangle 3 pixels wide with AWidth 2 gets
    // bands of 1 pixel, and a side of 1 pixel gives 0, so nothing is drawn.
    const int w = std::min({AWidth, outer.width() / 2, outer.height() / 2});
    ACanvas.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), AColor);
    // bottom() is the last pixel row, so bottom() - w + 1 starts the band w rows above the edge.
    ACanvas.fillRect(QRect(outer.left(), outer.bottom() - w + 1, outer.width(), w), AColor);
    ACanvas.fillRect(QRect(outer.left(), outer.top(), w, outer.height()), AColor);
    ACanvas.fillRect(QRect(outer.right() - w + 1, outer.top(), w, outer.height()), AColor);
}

void PaintFocusFrame(QWidget& AWidget) {
    if (!AWidget.hasFocus())
        return;
    QPainter painter(&AWidget);
    DrawFocusFrame(painter, AWidget.rect());
}

bool ClickOnEnter(QAbstractButton& AButton, QKeyEvent& AEvent) {
    const bool enter = AEvent.key() == Qt::Key_Return || AEvent.key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that bit is masked off. Any other modifier, such as
    // Shift, leaves the key unhandled.
    if (!enter || (AEvent.modifiers() & ~Qt::KeypadModifier))
        return false;
    if (AButton.isEnabled())
        AButton.click();
    // The key is accepted even when the button is disabled.
    AEvent.accept();
    return true;
}
