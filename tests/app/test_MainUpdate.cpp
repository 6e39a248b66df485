// The main window's update check in step with the settings and the Preferences page.
#include "AppTestKit.h"

#include "fPref.h"
#include "uMainChrome.h"
#include "uStdCtrls.h"

#include <QLayout>

namespace {

using MainUpdate = AppFixture;

// Both expected values are taken from the box before the first click, so the loop flips the box
// and then flips it back, leaving the setting as the test found it. Each click must reach the
// setting, the service and its timer at once.
TEST_F(MainUpdate, ThePreferencesCheckBoxSwitchesAutoCheckAtOnce) {
    TOvUpdateService& service = *FMain->Chrome->UpdateService;
    EXPECT_EQ(service.AutoCheck(), IpSettings()->AutoUpdate());
    FMain->tabPrefs->SetActive(true);
    TCheckBox* box = FMain->PrefFrame()->chCheckUpdates;
    for (bool expected : {!box->isChecked(), box->isChecked()}) {
        box->click();
        EXPECT_EQ(IpSettings()->AutoUpdate(), expected);
        EXPECT_EQ(service.AutoCheck(), expected);
        EXPECT_EQ(service.Service()->Timer().Enabled(), expected);
    }
}

TEST_F(MainUpdate, TheChromeSitsAboveAndBelowThePages) {
    TMainChrome& chrome = *FMain->Chrome;
    EXPECT_EQ(OwnerOf(chrome.HeaderBar), FMain.get());
    EXPECT_EQ(OwnerOf(chrome.UpdateService), FMain.get());
    QLayout* layout = FMain->layout();
    // Index 0 for the header and 1 for the page tabs means nothing is laid out above the pages,
    // and the footer takes the last slot.
    EXPECT_EQ(layout->indexOf(chrome.HeaderBar), 0);
    EXPECT_EQ(layout->indexOf(FMain->TabControl), 1);
    EXPECT_EQ(layout->indexOf(chrome.FooterBar), layout->count() - 1);
    EXPECT_EQ(chrome.HeaderBar->height(), 20);
    EXPECT_EQ(chrome.FooterBar->height(), 20);
}

} // namespace
