#include "fAboutZentrio.h"

#include <QLayout>
#include <QPixmap>

namespace {

TAboutZentrio* gAboutZentrio = nullptr;

} // namespace

TAboutZentrio* AboutZentrio() {
    return gAboutZentrio;
}

TAboutZentrio::TAboutZentrio(QWidget* AParent) : TAboutForm(AParent, "AboutZentrio") {
    gAboutZentrio = this;
    constexpr int Margin = 5;
    lbProductName->SetCaption("Ovalith Zentrio");
    lbProductName->setFixedWidth(301);
    QPalette palette = lbProductName->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 57, 0)); // the colour value 14847
    lbProductName->setPalette(palette);
    imgProduct->setPixmap(QPixmap(":/OV_PICTURES/PRODUCT_ABOUT.png"));
    imgProduct->setAlignment(Qt::AlignCenter);
    layout()->setContentsMargins(Margin, Margin, Margin, Margin);
    layout()->setSpacing(Margin);
    pnlTop->layout()->setContentsMargins(Margin, Margin, Margin, Margin);
    lbProductName->move(lbProductName->pos() + QPoint(Margin, Margin));
    lbVersion->move(lbVersion->pos() + QPoint(Margin, Margin));
    buOk->move(buOk->pos() - QPoint(Margin, Margin));
}

TAboutZentrio::~TAboutZentrio() {
    if (gAboutZentrio == this)
        gAboutZentrio = nullptr;
}
