// The application object: the model read from the settings document, the refresh handler
// re-binding profiles, and the Profiles page joined to its controller.
#include "AppTestKit.h"

#include "cIpProfiles.h"
#include "uIpProfiles.Impl.h"

namespace {

using IpApp_ = AppFixture;

TEST_F(IpApp_, ReadsAdaptersAndProfilesFromTheDocumentAndBindsThem) {
    ASSERT_EQ(IpApp()->Adapters()->Count(), 2);
    EXPECT_EQ(ProfileNames(), QStringList({"Office", "Home"}));
    EXPECT_EQ(Model().Items(0)->Adapter(), IpApp()->Adapters()->FindByGUID(kEth0));
    EXPECT_EQ(Model().Items(1)->Adapter(), IpApp()->Adapters()->FindByGUID(kEth1));
}

TEST_F(IpApp_, ARefreshUnbindsAProfileWhoseAdapterVanishedAndBindsItWhenItReturns) {
    TIpProfile* office = Model().Items(0);
    ASSERT_TRUE(FLayout.connections->Remove(kEth0));
    IpApp()->Adapters()->Refresh();
    EXPECT_EQ(office->Adapter(), nullptr);
    EXPECT_EQ(office->AdapterGUID(), kEth0);
    EXPECT_NE(Model().Items(1)->Adapter(), nullptr);
    // The document's adapter section follows the fresh list.
    EXPECT_EQ(IpSettings()->Brenvo()->Adapters()->Count(), 1);

    FLayout.AddConnection(kEth0, "eth-a");
    IpApp()->Adapters()->Refresh();
    ASSERT_NE(office->Adapter(), nullptr);
    EXPECT_EQ(office->Adapter()->Name(), "eth-a");
}

TEST_F(IpApp_, RunProfilesFillsThePageAndReleasingItsOwnerKeepsTheFrame) {
    EXPECT_EQ(Page().Profiles(), &Model());
    EXPECT_EQ(Page().clProfiles->Count(), 2);
    ASSERT_TRUE(Page().ControllerLink());
    IIpProfilesC* controller = Page().ControllerLink()->Get();
    EXPECT_EQ(FOwner->Controller(), controller);
    EXPECT_EQ(FOwner->View(), static_cast<IIpProfilesV*>(&Page()));

    FMain->show();
    FOwner.reset();
    EXPECT_TRUE(Page().isVisible()); // the frame belongs to the main window
    EXPECT_EQ(FMain->IpProfilesFrame(), &Page());
}

// A change is on disk as soon as it is saved, not only at exit.
TEST_F(IpApp_, SaveSettingsCopiesTheModelIntoTheDocumentAndWritesIt) {
    Model().Items(0)->SetName("Office 2");
    IpApp()->SaveSettings();
    EXPECT_EQ(DocumentNames(), QStringList({"Office 2", "Home"}));
    TIpSettings file;
    file.Load();
    ASSERT_EQ(file.Brenvo()->Profiles()->Count(), 2);
    EXPECT_EQ(file.Brenvo()->Profiles()->Items(0)->Name(), "Office 2");
    QFile::remove(IpSettings()->FileName());
}

TEST(ProfileGuid, IsThirtyEightUpperCaseCharactersInBraces) {
    const QRegularExpression form(
        "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    const QString first = NewProfileGuid();
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, NewProfileGuid());
}

} // namespace
