/*
 * Paints the panel white, then draws the skin's watermark picture anchored to its bottom-right
 * corner, and strips the background from each child widget once the child is polished.
 */
#include "Watermark.h"

#include <QChildEvent>
#include <QPainter>

TWatermark::TWatermark(QWidget* AParent, const QString& AName)
    : TCustomControl(AParent, AName), FSkinMan(SkinManagerInstance()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TWatermark::Paint(QPainter& ACanvas, const QRect&) {
    ACanvas.fillRect(rect(), Qt::white);
    const TSkinSection* section = FSkinMan->GetSection(ssWatermark);
    const QPixmap* picture = section ? section->GetGraphic(seBackground) : nullptr;
    if (picture)
        ACanvas.drawPixmap(width() - picture->width(), height() - picture->height(), *picture);
}

bool TWatermark::event(QEvent* AEvent) {
    // Children draw no background of their own, so the white and the picture show behind
    // check boxes and labels.
    if (AEvent->type() == QEvent::ChildPolished)
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(AEvent)->child())) {
            child->setAutoFillBackground(false);
            child->setAttribute(Qt::WA_NoSystemBackground);
        }
    return TCustomControl::event(AEvent);
}
