#pragma once
// The main window: the tab strip with the pages, the notification-area icon with its menu,
// and what closing the window does.
#include "uComponentLayer.h"

#include "OvTabControl.h"

#include <QIcon>

class TIpProfilesFrame;
class TIpSettings;
class TMainChrome;
class TPrefFrame;

class TMain : public TForm {
    Q_OBJECT

public:
    // Shows and changes ASettings, which outlive the window.
    explicit TMain(TIpSettings& ASettings, QWidget* AParent = nullptr);
    ~TMain() override;

    TIpProfilesFrame* IpProfilesFrame() const { return FIpProfilesFrame; }
    // The Preferences page, built (hosted, hidden) the first time it is asked for: when its tab
    // is first chosen. The first window does not show it.
    TPrefFrame* PrefFrame();
    TFrame* ActiveFrame() const { return FActiveFrame; }
    // Hides the page shown until now and shows AValue; the page shown already stays as it is.
    void SetActiveFrame(TFrame* AValue);
    // Places a page in the content panel, hidden, filling it.
    void HostPage(TFrame* APage);

    // Whether a notification area holds the icon; until one does, the window is never hidden.
    bool HasTray() const { return FTrayReady; }
    // Tries to show the tray icon now; true once it is shown.
    bool TryShowTray();
    // Retries TryShowTray for a few seconds (the notification area may appear after log-in).
    void StartTrayRetry();

    // Brings the window up in front of the others (tray, second start).
    void BringUp();

    TOvTabControl* TabControl;
    TOvTab* tabProfiles;
    TOvTab* tabPrefs;
    TPanel* paMain;
    TPopupMenu* pmTrayMenu;
    TMenuItem* miShowHide;
    TMenuItem* miSwitch;
    TMenuItem* N1;
    TMenuItem* miExit;
    TTrayIcon* TrayIcon;
    TActionList* ActionList;
    TAction* acToggleVisibility;
    TAction* acExit;
    TTimer* tmTrayRetry;
    // The header, footer, Help and language menus and the update service.
    TMainChrome* Chrome;

private:
    void FormCreate();
    void FormClose(TCloseAction& AAction);
    void TabControlTabActivate(TOvTab* ATab);
    void acToggleVisibilityExecute();
    void acToggleVisibilityUpdate();
    void acExitExecute();
    void pmTrayMenuPopup();
    void SwitchItemClick(TObject* ASender);

    TIpSettings& FSettings;
    TIpProfilesFrame* FIpProfilesFrame;
    TPrefFrame* FPrefFrame = nullptr; // none until first asked for
    TFrame* FActiveFrame = nullptr;   // one of the hosted pages
    bool FTrayReady = false;
    int FTrayAttempts = 0;
};

// Whether the command line holds the switch "minimized", introduced by "/" or "-", in any
// letter case. AArguments excludes the program's own name.
bool HasMinimizedSwitch(const QStringList& AArguments);

// The program's icon, for its windows and the notification area.
QIcon ZentrioIcon();
