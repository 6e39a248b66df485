// The Profiles page: rows, Add, Edit, Delete and Switch with the message boxes and the modal
// editor answered by the test, and the rights panel that says what is missing.
#include "AppTestKit.h"
#include "FakeNetworkChanges.h"

#include "cIpProfiles.h"
#include "uBrenvo.Strings.h"
#include "uMessageBox.h"
#include "uProfileCommands.h"
#include "uProfileSwitch.h"

#include "os/Elevation.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <QTest>
#include <algorithm>
#include <cmath>
#include "uItemPanel.h"
#include "uMainChrome.h"
#include <QTimer>

namespace {

// Selecting a row and answering the modal editor are shared here, so each test drives the page the
// way a user would.
class Page_ : public AppFixture {
protected:
    // Selects row AIndex and lets the list place its live row frame, as its paint does.
    TIpProfileItem* SelectRow(int AIndex) {
        // The index is set first. OnGetEditor with isSelected then fills and returns the same live
        // frame that painting would place, without waiting for a paint.
        Page().clProfiles->SetItemIndex(AIndex);
        TComplexItem* item = Page().clProfiles->Items(AIndex);
        return static_cast<TIpProfileItem*>(
            Page().clProfiles->OnGetEditor(Page().clProfiles, item, isSelected));
    }
    // Answers the next modal editor: fills it with AFill, then closes it with AResult.
    void AnswerEditor(std::function<void(TIpProfileEditor&)> AFill, int AResult) {
        // The dynamic_cast to a reference throws if another form is shown modally. AFill may be
        // empty ({} below), which accepts or rejects the editor unchanged.
        SetModalHandler([this, AFill, AResult](TForm& AForm) {
            ++FEditorRuns;
            auto& editor = dynamic_cast<TIpProfileEditor&>(AForm);
            if (AFill)
                AFill(editor);
            return AResult;
        });
    }
    int FEditorRuns = 0;
};

TEST_F(Page_, AddingAProfileAppendsItWithANewGuidAndSavesTheDocument) {
    AnswerEditor(
        [](TIpProfileEditor& AEditor) {
            AEditor.edName->setText("Lab");
            // Adapter index 1 is eth-b, whose GUID kEth1 the new profile carries (checked below).
            AEditor.cbAdapter->SetItemIndex(1);
            AEditor.chAutoIP->setChecked(true);
            AEditor.chAutoDNS->setChecked(true);
            // A name, an adapter and automatic IP and DNS are enough for OK to be enabled.
            EXPECT_TRUE(AEditor.buOk->isEnabled());
        },
        QDialog::Accepted);
    Page().buAdd->click();
    EXPECT_EQ(FEditorRuns, 1);
    EXPECT_EQ(ProfileNames(), QStringList({"Office", "Home", "Lab"}));
    // The saved document lists the same names as the model, so the add was written out.
    EXPECT_EQ(DocumentNames(), ProfileNames());
    // 38 characters is the length of a GUID written with braces and hyphens, so the new profile
    // got a full GUID of its own.
    EXPECT_EQ(Model().Items(2)->Guid().size(), 38);
    EXPECT_EQ(Model().Items(2)->AdapterGUID(), kEth1);
    EXPECT_EQ(Page().clProfiles->Count(), 3);
}

TEST_F(Page_, CancellingTheEditorChangesNothingAndSavesNothing) {
    // This changes the model without saving, so the document still says "Office" afterwards.
    Model().Items(0)->SetName("Unsaved");
    AnswerEditor([](TIpProfileEditor& AEditor) { AEditor.edName->setText("Lab"); },
                 QDialog::Rejected);
    Page().buAdd->click();
    SelectRow(1)->tbEdit->click();
    EXPECT_EQ(FEditorRuns, 2);
    // Both editor runs were cancelled. The model keeps only the unsaved rename, and the document
    // keeps the last saved names, showing that a cancel saves nothing.
    EXPECT_EQ(ProfileNames(), QStringList({"Unsaved", "Home"}));
    EXPECT_EQ(DocumentNames(), QStringList({"Office", "Home"}));
}

TEST_F(Page_, EditingChangesTheSelectedProfileAndSavesTheDocument) {
    AnswerEditor(
        [](TIpProfileEditor& AEditor) {
            EXPECT_EQ(AEditor.edName->text(), "Home");
            AEditor.edName->setText("Home 2");
        },
        QDialog::Accepted);
    SelectRow(1)->tbEdit->click();
    EXPECT_EQ(ProfileNames(), QStringList({"Office", "Home 2"}));
    EXPECT_EQ(DocumentNames(), ProfileNames());
    // After an edit the list is rebuilt and no row stays selected.
    EXPECT_EQ(Page().clProfiles->ItemIndex(), -1); // rebuilt: the selection is gone
}

TEST_F(Page_, DeletingAsksFirstAndOnlyOkDeletes) {
    TMessageBoxRecorder boxes(QMessageBox::Cancel);
    TIpProfileItem* row = SelectRow(0);
    ASSERT_TRUE(row->tbDelete->isEnabled());
    row->tbDelete->click();
    ASSERT_EQ(boxes.Requests().size(), 1);
    EXPECT_EQ(boxes.Requests()[0].Text, "Delete IP profile?");
    // The question is a confirmation box, and the recorder answers it with Cancel, so nothing is
    // deleted.
    EXPECT_EQ(boxes.Requests()[0].Type, TMsgDlgType::Confirmation);
    EXPECT_EQ(ProfileNames(), QStringList({"Office", "Home"}));

    // The recorder now answers OK, so the next question deletes the row and saves.
    boxes.SetAnswer(QMessageBox::Ok);
    SelectRow(0)->tbDelete->click();
    EXPECT_EQ(ProfileNames(), QStringList({"Home"}));
    EXPECT_EQ(DocumentNames(), QStringList({"Home"}));
    EXPECT_EQ(Page().clProfiles->Count(), 1);
}

TEST_F(Page_, RowsShowTheAddressLineAndOfferDeleteOnlyForAGuidAndAnAdapter) {
    TIpProfileItem* row = SelectRow(0);
    EXPECT_EQ(row->lbName->Caption(), "Office");
    // The line reads "address / mask", then two spaces, a hyphen and two spaces, then the adapter
    // name.
    EXPECT_EQ(row->lbParams->Caption(), "192.0.2.10 / 255.255.255.0  -  eth-a");
    EXPECT_TRUE(row->tbDelete->isEnabled());
    row = SelectRow(1);
    EXPECT_EQ(row->lbParams->Caption(), "Automatic IP (DHCP)  -  eth-b");

    Model().Items(0)->SetAdapter(nullptr); // its adapter has vanished
    row = SelectRow(0);
    // Once the adapter is gone, its name drops out of the line and Delete is disabled.
    EXPECT_EQ(row->lbParams->Caption(), "192.0.2.10 / 255.255.255.0");
    EXPECT_FALSE(row->tbDelete->isEnabled());
    // An empty GUID disables Delete too, even with an adapter present.
    Model().Items(1)->SetGuid({});
    EXPECT_FALSE(SelectRow(1)->tbDelete->isEnabled());
}

// The address line reads at a contrast of 4.5:1 or more on every row look.
double Luminance(const QColor& AColor) {
    // Linearises one channel. For example, 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214, and
    // values at or under 0.03928 are simply divided by 12.92.
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(AColor.redF()) + 0.7152 * channel(AColor.greenF()) +
           0.0722 * channel(AColor.blueF());
}

TEST_F(Page_, TheAddressLineIsReadableOnEveryRowLook) {
    TIpProfileItem* row = Page().Item(isNormal);
    row->SetProfile(Model().Items(0));
    // A fixed size gives lbParams a laid-out, non-empty geometry to sample.
    row->resize(563, 40);
    const QColor text = row->lbParams->palette().color(QPalette::WindowText);
    for (TItemPanelState look : {ipsNormal, ipsHot, ipsSelected, ipsCustom}) {
        SCOPED_TRACE(int(look));
        row->ipMain->SetState(look);
        // The background behind the line: the line drawn in no colour, the layout unchanged.
        const QPalette shown = row->lbParams->palette();
        QPalette invisible = shown;
        invisible.setColor(QPalette::WindowText, Qt::transparent);
        row->lbParams->setPalette(invisible);
        const QImage background = row->ipMain->grab().toImage();
        row->lbParams->setPalette(shown);
        const QRect area = row->lbParams->geometry();
        ASSERT_FALSE(area.isEmpty());
        // 21 is the highest possible ratio: white on black gives (1 + 0.05) / (0 + 0.05).
        double worst = 21;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const double a = Luminance(background.pixelColor(x, y));
                const double b = Luminance(text);
                // Contrast ratio = (lighter + 0.05) / (darker + 0.05). For example, text of
                // luminance 1.0 on a background of 0.18 gives 1.05 / 0.23 ≈ 4.57, which passes.
                // Every pixel counts, so the worst one decides.
                worst = std::min(worst, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
            }
        EXPECT_GE(worst, 4.5);
    }
}

TEST_F(Page_, ALongNameIsCutWithAnEllipsisAndShownWholeInTheTooltip) {
    // Repeating the phrase four times makes a name far wider than the 563-pixel row.
    const QString name = QStringLiteral("A profile name far too long for any row ").repeated(4);
    Model().Items(0)->SetName(name);
    TIpProfileItem* row = SelectRow(0);
    row->resize(563, 40);
    EXPECT_TRUE(row->NameElided());
    // U+2026 is the horizontal ellipsis that marks the cut.
    EXPECT_TRUE(row->lbName->text().endsWith(QChar(0x2026))) << row->lbName->text().toStdString();
    // The shortened text must really fit the label, not only end in an ellipsis.
    EXPECT_LE(row->lbName->fontMetrics().horizontalAdvance(row->lbName->text()),
              row->lbName->width());
    // The full name moves to the tooltip of the whole row panel, and NameText still returns it
    // uncut.
    EXPECT_EQ(row->ipMain->toolTip(), name);
    EXPECT_EQ(row->NameText(), name);
    // A short name is shown whole, without a tooltip.
    TIpProfileItem* other = SelectRow(1);
    other->resize(563, 40);
    EXPECT_EQ(other->lbName->text(), "Home");
    EXPECT_TRUE(other->ipMain->toolTip().isEmpty());
}

// A profile whose adapter has gone cannot be switched, from the row or the tray, and its row
// says which adapter is missing.
TEST_F(Page_, AProfileWhoseAdapterHasGoneCannotBeSwitchedAndSaysWhy) {
    ASSERT_TRUE(SelectRow(0)->aSwitch->isEnabled());
    // While its adapter is present, the row shows no status text.
    EXPECT_FALSE(SelectRow(0)->lbStatus->isVisibleTo(SelectRow(0)));
    Model().Items(0)->SetAdapter(nullptr); // a refresh found it no more
    // Every row look has to disable switching and show the missing adapter, not just the selected
    // one.
    for (TComplexListItemState state : {isNormal, isHot, isSelected}) {
        TIpProfileItem* row = static_cast<TIpProfileItem*>(
            Page().clProfiles->OnGetEditor(Page().clProfiles, Page().clProfiles->Items(0), state));
        EXPECT_FALSE(row->aSwitch->isEnabled());
        EXPECT_TRUE(row->lbStatus->isVisibleTo(row));
        EXPECT_EQ(row->lbStatus->Caption(), "eth-a not present");
    }
    TIpProfileItem* row = SelectRow(0);
    // Double-click, the switch button and the tray entry are all tried. None of them may run the
    // tool, as the last check confirms.
    QTest::mouseDClick(row->lbName, Qt::LeftButton);
    row->tbSwitch->click();
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    ASSERT_EQ(FMain->miSwitch->Count(), 2);
    EXPECT_FALSE(FMain->miSwitch->Items(0)->isEnabled());
    EXPECT_TRUE(FMain->miSwitch->Items(1)->isEnabled());
    FMain->miSwitch->Items(0)->trigger();
    EXPECT_TRUE(FNetsh.Runs().isEmpty());
}

TEST_F(Page_, AFailedSwitchShowsTheWarningWithTheToolsMessageAndClearsApplying) {
    TMessageBoxRecorder boxes;
    // The fake tool is set to answer with exit code 1 and this message, so the switch fails after
    // the tool has run.
    FNetsh.Answer(1, "The interface is not there.");
    TIpProfileItem* row = SelectRow(0);
    ASSERT_TRUE(row->aSwitch->isEnabled());
    row->aSwitch->Execute();
    ASSERT_EQ(boxes.Requests().size(), 1);
    EXPECT_EQ(boxes.Requests()[0].Type, TMsgDlgType::Warning);
    // The warning starts with the general incorrect-profile text and a CRLF line break, followed
    // by the tool's own words.
    EXPECT_TRUE(boxes.Requests()[0].Text.startsWith(BrenvoStrings().IncorrectIPProfile() + "\r\n"));
    EXPECT_TRUE(boxes.Requests()[0].Text.contains("The interface is not there."));
    // A failed switch still clears Applying, so the row's status goes away.
    EXPECT_FALSE(Model().Items(0)->Applying());
    EXPECT_FALSE(SelectRow(0)->lbStatus->isVisibleTo(row));
}

// The tool succeeded, yet the adapter does not show the profile: the warning says what differs,
// in the user's language, and the window kept handling its events while the check waited.
TEST_F(Page_, ASwitchTheAdapterDoesNotShowWarnsWhatDiffersInTheUsersLanguage) {
    WindowsRegistryLayout::Interface values;
    values.ipAddress = {"192.0.2.44"};
    values.subnetMask = {"255.255.255.0"};
    // eth-b still holds a static address, while Home asks for DHCP, so the check after the switch
    // finds a difference.
    FLayout.SetInterface(kEth1, values);
    // %1 is filled with the address the adapter still has.
    BrenvoStrings().SetSwitchDhcpNotTaken(QStringLiteral("Der Adapter hat noch %1; DHCP wurde "
                                                         "nicht übernommen."));
    ScopedSwitchCheck check(true, 200);
    int timersRun = 0;
    // The 10 ms ticker only advances if the event loop runs while Execute waits for the check.
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++timersRun; });
    ticker.start();
    TMessageBoxRecorder boxes;
    SelectRow(1)->aSwitch->Execute();
    ticker.stop();
    ASSERT_EQ(boxes.Requests().size(), 1);
    EXPECT_EQ(boxes.Requests()[0].Text,
              BrenvoStrings().IncorrectIPProfile() +
                  QStringLiteral("\r\nDer Adapter hat noch 192.0.2.44; DHCP wurde nicht "
                                 "übernommen."));
    EXPECT_GT(timersRun, 0) << "the event loop stood still while the check waited";
    EXPECT_FALSE(Model().Items(1)->Applying());
    // Once the switch is over, no pause hook is left set in the check options.
    EXPECT_FALSE(SwitchCheckOptions().Pause) << "the switch's way of waiting stayed";
    FreeBrenvoStrings();
}

