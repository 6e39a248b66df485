/*
 * Builds the header strip, whose size chooses the skin picture and so its height.
 */
#include "HeaderBar.h"

TCustomHeaderBar::TCustomHeaderBar(QWidget* AParent, const QString& AName)
    : TPicPanel(AParent, AName, ssHeaderBar) {
    FFitHeight = true;
    FitHeightToPicture();
}

void TCustomHeaderBar::SetHeaderSize(THeaderSize AValue) {
    FHeaderSize = AValue;
    // The size picks the picture (see GetElementType), so the height is refitted before the
    // repaint.
    FitHeightToPicture();
    Repaint();
}

TSkinElementType TCustomHeaderBar::GetElementType() const {
    return FHeaderSize == hsMedium ? seBackground2 : seBackground;
}
