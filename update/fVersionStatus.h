#pragma once
// The dialog that tells the user whether a newer version exists and offers its download.
#include "uComponentLayer.h"

// The modal result of the Close button.
constexpr int mrClose = 8;

class TNewVersion : public TForm {
    Q_OBJECT

public:
    explicit TNewVersion(bool ANewAvailable, QWidget* AOwner = nullptr);

    QString YourVersion() const { return FYourVersion; }
    void SetYourVersion(const QString& AValue);
    QString LatestVersion() const { return FLatestVersion; }
    void SetLatestVersion(const QString& AValue);
    bool AutoCheck() const { return chAutoCheck->isChecked(); }
    void SetAutoCheck(bool AValue) { chAutoCheck->setChecked(AValue); }
    QString AppName() const { return FAppName; }
    void SetAppName(const QString& AValue);
    bool NewAvailable() const { return FNewAvailable; }
    void SetNewAvailable(bool AValue);

    TLabel* lbText;
    TPanel* paVersion;
    TLabel* iIcon;
    TLabel* lbYourVersion;
    TLabel* lbLatestVersion;
    TPanel* paControls;
    TCheckBox* chAutoCheck;
    TButton* buDownload;
    TButton* buClose;

private:
    void UpdateText();

    QString FYourVersion;
    QString FLatestVersion;
    QString FAppName;
    bool FNewAvailable = false;
};