TEST_F(Page_, TheRowIsRepaintedAsApplyingWhileTheCommandsRun) {
    QList<bool> applyingSeen;
    const TOnGetEditor original = Page().clProfiles->OnGetEditor;
    // Records, each time a row frame is filled, whether its status label was shown, so every
    // repaint during the switch leaves a trace.
    Page().clProfiles->OnGetEditor = [&](auto ASender, TComplexItem* AItem, auto AState) {
        QWidget* editor = original(ASender, AItem, AState);
        applyingSeen << static_cast<TIpProfileItem*>(editor)->lbStatus->isVisibleTo(editor);
        return editor;
    };
    FMain->show();
    QCoreApplication::processEvents();
    // Fills caused by showing the window are dropped, so only those during the switch count.
    applyingSeen.clear();
    SelectRow(0)->aSwitch->Execute();
    EXPECT_FALSE(FNetsh.Runs().isEmpty());
    EXPECT_TRUE(applyingSeen.contains(true)) << "no repaint showed \"applying...\"";
    // At least one fill showed "applying...", and the last fill, after the switch, no longer did.
    EXPECT_FALSE(applyingSeen.isEmpty() || applyingSeen.last());
}

// The window paints while the tool runs, so the live selected row shows "applying..."; a
// second switch meanwhile (a tray click) is refused.
TEST_F(Page_, TheWindowKeepsPaintingApplyingWhileTheToolRuns) {
    FMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain.get()));
    TIpProfileItem* row = SelectRow(0);
    QCoreApplication::processEvents();
    // Counts the paint events that reach the status label. A paint is counted without being
    // filtered out.
    struct PaintCounter : QObject {
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* AEvent) override {
            Paints += AEvent->type() == QEvent::Paint;
            return false;
        }
    } counter;
    row->lbStatus->installEventFilter(&counter);
    const QString release = FNetsh.Path() + "/release";
    // From here the fake tool keeps running until the file at release exists, so SwitchProfile
    // below is still waiting when the timer fires.
    FNetsh.WaitFor(release);
    bool looked = false;
    // The single shot can only run if the event loop turns while SwitchProfile waits; "looked"
    // shows afterwards that it did.
    QTimer::singleShot(50, [&] {
        looked = true;
        EXPECT_TRUE(Model().Items(0)->Applying());
        EXPECT_TRUE(row->lbStatus->isVisible());
        EXPECT_EQ(row->lbStatus->Caption(), BrenvoStrings().Applying());
        EXPECT_GT(counter.Paints, 0) << "\"applying...\" was never painted";
        // A second switch while one runs returns false, and no second tool run is made (one run in
        // total below).
        EXPECT_FALSE(SwitchProfile(*Model().Items(1))) << "a second switch ran meanwhile";
        // Nor does anything change the list meanwhile (a modal window's own event loop could).
        FOwner->Controller()->DeleteProfile();
        EXPECT_EQ(Model().Count(), 2);
        // Creating the release file lets the tool end. Without it, SwitchProfile would not return.
        QFile(release).open(QIODevice::WriteOnly);
    });
    EXPECT_TRUE(SwitchProfile(*Model().Items(0)));
    // Stops the fake tool from waiting on a file for the rest of the test.
    FNetsh.WaitFor({});
    EXPECT_TRUE(looked) << "nothing ran while the tool ran";
    EXPECT_EQ(FNetsh.Runs().size(), 1);
    EXPECT_FALSE(Model().Items(0)->Applying());
    QCoreApplication::processEvents();
    EXPECT_FALSE(row->lbStatus->isVisible());
}

