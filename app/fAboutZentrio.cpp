/*
 * Fills the base About form with this program's name, its colour and picture, and puts a 5-pixel
 * margin around the form and inside the top panel, while keeping the form at its base design
 * width.
 */
#include "fAboutZentrio.h"

#include <QLayout>
#include <QPixmap>

TAboutZentrio::TAboutZentrio(QWidget* AParent) : TAboutForm(AParent, "AboutZentrio") {
    constexpr int Margin = 5;
    lbProductName->SetCaption("Ovalith Zentrio");
    QPalette palette = lbProductName->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 57, 0)); // the colour value 14847
    lbProductName->setPalette(palette);
    imgProduct->setPixmap(QPixmap(":/OV_PICTURES/PRODUCT_ABOUT.png"));
    imgProduct->setAlignment(Qt::AlignCenter);
    // The 5-pixel margin on each side is taken off the width strut below, so 450 becomes 440 and,
    // with 10 pixels of margin, the least width stays 450.
    layout()->setContentsMargins(Margin, Margin, Margin, Margin);
    layout()->setSpacing(Margin);
    // The design width is the client area's, margins included.
    for (int i = 0; i < layout()->count(); ++i)
        if (QSpacerItem* strut = layout()->itemAt(i)->spacerItem())
            strut->changeSize(strut->sizeHint().width() - 2 * Margin, 0, QSizePolicy::Fixed,
                              QSizePolicy::Fixed);
    // QMargins adds side by side, so the base top margins 32, 24, 0, 0 become 37, 29, 5, 5.
    pnlTop->layout()->setContentsMargins(pnlTop->layout()->contentsMargins() +
                                         QMargins(Margin, Margin, Margin, Margin));
}
