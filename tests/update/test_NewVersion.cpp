/*
 * Drives the TNewVersion dialog. It checks the caption, text and colour for a new versus a current
 * version, the result each button ends a modal run with, the auto-check box, and that the layout
 * fits its texts. TModalAnswerer acts on the dialog while ShowModal runs, so the button tests
 * click from inside the modal loop and then read the returned result.
 */
#include "UpdateTestKit.h"
#include "fVersionStatus.h"

namespace {

// NewAvailable picks between the two modes of the dialog. An empty AppName makes the text say
// "this software" instead of a product name.
struct DialogCase {
    bool NewAvailable;
    QString AppName;
    QString Caption;
    QString Text;
    QColor TextColor;
};

void PrintTo(const DialogCase& ACase, std::ostream* AOut) {
    *AOut << (ACase.NewAvailable ? "new " : "same ") << ACase.AppName.toStdString();
}

class NewVersionDialog : public UpdateFixture, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(NewVersionDialog, ShowsCaptionTextColourVersionsAndDownloadForANewVersionOnly) {
    const DialogCase& c = GetParam();
    TNewVersion dialog(c.NewAvailable);
    dialog.SetYourVersion("3.4.5 build 6");
    dialog.SetLatestVersion("3.5.0 build 1");
    dialog.SetAppName(c.AppName);
    // Showing the dialog comes first, because isVisible and the geometry checks depend on the
    // dialog being shown and laid out.
    dialog.show();
    EXPECT_EQ(dialog.Caption(), c.Caption);
    EXPECT_EQ(dialog.lbText->Caption(), c.Text);
    EXPECT_EQ(dialog.lbText->palette().color(QPalette::WindowText), c.TextColor);
    EXPECT_EQ(dialog.buDownload->isVisible(), c.NewAvailable);
    EXPECT_TRUE(dialog.buClose->isVisible());
    EXPECT_EQ(dialog.lbYourVersion->Caption(), "Your Version: 3.4.5 build 6");
    EXPECT_EQ(dialog.lbLatestVersion->Caption(), "Latest Version: 3.5.0 build 1");
    EXPECT_TRUE(dialog.lbLatestVersion->font().bold());
    // Nothing is cut off: every text fits its label and every control the dialog.
    for (QLabel* label :
         {static_cast<QLabel*>(dialog.lbYourVersion), static_cast<QLabel*>(dialog.lbLatestVersion)})
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    // The text wraps, so its height is compared with the height it needs at its own width.
    EXPECT_GE(dialog.lbText->height(), dialog.lbText->heightForWidth(dialog.lbText->width()));
    // The bottom-right corner of the Close button, mapped into dialog coordinates, must lie inside
    // the dialog.
    EXPECT_TRUE(dialog.rect().contains(
        dialog.buClose->mapTo(&dialog, dialog.buClose->rect().bottomRight())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewVersionDialog,
    ::testing::Values(
        DialogCase{true, "Ovalith Zentrio", "New Version Available",
                   "A new version of Ovalith Zentrio is now available. Click Download button to "
                   "download this update.",
                   QColor(240, 96, 0)},
        DialogCase{false, "Ovalith Zentrio", "Version Status",
                   "You are using the latest version of Ovalith Zentrio.", QColor(51, 51, 51)},
        DialogCase{false, "", "Version Status",
                   "You are using the latest version of this software.", QColor(51, 51, 51)}));

struct ButtonCase {
    const char* Button;
    int Result;
};

void PrintTo(const ButtonCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Button;
}

class NewVersionButtons : public UpdateFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(NewVersionButtons, EndTheModalRunWithTheirResult) {
    TNewVersion dialog(true);
    // The answerer runs while ShowModal's loop is active and finds the button by its object name.
    TModalAnswerer<TNewVersion> answer(
        [&](TNewVersion& ADialog) { ADialog.findChild<TButton*>(GetParam().Button)->click(); });
    EXPECT_EQ(dialog.ShowModal(), GetParam().Result);
}

// Download accepts the dialog, and Close ends it with mrClose.
INSTANTIATE_TEST_SUITE_P(Cases, NewVersionButtons,
                         ::testing::Values(ButtonCase{"buDownload", QDialog::Accepted},
                                           ButtonCase{"buClose", mrClose}));

TEST_F(UpdateFixture, NewVersionAutoCheckIsTheCheckBox) {
    TNewVersion dialog(false);
    // A fresh dialog starts with the box ticked. Clicking the box reads back as off, and
    // SetAutoCheck moves the box itself.
    EXPECT_TRUE(dialog.AutoCheck());
    EXPECT_EQ(dialog.chAutoCheck->Caption(), "Automatically check new versions at startup");
    dialog.chAutoCheck->click();
    EXPECT_FALSE(dialog.AutoCheck());
    dialog.SetAutoCheck(true);
    EXPECT_TRUE(dialog.chAutoCheck->isChecked());
}

} // namespace