// Another tool, a DHCP lease or NetworkManager can change the network while the window is
// open: the rows follow when the network announces a change, and nothing is asked while
// nothing changes or while nobody looks.
TEST_F(Page_, RowsAreRepaintedWhenTheNetworkAnnouncesAChangeWhileThePageIsVisible) {
    FakeNetworkChanges network;
    // The fake source replaces the real network, so changes and looks are counted by the test.
    Page().NetworkWatch()->SetSource(network.Source());
    int rowsPainted = 0;
    const TOnGetEditor original = Page().clProfiles->OnGetEditor;
    Page().clProfiles->OnGetEditor = [&](auto ASender, TComplexItem* AItem, auto AState) {
        ++rowsPainted;
        return original(ASender, AItem, AState);
    };
    FMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain.get()));
    EXPECT_TRUE(Page().NetworkWatch()->Active());
    // Showing the window made no look at the network; the rows appeared without waiting for one.
    EXPECT_EQ(network.Looks, 0) << "the window's appearance waited for a look at the network";

    rowsPainted = 0;
    // The two changes close together settle into a single look.
    network.Change();
    network.Change();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsPainted > 0; }, 5000))
        << "the rows still show the network as it was";
    EXPECT_EQ(network.Looks, 1);

    // Hiding the window stops the watch, so a later change is not looked at.
    FMain->hide();
    EXPECT_FALSE(Page().NetworkWatch()->Active());
    network.Change();
    // Three settle intervals are long enough for a look to have happened had the watch still run.
    QTest::qWait(3 * TNetworkWatch::SettleInterval);
    EXPECT_EQ(network.Looks, 1) << "looked while nobody could see the rows";
}

