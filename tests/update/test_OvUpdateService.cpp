/*
 * Tests TOvUpdateService, the main-window component around an update service, against the local
 * server. It checks which trigger and outcome bring the new-version dialog or an error box, and
 * what the dialog shows. It also covers opening the download page, switching off auto-check from
 * the dialog, a user check folded into a running timer check, and the component's property
 * defaults. Each test serves a response, starts a check and waits with Reported before inspecting
 * the recorders of dialogs, message boxes and opened URLs.
 */
#include "UpdateTestKit.h"
#include "fVersionStatus.h"
#include "uMessageBox.h"
#include "uOvUpdateService.h"
#include "uShellOpen.h"
#include "uVendorSite.h"

namespace {

// Announces a version with build 0. Against the running 3.4.5 build 6, Announce(3, 4, 5) compares
// as equal because the build is ignored.
THttpResponse Announce(int AMajor, int AMinor, int ARelease) {
    return HttpOk(VersionXml(AMajor, AMinor, ARelease, 0));
}

// The main window's update service against the local server.
class OvUpdateServiceTest : public CheckFixture {
protected:
    // The base SetUp must run first, because the component is built from its timer and pointed at
    // its server.
    void SetUp() override {
        CheckFixture::SetUp();
        FComponent = std::make_unique<TOvUpdateService>(nullptr, "UpdateService", MakeTimer());
        FComponent->SetURL(FServer.Url("/files/zentrio-version.xml"));
        FComponent->SetDownloadURL("https://download.test/products/zentrio");
        FComponent->SetAppName("Ovalith Zentrio");
        // The limits go to the inner service, which is the one that performs the download.
        FComponent->Service()->SetHttpLimits(TestLimits);
        FComponent->OnUpdated = [this](auto*) { ++FUpdated; };
        FComponent->OnUpdateFailed = [this](auto*) { ++FFailed; };
        FComponent->OnAutoCheckChanged = [this](auto*) { ++FAutoCheckChanged; };
    }
    // The component goes before the base teardown, so it cannot outlive the server and timer set
    // up there.
    void TearDown() override {
        FComponent.reset();
        CheckFixture::TearDown();
    }

    // Waits on the wrapped service, since that is where reports are counted.
    bool Reported(int AReports) { return CheckFixture::Reported(*FComponent->Service(), AReports); }

    std::unique_ptr<TOvUpdateService> FComponent;
    int FAutoCheckChanged = 0;
};

// What one dialog showed.
struct Shown {
    QString Caption;
    QString Text;
    QString YourVersion;
    QString LatestVersion;
    bool Download = false;
};

// User calls Check, which marks the check as forced. Timer ticks the hand-driven timer the way an
// automatic check would.
enum class Trigger { User, Timer };

struct OutcomeCase {
    const char* Name;
    Trigger By;
    THttpResponse Response;
    bool Unreachable;      // the site does not answer at all
    QString DialogCaption; // empty: no dialog
    // True when exactly one error message box is expected.
    bool ErrorBox;
};

void PrintTo(const OutcomeCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Name;
}

class OvUpdateServiceOutcome : public OvUpdateServiceTest,
                               public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OvUpdateServiceOutcome, UserChecksAlwaysAnswerTimerChecksOnlyAnnounceNews) {
    const OutcomeCase& c = GetParam();
    FServer.Serve(c.Response);
    // Nothing answers at this address, so the served response goes unused and the connection
    // itself fails.
    if (c.Unreachable)
        FComponent->SetURL(VendorUrl("/files/zentrio-version.xml")); // a closed local port
    TMessageBoxRecorder boxes;
    TShellOpenRecorder opened;
    QList<Shown> dialogs;
    // Records what each dialog showed, then presses Close.
    TModalAnswerer<TNewVersion> answer([&](TNewVersion& ADialog) {
        dialogs.append({ADialog.Caption(), ADialog.lbText->Caption(),
                        ADialog.lbYourVersion->Caption(), ADialog.lbLatestVersion->Caption(),
                        ADialog.buDownload->isVisible()});
        ADialog.buClose->click();
    });
    if (c.By == Trigger::User)
        FComponent->Check();
    else
        FTimer->Tick();
    // ForcedCheck is true only while a user's check is in flight and is cleared once it has been
    // reported.
    EXPECT_EQ(FComponent->ForcedCheck(), c.By == Trigger::User);
    ASSERT_TRUE(Reported(1));
    EXPECT_FALSE(FComponent->ForcedCheck());

    // A timer check shows a dialog only for a newer version, while a user check shows one for the
    // same version too. A failure brings an error box for a user check and nothing for a timer
    // check.
    ASSERT_EQ(dialogs.size(), c.DialogCaption.isEmpty() ? 0 : 1);
    if (!dialogs.isEmpty()) {
        const Shown& shown = dialogs.first();
        EXPECT_EQ(shown.Caption, c.DialogCaption);
        EXPECT_EQ(shown.Download, c.DialogCaption == "New Version Available");
        EXPECT_EQ(shown.YourVersion, "Your Version: 3.4.5 build 6");
        // The latest-version line comes from the version the service read, e.g. "3.5.0 build 0"
        // for Announce(3, 5, 0).
        EXPECT_EQ(shown.LatestVersion,
                  "Latest Version: " + AppVersionToStr(FComponent->Service()->ServerVersion()));
        EXPECT_TRUE(shown.Text.contains("Ovalith Zentrio")) << shown.Text.toStdString();
    }
    ASSERT_EQ(boxes.Requests().size(), c.ErrorBox ? 1 : 0);
    if (c.ErrorBox) {
        EXPECT_EQ(boxes.Requests().first().Type, TMsgDlgType::Error);
        EXPECT_EQ(boxes.Requests().first().Buttons, QMessageBox::Ok);
        EXPECT_EQ(boxes.Requests().first().Text,
                  "Unable to obtain version information.\r\n"
                  "This may be caused by the problems with the internet connection.\r\n\r\n"
                  "Please check your internet connection and firewall settings, then try to "
                  "update again.");
    }
    EXPECT_TRUE(opened.Opened().isEmpty()); // Close opens nothing
}

