#pragma once
// What the keyboard focus looks like and does, alike for every control: a near-black frame that
// stands out at more than 3:1 on white, the selected rows' blue and the active tab's orange, and
// Return or Enter clicking the focused button as Space does.
#include <QColor>
#include <QRect>

class QAbstractButton;
class QKeyEvent;
class QPainter;
class QWidget;

QColor FocusFrameColor();
// Draws a focus frame of AWidth pixels just inside ARect.
void DrawFocusFrame(QPainter& ACanvas, const QRect& ARect, const QColor& AColor = FocusFrameColor(),
                    int AWidth = 2);
// Draws the focus frame round the whole of AWidget when it has the focus (from its paint).
void PaintFocusFrame(QWidget& AWidget);
// Return or Enter (without modifiers) on AButton: clicks it when enabled and answers true.
bool ClickOnEnter(QAbstractButton& AButton, QKeyEvent& AEvent);
