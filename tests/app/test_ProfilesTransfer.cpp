// Import and export from the Profiles page: the chooser, the file dialogs and the question
// before replacing, answered by the test; a refused file changes nothing.
#include "AppTestKit.h"

#include "fProfileExport.h"
#include "uBrenvo.Strings.h"
#include "uFileDialogs.h"
#include "uMessageBox.h"
#include "uProfileTransfer.h"

#include <QListWidget>
#include <QTemporaryDir>

namespace {

// Each test installs its answers to the chooser and the file dialog before clicking a page button,
// because the handlers are called during the click itself; the recorded fields are read only after
// the click returns.
class Transfer : public AppFixture {
protected:
    void TearDown() override {
        // The file dialog handler captures this, so it is cleared before the base teardown;
        // otherwise a dialog opened after the fixture is gone would call into a destroyed object.
        SetFileDialogHandler({});
        AppFixture::TearDown();
    }
    // Answers the next file dialogs with AFile, recording what they asked.
    void AnswerFiles(const QString& AFile) {
        // AFile is copied into the handler, so every file dialog gets the same answer until
        // another one is installed; an empty AFile answers as a cancelled dialog.
        SetFileDialogHandler([this, AFile](const TFileDialogRequest& ARequest) {
            FFileRequests << ARequest;
            return AFile;
        });
    }
    // Answers the export chooser: AUncheck rows are unchecked, then it closes with AResult.
    void AnswerChooser(QList<int> AUncheck, int AResult) {
        // The handler runs while the chooser is modal; the reference dynamic_cast throws
        // std::bad_cast if any other form is shown. The checked rows are counted before AUncheck
        // is applied, and the OK button is read after it, so FOkAtTheEnd shows the state left by
        // the unchecking.
        SetModalHandler([this, AUncheck, AResult](TForm& AForm) {
            auto& chooser = dynamic_cast<TProfileExport&>(AForm);
            FChooserRows = chooser.lvProfiles->count();
            for (int row = 0; row < chooser.lvProfiles->count(); ++row)
                FCheckedAtFirst += chooser.lvProfiles->item(row)->checkState() == Qt::Checked;
            for (const int row : AUncheck)
                chooser.lvProfiles->item(row)->setCheckState(Qt::Unchecked);
            FOkAtTheEnd = chooser.buOk->isEnabled();
            return AResult;
        });
    }
    // FFolder is a temporary directory that is removed with the fixture, so written files never
    // outlive a test.
    QString Path(const QString& AName) const { return FFolder.filePath(AName); }
    static QByteArray Read(const QString& AFile) {
        QFile file(AFile);
        // A missing or unreadable file yields an empty array, so a comparison fails instead of the
        // test crashing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Write(const QString& AFile, const QByteArray& AData) {
        QFile file(AFile);
        // A fatal assertion inside a helper returns only from Write; the calling test goes on
        // after a failed open.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AData);
    }
    // A byte snapshot of the settings file, compared before and after an action to show that
    // nothing was written.
    QByteArray SettingsFile() const { return Read(IpSettings()->FileName()); }

    QTemporaryDir FFolder;
    QList<TFileDialogRequest> FFileRequests;
    int FChooserRows = 0;
    int FCheckedAtFirst = 0;
    bool FOkAtTheEnd = false;
};

// The fixture holds two profiles, Office and Home, both checked at first; unchecking row 0 leaves
// only Home, so the written file holds one profile, named Home.
TEST_F(Transfer, ExportWritesTheChosenProfilesAllAtFirst) {
    AnswerChooser({0}, QDialog::Accepted);
    AnswerFiles(Path("mine.xml"));
    Page().buExport->click();
    EXPECT_EQ(FChooserRows, 2);
    EXPECT_EQ(FCheckedAtFirst, 2);
    ASSERT_EQ(FFileRequests.size(), 1);
    EXPECT_TRUE(FFileRequests[0].Save);
    // The save dialog offers the default export file name; the test answers with its own path
    // regardless.
    EXPECT_TRUE(FFileRequests[0].Path.endsWith(BrenvoStrings().ExportFileName()));
    const auto exported = ReadProfilesDocument(Read(Path("mine.xml")), "mine.xml");
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0]->Name(), QStringLiteral("Home"));
}

TEST_F(Transfer, NothingChosenOrCancelledWritesNothing) {
    // Both rows are unchecked and the chooser is rejected, so the file dialog is never opened.
    AnswerChooser({0, 1}, QDialog::Rejected);
    AnswerFiles(Path("none.xml"));
    Page().buExport->click();
    EXPECT_FALSE(FOkAtTheEnd) << "OK with no profile chosen";
    EXPECT_TRUE(FFileRequests.isEmpty());
    // The second round accepts with every row checked, but the file dialog answers empty: one
    // request is recorded and no file is created.
    AnswerChooser({}, QDialog::Accepted);
    AnswerFiles({}); // the file dialog cancelled
    Page().buExport->click();
    EXPECT_EQ(FFileRequests.size(), 1);
    EXPECT_FALSE(QFile::exists(Path("none.xml")));
}

TEST_F(Transfer, ExportIsOfferedOnlyWithProfiles) {
    EXPECT_TRUE(Page().buExport->isEnabled());
    Model().Clear();
    // FillProfiles makes the page re-read the emptied model before the button states are checked.
    Page().FillProfiles();
    EXPECT_FALSE(Page().buExport->isEnabled());
    EXPECT_TRUE(Page().buImport->isEnabled());
}

// One answer to the question about replacing, with the profile names and the first profile's
// address expected afterwards.
struct ReplaceCase {
    const char* label;
    QMessageBox::StandardButton answer;
    QStringList names;     // afterwards
    QString officeAddress; // of the first profile afterwards
};