TEST_F(Page_, DoubleClickSwitchesOnlyWithAdministrativeRights) {
    TMessageBoxRecorder boxes;
    SetAdmin(false);
    Page().CheckAdmin();
    QTest::mouseDClick(SelectRow(0)->lbName, Qt::LeftButton);
    EXPECT_TRUE(FNetsh.Runs().isEmpty());
    SetAdmin(true);
    Page().CheckAdmin();
    QTest::mouseDClick(SelectRow(0)->lbName, Qt::LeftButton);
    EXPECT_FALSE(FNetsh.Runs().isEmpty());
    EXPECT_TRUE(boxes.Requests().isEmpty());
}

// The text of what is missing is composed in code: a change of language reaches it too.
TEST_F(Page_, ThePanelSaysWhatIsMissingInTheLanguageChosenLater) {
    SetAdmin(false);
    // The rights source reports the missing polkit, with "no bus" as its detail for the panel
    // text.
    Page().SetRightsSource([] {
        return os::NetworkChangeRights{os::ChangeRoute::None, os::RightsGap::NoPolkit, "no bus"};
    });
    Page().CheckAdmin();
    const QString english = Page().lbAdmRightsMissing->text();
    const TLLocaleInfoList& languages = LocalizerInstance()->Locals();
    const auto german = std::find_if(languages.cbegin(), languages.cend(),
                                     [](const auto& ALang) { return ALang->ShortName() == "DE"; });
    ASSERT_NE(german, languages.cend()) << "the shipped German file beside the program";
    // From here, asking for the rights again fails the test. The language change has to rebuild
    // the text from the result it already holds.
    Page().SetRightsSource([]() -> os::NetworkChangeRights {
        ADD_FAILURE() << "a change of language asked for the rights again";
        return {};
    });
    FMain->Chrome->SelectLanguage(german->get()); // as the Language menu does
    // The expected German text comes from the same string table, with %1 filled with the detail.
    const QString germanText = BrenvoStrings().RightsNoPolkit().arg(QStringLiteral("no bus"));
    ASSERT_NE(germanText, english);
    EXPECT_EQ(Page().lbAdmRightsMissing->text(), germanText);
    EXPECT_TRUE(Page().lbAdmRightsMissing->isVisibleTo(&Page()));
}

