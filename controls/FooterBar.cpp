/*
 * Builds the footer strip and makes its height follow its skin picture.
 */
#include "FooterBar.h"

TFooterBar::TFooterBar(QWidget* AParent, const QString& AName)
    : TPicPanel(AParent, AName, ssFooterBar) {
    FFitHeight = true;
    FitHeightToPicture();
}
