/*
 * Builds the Profiles page and ties the list to its row frames, the rights panel and the
 * controller. The list draws every row through one of three cached row frames, one per list state.
 * clProfilesGetEditor points that frame at the row's profile each time the row is drawn. Toolbar
 * buttons, keys and the selected frame's Edit and Delete all pass to the controller link, and do
 * nothing while no link is set. SwitchOn runs CheckAdmin before FillProfiles, because FIsAdmin
 * decides each row's Switch when the rows are drawn. The network watch repaints the list only
 * while the page is visible.
 */
#include "fIpProfilesFrame.h"

#include "uBrenvo.Strings.h"
#include "uIpProfiles.h"
#include "uLocalizerNotifier.h"
#include "uModuleManager.h"
#include "uProfileSwitch.h"

#include "os/Elevation.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QShortcut>
#include <QToolTip>
#include <QVBoxLayout>

TIpProfilesFrame::TIpProfilesFrame(QWidget* AParent, const QString& AName)
    : TBaseFrame(AParent, AName) {
    SetTitle(QStringLiteral("IP Profiles"));
    resize(479, 340);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 16);
    layout->setSpacing(0);

    paRights = new TPanel(this, QStringLiteral("paRights"));
    paRights->SetColor(ColorOf(15790320));
    auto* rights = new QHBoxLayout(paRights);
    rights->setContentsMargins(10, 6, 10, 6);
    auto* texts = new QVBoxLayout;
    lbAdmRightsTitle = new TLabel(paRights, QStringLiteral("lbAdmRightsTitle"),
                                  QStringLiteral("Administrative rights are required"));
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(15);
    lbAdmRightsTitle->setFont(titleFont);
    lbAdmRightsTitle->setStyleSheet(QStringLiteral("color: %1").arg(ColorOf(21503).name()));
    lbAdmRightsText = new TLabel(paRights, QStringLiteral("lbAdmRightsText"),
                                 QStringLiteral("for switching adapters IP settings"));
    lbAdmRightsMissing = new QLabel(paRights);
    lbAdmRightsMissing->setObjectName(QStringLiteral("lbAdmRightsMissing"));
    lbAdmRightsMissing->setWordWrap(true);
    lbAdmRightsMissing->hide();
    // Composed in code, so the translation of the named components passes it by: it follows a
    // change of language from the rights last asked for, without asking again.
    Localizer->OnUpdate = [this](auto*) { ShowRightsMissing(); };
    texts->addWidget(lbAdmRightsTitle);
    texts->addWidget(lbAdmRightsText);
    texts->addWidget(lbAdmRightsMissing);
    rights->addLayout(texts, 1);
    buRestart = new TButton(paRights, QStringLiteral("buRestart"), QStringLiteral("&Restart"));
    buRestart->SetElevationRequired(true);
    buRestart->OnClick = [this](auto*) {
        // Without a controller link the button does nothing.
        if (FControllerLink)
            FControllerLink->Get()->Restart();
    };
    rights->addWidget(buRestart, 0, Qt::AlignRight | Qt::AlignVCenter);
    paRights->hide();
    layout->addWidget(paRights);

    ilToolbar = new TImageList(this, QStringLiteral("ilToolbar"), 16, 16);
    ilToolbar->AddResource(QStringLiteral("plus"));
    ilToolbar->AddResource(QStringLiteral("add_16x16"));
    ilToolbar->AddResource(QStringLiteral("import-16"));
    ilToolbar->AddResource(QStringLiteral("export-16"));
    tbToolbar = new TToolBar(this, QStringLiteral("tbToolbar"));
    tbToolbar->SetImages(ilToolbar);
    tbToolbar->SetShowCaptions(true);
    tbToolbar->SetButtonWidth(91);
    tbToolbar->SetButtonHeight(30);
    // The last argument is an index into ilToolbar in the order added: 0 is "plus", 2 is
    // "import-16", 3 is "export-16".
    buAdd = new TToolButton(tbToolbar, QStringLiteral("buAdd"), QStringLiteral("&Add profile"), 0);
    buAdd->OnClick = [this](auto*) {
        if (FControllerLink)
            FControllerLink->Get()->AddProfile();
    };
    buImport =
        new TToolButton(tbToolbar, QStringLiteral("buImport"), QStringLiteral("&Import..."), 2);
    buImport->OnClick = [this](auto*) {
        if (FControllerLink)
            FControllerLink->Get()->ImportProfiles();
    };
    buExport =
        new TToolButton(tbToolbar, QStringLiteral("buExport"), QStringLiteral("&Export..."), 3);
    buExport->OnClick = [this](auto*) {
        if (FControllerLink)
            FControllerLink->Get()->ExportProfiles();
    };
    layout->addWidget(tbToolbar);

    clProfiles = new TOvComplexList(this, QStringLiteral("clProfiles"));
    clProfiles->setAutoFillBackground(true);
    clProfiles->OnGetEditor = [this](auto, TComplexItem* AItem, TComplexListItemState AState) {
        return clProfilesGetEditor(AItem, AState);
    };
    clProfiles->OnGetItemHeight = [](auto, TComplexItem*, TComplexListItemState) { return 40; };
    clProfiles->installEventFilter(this); // the whole name of a row that shows it cut
    clProfiles->OnGetItemText = [this](auto, TComplexItem* AItem, TComplexItemText AText) {
        return clProfilesGetItemText(AItem, AText);
    };
    clProfiles->OnActivateItem = [this](auto*) {
        if (TIpProfileItem* row = SelectedRow())
            row->ipMainDblClick();
    };
    // Goes through the row button's click(), so the button's enabled state is the only gate: a key
    // does exactly what the button would.
    const auto clickOnRow = [this](TToolButton* TIpProfileItem::*AButton) {
        return [this, AButton] {
            if (TIpProfileItem* row = SelectedRow())
                (row->*AButton)->click(); // nothing when the row's button is disabled
        };
    };
    AddListKey(QKeySequence(Qt::Key_F2), clickOnRow(&TIpProfileItem::tbEdit));
    AddListKey(QKeySequence(Qt::CTRL | Qt::Key_E), clickOnRow(&TIpProfileItem::tbEdit));
    AddListKey(QKeySequence(Qt::Key_Delete), clickOnRow(&TIpProfileItem::tbDelete));
    layout->addWidget(clProfiles, 1);

    // The default route to the rights; SetRightsSource may replace it before CheckAdmin runs.
    FRightsSource = os::CurrentNetworkChangeRights;
    FNetworkWatch = new TNetworkWatch(this);
    // A repaint draws the rows again through clProfilesGetEditor, so SetProfile re-reads each
    // adapter and the in-force look follows the change.
    connect(FNetworkWatch, &TNetworkWatch::Changed, clProfiles, [this] { clProfiles->update(); });
    Loaded();
}