// One row of the table below: the gap reported, its detail, and the panel text expected for it.
struct MissingCase {
    os::RightsGap Gap;
    const char* Detail;
    QString Expected;
};

TEST_F(Page_, WithoutRightsThePanelSaysWhatIsMissingAndOffersNoRestart) {
    const TBrenvoStrings& strings = BrenvoStrings();
    const MissingCase cases[] = {
        {os::RightsGap::NotInstalled, "", strings.RightsNotInstalled()},
        {os::RightsGap::Refused, "", strings.RightsRefused()},
        {os::RightsGap::NoPolkit, "no system bus",
         strings.RightsNoPolkit().arg(QStringLiteral("no system bus"))},
        {os::RightsGap::NoPkexec, "", strings.RightsNoPkexec()},
    };
    SetAdmin(false);
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.Expected.toStdString());
        // Captures the loop's case by reference; CheckAdmin reads it at once, within the same
        // pass.
        Page().SetRightsSource([&] {
            return os::NetworkChangeRights{os::ChangeRoute::None, c.Gap, c.Detail};
        });
        Page().CheckAdmin();
        EXPECT_TRUE(Page().paRights->isVisibleTo(&Page()));
        // No gap offers a restart, since this system cannot restart elevated.
        EXPECT_FALSE(Page().buRestart->isVisibleTo(&Page()));
        EXPECT_TRUE(Page().lbAdmRightsMissing->isVisibleTo(&Page()));
        EXPECT_EQ(Page().lbAdmRightsMissing->text(), c.Expected);
        EXPECT_FALSE(c.Expected.contains(u'%')) << "a placeholder left unfilled";
        // Without rights, switching is disabled on the row too.
        EXPECT_FALSE(SelectRow(0)->aSwitch->isEnabled());
    }
    // The four texts differ, so each gap is told apart in words.
    EXPECT_EQ(QSet<QString>({strings.RightsNotInstalled(), strings.RightsRefused(),
                             strings.RightsNoPkexec(), strings.RightsNoPolkit()})
                  .size(),
              4);
}

