#include "fMain.h"

#include "fIpProfilesFrame.h"
#include "fPref.h"
#include "uLocalizerNotifier.h"
#include "uMainChrome.h"
#include "uBrenvo.Strings.h"
#include "uIpProfiles.h"
#include "uModuleManager.h"
#include "uProfileSwitch.h"
#include "uSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int TrayRetryInterval = 500; // milliseconds
constexpr int TrayRetryAttempts = 20;  // ten seconds in all

int MaxMenuTextWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() / 2 : 600;
}

} // namespace

bool HasMinimizedSwitch(const QStringList& AArguments) {
    for (const QString& argument : AArguments)
        if ((argument.startsWith(u'/') || argument.startsWith(u'-')) &&
            argument.mid(1).compare(QLatin1String("minimized"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QIcon ZentrioIcon() {
    // Made from the picture: an icon made from a file name without a suffix looks the file's
    // type up in the MIME database, a millisecond of every start.
    return QIcon(QPixmap(QStringLiteral(":/OV_PICTURES/zentrio-32")));
}

TMain::TMain(TIpSettings& ASettings, QWidget* AParent)
    : TForm(AParent, QStringLiteral("Main")), FSettings(ASettings) {
    SetCaption(QStringLiteral("Ovalith Zentrio"));
    setWindowIcon(ZentrioIcon());
    resize(584, 423);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // At least the design's 580 x 370, more when the texts need it (a long translation).
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    TabControl = new TOvTabControl(this, QStringLiteral("TabControl"));
    TabControl->setFixedHeight(35);

    tabProfiles = new TOvTab(TabControl, QStringLiteral("tabProfiles"));
    tabProfiles->SetCaption(QStringLiteral("Profiles"));
    tabProfiles->SetWidth(84);
    tabProfiles->SetActive(true);
    tabPrefs = new TOvTab(TabControl, QStringLiteral("tabPrefs"));
    tabPrefs->SetCaption(QStringLiteral("Preferences"));
    tabPrefs->SetWidth(119);
    TabControl->OnTabActivate = [this](TOvTab* ATab) { TabControlTabActivate(ATab); };
    layout->addWidget(TabControl);
    paMain = new TPanel(this, QStringLiteral("paMain"));
    new QVBoxLayout(paMain);
    paMain->layout()->setContentsMargins(0, 0, 0, 0);
    paMain->setMinimumHeight(370 - 20 - 35 - 20); // below the header and the tabs, above the footer
    layout->addWidget(paMain, 1);
    // The design width as a strut: a minimum set on a control would hide what it needs.
    layout->addItem(new QSpacerItem(580, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));

    ActionList = new TActionList(this, QStringLiteral("ActionList"));
    acToggleVisibility = ActionList->Add(QStringLiteral("acToggleVisibility"));
    acToggleVisibility->OnExecute = [this](auto*) { acToggleVisibilityExecute(); };
    acToggleVisibility->OnUpdate = [this](auto*) { acToggleVisibilityUpdate(); };
    acExit = ActionList->Add(QStringLiteral("acExit"), QStringLiteral("Exit"));
    acExit->OnExecute = [this](auto*) { acExitExecute(); };

    pmTrayMenu = new TPopupMenu(this, QStringLiteral("pmTrayMenu"));
    pmTrayMenu->OnPopup = [this](auto*) { pmTrayMenuPopup(); };
    miShowHide = pmTrayMenu->Add(new TMenuItem(this, QStringLiteral("miShowHide")));
    miShowHide->SetAction(acToggleVisibility);
    pmTrayMenu->SetDefaultItem(miShowHide);
    miSwitch =
        pmTrayMenu->Add(new TMenuItem(this, QStringLiteral("miSwitch"), QStringLiteral("Switch")));
    N1 = pmTrayMenu->Add(new TMenuItem(this, QStringLiteral("N1"), QStringLiteral("-")));
    miExit = pmTrayMenu->Add(new TMenuItem(this, QStringLiteral("miExit")));
    miExit->SetAction(acExit);
    acToggleVisibilityUpdate();

    TrayIcon = new TTrayIcon(this, QStringLiteral("TrayIcon"));
    TrayIcon->SetHint(QStringLiteral("Ovalith Zentrio"));
    TrayIcon->setIcon(windowIcon());
    TrayIcon->SetPopupMenu(pmTrayMenu);
    TrayIcon->OnClick = [this](auto*) { acToggleVisibilityExecute(); };
    tmTrayRetry = new TTimer(this, QStringLiteral("tmTrayRetry"), TrayRetryInterval);
    tmTrayRetry->SetEnabled(false);
    tmTrayRetry->SetOnTimer([this](auto*) {
        if (TryShowTray() || ++FTrayAttempts >= TrayRetryAttempts)
            tmTrayRetry->SetEnabled(false);
    });

    FIpProfilesFrame = new TIpProfilesFrame(this);
    HostPage(FIpProfilesFrame);
    SetActiveFrame(FIpProfilesFrame);

    Chrome = new TMainChrome(*this, FSettings);
    OnShow = [this](auto*) { Chrome->LayoutHeader(); };
    OnActivate = [this](auto*) { Chrome->LayoutHeader(); };
    OnCreate = [this](auto*) { FormCreate(); };
    OnClose = [this](auto*, TCloseAction& AAction) { FormClose(AAction); };
    Loaded();
}

TMain::~TMain() = default;

void TMain::FormCreate() {
    FIpProfilesFrame->CheckAdmin();
    Chrome->FillLanguageMenu();
}

TPrefFrame* TMain::PrefFrame() {
    if (!FPrefFrame) {
        FPrefFrame = new TPrefFrame(FSettings, this);
        HostPage(FPrefFrame);
        // Made after the window was translated: in the current language before it shows.
        FPrefFrame->Localizer->Localize();
    }
    return FPrefFrame;
}

void TMain::HostPage(TFrame* APage) {
    APage->hide();
    APage->setParent(paMain);
    paMain->layout()->addWidget(APage);
}

void TMain::SetActiveFrame(TFrame* AValue) {
    if (AValue == FActiveFrame)
        return;
    if (FActiveFrame)
        FActiveFrame->hide();
    FActiveFrame = AValue;
    if (FActiveFrame)
        FActiveFrame->show();
}

void TMain::TabControlTabActivate(TOvTab* ATab) {
    if (ATab == tabProfiles)
        SetActiveFrame(FIpProfilesFrame);
    else if (ATab == tabPrefs) {
        SetActiveFrame(PrefFrame());
        FPrefFrame->Load(); // the page shows the Run key and the settings as they are now
    }
}

bool TMain::TryShowTray() {
    if (!FTrayReady && QSystemTrayIcon::isSystemTrayAvailable()) {
        TrayIcon->show();
        FTrayReady = true;
    }
    return FTrayReady;
}

void TMain::StartTrayRetry() {
    FTrayAttempts = 0;
    if (!TryShowTray())
        tmTrayRetry->SetEnabled(true);
}

void TMain::BringUp() {
    if (TApplication* application = Application())
        application->BringToFront(this);
    else
        show();
}

void TMain::acToggleVisibilityExecute() {
    if (isVisible() && !isMinimized() && FTrayReady)
        hide();
    else if (isVisible() && !isMinimized())
        showMinimized(); // no notification area to come back from
    else
        BringUp();
}

void TMain::acToggleVisibilityUpdate() {
    // The caption says what the command will do: a minimized window is brought up.
    acToggleVisibility->SetCaption(isVisible() && !isMinimized() ? BrenvoStrings().Hide()
                                                                 : BrenvoStrings().Show());
}

void TMain::acExitExecute() {
    if (TApplication* application = Application())
        application->Terminate();
    else
        QCoreApplication::quit();
}

void TMain::pmTrayMenuPopup() {
    const bool admin = gSystemUtils->IsAdmin();
    miSwitch->Clear();
    TIpProfiles* profiles = FIpProfilesFrame ? FIpProfilesFrame->Profiles() : nullptr;
    if (!profiles)
        return;
    for (int i = 0; i < profiles->Count(); ++i) {
        // A name is shown as it is: "&" would otherwise mark a shortcut letter.
        // A long name is cut to half the screen's width, so the menu stays on the screen.
        TIpProfile* profile = profiles->Items(i);
        const QString name = profile->Name();
        QString caption =
            pmTrayMenu->fontMetrics().elidedText(name, Qt::ElideRight, MaxMenuTextWidth());
        QStringList tooltip;
        if (caption != name)
            tooltip << name;
        // The entry of a profile that needs attention says so, and why in its tooltip.
        if (const std::optional<TIpField> field = profile->FieldNeedingAttention()) {
            caption += QStringLiteral(" (%1)").arg(BrenvoStrings().NeedsAttention());
            tooltip << UnreadableAddressText(*field, *profile->UnreadableText(*field));
        }
        auto* item = new TMenuItem(miSwitch, {}, caption.replace(u'&', QStringLiteral("&&")));
        item->setToolTip(tooltip.join(u'\n'));
        item->setEnabled(admin && profile->CanSwitch() && !SwitchRunning());
        // The profile in force carries a check mark.
        if (ProfileInForce(*profile))
            item->SetChecked(true);
        item->OnClick = [this](TObject* ASender) { SwitchItemClick(ASender); };
        miSwitch->Add(item);
    }
    if (QMenu* submenu = miSwitch->menu())
        submenu->setToolTipsVisible(true);
}

void TMain::SwitchItemClick(TObject* ASender) {
    if (!gSystemUtils->IsAdmin())
        return;
    auto* item = dynamic_cast<TMenuItem*>(ASender);
    TIpProfiles* profiles = FIpProfilesFrame->Profiles();
    const int index = item ? item->MenuIndex() : -1;
    if (profiles && index >= 0 && index < profiles->Count() && profiles->Items(index)->CanSwitch())
        SwitchProfile(*profiles->Items(index));
}

void TMain::FormClose(TCloseAction& AAction) {
    if (!FSettings.StayRunning())
        return; // the main window closes and the program ends
    hide();
    // Never hide the only window with no way back: without a tray it is minimized instead.
    AAction = FTrayReady ? TCloseAction::caNone : TCloseAction::caMinimize;
}
