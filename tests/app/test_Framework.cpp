// The page framework's three lifetime kinds: counted owners and links, uncounted controllers,
// views owned by their components; and a frame detaching its controller as it goes.
#include "AppTestKit.h"

#include "iBrenvo.Impl.h"
#include "uBaseFrame.h"
#include "uDObject.h"

namespace {

// Records its own end.
struct TestView : IIpProfilesV {
    // Adds one to the counter it was given when destroyed, so a test sees whether, and how often,
    // something deleted it.
    explicit TestView(int& AEnded) : Ended(AEnded) {}
    ~TestView() override { ++Ended; }
    void FillProfiles() override {}
    TIpProfiles* Profiles() const override { return nullptr; }
    void SetProfiles(TIpProfiles*) override {}
    TIpProfile* CurrentProfile() const override { return nullptr; }
    int& Ended;
};

// Gets AddRef, Release and QueryInterface from TDObject, whose counting the tests below check.
struct TestController : TDObject, IIpProfilesC {
    explicit TestController(int& AEnded) : Ended(AEnded) {}
    ~TestController() override { ++Ended; }
    void AddProfile() override {}
    void EditProfile() override {}
    void DeleteProfile() override {}
    void Restart() override {}
    void ImportProfiles() override {}
    void ExportProfiles() override {}
    int& Ended;
};

using TestOwner = TOwner<IIpProfilesV, IIpProfilesC, TestView, TestController>;

// Which of the two objects the owner deletes when its last reference goes.
struct FreeFlags {
    bool FreeView;
    bool FreeController;
};

void PrintTo(const FreeFlags& AFlags, std::ostream* AOut) {
    *AOut << "free view " << AFlags.FreeView << ", free controller " << AFlags.FreeController;
}

class OwnerFreeFlags : public ::testing::TestWithParam<FreeFlags> {};

// Two shared references: dropping the first must destroy nothing; dropping the second destroys
// just the flagged objects, and the test deletes the unflagged ones itself so every case ends with
// both gone.
TEST_P(OwnerFreeFlags, TheLastReleaseDestroysExactlyTheFlaggedObjects) {
    int viewEnded = 0, controllerEnded = 0;
    auto* view = new TestView(viewEnded);
    auto* controller = new TestController(controllerEnded);
    IIpProfilesOwner owner = std::make_shared<TestOwner>(view, controller, GetParam().FreeView,
                                                         GetParam().FreeController);
    IIpProfilesOwner second = owner;
    EXPECT_EQ(owner->View(), view);
    EXPECT_EQ(owner->Controller(), controller);
    owner.reset();
    EXPECT_EQ(viewEnded + controllerEnded, 0) << "a reference is still held";
    second.reset();
    EXPECT_EQ(viewEnded, GetParam().FreeView ? 1 : 0);
    EXPECT_EQ(controllerEnded, GetParam().FreeController ? 1 : 0);
    if (!GetParam().FreeView)
        delete view;
    if (!GetParam().FreeController)
        delete controller;
}

INSTANTIATE_TEST_SUITE_P(Framework, OwnerFreeFlags,
                         ::testing::Values(FreeFlags{false, false}, FreeFlags{false, true},
                                           FreeFlags{true, false}, FreeFlags{true, true}));

TEST(Framework, EmptyOwnersAndLinksAnswerEmptyReferences) {
    // Null objects with both free flags set: building the owner and reading from it must work and
    // answer null.
    TestOwner owner(nullptr, nullptr, true, true);
    EXPECT_EQ(owner.View(), nullptr);
    EXPECT_EQ(owner.Controller(), nullptr);
    TLink<IIpProfilesC, TestController> link(nullptr);
    EXPECT_EQ(link.Get(), nullptr);
}

TEST(Framework, ControllerReferencesAreNotCounted) {
    int ended = 0;
    {
        TestController controller(ended);
        // AddRef and Release answer -1 and never destroy, even when released more often than
        // added; only leaving the scope ends the stack object, once.
        EXPECT_EQ(controller.AddRef(), -1);
        EXPECT_EQ(controller.Release(), -1);
        EXPECT_EQ(controller.Release(), -1);
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(controller.QueryInterface<IIpProfilesC>(), &controller);
        // An interface the controller does not implement gives null.
        EXPECT_EQ(controller.QueryInterface<IIpProfileEditorC>(), nullptr);
    }
    EXPECT_EQ(ended, 1);
}

// Keeps every SetView argument, in order.
struct RecordingController : IBaseC {
    void Attached() override {}
    void SetView(void* AView) override { Calls.push_back(AView); }
    std::vector<void*> Calls;
};

TEST(Framework, ADestroyedFrameDetachesItsControllerOnlyWhenOneIsAttached) {
    // The application object and the localizer exist before any frame is built; the localizer is
    // freed at the end.
    TestApp();
    CreateLocalizerInstance();
    RecordingController controller;
    auto* attached = new TBaseFrame(nullptr, "Attached");
    attached->SetBaseC(&controller);
    delete attached;
    // Deleting a frame with a controller attached calls SetView exactly once, with null.
    ASSERT_EQ(controller.Calls.size(), 1u);
    EXPECT_EQ(controller.Calls[0], nullptr);

    RecordingController untouched;
    auto* profiles = new TIpProfilesFrame(nullptr);
    profiles->SetBaseC(&untouched); // the page answers empty and keeps nothing
    EXPECT_EQ(profiles->BaseC(), nullptr);
    delete profiles;
    EXPECT_TRUE(untouched.Calls.empty());
    FreeLocalizerInstance();
}

} // namespace
