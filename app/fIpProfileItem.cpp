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
#include <QVBoxLayout>

namespace {

constexpr int DesignWidth = 563;
constexpr int CommandBarLeft = 470;

QFont Tahoma(int APixels) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(APixels);
    return font;
}

void Place(QWidget* AControl, int ALeft, int ATop, int AWidth, int AHeight) {
    AControl->setGeometry(ALeft, ATop, AWidth, AHeight);
}

} // namespace

QString ProfileAddressLine(const TIpProfile& AProfile) {
    QString line = AProfile.AutoIp() ? BrenvoStrings().AutomaticIP()
                                     : QStringLiteral("%1 / %2").arg(IpToStr(AProfile.IpAddress()),
                                                                     IpToStr(AProfile.Mask()));
    if (const TIpAdapter* adapter = AProfile.Adapter())
        gStringUtils->Add(line, adapter->Name(), QStringLiteral("  -  "));
    return line;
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
    Place(iIcon, 10, 4, 32, 32);
    iIcon->SetImageIndex(0);
    lbName = new TLabel(ipMain, QStringLiteral("lbName"));
    lbName->setFont(Tahoma(15));
    Place(lbName, 48, 5, 300, 18);
    lbParams = new TLabel(ipMain, QStringLiteral("lbParams"));
    lbParams->setFont(Tahoma(11));
    lbParams->setStyleSheet(QStringLiteral("color: silver"));
    Place(lbParams, 48, 23, 400, 14);
    lbStatus = new TLabel(ipMain, QStringLiteral("lbStatus"), QStringLiteral("applying..."));
    lbStatus->setFont(Tahoma(12));
    lbStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbStatus->setStyleSheet(QStringLiteral("color: %1").arg(ColorOf(13329920).name()));
    Place(lbStatus, 365, 9, 105, 22);
    lbStatus->hide();

    ActionList = new TActionList(this, QStringLiteral("ActionList"));
    aSwitch = ActionList->Add(QStringLiteral("aSwitch"), QStringLiteral("Switch"));
    aSwitch->OnExecute = [this](auto*) { aSwitchExecute(); };
    aSwitch->setEnabled(false);

    CommandBar = new TToolBar(ipMain, QStringLiteral("CommandBar"));
    CommandBar->setStyleSheet(
        QStringLiteral("QToolBar { background: transparent; border: 0; padding: 0; spacing: 0; }"));
    CommandBar->setIconSize(QSize(16, 16));
    CommandBar->SetButtonWidth(22);
    CommandBar->SetButtonHeight(22);
    // Wide enough that the toolkit never moves a button into an overflow menu.
    Place(CommandBar, CommandBarLeft, 9, DesignWidth - CommandBarLeft - 4, 22);
    tbSwitch = new TToolButton(CommandBar, QStringLiteral("tbSwitch"), {}, 0);
    tbSwitch->SetAction(aSwitch);
    tbSwitch->SetImageIndex(0);
    ToolButton3 = new TToolButton(CommandBar, QStringLiteral("ToolButton3"));
    ToolButton3->SetStyle(TToolButton::tbsSeparator, 6);
    tbEdit = new TToolButton(CommandBar, QStringLiteral("tbEdit"), {}, 1);
    tbEdit->OnClick = [this](auto*) {
        if (OnEdit)
            OnEdit(this);
    };
    tbDelete = new TToolButton(CommandBar, QStringLiteral("tbDelete"), {}, 2);
    tbDelete->OnClick = [this](auto*) {
        if (OnDelete)
            OnDelete(this);
    };
    CommandBar->hide();

    for (QWidget* widget : {static_cast<QWidget*>(ipMain), static_cast<QWidget*>(iIcon),
                            static_cast<QWidget*>(lbName), static_cast<QWidget*>(lbParams)})
        widget->installEventFilter(this);
    Loaded();
}

void TIpProfileItem::BindImages() {
    TdmImages* images = dmImages();
    if (!images)
        return; // created after the main window; bound on the first profile shown
    if (iIcon->Images() != images->ilProfile)
        iIcon->SetImages(images->ilProfile);
    if (CommandBar->Images() != images->ilIpProfileCmd)
        CommandBar->SetImages(images->ilIpProfileCmd);
}

void TIpProfileItem::SetState(TItemState AValue) {
    FState = AValue;
    static constexpr TItemPanelState PanelStates[] = {ipsNormal, ipsHot, ipsSelected};
    ipMain->SetState(PanelStates[AValue]);
    CommandBar->setVisible(AValue == iisSelected);
}

void TIpProfileItem::SetProfile(TIpProfile* AValue) {
    BindImages();
    FProfile = AValue;
    if (!FProfile)
        return;
    lbName->SetCaption(FProfile->Name());
    if (!FProfile->IsActive()) {
        SetState(FState);
        lbName->setStyleSheet(QStringLiteral("color: black"));
        lbParams->setStyleSheet(QStringLiteral("color: silver"));
    } else if (FState == iisNormal) {
        ipMain->SetState(ipsCustom);
    }
    lbParams->SetCaption(ProfileAddressLine(*FProfile));
    if (!FProfile->Adapter()) {
        // Nothing to switch: say which adapter is missing where "applying..." would show.
        const QString adapter =
            FProfile->AdapterName().isEmpty() ? FProfile->AdapterGUID() : FProfile->AdapterName();
        lbStatus->SetCaption(BrenvoStrings().AdapterNotPresent().arg(adapter));
        lbStatus->show();
    } else {
        lbStatus->SetCaption(BrenvoStrings().Applying());
        lbStatus->setVisible(FProfile->Applying());
    }
    CommandBar->update();
    tbDelete->setEnabled(!FProfile->Guid().isEmpty() && FProfile->Adapter());
}

void TIpProfileItem::SetCanSwitch(bool AValue) {
    FCanSwitch = AValue;
    aSwitch->setEnabled(AValue);
}

void TIpProfileItem::aSwitchExecute() {
    if (FProfile)
        SwitchProfile(*FProfile);
}

void TIpProfileItem::ipMainDblClick() {
    if (aSwitch->isEnabled())
        aSwitch->Execute();
}

void TIpProfileItem::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    ipMainDblClick();
    AEvent->accept();
}

bool TIpProfileItem::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::MouseButtonDblClick) {
        ipMainDblClick();
        return true;
    }
    return TFrame::eventFilter(AWatched, AEvent);
}

void TIpProfileItem::resizeEvent(QResizeEvent* AEvent) {
    TFrame::resizeEvent(AEvent);
    // Status and command bar are anchored to the right edge.
    lbStatus->move(width() - (DesignWidth - 365), lbStatus->y());
    CommandBar->move(width() - (DesignWidth - CommandBarLeft), CommandBar->y());
}