TEST_F(Page_, ARestartRequestKeepsTheProgramRunningWithItsSettingsUntouched) {
    // Linux restarts nothing elevated; a Restart that reaches the controller changes nothing.
    ASSERT_FALSE(os::CanRestartElevated());
    SetAdmin(false);
    Page().CheckAdmin();
    const bool autoSave = IpSettings()->AutoSave();
    // Before and after the Restart request the settings file is absent, so the request wrote
    // nothing.
    ASSERT_FALSE(QFile::exists(IpSettings()->FileName()));
    FOwner->Controller()->Restart();
    EXPECT_EQ(IpSettings()->AutoSave(), autoSave);
    EXPECT_FALSE(QFile::exists(IpSettings()->FileName()));
    EXPECT_FALSE(TestApp().Terminated());
}

// Where the system restarts programs elevated (Windows), start-up hands the controller the way
// to; the settings are written first, and only a written file hands over.
TEST_F(Page_, ARestartWritesTheSettingsOnceAndThenHandsOverToTheElevatedSuccessor) {
    int restarts = 0;
    bool writtenBefore = false;
    // The callback records whether the file existed and AutoSave was already off when the
    // hand-over ran.
    TIpProfilesC controller(*IpApp(), {IpSettings(), [&] {
                                           ++restarts;
                                           writtenBefore =
                                               QFileInfo(IpSettings()->FileName()).isFile() &&
                                               !IpSettings()->AutoSave();
                                       }});
    const QString file = IpSettings()->FileName();
    // With a folder in the file's place, the write fails. Restart then throws, never calls the
    // callback, and leaves AutoSave on, so the exit still saves.
    ASSERT_TRUE(QDir().mkpath(file)); // a folder where the file belongs: no file can be written
    EXPECT_THROW(controller.Restart(), Exception);
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(IpSettings()->AutoSave()); // the exit still saves
    ASSERT_TRUE(QDir(file).removeRecursively());

    // With the folder gone, the settings are written once and only then is the successor started.
    controller.Restart();
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(writtenBefore);
}

