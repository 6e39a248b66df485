/*
 * Draws one picture from an image list it does not own. Each setter stores its value and repaints.
 * AutoSize resizes the control to the list's picture size when a list is set. Paint draws nothing
 * when there is no list or the index is out of range.
 */
#include "OvImage.h"

#include <QPainter>

TOvCustomImage::TOvCustomImage(QWidget* AParent, const QString& AName)
    : TCustomControl(AParent, AName) {}

void TOvCustomImage::SetImages(TImageList* AValue) {
    FImages = AValue;
    ApplyAutoSize();
    update();
}

void TOvCustomImage::SetImageIndex(int AValue) {
    FImageIndex = AValue;
    update();
}

void TOvCustomImage::SetAutoSize(bool AValue) {
    FAutoSize = AValue;
    ApplyAutoSize();
}

void TOvCustomImage::SetCenter(bool AValue) {
    FCenter = AValue;
    update();
}

void TOvCustomImage::ApplyAutoSize() {
    if (FAutoSize && FImages)
        resize(FImages->Width(), FImages->Height());
}

void TOvCustomImage::Paint(QPainter& ACanvas, const QRect&) {
    if (!FImages || FImageIndex < 0 || FImageIndex >= FImages->Count())
        return;
    QPoint at(0, 0);
    // For a width of 100 and a picture 32 wide, x is 34; a picture larger than the control gets a
    // negative offset.
    if (FCenter)
        at = QPoint((width() - FImages->Width()) / 2, (height() - FImages->Height()) / 2);
    ACanvas.drawPixmap(at, FImages->Pixmap(FImageIndex));
}