TIpProfileItem* TIpProfilesFrame::Item(TComplexListItemState AState) {
    // AState is used directly as an index into FItems and States. For example, the first hovered
    // row makes the hot frame, and every later hover reuses it.
    if (!FItems[AState]) {
        static constexpr TItemState States[] = {iisNormal, iisHot, iisSelected};
        auto item = std::make_unique<TIpProfileItem>();
        item->SetState(States[AState]);
        // Only the selected frame gets handlers: the normal and hot frames are only drawn, never
        // clicked.
        if (AState == isSelected) {
            item->OnDelete = [this](auto*) { DeleteRow(); };
            item->OnEdit = [this](auto*) {
                if (FControllerLink)
                    FControllerLink->Get()->EditProfile();
            };
        }
        FItems[AState] = std::move(item);
    }
    return FItems[AState].get();
}

TIpProfilesFrame::~TIpProfilesFrame() {
    // The list may still hold the live row frame; take it away before the row frames go.
    clProfiles->Clear();
    for (auto& item : FItems)
        item.reset();
}

void TIpProfilesFrame::SwitchOn() {
    // FIsAdmin must be known before the rows are added, since drawing them reads it.
    CheckAdmin();
    FillProfiles();
}

void TIpProfilesFrame::showEvent(QShowEvent* AEvent) {
    TBaseFrame::showEvent(AEvent);
    // Not asked here: a look would cost the window's first appearance, and the paint that
    // follows shows the network as it is.
    FNetworkWatch->SetActive(true);
}

void TIpProfilesFrame::hideEvent(QHideEvent* AEvent) {
    FNetworkWatch->SetActive(false); // no wake-ups while nobody looks
    TBaseFrame::hideEvent(AEvent);
}

void TIpProfilesFrame::CheckAdmin() {
    // With rights it returns at once, leaving the panel and FRights as they were.
    FIsAdmin = gSystemUtils->IsAdmin();
    if (FIsAdmin)
        return;
    // A restart is offered only where it can bring the rights; elsewhere the panel says what
    // is missing instead.
    buRestart->setVisible(os::CanRestartElevated());
    // Kept, so a change of language can compose the text again without asking the system.
    FRights = FRightsSource();
    ShowRightsMissing();
    paRights->show();
}

void TIpProfilesFrame::ShowRightsMissing() {
    // An empty text hides the label, so an administrator sees no line of missing rights.
    const QString missing = FIsAdmin ? QString() : RightsMissingText(FRights);
    lbAdmRightsMissing->setText(missing);
    lbAdmRightsMissing->setVisible(!missing.isEmpty());
}