// "timer, older" and "timer, not a version file" both end silently. The unreachable case leaves
// its response empty because the server is never asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, OvUpdateServiceOutcome,
    ::testing::Values(
        OutcomeCase{"user, newer", Trigger::User, Announce(3, 5, 0), false, "New Version Available",
                    false},
        OutcomeCase{"user, same", Trigger::User, Announce(3, 4, 5), false, "Version Status", false},
        OutcomeCase{"user, HTTP error", Trigger::User, HttpStatus(500), false, "", true},
        OutcomeCase{"user, site unreachable", Trigger::User, {}, true, "", true},
        OutcomeCase{"timer, newer", Trigger::Timer, Announce(4, 0, 0), false,
                    "New Version Available", false},
        OutcomeCase{"timer, same", Trigger::Timer, Announce(3, 4, 5), false, "", false},
        OutcomeCase{"timer, older", Trigger::Timer, Announce(3, 4, 4), false, "", false},
        OutcomeCase{"timer, not a version file", Trigger::Timer, HttpOk("<html>"), false, "",
                    false}));

TEST_F(OvUpdateServiceTest, TheSameVersionDialogNamesTheProduct) {
    FServer.Serve(Announce(3, 4, 5));
    QString text;
    TModalAnswerer<TNewVersion> answer([&](TNewVersion& ADialog) {
        text = ADialog.lbText->Caption();
        ADialog.buClose->click();
    });
    FComponent->Check();
    ASSERT_TRUE(Reported(1));
    // The text names the product given to SetAppName.
    EXPECT_EQ(text, "You are using the latest version of Ovalith Zentrio.");
}

TEST_F(OvUpdateServiceTest, DownloadNowOpensTheDownloadPage) {
    FServer.Serve(Announce(3, 5, 0));
    TShellOpenRecorder opened;
    TModalAnswerer<TNewVersion> answer([](TNewVersion& ADialog) { ADialog.buDownload->click(); });
    FComponent->Check();
    ASSERT_TRUE(Reported(1));
    // Download opens the DownloadURL given in SetUp exactly once.
    EXPECT_EQ(opened.Opened(), QList<QUrl>{QUrl("https://download.test/products/zentrio")});
}