// Nothing typed is lost when the program does not end in order: every change is in the file
// as soon as it is made.
TEST_F(Page_, EveryAddEditAndDeleteIsInTheSettingsFileAtOnce) {
    // Loads a fresh TIpSettings from disk, so the check sees the file, not the in-memory document.
    const auto fileNames = [] {
        TIpSettings file;
        file.Load();
        EXPECT_TRUE(file.LoadError().isEmpty()) << file.LoadError().toStdString();
        QStringList names;
        for (int i = 0; i < file.Brenvo()->Profiles()->Count(); ++i)
            names << file.Brenvo()->Profiles()->Items(i)->Name();
        return names;
    };
    AnswerEditor([](TIpProfileEditor& AEditor) { AEditor.edName->setText("Office 2"); },
                 QDialog::Accepted);
    SelectRow(0)->tbEdit->click();
    EXPECT_EQ(fileNames(), QStringList({"Office 2", "Home"}));

    AnswerEditor(
        [](TIpProfileEditor& AEditor) {
            AEditor.edName->setText("Lab");
            // Adapter index 0 is eth-a.
            AEditor.cbAdapter->SetItemIndex(0);
            AEditor.chAutoIP->setChecked(true);
            AEditor.chAutoDNS->setChecked(true);
        },
        QDialog::Accepted);
    Page().buAdd->click();
    EXPECT_EQ(fileNames(), QStringList({"Office 2", "Home", "Lab"}));

    TMessageBoxRecorder boxes(QMessageBox::Ok);
    SelectRow(1)->tbDelete->click();
    EXPECT_EQ(fileNames(), QStringList({"Office 2", "Lab"}));
    // The only message box was the delete question; the save raised no error.
    EXPECT_EQ(boxes.Requests().size(), 1); // the question, and no error
    // The file and its backups are removed so later tests start without them.
    QFile::remove(IpSettings()->FileName());
    for (const QString& backup : IpSettings()->Backups())
        QFile::remove(backup);
}

TEST_F(Page_, AChangeThatCannotBeWrittenIsReportedAndKeptForTheNextSave) {
    // A folder where the file belongs: nothing can be renamed over it.
    const QString file = IpSettings()->FileName();
    // The file is removed first so mkpath can make a folder under its name.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    TMessageBoxRecorder boxes;
    AnswerEditor([](TIpProfileEditor& AEditor) { AEditor.edName->setText("Renamed"); },
                 QDialog::Accepted);
    SelectRow(0)->tbEdit->click();
    ASSERT_EQ(boxes.Requests().size(), 1);
    EXPECT_EQ(boxes.Requests()[0].Type, TMsgDlgType::Error);
    EXPECT_TRUE(boxes.Requests()[0].Text.startsWith(BrenvoStrings().SettingsNotSaved()));
    // The in-memory document has the rename even though it could not be written.
    EXPECT_EQ(DocumentNames(), QStringList({"Renamed", "Home"}));
    // AutoSave stays on, so the change is kept for the next save.
    EXPECT_TRUE(IpSettings()->AutoSave());

    ASSERT_TRUE(QDir(file).removeRecursively());
    // An edit accepted with nothing changed still saves, and that save writes the earlier rename
    // too.
    AnswerEditor({}, QDialog::Accepted);
    SelectRow(1)->tbEdit->click(); // the next change writes everything
    TIpSettings reread;
    reread.Load();
    ASSERT_EQ(reread.Brenvo()->Profiles()->Count(), 2);
    EXPECT_EQ(reread.Brenvo()->Profiles()->Items(0)->Name(), "Renamed");
    QFile::remove(file);
}

