#include "fAbout.h"

#include "OvVersion.h"
#include "uModuleManager.h"
#include "uShellOpen.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPixmap>
#include <QGridLayout>
#include <QHBoxLayout>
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
    resize(ClientWidth, ClientHeight);

    pnlTop = new TPanel(this, "pnlTop");
    pnlTop->SetColor(Qt::black);
    pnlTop->setFrameShape(QFrame::NoFrame);
    lbProductName = new TLabel(pnlTop, "lbProductName", "Product Name");
    lbProductName->setFont(PixelFont("Tahoma", 27));
    SetTextColor(lbProductName, Qt::white);
    lbVersion = new TLabel(pnlTop, "lbVersion");
    lbVersion->setFont(PixelFont("Tahoma", 11));
    SetTextColor(lbVersion, Qt::white);
    imgProduct = new TLabel(pnlTop, "imgProduct");
    imgProduct->setFixedWidth(PictureWidth);
    // The picture is centred in what the panel has; it never makes the dialog higher.
    imgProduct->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);

    pnlBottom = new TPanel(this, "pnlBottom");
    pnlBottom->SetColor(Qt::white);
    pnlBottom->setMinimumHeight(BottomHeight);
    auto* bevel = new QFrame(pnlBottom);
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bevel->setFixedHeight(2);
    lbNotice = new TLabel(pnlBottom, "lbNotice", "Copyright \u00A9 Ovalith. All rights reserved.");
    lbAgreement = new THtmlLabel(pnlBottom, "lbAgreement");
    lbAgreement->setFont(PixelFont("Arial", 11));
    lbAgreement->SetTransparent(true);
    lbAgreement->SetLinkUnderline(true);
    lbAgreement->SetAutoWidth(true);
    lbAgreement->SetAutoHeight(true);
    lbAgreement->SetCaption("<a href=\"link\"><font face=\"Tahoma\" color=\"$fa6c00\">License "
                            "agreement</font></a>");
    lbAgreement->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    lbAgreement->OnLinkClick = [this](auto, const QString&) { lbAgreementLinkClick(); };
    buOk = new TButton(pnlBottom, "buOk", "OK");
    buOk->SetModalResult(QDialog::Accepted);
    buOk->setDefault(true);
    buOk->setMinimumSize(75, 25);
    // The dialog opens on OK, not on the link before it: Return closes it, as in any dialog.
    OnShow = [this](auto*) { buOk->setFocus(Qt::OtherFocusReason); };

    // Laid out on the design's places (the design size is the least), so longer texts make the
    // dialog larger instead of being cut.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addWidget(pnlTop, 1);
    layout->addWidget(pnlBottom);
    // The design width as a strut: a minimum set on the form itself would hide what its texts
    // need.
    layout->addItem(new QSpacerItem(ClientWidth, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    auto* topLayout = new QHBoxLayout(pnlTop);
    topLayout->setContentsMargins(32, 24, 0, 0);
    topLayout->setSpacing(8);
    auto* names = new QGridLayout;
    names->setVerticalSpacing(0);
    names->setRowMinimumHeight(0, 68 - 24); // the version line's design place
    names->addWidget(lbProductName, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    names->addWidget(lbVersion, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    names->setRowStretch(2, 1);
    topLayout->addLayout(names, 1);
    topLayout->addWidget(imgProduct);
    auto* bottomLayout = new QVBoxLayout(pnlBottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    bottomLayout->addWidget(bevel);
    auto* texts = new QGridLayout;
    texts->setContentsMargins(32, 18, 12, 12);
    texts->setVerticalSpacing(0);
    texts->setRowMinimumHeight(0, 39 - 20); // the link's design place
    texts->addWidget(lbNotice, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    texts->addWidget(lbAgreement, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    texts->addWidget(buOk, 2, 1, Qt::AlignRight | Qt::AlignBottom);
    texts->setRowStretch(2, 1);
    texts->setColumnStretch(0, 1);
    bottomLayout->addLayout(texts, 1);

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