// Without DefaultForm the check still reports success, but the answerer is never called.
TEST_F(OvUpdateServiceTest, WithoutTheDefaultFormNoDialogComes) {
    FComponent->SetDefaultForm(false);
    FServer.Serve(Announce(3, 5, 0));
    TModalAnswerer<TNewVersion> answer([](TNewVersion& ADialog) { ADialog.buClose->click(); });
    FComponent->Check();
    ASSERT_TRUE(Reported(1));
    EXPECT_EQ(FUpdated, 1);
    EXPECT_EQ(answer.Count(), 0);
}

// Unticking the box in the dialog reaches every layer: the component's AutoCheck, a single
// OnAutoCheckChanged, the timer, and the inner service's AutoCheck.
TEST_F(OvUpdateServiceTest, UntickingTheDialogsCheckBoxTurnsAutoCheckOff) {
    FServer.Serve(Announce(3, 5, 0));
    ASSERT_TRUE(FTimer->Enabled());
    TModalAnswerer<TNewVersion> answer([](TNewVersion& ADialog) {
        EXPECT_TRUE(ADialog.AutoCheck());
        ADialog.chAutoCheck->click();
        ADialog.buClose->click();
    });
    FComponent->Check();
    ASSERT_TRUE(Reported(1));
    EXPECT_FALSE(FComponent->AutoCheck());
    EXPECT_EQ(FAutoCheckChanged, 1);
    EXPECT_FALSE(FTimer->Enabled());
    EXPECT_FALSE(FComponent->Service()->AutoCheck());
}

// A hanging timer check is under way when the user checks. No second request is made, and the
// timer check's failure answers the user with one error box.
TEST_F(OvUpdateServiceTest, AUserCheckDuringATimerCheckIsAnsweredByIt) {
    FServer.Serve(HttpHang());
    TMessageBoxRecorder boxes;
    FTimer->Tick();
    ASSERT_TRUE(WaitFor([&] { return FServer.Requests().size() == 1; }));
    FComponent->Check();
    ASSERT_TRUE(Reported(1));
    EXPECT_EQ(FServer.Requests().size(), 1);
    EXPECT_EQ(boxes.Requests().size(), 1); // the failure answers the user's check
    EXPECT_FALSE(FComponent->ForcedCheck());
}

// Until the owner's Loaded runs, SetAutoCheck changes state without firing the event. After that
// only a real change fires: false to false fires nothing, while false to true fires once and
// enables the timer.
TEST_F(OvUpdateServiceTest, AutoCheckChangesAreReportedOnlyOnceLoaded) {
    TForm owner(nullptr, "Main");
    TOvUpdateService component(&owner, "UpdateService", std::make_unique<TManualTimer>());
    int changes = 0;
    component.OnAutoCheckChanged = [&](auto*) { ++changes; };
    component.SetAutoCheck(false); // while the owner is being built
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(component.Service()->Timer().Enabled());
    owner.Loaded();
    component.SetAutoCheck(false);
    EXPECT_EQ(changes, 0);
    component.SetAutoCheck(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(component.Service()->Timer().Enabled());
}

struct DefaultCase {
    const char* Property;
    QVariant Expected;
};

TEST_F(UpdateFixture, OvUpdateServiceDefaults) {
    TOvUpdateService component(nullptr, "UpdateService", std::make_unique<TManualTimer>());
    const QList<DefaultCase> cases = {
        {"URL", VendorSite() + "/files/default-version.xml"},
        {"AutoCheck", true},
        {"IntervalMin", 300},
        {"FirstCheckDelaySec", 60},
        {"DefaultForm", true},
        {"DownloadURL", VendorSite() + "/product/default/download"},
        {"CheckOnce", true},
        {"AppName", QString()},
    };
    // Defaults are read by property name through Qt's meta-object system, so each must be declared
    // as a property.
    for (const DefaultCase& c : cases)
        EXPECT_EQ(component.property(c.Property), c.Expected) << c.Property;
    EXPECT_TRUE(component.Service()->Timer().Enabled());
    // FirstCheckDelaySec 60 becomes 60000 ms, so the first tick comes after that delay rather than
    // after the 300-minute interval.
    EXPECT_EQ(component.Service()->Timer().Interval(), 60000);
    EXPECT_FALSE(component.ForcedCheck());
    EXPECT_TRUE(VendorSite().startsWith("https://"));
}

} // namespace
