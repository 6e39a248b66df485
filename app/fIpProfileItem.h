#pragma once
// The frame that draws one profile row in one of the three row looks, and carries the
// selected row's command buttons.
#include "uComponentLayer.h"

class TIpProfile;
class TItemPanel;
class TOvImage;

enum TItemState { iisNormal, iisHot, iisSelected };

class TIpProfileItem : public TFrame {
    Q_OBJECT

public:
    explicit TIpProfileItem(QWidget* AParent = nullptr, const QString& AName = {});

    TItemState State() const { return FState; }
    void SetState(TItemState AValue);
    TIpProfile* Profile() const { return FProfile; }
    // Shows the profile: name, address line, in-force look, "applying..." marker, and whether
    // it can be deleted. Re-reads the adapter's state.
    void SetProfile(TIpProfile* AValue);
    bool CanSwitch() const { return FCanSwitch; }
    // Whether the row is too narrow for the whole name (shown cut, whole in a tooltip).
    bool NameElided() const;
    const QString& NameText() const { return FNameText; }
    void SetCanSwitch(bool AValue);

    TNotifyEvent OnDelete;
    TNotifyEvent OnEdit;

    TItemPanel* ipMain;
    TOvImage* iIcon;
    TLabel* lbName;
    TLabel* lbParams;
    TLabel* lbStatus;
    // "In force" on the row of the profile in force: its look is not told by colour alone.
    TLabel* lbInForce;
    TToolBar* CommandBar;
    TToolButton* tbSwitch;
    TToolButton* ToolButton3;
    TToolButton* tbEdit;
    TToolButton* tbDelete;
    TActionList* ActionList;
    TAction* aSwitch;

    // A double click on the row, or Return on the list: Switch, when it is enabled.
    void ipMainDblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void aSwitchExecute();
    void BindImages();
    void ElideTexts();
    // Names the buttons for assistive technology and gives them their tooltips, which name
    // the profile.
    void NameCommands();

    TItemState FState = iisNormal;
    TIpProfile* FProfile = nullptr; // not owned
    bool FCanSwitch = false;
    QString FNameText;   // the name shown, whole
    QString FParamsText; // the address line, whole
};

// The address line of a row: "Automatic IP (DHCP)" or "address / mask" (or what needs the
// user's attention), then the adapter's name after "  -  " when the profile has an adapter
// with a name.
QString ProfileAddressLine(const TIpProfile& AProfile);

// Whether AProfile is in force on its adapter; a network that cannot be read counts as not.
bool ProfileInForce(TIpProfile& AProfile);
