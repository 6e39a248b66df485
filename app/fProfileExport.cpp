/*
 * Shows a list of profiles with a check box each and returns the checked ones. SetProfiles keeps
 * the pointers in row order, so row i stands for FProfiles[i], and Chosen reads them back by row.
 * Every check change re-runs UpdateControls, which enables OK only while Chosen is non-empty.
 */
#include "fProfileExport.h"

#include "uApplication.h"
#include "uDialogButtons.h"
#include "uIpProfiles.h"
#include "uLocalizerNotifier.h"
#include "uModalHook.h"

#include <QListWidget>
#include <QVBoxLayout>

TProfileExport::TProfileExport(QWidget* AParent) : TForm(AParent, QStringLiteral("ProfileExport")) {
    SetDialogBorder();
    SetCaption(QStringLiteral("Export Profiles"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    setMinimumSize(320, 280);

    lbProfiles =
        new TLabel(this, QStringLiteral("lbProfiles"), QStringLiteral("&Profiles to export:"));
    lvProfiles = new QListWidget(this);
    lvProfiles->setObjectName(QStringLiteral("lvProfiles"));
    lbProfiles->setBuddy(lvProfiles);
    // itemChanged fires on every check toggle, so OK follows the boxes at once.
    connect(lvProfiles, &QListWidget::itemChanged, this, [this] { UpdateControls(); });
    QHBoxLayout* buttons = MakeOkCancel(this, buOk, buCancel);
    Localizer = new TLocalizerNotifier(this);

    auto* form = new QVBoxLayout(this);
    form->addWidget(lbProfiles);
    form->addWidget(lvProfiles, 1);
    form->addLayout(buttons);
    Loaded();
}

void TProfileExport::SetProfiles(const QList<const TIpProfile*>& AProfiles) {
    FProfiles = AProfiles;
    lvProfiles->clear();
    for (const TIpProfile* profile : FProfiles) {
        auto* item = new QListWidgetItem(profile->Name(), lvProfiles);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    if (lvProfiles->count() > 0)
        lvProfiles->setCurrentRow(0);
    UpdateControls();
}

QList<const TIpProfile*> TProfileExport::Chosen() const {
    QList<const TIpProfile*> chosen;
    // Bounded by both counts, so a row without a matching profile is never read.
    for (int i = 0; i < lvProfiles->count() && i < FProfiles.size(); ++i)
        if (lvProfiles->item(i)->checkState() == Qt::Checked)
            chosen << FProfiles[i];
    return chosen;
}

bool TProfileExport::Execute() {
    UpdateControls();
    // With a main window, the dialog is sized to its contents and centred over it: for a main
    // frame whose centre is (500, 400), a 320×280 dialog goes to (340, 260).
    if (TApplication* application = Application(); application && application->MainForm()) {
        adjustSize();
        const QRect over = application->MainForm()->frameGeometry();
        move(over.center() - QPoint(width() / 2, height() / 2));
    }
    return ShowModalForm(*this) == QDialog::Accepted;
}

void TProfileExport::UpdateControls() {
    buOk->setEnabled(!Chosen().isEmpty());
}
