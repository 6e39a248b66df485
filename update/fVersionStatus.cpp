/*
 * Builds the version-status dialog in code. A vertical layout stacks the wrapped message, a panel
 * holding the icon and the two version labels, and a panel holding the auto-check box and the
 * buttons; controls inside each panel are placed at fixed coordinates. Setters fill in the version
 * texts and the application name after construction, and SetNewAvailable switches between the
 * new-version and up-to-date looks. Download ends the modal run with QDialog::Accepted and Close
 * with mrClose, which the caller compares against.
 */
#include "fVersionStatus.h"

#include <QPixmap>
#include <QVBoxLayout>

namespace {

const QColor NewVersionColor(240, 96, 0);
const QColor SameVersionColor(51, 51, 51);
// Width of the whole dialog. The message label gets this minus its two 8-pixel margins: 413 - 16 =
// 397.
constexpr int ClientWidth = 413;

void SetPointSize(QWidget* AWidget, const QString& AFamily, int APointSize, bool ABold = false) {
    QFont font(AFamily, APointSize);
    font.setBold(ABold);
    AWidget->setFont(font);
}

void SetTextColor(QWidget* AWidget, const QColor& AColor) {
    QPalette palette = AWidget->palette();
    palette.setColor(QPalette::WindowText, AColor);
    AWidget->setPalette(palette);
}

} // namespace

TNewVersion::TNewVersion(bool ANewAvailable, QWidget* AOwner) : TForm(AOwner, "NewVersion") {
    SetDialogBorder();
    SetPointSize(this, QStringLiteral("Tahoma"), 8);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    lbText = new TLabel(this, "lbText",
                        "A new version of this software is now available. Click Download "
                        "button to download this update.");
    lbText->setWordWrap(true);
    SetPointSize(lbText, QStringLiteral("Segoe UI"), 11);

    paVersion = new TPanel(this, "paVersion");
    // The panels' children are placed with move and setGeometry rather than layouts, so the panels
    // get fixed heights that keep their contents visible.
    paVersion->setFixedHeight(54);
    iIcon = new TLabel(paVersion, "iIcon");
    iIcon->setGeometry(0, 0, 48, 48);
    iIcon->setPixmap(QPixmap(QStringLiteral(":/OV_PICTURES/PRODUCT_48.png")));
    // The %s placeholders are replaced when SetYourVersion and SetLatestVersion rebuild the whole
    // caption with %1.
    lbYourVersion = new TLabel(paVersion, "lbYourVersion", "Your Version: %s");
    lbYourVersion->move(79, 6);
    lbLatestVersion = new TLabel(paVersion, "lbLatestVersion", "Latest Version: %s");
    lbLatestVersion->move(79, 28);
    SetPointSize(lbLatestVersion, font().family(), 8, true);

    paControls = new TPanel(this, "paControls");
    paControls->setFixedHeight(77);
    chAutoCheck =
        new TCheckBox(paControls, "chAutoCheck", "Automatically check new versions at startup");
    chAutoCheck->move(8, 12);
    chAutoCheck->setChecked(true);
    buDownload = new TButton(paControls, "buDownload", "Download Now");
    buDownload->setGeometry(194, 44, 114, 25);
    buDownload->SetModalResult(QDialog::Accepted);
    buDownload->setDefault(true);
    buClose = new TButton(paControls, "buClose", "Close");
    buClose->setGeometry(314, 44, 91, 25);
    buClose->SetModalResult(mrClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The dialog takes exactly the size its contents ask for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize); // sized to its contents
    layout->addSpacing(8);
    auto* textRow = new QHBoxLayout;
    textRow->setContentsMargins(8, 0, 8, 0);
    textRow->addWidget(lbText);
    layout->addLayout(textRow);
    layout->addSpacing(15);
    auto* versionRow = new QHBoxLayout;
    versionRow->setContentsMargins(8, 0, 8, 0);
    versionRow->addWidget(paVersion);
    layout->addLayout(versionRow);
    layout->addSpacing(8);
    layout->addWidget(paControls);
    lbText->setFixedWidth(ClientWidth - 16);
    paControls->setFixedWidth(ClientWidth);
    // The version labels are placed without a layout, so they are sized here to their initial
    // captions. Each setter sizes its label again when the text changes.
    for (QLabel* label : {lbYourVersion, lbLatestVersion})
        label->adjustSize();

    SetNewAvailable(ANewAvailable);
    // Runs only after every control exists and the initial new-version look has been applied.
    Loaded();
}

void TNewVersion::SetYourVersion(const QString& AValue) {
    FYourVersion = AValue;
    lbYourVersion->SetCaption(QStringLiteral("Your Version: %1").arg(AValue));
    lbYourVersion->adjustSize();
}

void TNewVersion::SetLatestVersion(const QString& AValue) {
    FLatestVersion = AValue;
    lbLatestVersion->SetCaption(QStringLiteral("Latest Version: %1").arg(AValue));
    lbLatestVersion->adjustSize();
}

void TNewVersion::SetAppName(const QString& AValue) {
    FAppName = AValue;
    // The message text is rebuilt only here. NewAvailable must therefore already hold its final
    // value when AppName is set, as ShowForm arranges.
    UpdateText();
}

void TNewVersion::SetNewAvailable(bool AValue) {
    FNewAvailable = AValue;
    // With Download hidden, Close is the only button when no newer version exists.
    buDownload->setVisible(AValue);
    SetCaption(AValue ? QStringLiteral("New Version Available") : QStringLiteral("Version Status"));
    SetTextColor(lbText, AValue ? NewVersionColor : SameVersionColor);
}

void TNewVersion::UpdateText() {
    // Example: an empty name with a new version available gives "A new version of this software is
    // now available. Click Download button to download this update."
    const QString name = FAppName.isEmpty() ? QStringLiteral("this software") : FAppName;
    lbText->SetCaption(FNewAvailable
                           ? QStringLiteral("A new version of %1 is now available. "
                                            "Click Download button to download "
                                            "this update.")
                                 .arg(name)
                           : QStringLiteral("You are using the latest version of %1.").arg(name));
}
