/*
 * Draws one profile as a row of the profile list: an icon, the name, an address line, a status
 * text, an in-force mark and, on the selected row, a bar with switch, edit and delete commands.
 * SetProfile reads everything from the profile and decides the texts and the look. SetState sets
 * the panel look and shows the command bar only on the selected row. SetCanSwitch enables the
 * switch action, which a toolbar click or a double-click on the row runs. Edit and delete are
 * passed to whoever set OnEdit and OnDelete. Long texts are cut to the row's width on each fill
 * and resize.
 */
#include "fIpProfileItem.h"

#include "OvImage.h"
#include "uBrenvo.Images.h"
#include "uBrenvo.Strings.h"
#include "uIpProfiles.h"
#include "uItemPanel.h"
#include "uModuleManager.h"
#include "uProfileSwitch.h"

#include <QEvent>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Only the starting width; the owner's layout sets the real one.
constexpr int DesignWidth = 563;
// Wide enough that the toolkit never moves a command button into an overflow menu.
constexpr int CommandBarWidth = 89;

// Text colours: black names; the address line in a grey that reads at 5:1 or better on every
// row look (the lightest silver would give 1.8:1 on white).
const QColor NameColor(Qt::black);
const QColor ParamsColor(0x59, 0x59, 0x59);

QFont Tahoma(int APixels) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(APixels);
    return font;
}

void SetTextColor(QWidget* AWidget, const QColor& AColor) {
    QPalette palette = AWidget->palette();
    palette.setColor(QPalette::WindowText, AColor);
    AWidget->setPalette(palette);
}

// Shows AText in ALabel, cut with "…" to the label's width; true when it had to be cut.
bool ShowElided(QLabel* ALabel, const QString& AText) {
    const QString shown = ALabel->fontMetrics().elidedText(AText, Qt::ElideRight, ALabel->width());
    ALabel->setText(shown);
    return shown != AText;
}

} // namespace

QString ProfileAddressLine(const TIpProfile& AProfile) {
    QString line;
    if (const std::optional<TIpField> field = AProfile.FieldNeedingAttention())
        line = UnreadableAddressText(*field, *AProfile.UnreadableText(*field));
    else if (AProfile.AutoIp())
        line = BrenvoStrings().AutomaticIP();
    else
        line =
            QStringLiteral("%1 / %2").arg(IpToStr(AProfile.IpAddress()), IpToStr(AProfile.Mask()));
    if (const TIpAdapter* adapter = AProfile.Adapter())
        gStringUtils->Add(line, adapter->Name(), QStringLiteral("  -  "));
    return line;
}

// Any exception from IsActive counts as not in force, so the row can still be drawn.
bool ProfileInForce(TIpProfile& AProfile) {
    try {
        return AProfile.IsActive();
    } catch (...) {
        return false;
    }
}

