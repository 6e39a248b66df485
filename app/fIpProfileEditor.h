#pragma once
// The modal dialog in which one profile is created or changed. OK is enabled only while the
// entries make a usable profile.
#include "iBrenvo.h"
#include "uComponentLayer.h"

#include "HoldCombobox.h"
#include "OvImage.h"
#include "OvIpEdit.h"

class TLocalizerNotifier;

class TIpProfileEditor : public TForm, public IIpProfileEditorV {
    Q_OBJECT

public:
    explicit TIpProfileEditor(QWidget* AParent = nullptr);

    TIpAdapters* Adapters() const override { return FAdapters; }
    void SetAdapters(TIpAdapters* AValue) override;
    bool Execute() override;
    void LoadFromProfile(TIpProfile* AProfile) override;
    void SaveToProfile(TIpProfile* AProfile) override;

    // The rule that enables OK.
    bool IsProfileValid() const;
    bool IsAddressValid() const;
    // A static DNS server must be an address too: a blank one would be stored as 0.0.0.0 and
    // make every later switch of the profile fail. The alternate server may be blank; given,
    // it is a valid address other than the first.
    bool IsDnsValid() const;
    void UpdateControls();

    TOvImage* iPic;
    TLabel* lbName;
    TEdit* edName;
    TPageControl* pcProps;
    TTabSheet* tbProps;
    TLabel* lbAdapter;
    THoldCombobox* cbAdapter;
    TButton* buUpdateAdapters;
    TCheckBox* chAutoIP;
    TLabel* lbAddress;
    TIPEdit* edAddress;
    TLabel* lbMask;
    TIPEdit* edMask;
    TLabel* lbGateway;
    TIPEdit* edGateway;
    TCheckBox* chAutoDNS;
    TLabel* lbDns;
    TIPEdit* edDns;
    TLabel* lbAltDns;
    TIPEdit* edAltDns;
    // What of the profile loaded is no address and needs a new entry; hidden when nothing.
    // Not a component: its text is composed in code, never replaced by a form translation.
    QLabel* lbUnreadable;
    TButton* buOk;
    TButton* buCancel;
    TLocalizerNotifier* Localizer;
    TImageList* ilPictures;

private:
    void FormCreate();
    void FillAdapters();
    void SelectAdapter(const TIpAdapter* AAdapter);
    void edMaskEnter();
    void buUpdateAdaptersClick();

    TIpAdapters* FAdapters = nullptr; // not owned
    TIpProfile* FProfile = nullptr;   // not owned
};

// Whether AText shows anything: a character that is neither a blank nor invisible (a
// zero-width space, a control character). A name of blanks would make a blank row.
bool HasVisibleCharacter(const QString& AText);

// Sets every control of AControls to AEnabled.
void SetControlsEnabled(std::initializer_list<QWidget*> AControls, bool AEnabled);
