// The profile editor: when OK is enabled, the proposed mask, loading and saving a profile, the
// adapter refresh button.
#include "AppTestKit.h"

#include "uIpProfiles.Impl.h"

namespace {

class Editor : public AppFixture {
protected:
    void SetUp() override {
        // The editor owner is kept for the whole test, and the adapters are set before Loaded. A
        // failed ASSERT in SetUp keeps the test body from running.
        AppFixture::SetUp();
        FEditorOwner = IpApp()->RunProfileEditor();
        FEditor = dynamic_cast<TIpProfileEditor*>(FEditorOwner->View());
        ASSERT_NE(FEditor, nullptr);
        FEditor->SetAdapters(IpApp()->Adapters());
        FEditor->Loaded();
    }
    void TearDown() override {
        // The editor owner is released before the application fixture tears down.
        FEditorOwner.reset();
        AppFixture::TearDown();
    }
    static void Enter(TIPEdit* AEdit, const char* AText) {
        // An empty text clears the field instead of setting an empty address, so "" in a case row
        // means a blank field.
        if (*AText)
            AEdit->SetAddress(AText);
        else
            AEdit->Clear();
    }

    IIpProfileEditorOwner FEditorOwner;
    TIpProfileEditor* FEditor = nullptr;
};

// One row of the OK table: the inputs in form order, the expected OK state, and the alternate DNS
// last, defaulting to blank so most rows can leave it out.
struct OkCase {
    const char* Why;
    const char* Name;
    int Adapter;
    bool AutoIp;
    const char* Address;
    const char* Mask;
    const char* Gateway;
    bool AutoDns;
    const char* Dns;
    bool Ok;
    const char* AltDns = "";
};

// Lets gtest name a failing case by its Why text instead of its raw bytes.
void PrintTo(const OkCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Why;
}

// An adapter of -1 selects none. With AutoIp the address fields may stay blank and OK can still be
// on, and with AutoDns a bad alternate DNS is ignored. A name made only of a tab, a no-break space
// and a zero-width space is refused, while a name with blanks around it or a single emoji is
// accepted.
const OkCase OkCases[] = {
    {"complete static profile", "P", 0, false, "192.0.2.5", "255.255.255.0", "192.0.2.1", false,
     "192.0.2.53", true},
    {"blank gateway is allowed", "P", 0, false, "192.0.2.5", "255.255.255.0", "", false,
     "192.0.2.53", true},
    {"no name", "", 0, false, "192.0.2.5", "255.255.255.0", "", true, "", false},
    {"a name of blanks", "   ", 1, true, "", "", "", true, "", false},
    {"a name of a tab, a no-break and a zero-width space", "\t\u00a0\u200b", 1, true, "", "", "",
     true, "", false},
    {"a name with blanks around it", " P ", 1, true, "", "", "", true, "", true},
    {"a name of one emoji", "\U0001F600", 1, true, "", "", "", true, "", true},
    {"no adapter", "P", -1, true, "", "", "", true, "", false},
    {"DHCP needs only name and adapter", "P", 1, true, "", "", "", true, "", true},
    {"address 0.0.0.0", "P", 0, false, "0.0.0.0", "255.0.0.0", "", true, "", false},
    {"address 255.255.255.255", "P", 0, false, "255.255.255.255", "255.0.0.0", "", true, "", false},
    {"blank mask", "P", 0, false, "192.0.2.5", "", "", true, "", false},
    {"blank address", "P", 0, false, "", "255.255.255.0", "", true, "", false},
    {"blank static DNS", "P", 0, true, "", "", "", false, "", false},
    {"static DNS 0.0.0.0", "P", 0, true, "", "", "", false, "0.0.0.0", false},
    {"static DNS given", "P", 0, true, "", "", "", false, "198.51.100.53", true},
    {"alternate DNS given", "P", 0, true, "", "", "", false, "198.51.100.53", true,
     "198.51.100.54"},
    {"alternate DNS the same as the first", "P", 0, true, "", "", "", false, "198.51.100.53", false,
     "198.51.100.53"},
    {"alternate DNS 0.0.0.0", "P", 0, true, "", "", "", false, "198.51.100.53", false, "0.0.0.0"},
    {"alternate DNS without a first", "P", 0, true, "", "", "", false, "", false, "198.51.100.54"},
    {"alternate DNS ignored with DNS by DHCP", "P", 0, true, "", "", "", true, "", true, "0.0.0.0"},
};

class EditorOk : public Editor, public ::testing::WithParamInterface<OkCase> {};

TEST_P(EditorOk, EnablesOkExactlyForAUsableProfile) {
    const OkCase& c = GetParam();
    // Fields are set through setters in form order, not typed, and the enabled state of OK and of
    // each group is then checked.
    FEditor->edName->setText(c.Name);
    FEditor->cbAdapter->SetItemIndex(c.Adapter);
    FEditor->chAutoIP->setChecked(c.AutoIp);
    Enter(FEditor->edAddress, c.Address);
    Enter(FEditor->edMask, c.Mask);
    Enter(FEditor->edGateway, c.Gateway);
    FEditor->chAutoDNS->setChecked(c.AutoDns);
    Enter(FEditor->edDns, c.Dns);
    Enter(FEditor->edAltDns, c.AltDns);
    EXPECT_EQ(FEditor->buOk->isEnabled(), c.Ok) << c.Why;
    // DHCP disables the address group and the DNS group with their labels.
    for (QWidget* control :
         {static_cast<QWidget*>(FEditor->edAddress), static_cast<QWidget*>(FEditor->lbAddress),
          static_cast<QWidget*>(FEditor->edMask), static_cast<QWidget*>(FEditor->edGateway),
          static_cast<QWidget*>(FEditor->lbGateway)})
        EXPECT_EQ(control->isEnabled(), !c.AutoIp) << c.Why;
    EXPECT_EQ(FEditor->edDns->isEnabled(), !c.AutoDns) << c.Why;
    EXPECT_EQ(FEditor->lbDns->isEnabled(), !c.AutoDns) << c.Why;
    // The alternate server goes with the first.
    EXPECT_EQ(FEditor->edAltDns->isEnabled(), !c.AutoDns) << c.Why;
    EXPECT_EQ(FEditor->lbAltDns->isEnabled(), !c.AutoDns) << c.Why;
}

INSTANTIATE_TEST_SUITE_P(App, EditorOk, ::testing::ValuesIn(OkCases));

// The address entered, the mask before the mask field is entered, and the mask expected after.
struct MaskCase {
    const char* Address;
    const char* MaskBefore;
    const char* MaskAfter;
};

void PrintTo(const MaskCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Address << " with mask \"" << ACase.MaskBefore << "\"";
}

class EditorMask : public Editor, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(EditorMask, EnteringAnEmptyMaskProposesTheClassfulOne) {
    Enter(FEditor->edAddress, GetParam().Address);
    Enter(FEditor->edMask, GetParam().MaskBefore);
    FEditor->edMask->OnEnter(FEditor->edMask);
    EXPECT_EQ(FEditor->edMask->Address(), GetParam().MaskAfter);
}

INSTANTIATE_TEST_SUITE_P(
    App, EditorMask,
    ::testing::Values(MaskCase{"172.16.5.4", "", "255.255.0.0"},
                      MaskCase{"192.168.1.10", "", "255.255.255.0"},
                      MaskCase{"10.1.2.3", "", "255.0.0.0"}, MaskCase{"", "", "255.0.0.0"},
                      MaskCase{"10.1.2.3", "255.255.255.128", "255.255.255.128"}));

TEST_F(Editor, StartsEmptyWithOkDisabled) {
    // A new editor has blank fields and neither of its two adapters selected, so OK is off.
    FEditor->UpdateControls();
    for (TIPEdit* edit : {FEditor->edAddress, FEditor->edMask, FEditor->edGateway, FEditor->edDns,
                          FEditor->edAltDns})
        EXPECT_TRUE(edit->IsEmpty());
    EXPECT_EQ(FEditor->cbAdapter->ItemIndex(), -1);
    EXPECT_EQ(FEditor->cbAdapter->GetItemCount(), 2);
    EXPECT_FALSE(FEditor->buOk->isEnabled());
}

TEST_F(Editor, LoadsAndSavesAProfile) {
    TIpProfile* office = Model().Items(0);
    FEditor->LoadFromProfile(office);
    EXPECT_EQ(FEditor->edName->text(), "Office");
    EXPECT_EQ(FEditor->edAddress->Address(), "192.0.2.10");
    EXPECT_TRUE(FEditor->edGateway->IsEmpty()); // 0.0.0.0 shows as empty
    EXPECT_EQ(FEditor->cbAdapter->ItemIndex(), 0);
    EXPECT_TRUE(FEditor->chAutoDNS->isChecked());
    EXPECT_TRUE(FEditor->buOk->isEnabled());

    FEditor->edName->setText("Lab");
    FEditor->cbAdapter->SetItemIndex(1);
    FEditor->chAutoDNS->setChecked(false);
    FEditor->edDns->SetAddress("198.51.100.53");
    TIpProfileImpl copy;
    FEditor->SaveToProfile(&copy);
    EXPECT_EQ(copy.Name(), "Lab");
    EXPECT_EQ(IpToStr(copy.IpAddress()), "192.0.2.10");
    EXPECT_EQ(IpToStr(copy.Gateway()), "0.0.0.0");
    EXPECT_EQ(IpToStr(copy.Dns()), "198.51.100.53");
    EXPECT_FALSE(copy.AutoDns());
    EXPECT_EQ(copy.AdapterGUID(), kEth1);
    EXPECT_FALSE(copy.HasAlternateDns()); // blank: none

    FEditor->edAltDns->SetAddress("198.51.100.54");
    FEditor->SaveToProfile(&copy);
    EXPECT_EQ(IpToStr(copy.AlternateDns()), "198.51.100.54");
    // The field is cleared before loading, so the address it shows can only come from the saved
    // profile.
    FEditor->edAltDns->Clear();
    FEditor->LoadFromProfile(&copy);
    EXPECT_EQ(FEditor->edAltDns->Address(), "198.51.100.54");
}

TEST_F(Editor, RefreshKeepsTheEditedProfilesAdapterSelected) {
    // Refresh keeps index 1 because that is the adapter of the loaded profile.
    FEditor->LoadFromProfile(Model().Items(1));
    ASSERT_EQ(FEditor->cbAdapter->ItemIndex(), 1);
    FEditor->buUpdateAdapters->click();
    EXPECT_EQ(FEditor->cbAdapter->GetItemCount(), 2);
    EXPECT_EQ(FEditor->cbAdapter->ItemIndex(), 1);
}

TEST_F(Editor, RefreshWhileAddingSelectsNoAdapter) {
    // While adding, no profile is loaded, so a refresh drops the manual choice and selects
    // nothing.
    FEditor->cbAdapter->SetItemIndex(0);
    FEditor->buUpdateAdapters->click();
    EXPECT_EQ(FEditor->cbAdapter->ItemIndex(), -1);
}

TEST_F(Editor, AnEmptyAdapterListIsReadFromTheSystemFirst) {
    // The list is emptied and no profile holds an adapter, yet SetAdapters still offers two
    // entries, so they come from reading the adapters again.
    IpApp()->Adapters()->Clear();
    for (int i = 0; i < Model().Count(); ++i)
        Model().Items(i)->SetAdapter(nullptr);
    FEditor->SetAdapters(IpApp()->Adapters());
    EXPECT_EQ(FEditor->cbAdapter->GetItemCount(), 2);
}

} // namespace
