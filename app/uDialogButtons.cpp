/*
 * Creates a dialog's OK and Cancel buttons, hands them back through the reference arguments, and
 * lines them up at the right after a stretch.
 */
#include "uDialogButtons.h"

QHBoxLayout* MakeOkCancel(TForm* AForm, TButton*& AOk, TButton*& ACancel) {
    AOk = new TButton(AForm, QStringLiteral("buOk"), QStringLiteral("OK"));
    AOk->SetModalResult(QDialog::Accepted);
    AOk->setDefault(true);
    ACancel = new TButton(AForm, QStringLiteral("buCancel"), QStringLiteral("Cancel"));
    ACancel->SetModalResult(QDialog::Rejected);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(AOk);
    row->addWidget(ACancel);
    return row;
}