// Lets gtest print a case by its label instead of its raw bytes.
void PrintTo(const ReplaceCase& ACase, std::ostream* AOut) {
    *AOut << ACase.label;
}

class TransferReplace : public Transfer, public ::testing::WithParamInterface<ReplaceCase> {};

// The file holds Office, changed, and a new profile: the question decides about Office.
TEST_P(TransferReplace, AsksBeforeReplacingAndSavesAtOnce) {
    const ReplaceCase& c = GetParam();
    // Office is exported with .99 and then set back to .10, so the address found afterwards shows
    // whether the imported copy replaced it.
    Model().Items(0)->SetIpAddress(MakeIp(192, 0, 2, 99));
    auto lab = std::make_unique<TIpProfileImpl>();
    lab->SetName(QStringLiteral("Lab"));
    lab->SetGuid(QStringLiteral("{00000000-0000-0000-0000-0000000000AB}"));
    lab->SetAutoIp(true);
    // The file holds the changed Office and Lab, a profile the model does not yet have, so the
    // question must name Office and not Lab.
    ExportProfiles({Model().Items(0), lab.get()}, Path("in.xml"));
    Model().Items(0)->SetIpAddress(MakeIp(192, 0, 2, 10));
    const QByteArray settingsBefore = SettingsFile();

    // Answers every message box with c.answer and records each request.
    TMessageBoxRecorder boxes(c.answer);
    AnswerFiles(Path("in.xml"));
    Page().buImport->click();
    ASSERT_GE(boxes.Requests().size(), 1) << c.label;
    EXPECT_EQ(boxes.Requests()[0].Type, TMsgDlgType::Confirmation);
    EXPECT_TRUE(boxes.Requests()[0].Text.contains("Office"))
        << boxes.Requests()[0].Text.toStdString();
    EXPECT_FALSE(boxes.Requests()[0].Text.contains("Lab"));
    EXPECT_EQ(ProfileNames(), c.names) << c.label;
    EXPECT_EQ(IpToStr(Model().Items(0)->IpAddress()), c.officeAddress) << c.label;
    EXPECT_EQ(Page().clProfiles->Count(), c.names.size()) << c.label;
    if (c.answer == QMessageBox::Cancel) {
        EXPECT_EQ(SettingsFile(), settingsBefore) << c.label;
    } else {
        // Written at once, with what the model holds now.
        EXPECT_TRUE(SettingsFile().contains("<Name>Lab</Name>")) << c.label;
        EXPECT_EQ(DocumentNames(), c.names) << c.label;
    }
}

// Yes adds Lab and gives Office .99; No adds Lab and leaves Office at .10; Cancel adds nothing and
// leaves the settings file byte-identical.
INSTANTIATE_TEST_SUITE_P(
    App, TransferReplace,
    ::testing::Values(
        ReplaceCase{"yes: replaced", QMessageBox::Yes, {"Office", "Home", "Lab"}, "192.0.2.99"},
        ReplaceCase{
            "no: only the new one", QMessageBox::No, {"Office", "Home", "Lab"}, "192.0.2.10"},
        ReplaceCase{"cancel: nothing", QMessageBox::Cancel, {"Office", "Home"}, "192.0.2.10"}));

TEST_F(Transfer, ADamagedFileIsRefusedAndNothingChanges) {
    // The only profile has the GUID "{nope}", which is not valid, so the whole file is refused
    // with a warning.
    Write(Path("bad.xml"), "<Root><Brenvo><Profiles><Item><Name>x</Name><Guid>{nope}</Guid>"
                           "</Item></Profiles></Brenvo></Root>");
    const QByteArray settingsBefore = SettingsFile();
    TMessageBoxRecorder boxes;
    AnswerFiles(Path("bad.xml"));
    Page().buImport->click();
    ASSERT_EQ(boxes.Requests().size(), 1);
    EXPECT_EQ(boxes.Requests()[0].Type, TMsgDlgType::Warning);
    EXPECT_TRUE(boxes.Requests()[0].Text.startsWith(BrenvoStrings().ImportFailed()));
    EXPECT_TRUE(boxes.Requests()[0].Text.contains("has no valid GUID"));
    // Neither the model nor the settings file changes.
    EXPECT_EQ(ProfileNames(), QStringList({"Office", "Home"}));
    EXPECT_EQ(SettingsFile(), settingsBefore);
}

TEST_F(Transfer, AProfileWhoseAdapterIsNotHereIsImportedUnboundAndTheUserIsTold) {
    auto away = std::make_unique<TIpProfileImpl>();
    away->SetName(QStringLiteral("Away"));
    away->SetGuid(QStringLiteral("{00000000-0000-0000-0000-0000000000CD}"));
    // This adapter GUID matches no adapter of the fixture.
    away->SetAdapterGUID(QStringLiteral("{99999999-0000-0000-0000-000000000000}"));
    ExportProfiles({away.get()}, Path("away.xml"));
    TMessageBoxRecorder boxes;
    AnswerFiles(Path("away.xml"));
    Page().buImport->click();
    ASSERT_EQ(boxes.Requests().size(), 1);
    EXPECT_EQ(boxes.Requests()[0].Type, TMsgDlgType::Information);
    EXPECT_TRUE(boxes.Requests()[0].Text.contains("Away"));
    // The profile is appended as the third row, index 2, with its adapter binding cleared rather
    // than kept.
    ASSERT_EQ(Model().Count(), 3);
    EXPECT_EQ(Model().Items(2)->Adapter(), nullptr);
    EXPECT_TRUE(Model().Items(2)->AdapterGUID().isEmpty());
}

} // namespace
