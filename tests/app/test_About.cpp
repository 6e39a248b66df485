// The About dialog: the version line in the current language, the license agreement opened
// from beside the program, and the product's own look.
#include "../localizer/LocalizerTestKit.h"
#include "OvVersion.h"
#include "fAboutZentrio.h"
#include "uModuleManager.h"
#include "uShellOpen.h"

#include <QScopeGuard>
#include <QTest>

namespace {

class AboutTest : public LocalizerFixture {
protected:
    void SetUp() override {
        LocalizerFixture::SetUp();
        InstallLocalizer();
        FOldPathUtils = std::exchange(gPathUtils, &LocalPathUtils());
        SetRunningAppVersion(MakeAppVersion(3, 4, 5, 6));
    }
    void TearDown() override {
        SetRunningAppVersion(std::nullopt);
        gPathUtils = FOldPathUtils;
        LocalizerFixture::TearDown();
    }

    TPathUtils* FOldPathUtils = nullptr;
};

struct VersionCase {
    const char* Language; // empty: none loaded
    const char* Line;
};

void PrintTo(const VersionCase& ACase, std::ostream* AOut) {
    *AOut << ACase.Line;
}

class AboutVersionLine : public AboutTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(AboutVersionLine, UsesTheWordOfTheLoadedLanguage) {
    TAboutZentrio about;
    TAboutForm base;
    if (*GetParam().Language)
        LocalizerInstance()->LoadLocale(
            AddLangFile("lang.lng",
                        LangXml("Test", "TE",
                                QStringLiteral("<AboutZentrio><strVersion>%1</strVersion>"
                                               "</AboutZentrio>")
                                    .arg(GetParam().Language))),
            true);
    about.show();
    EXPECT_EQ(about.lbVersion->Caption(), GetParam().Line);
    EXPECT_GE(about.lbVersion->width(), about.lbVersion->sizeHint().width());
    // The base form has an entry of its own; this file does not translate it.
    EXPECT_EQ(base.lbVersion->Caption(), "Version: 3.4.5 build 6");
}

INSTANTIATE_TEST_SUITE_P(Cases, AboutVersionLine,
                         ::testing::Values(VersionCase{"", "Version: 3.4.5 build 6"},
                                           VersionCase{"Fassung", "Fassung: 3.4.5 build 6"}));

TEST_F(AboutTest, TheLicenseLinkOpensTheDocumentBesideTheProgramAndTheDialogStays) {
    TAboutZentrio about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    TShellOpenRecorder opened;
    const QPoint link = about.lbAgreement->rect().center();
    QTest::mousePress(about.lbAgreement, Qt::LeftButton, {}, link);
    QTest::mouseRelease(about.lbAgreement, Qt::LeftButton, {}, link);
    const QString expected = QCoreApplication::applicationDirPath() + "/license.rtf";
    EXPECT_EQ(about.AgreementFileName(), expected);
    EXPECT_EQ(opened.Opened(), QList<QUrl>{QUrl::fromLocalFile(expected)});
    EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutTest, ZentriosDialogShowsItsNameColourAndPicture) {
    TAboutZentrio about;
    TAboutForm base;
    about.show();
    EXPECT_EQ(base.lbProductName->Caption(), "Product Name");
    EXPECT_EQ(about.Caption(), "About");
    EXPECT_EQ(about.lbProductName->Caption(), "Ovalith Zentrio");
    EXPECT_EQ(about.lbProductName->palette().color(QPalette::WindowText), QColor(255, 57, 0));
    // The name shows whole: the label is laid out, at least as wide as its text.
    EXPECT_GE(about.lbProductName->width(),
              about.lbProductName->fontMetrics().horizontalAdvance("Ovalith Zentrio"));
    ASSERT_FALSE(about.imgProduct->pixmap().isNull());
    EXPECT_EQ(about.size(), QSize(450, 245));
    // The licence link is laid out at its text's size, below the notice.
    QCoreApplication::processEvents();
    EXPECT_GE(about.lbAgreement->width(), about.lbAgreement->Renderer().ParsedWidth());
    EXPECT_GT(about.lbAgreement->height(), 2);
    EXPECT_GT(about.lbAgreement->y(), about.lbNotice->y());
    EXPECT_TRUE(
        about.rect().contains(QRect(about.buOk->mapTo(&about, QPoint()), about.buOk->size())));
    EXPECT_EQ(about.strVersion(), "Version");
}

TEST_F(AboutTest, EachShowingStartsOnOkSoThatReturnClosesItAndTabReachesTheLink) {
    TAboutZentrio about;
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        TShellOpenRecorder opened;
        QTimer::singleShot(0, [&] {
            // Whatever fails, the dialog ends.
            const auto end = qScopeGuard([&] {
                if (about.isVisible())
                    about.done(QDialog::Rejected);
            });
            ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
            EXPECT_TRUE(about.buOk->hasFocus());
            QTest::keyClick(about.buOk, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_TRUE(about.lbAgreement->hasFocus()) << "the link is out of reach";
            QTest::keyClick(about.lbAgreement, Qt::Key_Return);
            QTest::keyClick(about.lbAgreement, Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        EXPECT_EQ(about.ShowModal(), QDialog::Accepted);
        EXPECT_EQ(opened.Opened().size(), 1) << "Return on the link did not open the agreement";
    }
}

TEST_F(AboutTest, OkEndsTheModalRun) {
    TAboutZentrio about;
    QTimer::singleShot(0, about.buOk, &QAbstractButton::click);
    EXPECT_EQ(about.ShowModal(), QDialog::Accepted);
}

} // namespace