TIpProfileItem::TIpProfileItem(QWidget* AParent, const QString& AName) : TFrame(AParent, AName) {
    resize(DesignWidth, 40);
    ipMain = new TItemPanel(this, QStringLiteral("ipMain"));
    ipMain->SetStyle(istGlass);
    ipMain->SetBorderColor(13750737);
    ipMain->SetGradientBegin(16250871);
    ipMain->SetGradientEnd(14671839);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ipMain);

    iIcon = new TOvImage(ipMain, QStringLiteral("iIcon"));
    iIcon->setFixedSize(32, 32);
    iIcon->SetImageIndex(0);
    lbName = new TLabel(ipMain, QStringLiteral("lbName"));
    lbName->setFont(Tahoma(15));
    SetTextColor(lbName, NameColor);
    lbParams = new TLabel(ipMain, QStringLiteral("lbParams"));
    lbParams->setFont(Tahoma(11));
    SetTextColor(lbParams, ParamsColor);
    // The two lines take what the row leaves and show their texts cut to it (ElideTexts).
    for (TLabel* label : {lbName, lbParams})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A placeholder caption; SetProfile sets the real text and decides whether it shows.
    lbStatus = new TLabel(ipMain, QStringLiteral("lbStatus"), QStringLiteral("applying..."));
    lbStatus->setFont(Tahoma(12));
    lbStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetTextColor(lbStatus, ColorOf(13329920));
    lbStatus->hide();
    lbInForce = new TLabel(ipMain, QStringLiteral("lbInForce"));
    QFont inForceFont = Tahoma(12);
    inForceFont.setBold(true);
    lbInForce->setFont(inForceFont);
    lbInForce->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Dark green: 4.9:1 on the darkest grey of the in-force look.
    SetTextColor(lbInForce, QColor(0x1e, 0x6b, 0x1e));
    lbInForce->hide();

    ActionList = new TActionList(this, QStringLiteral("ActionList"));
    aSwitch = ActionList->Add(QStringLiteral("aSwitch"), QStringLiteral("Switch"));
    aSwitch->OnExecute = [this](auto*) { aSwitchExecute(); };
    // Disabled until the owner calls SetCanSwitch(true).
    aSwitch->setEnabled(false);

    CommandBar = new TToolBar(ipMain, QStringLiteral("CommandBar"));
    CommandBar->setStyleSheet(
        QStringLiteral("QToolBar { background: transparent; border: 0; padding: 0; spacing: 0; }"));
    CommandBar->setIconSize(QSize(16, 16));
    CommandBar->SetButtonWidth(22);
    CommandBar->SetButtonHeight(22);
    CommandBar->setFixedSize(CommandBarWidth, 22);
    tbSwitch = new TToolButton(CommandBar, QStringLiteral("tbSwitch"), {}, 0);
    tbSwitch->SetAction(aSwitch);
    tbSwitch->SetImageIndex(0);
    // A 6-pixel separator between switch and the edit/delete pair.
    ToolButton3 = new TToolButton(CommandBar, QStringLiteral("ToolButton3"));
    ToolButton3->SetStyle(TToolButton::tbsSeparator, 6);
    tbEdit = new TToolButton(CommandBar, QStringLiteral("tbEdit"), {}, 1);
    // Without an OnEdit handler the click does nothing; OnDelete below works the same way.
    tbEdit->OnClick = [this](auto*) {
        if (OnEdit)
            OnEdit(this);
    };
    tbDelete = new TToolButton(CommandBar, QStringLiteral("tbDelete"), {}, 2);
    tbDelete->OnClick = [this](auto*) {
        if (OnDelete)
            OnDelete(this);
    };
    // Shown only by SetState on the selected row.
    CommandBar->hide();

    // Icon, the two lines, then at the right end the status and the command buttons.
    auto* row = new QHBoxLayout(ipMain);
    row->setContentsMargins(10, 4, 6, 4);
    row->setSpacing(6);
    row->addWidget(iIcon, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(lbName);
    lines->addWidget(lbParams);
    row->addLayout(lines, 1);
    row->addWidget(lbStatus, 0, Qt::AlignVCenter);
    row->addWidget(lbInForce, 0, Qt::AlignVCenter);
    row->addWidget(CommandBar, 0, Qt::AlignVCenter);

    // The children are watched so that a double-click anywhere on the row reaches ipMainDblClick,
    // and is not taken by a label.
    for (QWidget* widget : {static_cast<QWidget*>(ipMain), static_cast<QWidget*>(iIcon),
                            static_cast<QWidget*>(lbName), static_cast<QWidget*>(lbParams)})
        widget->installEventFilter(this);
    Loaded();
}

// Images are set only when they differ, so filling a row again does not reset its lists.
void TIpProfileItem::BindImages() {
    TdmImages* images = dmImages();
    if (!images)
        return; // created after the main window; bound on the first profile shown
    if (iIcon->Images() != images->ilProfile)
        iIcon->SetImages(images->ilProfile);
    if (CommandBar->Images() != images->ilIpProfileCmd)
        CommandBar->SetImages(images->ilIpProfileCmd);
}

// The table is indexed by the item state's value, so its order must follow the state enum: normal,
// hot, selected.
void TIpProfileItem::SetState(TItemState AValue) {
    FState = AValue;
    static constexpr TItemPanelState PanelStates[] = {ipsNormal, ipsHot, ipsSelected};
    ipMain->SetState(PanelStates[AValue]);
    CommandBar->setVisible(AValue == iisSelected);
}

