#pragma once
// The Profiles page: one row per profile, Add, Import and Export, and on the selected row
// Switch, Edit and Delete; without administrative rights, a panel that says what is missing
// (and, where the system can restart programs elevated, offers that).
//
// Keyboard, besides the list's own keys: Return switches the selected profile (as a double
// click does), F2 or Ctrl+E edits it and Delete deletes it, each only when the selected row's
// button would.
#include "fIpProfileItem.h"
#include "iBrenvo.h"
#include "uBaseFrame.h"
#include "uNetworkWatch.h"

#include "ComplexList.h"

#include "os/System.h"

#include <array>
#include <functional>
#include <memory>

class TIpProfilesFrame : public TBaseFrame, public IIpProfilesV {
    Q_OBJECT

public:
    explicit TIpProfilesFrame(QWidget* AParent = nullptr,
                              const QString& AName = QStringLiteral("IpProfilesFrame"));
    ~TIpProfilesFrame() override;

    // The page answers BaseC itself: it has none.
    IBaseC* BaseC() const override { return nullptr; }
    void SetBaseC(IBaseC*) override {}
    int ImageIndex() const override { return 9; }
    void SwitchOn() override;

    void FillProfiles() override;
    TIpProfiles* Profiles() const override { return FProfiles; }
    void SetProfiles(TIpProfiles* AValue) override;
    TIpProfile* CurrentProfile() const override;

    const IIpProfilesCLink& ControllerLink() const { return FControllerLink; }
    void SetControllerLink(IIpProfilesCLink AValue) { FControllerLink = std::move(AValue); }

    // Asks for administrative rights and shows the rights panel when there are none.
    void CheckAdmin();
    // Where CheckAdmin learns what is missing: the system's routes by default.
    void SetRightsSource(std::function<os::NetworkChangeRights()> AValue) {
        FRightsSource = std::move(AValue);
    }
    bool IsAdmin() const { return FIsAdmin; }
    // The row frame of a state (the selected one carries the live buttons), made when first
    // asked for: a list without rows needs none at start.
    TIpProfileItem* Item(TComplexListItemState AState);

    // The network can change outside the program (another tool, a DHCP lease, NetworkManager);
    // while the page is visible, the rows are repainted whenever it announces a change, so the
    // in-force look follows.
    TNetworkWatch* NetworkWatch() const { return FNetworkWatch; }
    // The selected row's frame, showing the selected profile now; none without a selection.
    TIpProfileItem* SelectedRow();

    TPanel* paRights;
    TLabel* lbAdmRightsTitle;
    TLabel* lbAdmRightsText;
    TButton* buRestart;
    // What is missing, composed from the program's strings when the panel shows (not a
    // component of its own: the converter would put back a fixed text).
    QLabel* lbAdmRightsMissing;
    TToolBar* tbToolbar;
    TToolButton* buAdd;
    TToolButton* buImport;
    TToolButton* buExport;
    TOvComplexList* clProfiles;
    TImageList* ilToolbar;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QWidget* clProfilesGetEditor(TComplexItem* AItem, TComplexListItemState AState);
    // The list's name (the page's title) and each row's: the profile's name and address line,
    // described as in force when it is.
    QString clProfilesGetItemText(TComplexItem* AItem, TComplexItemText AText);
    // Whether AName is cut in a row's name line.
    bool TooWideForRow(const QString& AName);
    void DeleteRow();
    // Runs AHandler on AKey while the focus is in the list or the selected row.
    void AddListKey(const QKeySequence& AKey, const std::function<void()>& AHandler);
    // The rights panel's text of what is missing, in the current language.
    void ShowRightsMissing();

    bool FIsAdmin = false;
    TIpProfiles* FProfiles = nullptr; // not owned
    IIpProfilesCLink FControllerLink;
    std::array<std::unique_ptr<TIpProfileItem>, 3> FItems;
    std::function<os::NetworkChangeRights()> FRightsSource;
    os::NetworkChangeRights FRights; // as CheckAdmin last learnt them
    TNetworkWatch* FNetworkWatch;    // a child
};