// A hand-edited settings file whose gateway is "300.1.1.1": the profile is never applied with
// another gateway (44.1.1.1); row, tray and command line say it needs attention and switch
// nothing, and the file keeps the text until the user edits the field.
class UnreadablePage : public Page_ {
protected:
    std::vector<TProfileRow> Profiles() const override {
        return {{"Office", kEth0, "192.0.2.10", "255.255.255.0", false, "300.1.1.1"},
                {"Home", kEth1, "", "", true}};
    }
    // Reads the raw bytes of the settings file, or an empty array if it cannot be opened.
    static QByteArray SettingsFile() {
        QFile file(IpSettings()->FileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(UnreadablePage, TheProfileNeedsAttentionAndIsNotSwitchedUntilEdited) {
    TMessageBoxRecorder boxes;
    const QString reason = QStringLiteral("Gateway \"300.1.1.1\" is not an IPv4 address");
    // The address part of the line is replaced by the reason; the adapter still follows it.
    EXPECT_EQ(ProfileAddressLine(*Model().Items(0)), reason + "  -  eth-a");
    for (TComplexListItemState state : {isNormal, isHot, isSelected}) {
        auto* row = static_cast<TIpProfileItem*>(
            Page().clProfiles->OnGetEditor(Page().clProfiles, Page().clProfiles->Items(0), state));
        EXPECT_FALSE(row->aSwitch->isEnabled());
        EXPECT_TRUE(row->lbStatus->isVisibleTo(row));
        EXPECT_EQ(row->lbStatus->Caption(), "needs attention");
        row->resize(700, 40);
        EXPECT_EQ(row->lbParams->Caption(), reason + "  -  eth-a")
            << row->lbParams->Caption().toStdString();
        // A profile that needs attention is never shown as in force.
        EXPECT_FALSE(row->lbInForce->isVisibleTo(row));
    }
    TIpProfileItem* row = SelectRow(0);
    QTest::mouseDClick(row->lbName, Qt::LeftButton);
    row->tbSwitch->click();
    FMain->pmTrayMenu->OnPopup(FMain->pmTrayMenu);
    ASSERT_EQ(FMain->miSwitch->Count(), 2);
    TMenuItem* entry = FMain->miSwitch->Items(0);
    EXPECT_EQ(entry->Caption(), "Office (needs attention)");
    EXPECT_EQ(entry->toolTip(), reason);
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_TRUE(FMain->miSwitch->Items(1)->isEnabled());
    entry->trigger();
    // The command-line path refuses too, failing with the same reason in its error text.
    const TCommandReply reply = SwitchToProfile(*IpApp(), QStringLiteral("Office"));
    EXPECT_EQ(reply.ExitCode, ecFailed);
    EXPECT_TRUE(reply.Err.contains(reason)) << reply.Err.toStdString();
    EXPECT_TRUE(FNetsh.Runs().isEmpty()) << FNetsh.Runs().join(u'\n').toStdString();
    EXPECT_TRUE(boxes.Requests().isEmpty());

    // A change to another profile writes the file: the text stays as it was.
    AnswerEditor([](TIpProfileEditor& AEditor) { AEditor.edName->setText("Home 2"); },
                 QDialog::Accepted);
    SelectRow(1)->tbEdit->click();
    // Saving after a change to Home keeps Office's gateway text exactly as the file held it.
    EXPECT_TRUE(SettingsFile().contains("<Gateway>300.1.1.1</Gateway>"));

    // The editor shows the field blank and says what the file held there; a gateway entered
    // ends the attention.
    AnswerEditor(
        [&](TIpProfileEditor& AEditor) {
            // The editor shows the field empty and shows what the file held in lbUnreadable.
            EXPECT_TRUE(AEditor.edGateway->IsEmpty());
            EXPECT_TRUE(AEditor.lbUnreadable->isVisibleTo(&AEditor));
            EXPECT_EQ(AEditor.lbUnreadable->text(), reason);
            AEditor.edGateway->SetAddress("192.0.2.1");
        },
        QDialog::Accepted);
    SelectRow(0)->tbEdit->click();
    // One editor run for Home's rename, one for Office's gateway.
    EXPECT_EQ(FEditorRuns, 2);
    row = SelectRow(0);
    EXPECT_TRUE(row->aSwitch->isEnabled());
    EXPECT_FALSE(row->lbStatus->isVisibleTo(row));
    EXPECT_EQ(row->lbParams->Caption(), "192.0.2.10 / 255.255.255.0  -  eth-a");
    EXPECT_TRUE(SettingsFile().contains("<Gateway>192.0.2.1</Gateway>"));
    row->tbSwitch->click();
    // The tool is run once, with the address, the mask and the gateway just entered.
    EXPECT_EQ(FNetsh.Runs().value(0),
              "interface|ip|set|address|eth-a|static|192.0.2.10|255.255.255.0|192.0.2.1|1");
    // The file and its backups are removed so later tests start without them.
    QFile::remove(IpSettings()->FileName());
    for (const QString& backup : IpSettings()->Backups())
        QFile::remove(backup);
}

} // namespace