// A null profile returns before anything is touched, so the row keeps its earlier texts. In force
// on a normal row, the panel takes its custom look. In force on a hot or selected row, the earlier
// panel state stays, and the text colours are not reset.
void TIpProfileItem::SetProfile(TIpProfile* AValue) {
    BindImages();
    FProfile = AValue;
    if (!FProfile)
        return;
    FNameText = FProfile->Name();
    const bool inForce = ProfileInForce(*FProfile);
    if (!inForce) {
        SetState(FState);
        SetTextColor(lbName, NameColor);
        SetTextColor(lbParams, ParamsColor);
    } else if (FState == iisNormal) {
        ipMain->SetState(ipsCustom);
    }
    FParamsText = ProfileAddressLine(*FProfile);
    // The checks are made in order: a missing adapter first, then a field needing attention; only
    // otherwise does the status follow Applying().
    if (!FProfile->Adapter()) {
        // Nothing to switch: say which adapter is missing where "applying..." would show.
        const QString adapter =
            FProfile->AdapterName().isEmpty() ? FProfile->AdapterGUID() : FProfile->AdapterName();
        lbStatus->SetCaption(BrenvoStrings().AdapterNotPresent().arg(adapter));
        lbStatus->show();
    } else if (FProfile->FieldNeedingAttention()) {
        // Not switched until edited; the address line says which field and why.
        lbStatus->SetCaption(BrenvoStrings().NeedsAttention());
        lbStatus->show();
    } else {
        lbStatus->SetCaption(BrenvoStrings().Applying());
        lbStatus->setVisible(FProfile->Applying());
    }
    lbInForce->SetCaption(BrenvoStrings().InForce());
    // The mark is hidden while the profile is applying, so the status text and the mark do not
    // both show.
    lbInForce->setVisible(inForce && !FProfile->Applying());
    ElideTexts();
    CommandBar->update();
    // Delete needs both a non-empty identifier and an adapter that is present.
    tbDelete->setEnabled(!FProfile->Guid().isEmpty() && FProfile->Adapter());
    NameCommands();
}

// The accessible names and hints carry the profile's name, so they are built again on every fill.
void TIpProfileItem::NameCommands() {
    // Rows are drawn often: only a change is passed on (each one is announced).
    const auto name = [](QWidget* AButton, const QString& AName) {
        if (AButton->accessibleName() != AName)
            AButton->setAccessibleName(AName);
    };
    const auto hint = [](auto* ACommand, const QString& AHint) {
        if (ACommand->Hint() != AHint)
            ACommand->SetHint(AHint);
    };
    const TBrenvoStrings& strings = BrenvoStrings();
    const QString profile = FProfile->Name();
    name(tbSwitch, strings.SwitchCommand());
    hint(aSwitch, strings.SwitchHint().arg(profile));
    name(tbEdit, strings.EditCommand());
    hint(tbEdit, strings.EditHint().arg(profile));
    name(tbDelete, strings.DeleteCommand());
    hint(tbDelete, strings.DeleteHint().arg(profile));
}

// The flag is kept, and the action is enabled or disabled at once.
void TIpProfileItem::SetCanSwitch(bool AValue) {
    FCanSwitch = AValue;
    aSwitch->setEnabled(AValue);
}

void TIpProfileItem::aSwitchExecute() {
    if (FProfile)
        SwitchProfile(*FProfile);
}

// A double-click on a row that cannot switch does nothing.
void TIpProfileItem::ipMainDblClick() {
    if (aSwitch->isEnabled())
        aSwitch->Execute();
}

void TIpProfileItem::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    ipMainDblClick();
    AEvent->accept();
}

// Double-clicks on watched widgets are consumed here; every other event goes to the base class.
bool TIpProfileItem::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::MouseButtonDblClick) {
        ipMainDblClick();
        return true;
    }
    return TFrame::eventFilter(AWatched, AEvent);
}

void TIpProfileItem::resizeEvent(QResizeEvent* AEvent) {
    TFrame::resizeEvent(AEvent);
    ElideTexts();
}

// Compares the full name's width with the label's current width; true means the name is shown cut.
bool TIpProfileItem::NameElided() const {
    return lbName->fontMetrics().horizontalAdvance(FNameText) > lbName->width();
}

// The layouts are activated first, so the labels have their current widths. Without that, the text
// would be cut to a stale width, such as the one before a resize.
void TIpProfileItem::ElideTexts() {
    // The lines get their width from the row's layout; a long name ends in "…" and is shown
    // whole in the tooltip.
    for (QLayout* layout : {this->layout(), ipMain->layout()})
        layout->activate();
    const bool cut = ShowElided(lbName, FNameText);
    ShowElided(lbParams, FParamsText);
    // The tooltip is cleared when the name fits, so only a cut name shows one.
    ipMain->setToolTip(cut ? FNameText : QString());
}
