#include "fAbout.h"

#include "OvVersion.h"
#include "uModuleManager.h"
#include "uShellOpen.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int ClientWidth = 450;
constexpr int ClientHeight = 245;
constexpr int BottomHeight = 98;
constexpr int PictureWidth = 173;

QFont PixelFont(const QString& AFamily, int APixels) {
    QFont font(AFamily);
    font.setPixelSize(APixels);
    return font;
}

void SetTextColor(QWidget* AWidget, const QColor& AColor) {
    QPalette palette = AWidget->palette();
    palette.setColor(QPalette::WindowText, AColor);
    AWidget->setPalette(palette);
}

} // namespace

TAboutForm::TAboutForm(QWidget* AParent, const QString& AName) : TForm(AParent, AName) {
    SetDialogBorder();
    SetCaption("About");
    setFont(PixelFont("Tahoma", 11));
    setFixedSize(ClientWidth, ClientHeight);

    pnlTop = new TPanel(this, "pnlTop");
    pnlTop->SetColor(Qt::black);
    pnlTop->setFrameShape(QFrame::NoFrame);
    lbProductName = new TLabel(pnlTop, "lbProductName", "Product Name");
    lbProductName->setFont(PixelFont("Tahoma", 27));
    SetTextColor(lbProductName, Qt::white);
    lbProductName->move(32, 24);
    lbVersion = new TLabel(pnlTop, "lbVersion");
    lbVersion->setFont(PixelFont("Tahoma", 11));
    SetTextColor(lbVersion, Qt::white);
    lbVersion->move(32, 68);
    imgProduct = new TLabel(pnlTop, "imgProduct");
    imgProduct->setFixedWidth(PictureWidth);

    pnlBottom = new TPanel(this, "pnlBottom");
    pnlBottom->SetColor(Qt::white);
    pnlBottom->setFixedHeight(BottomHeight);
    auto* bevel = new QFrame(pnlBottom);
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bevel->setGeometry(0, 0, ClientWidth, 2);
    lbNotice = new TLabel(pnlBottom, "lbNotice", "Copyright \u00A9 Ovalith. All rights reserved.");
    lbNotice->move(32, 20);
    lbAgreement = new THtmlLabel(pnlBottom, "lbAgreement");
    lbAgreement->setFont(PixelFont("Arial", 11));
    lbAgreement->SetTransparent(true);
    lbAgreement->SetLinkUnderline(true);
    lbAgreement->SetAutoWidth(true);
    lbAgreement->SetAutoHeight(true);
    lbAgreement->SetCaption("<a href=\"link\"><font face=\"Tahoma\" color=\"$fa6c00\">License "
                            "agreement</font></a>");
    lbAgreement->move(32, 39);
    lbAgreement->OnLinkClick = [this](auto, const QString&) { lbAgreementLinkClick(); };
    buOk = new TButton(pnlBottom, "buOk", "OK");
    buOk->SetModalResult(QDialog::Accepted);
    buOk->setDefault(true);
    buOk->setGeometry(ClientWidth - 75 - 12, BottomHeight - 25 - 12, 75, 25);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop, 1);
    layout->addWidget(pnlBottom);
    auto* topLayout = new QHBoxLayout(pnlTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addStretch(1);
    topLayout->addWidget(imgProduct);

    Localizer = new TLocalizerNotifier(this);
    Localizer->OnUpdate = [this](auto) { LocalizerUpdate(); };
    FStrVersion = "Version";
    LocalizerUpdate();
    Loaded();
}

QString TAboutForm::AgreementFileName() const {
    return gPathUtils->Make(QCoreApplication::applicationDirPath(), "license.rtf");
}

void TAboutForm::LocalizerUpdate() {
    lbVersion->SetCaption(
        QStringLiteral("%1: %2").arg(FStrVersion, AppVersionToStr(RunningAppVersion())));
    lbVersion->adjustSize();
}

void TAboutForm::showEvent(QShowEvent* AEvent) {
    // A form first translated after a language was loaded hears of no change: refresh here.
    LocalizerUpdate();
    TForm::showEvent(AEvent);
}

void TAboutForm::lbAgreementLinkClick() {
    // Whether the document could be opened is not examined; the dialog stays open.
    ShellOpen(QUrl::fromLocalFile(AgreementFileName()));
}
