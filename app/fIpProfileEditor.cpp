/*
 * Builds the profile dialog and moves one profile's values into and out of its controls. A caller
 * gives it the adapter list with SetAdapters, optionally calls LoadFromProfile, then Execute, and,
 * only when that returns true, SaveToProfile. Every edit, the adapter box and both DHCP check
 * boxes call UpdateControls. UpdateControls enables the static fields by the check boxes and
 * enables OK by IsProfileValid. The loaded profile is kept so that a refresh of the adapter list
 * can select its adapter again.
 */
#include "fIpProfileEditor.h"

#include "uApplication.h"
#include "uBrenvo.Strings.h"
#include "uDialogButtons.h"
#include "uIpProfiles.h"
#include "uLocalizerNotifier.h"
#include "uModalHook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

void SetControlsEnabled(std::initializer_list<QWidget*> AControls, bool AEnabled) {
    for (QWidget* control : AControls)
        control->setEnabled(AEnabled);
}

TIpProfileEditor::TIpProfileEditor(QWidget* AParent)
    : TForm(AParent, QStringLiteral("IpProfileEditor")) {
    SetDialogBorder();
    SetCaption(QStringLiteral("Profile Editor"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    // The design client size; the minimum-size layout below may only make the dialog larger.
    resize(392, 354);

    // Index 0 is the picture iPic shows, index 1 the refresh button's icon.
    ilPictures = new TImageList(this, QStringLiteral("ilPictures"), 32, 32);
    ilPictures->AddResource(QStringLiteral("ip-profile-32"));
    ilPictures->AddResource(QStringLiteral("refresh-16"));
    iPic = new TOvImage(this, QStringLiteral("iPic"));
    iPic->setFixedSize(32, 32);
    iPic->SetImages(ilPictures);
    iPic->SetImageIndex(0);
    lbName = new TLabel(this, QStringLiteral("lbName"), QStringLiteral("&Profile name"));
    edName = new TEdit(this, QStringLiteral("edName"));
    // The name decides OK through HasVisibleCharacter, so each keystroke runs the rule again.
    edName->OnChange = [this](auto*) { UpdateControls(); };

    pcProps = new TPageControl(this, QStringLiteral("pcProps"));
    tbProps = new TTabSheet(pcProps, QStringLiteral("tbProps"), QStringLiteral("Properties"));
    lbAdapter = new TLabel(tbProps, QStringLiteral("lbAdapter"), QStringLiteral("&Adapter"));
    cbAdapter = new THoldCombobox(tbProps, QStringLiteral("cbAdapter"));
    // OK needs a selected adapter, so a change of selection runs the rule again.
    cbAdapter->OnChange = [this](auto*) { UpdateControls(); };
    buUpdateAdapters = new TButton(tbProps, QStringLiteral("buUpdateAdapters"));
    buUpdateAdapters->setFlat(true);
    buUpdateAdapters->setIcon(ilPictures->Icon(1));
    buUpdateAdapters->setFixedSize(24, 24);
    buUpdateAdapters->SetHint(QStringLiteral("Refresh the adapter list"));
    buUpdateAdapters->OnClick = [this](auto*) { buUpdateAdaptersClick(); };
    chAutoIP = new TCheckBox(tbProps, QStringLiteral("chAutoIP"),
                             QStringLiteral("Get &IP address automatically (DHCP)"));
    lbAddress = new TLabel(tbProps, QStringLiteral("lbAddress"), QStringLiteral("A&ddress"));
    edAddress = new TIPEdit(tbProps, QStringLiteral("edAddress"));
    lbMask = new TLabel(tbProps, QStringLiteral("lbMask"), QStringLiteral("&Mask"));
    edMask = new TIPEdit(tbProps, QStringLiteral("edMask"));
    // Fills a suggested mask when the mask field is entered blank.
    edMask->OnEnter = [this](auto*) { edMaskEnter(); };
    lbGateway = new TLabel(tbProps, QStringLiteral("lbGateway"), QStringLiteral("&Gateway"));
    edGateway = new TIPEdit(tbProps, QStringLiteral("edGateway"));
    chAutoDNS = new TCheckBox(tbProps, QStringLiteral("chAutoDNS"),
                              QStringLiteral("Get DNS address au&tomatically (DHCP)"));
    lbDns = new TLabel(tbProps, QStringLiteral("lbDns"), QStringLiteral("D&NS-server"));
    edDns = new TIPEdit(tbProps, QStringLiteral("edDns"));
    lbAltDns =
        new TLabel(tbProps, QStringLiteral("lbAltDns"), QStringLiteral("A&lternate DNS server"));
    edAltDns = new TIPEdit(tbProps, QStringLiteral("edAltDns"));
    for (TIPEdit* edit : {edAddress, edMask, edGateway, edDns, edAltDns})
        edit->OnChange = [this](auto*) { UpdateControls(); };
    // Stays hidden until LoadFromProfile finds a field needing attention.
    lbUnreadable = new QLabel(tbProps);
    lbUnreadable->setObjectName(QStringLiteral("lbUnreadable"));
    lbUnreadable->setWordWrap(true);
    lbUnreadable->hide();
    // A change of the check box by code runs the rule as well (loading a profile).
    for (TCheckBox* box : {chAutoIP, chAutoDNS})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateControls(); });

    // Each label names its field and takes the focus there with Alt and its marked letter.
    const std::pair<TLabel*, QWidget*> buddies[] = {
        {lbName, edName},       {lbAdapter, cbAdapter}, {lbAddress, edAddress}, {lbMask, edMask},
        {lbGateway, edGateway}, {lbDns, edDns},         {lbAltDns, edAltDns}};
    for (const auto& [label, field] : buddies)
        label->setBuddy(field);

    // The returned layout holds buOk and buCancel; UpdateControls enables and disables buOk.
    QHBoxLayout* buttons = MakeOkCancel(this, buOk, buCancel);
    Localizer = new TLocalizerNotifier(this);

    auto* props = new QGridLayout(tbProps);
    props->setColumnStretch(1, 1);
    props->addWidget(lbAdapter, 0, 0);
    auto* adapterRow = new QHBoxLayout;
    adapterRow->addWidget(cbAdapter, 1);
    adapterRow->addWidget(buUpdateAdapters);
    props->addLayout(adapterRow, 0, 1);
    props->addWidget(chAutoIP, 1, 0, 1, 2);
    props->addWidget(lbAddress, 2, 0);
    props->addWidget(edAddress, 2, 1, Qt::AlignLeft);
    props->addWidget(lbMask, 3, 0);
    props->addWidget(edMask, 3, 1, Qt::AlignLeft);
    props->addWidget(lbGateway, 4, 0);
    props->addWidget(edGateway, 4, 1, Qt::AlignLeft);
    props->addWidget(chAutoDNS, 5, 0, 1, 2);
    props->addWidget(lbDns, 6, 0);
    props->addWidget(edDns, 6, 1, Qt::AlignLeft);
    props->addWidget(lbAltDns, 7, 0);
    props->addWidget(edAltDns, 7, 1, Qt::AlignLeft);
    props->addWidget(lbUnreadable, 8, 0, 1, 2);
    // The empty last row takes any spare height, so rows 0 to 8 stay together at the top of the
    // tab.
    props->setRowStretch(9, 1);

    auto* form = new QVBoxLayout(this);
    // The design size is the least; longer texts make the dialog larger.
    form->setSizeConstraint(QLayout::SetMinimumSize);
    // The design width as a strut: a minimum set on a control would hide what its texts need.
    form->addItem(new QSpacerItem(392 - 18, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    auto* top = new QGridLayout;
    // The picture spans both rows, beside the name's label and edit.
    top->addWidget(iPic, 0, 0, 2, 1);
    top->addWidget(lbName, 0, 1);
    top->addWidget(edName, 1, 1);
    top->setColumnStretch(1, 1);
    form->addLayout(top);
    form->addWidget(pcProps, 1);
    form->addLayout(buttons);

    OnCreate = [this](auto*) { FormCreate(); };
    Loaded();
}

// Runs as the form's OnCreate handler.
void TIpProfileEditor::FormCreate() {
    // Empty rather than 0.0.0.0.
    for (TIPEdit* edit : {edAddress, edMask, edGateway, edDns, edAltDns})
        edit->Clear();
}

// The list is refreshed only when it is empty, so the first editor opened loads the adapters; a
// list with adapters is shown as it is until the refresh button is clicked. A null list leaves the
// box empty, so OK stays disabled.
void TIpProfileEditor::SetAdapters(TIpAdapters* AValue) {
    FAdapters = AValue;
    if (FAdapters && FAdapters->Count() == 0)
        FAdapters->Refresh();
    FillAdapters();
}

// Each item carries its adapter pointer as data; SelectAdapter finds an item by that pointer, and
// SaveToProfile reads it back.
void TIpProfileEditor::FillAdapters() {
    cbAdapter->Clear();
    if (!FAdapters)
        return;
    for (int i = 0; i < FAdapters->Count(); ++i) {
        TComboItem* item = cbAdapter->Items()->Add();
        item->SetCaption(FAdapters->Items(i)->Name());
        item->SetData(FAdapters->Items(i));
    }
}

// A null adapter leaves nothing selected (index -1), which keeps OK disabled.
void TIpProfileEditor::SelectAdapter(const TIpAdapter* AAdapter) {
    cbAdapter->SetItemIndex(AAdapter ? cbAdapter->Items()->IndexOfObject(AAdapter) : -1);
}

// The rule runs before the dialog shows, so the enabled fields and OK match what was loaded.
// Returns true only when the dialog closes as accepted.
bool TIpProfileEditor::Execute() {
    UpdateControls();
    return ShowModalForm(*this) == QDialog::Accepted;
}

namespace {

void ShowAddress(TIPEdit* AEdit, const TIpAddress& AValue) {
    if (IpEqual(AValue, MakeIp(0, 0, 0, 0)))
        AEdit->Clear();
    else
        AEdit->SetAddress(IpToStr(AValue));
}

// The address the edit shows; blank fields read as 0.
TIpAddress ValueOf(const TIPEdit* AEdit) {
    return NumberToIp(AEdit->WinAddress());
}

} // namespace

// The list is filled again before SelectAdapter, so the adapter is looked up among the current
// items.
void TIpProfileEditor::LoadFromProfile(TIpProfile* AProfile) {
    FProfile = AProfile;
    FillAdapters();
    edName->setText(AProfile->Name());
    ShowAddress(edAddress, AProfile->IpAddress());
    ShowAddress(edMask, AProfile->Mask());
    ShowAddress(edGateway, AProfile->Gateway());
    ShowAddress(edDns, AProfile->Dns());
    ShowAddress(edAltDns, AProfile->AlternateDns());
    chAutoIP->setChecked(AProfile->AutoIp());
    chAutoDNS->setChecked(AProfile->AutoDns());
    SelectAdapter(AProfile->Adapter());
    // The field shows blank: say what the settings held there instead.
    const std::optional<TIpField> field = AProfile->FieldNeedingAttention();
    // When a field needs attention, its unreadable text is expected to be there, because it is
    // dereferenced without a check.
    lbUnreadable->setText(field ? UnreadableAddressText(*field, *AProfile->UnreadableText(*field))
                                : QString());
    lbUnreadable->setVisible(field.has_value());
}

// Static values are written even when a DHCP box is checked, so they are still there if DHCP is
// turned off later. With no adapter selected, the profile keeps the adapter it had.
void TIpProfileEditor::SaveToProfile(TIpProfile* AProfile) {
    AProfile->SetName(edName->text());
    AProfile->SetIpAddress(ValueOf(edAddress));
    AProfile->SetMask(ValueOf(edMask));
    AProfile->SetGateway(ValueOf(edGateway));
    AProfile->SetDns(ValueOf(edDns));
    // Blank: none.
    AProfile->SetAlternateDns(edAltDns->IsEmpty() ? MakeIp(0, 0, 0, 0) : ValueOf(edAltDns));
    AProfile->SetAutoIp(chAutoIP->isChecked());
    AProfile->SetAutoDns(chAutoDNS->isChecked());
    if (cbAdapter->ItemIndex() >= 0)
        AProfile->SetAdapter(
            static_cast<TIpAdapter*>(cbAdapter->Items()->Items(cbAdapter->ItemIndex())->Data()));
}

// The address and the mask are required; a blank gateway is allowed.
bool TIpProfileEditor::IsAddressValid() const {
    return IsValidIp(edAddress->Address()) && IsValidIp(edMask->Address()) &&
           (edGateway->IsEmpty() || IsValidIp(edGateway->Address()));
}

bool TIpProfileEditor::IsDnsValid() const {
    if (!IsValidIp(edDns->Address()))
        return false;
    // The alternate server is optional; given, it is another address than the first.
    return edAltDns->IsEmpty() ||
           (IsValidIp(edAltDns->Address()) && !IpEqual(ValueOf(edAltDns), ValueOf(edDns)));
}

// Works on UCS-4 code points, so a character outside the basic plane is tested as one character
// rather than as two surrogates. For example, " \t" gives false and " a" gives true.
bool HasVisibleCharacter(const QString& AText) {
    for (const char32_t c : AText.toUcs4())
        if (QChar::isPrint(c) && !QChar::isSpace(c))
            return true;
    return false;
}

// Each DHCP box waives its own group only. With automatic IP checked but a blank static DNS
// server, the result is false.
bool TIpProfileEditor::IsProfileValid() const {
    return HasVisibleCharacter(edName->text()) && cbAdapter->ItemIndex() >= 0 &&
           (chAutoIP->isChecked() || IsAddressValid()) && (chAutoDNS->isChecked() || IsDnsValid());
}

// Labels are disabled with their fields, so the whole static group greys out while DHCP is
// checked.
void TIpProfileEditor::UpdateControls() {
    SetControlsEnabled({edAddress, lbAddress, edMask, lbMask, edGateway, lbGateway},
                       !chAutoIP->isChecked());
    SetControlsEnabled({edDns, lbDns, edAltDns, lbAltDns}, !chAutoDNS->isChecked());
    buOk->setEnabled(IsProfileValid());
}

void TIpProfileEditor::edMaskEnter() {
    if (!edMask->IsEmpty())
        return;
    edMask->SetAddress(IpToStr(DefaultMask(IpClassOf(ValueOf(edAddress)))));
}

// Without a loaded profile, as when adding one, the refill clears the selection and the adapter
// has to be chosen again.
void TIpProfileEditor::buUpdateAdaptersClick() {
    if (!FAdapters)
        return;
    FAdapters->Refresh();
    FillAdapters();
    if (FProfile && FProfile->Adapter())
        SelectAdapter(FProfile->Adapter());
}
