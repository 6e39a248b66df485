#pragma once
// The About dialog's base form: product name, running version and a link that opens the
// license agreement document with the desktop's viewer.
#include "HtmlLabel.h"
#include "uComponentLayer.h"
#include "uLocalizerNotifier.h"

class TAboutForm : public TForm {
    Q_OBJECT
    // The word before the version number, translated like any text of the form.
    Q_PROPERTY(QString strVersion READ strVersion WRITE SetStrVersion)

public:
    explicit TAboutForm(QWidget* AParent = nullptr, const QString& AName = "AboutForm");

    QString strVersion() const { return FStrVersion; }
    void SetStrVersion(const QString& AValue) { FStrVersion = AValue; }

    // The license agreement document: "license.rtf" in the program's folder.
    virtual QString AgreementFileName() const;

    TPanel* pnlTop;
    TLabel* lbProductName;
    TLabel* lbVersion;
    TLabel* imgProduct;
    TPanel* pnlBottom;
    TLabel* lbNotice;
    THtmlLabel* lbAgreement;
    TButton* buOk;
    TLocalizerNotifier* Localizer;

protected:
    // Shows the version line: strVersion and the running version.
    void LocalizerUpdate();
    void showEvent(QShowEvent* AEvent) override;

private:
    void lbAgreementLinkClick();

    QString FStrVersion;
};
