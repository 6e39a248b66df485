/*
 * Tiles a skin section's picture across the panel from the left on white, looking the picture up
 * in the shared skin manager at each paint, so a section set through SetSection shows at the next
 * repaint.
 */
#include "PicPanel.h"

#include <QPainter>

TPicPanel::TPicPanel(QWidget* AParent, const QString& AName, TSkinSectionType ASection)
    : TCustomControl(AParent, AName), FSkinMan(SkinManagerInstance()), FSection(ASection) {
    setAttribute(Qt::WA_OpaquePaintEvent); // the panel paints every pixel itself
}

void TPicPanel::SetSection(TSkinSectionType AValue) {
    FSection = AValue;
    update();
}

const QPixmap* TPicPanel::Picture() const {
    const TSkinSection* section = FSkinMan->GetSection(FSection);
    return section ? section->GetGraphic(GetElementType()) : nullptr;
}

void TPicPanel::FitHeightToPicture() {
    // Resizes only when the height differs, so a paint whose height already fits changes nothing.
    if (const QPixmap* picture = Picture(); picture && Height() != picture->height())
        SetHeight(picture->height());
}

void TPicPanel::Paint(QPainter& ACanvas, const QRect&) {
    if (FFitHeight)
        FitHeightToPicture();
    ACanvas.fillRect(rect(), Qt::white);
    const QPixmap* picture = Picture();
    if (!picture || picture->width() <= 0)
        return;
    const int w = picture->width();
    // With a width of 250 and a 100-pixel picture, k runs from 0 to 2 and copies land at 0, 100
    // and 200.
    for (int k = 0; k <= width() / w; ++k) // the last copy is cut by the right edge
        ACanvas.drawPixmap(k * w, 0, *picture);
}