void TIpProfilesFrame::SetProfiles(TIpProfiles* AValue) {
    FProfiles = AValue;
    if (!FProfiles)
        return;
    // A synchronous repaint: "applying..." must be on screen before the commands run.
    const auto repaint = [this](auto*) { clProfiles->Repaint(); };
    // Hooked to both start and end, so the marker appears before the work and goes when it ends.
    FProfiles->SetOnStartWork(repaint);
    FProfiles->SetOnEndWork(repaint);
}

void TIpProfilesFrame::FillProfiles() {
    // Cleared first, so filling twice does not double the rows.
    clProfiles->Clear();
    // Export is disabled when no profiles are set or there are none.
    buExport->setEnabled(FProfiles && FProfiles->Count() > 0);
    if (!FProfiles)
        return;
    for (int i = 0; i < FProfiles->Count(); ++i)
        clProfiles->Add(FProfiles->Items(i));
}

void TIpProfilesFrame::AddListKey(const QKeySequence& AKey, const std::function<void()>& AHandler) {
    auto* shortcut = new QShortcut(AKey, clProfiles);
    // The key fires only while focus is in the list or a child of it, so F2 or Delete elsewhere in
    // the window is left alone.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, AHandler);
}

TIpProfileItem* TIpProfilesFrame::SelectedRow() {
    TComplexItem* item = clProfiles->Selected();
    // Rebinds the selected frame to the selected profile and renews its Switch state, so a key
    // acts on the buttons as they are now.
    return item ? static_cast<TIpProfileItem*>(clProfilesGetEditor(item, isSelected)) : nullptr;
}

QString TIpProfilesFrame::clProfilesGetItemText(TComplexItem* AItem, TComplexItemText AText) {
    if (!AItem)
        return AText == ictName ? Title() : QString();
    auto* profile = static_cast<TIpProfile*>(AItem->Data());
    if (AText == ictName)
        return profile->Name() + QStringLiteral(", ") + ProfileAddressLine(*profile);
    // Any text other than the name gives the in-force description, or nothing when the profile is
    // not in force.
    return ProfileInForce(*profile) ? BrenvoStrings().InForce() : QString();
}

TIpProfile* TIpProfilesFrame::CurrentProfile() const {
    // A negative index means no selection; otherwise Selected() is taken to be the selected item.
    if (clProfiles->ItemIndex() < 0)
        return nullptr;
    return static_cast<TIpProfile*>(clProfiles->Selected()->Data());
}

QWidget* TIpProfilesFrame::clProfilesGetEditor(TComplexItem* AItem, TComplexListItemState AState) {
    TIpProfileItem* item = Item(AState);
    auto* profile = static_cast<TIpProfile*>(AItem->Data());
    item->SetProfile(profile);
    // A profile whose adapter has gone, or that needs attention, is not switched; its row
    // says why.
    item->SetCanSwitch(FIsAdmin && profile && profile->CanSwitch());
    return item;
}

bool TIpProfilesFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Only tooltip events on the list are handled here; they are consumed, so the list shows no
    // tooltip of its own.
    if (AWatched != clProfiles || AEvent->type() != QEvent::ToolTip)
        return TBaseFrame::eventFilter(AWatched, AEvent);
    HandleExceptions([&] {
        const auto* help = static_cast<QHelpEvent*>(AEvent);
        TComplexItem* item = clProfiles->ItemAt(help->pos());
        const auto* profile = item ? static_cast<TIpProfile*>(item->Data()) : nullptr;
        // When the name fits or the pointer is over no row, the tooltip is hidden, so a previous
        // row's name does not linger.
        if (profile && TooWideForRow(profile->Name()))
            QToolTip::showText(help->globalPos(), profile->Name(), clProfiles);
        else
            QToolTip::hideText();
    });
    return true;
}

bool TIpProfilesFrame::TooWideForRow(const QString& AName) {
    // Rows are drawn from the row frames at the row's size: the normal one tells the width.
    const TLabel* name = Item(isNormal)->lbName;
    // For example, a name 220 pixels wide in a 180-pixel label is cut and gets the tooltip.
    return name->fontMetrics().horizontalAdvance(AName) > name->width();
}

void TIpProfilesFrame::DeleteRow() {
    // Only Ok goes on; Cancel or closing the dialog deletes nothing.
    if (MessageDlg(BrenvoStrings().DeleteProfile(), TMsgDlgType::Confirmation,
                   QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    if (FControllerLink)
        FControllerLink->Get()->DeleteProfile();
}
