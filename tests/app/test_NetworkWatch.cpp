// The network watch on a change source of the test's own: a burst of changes is told once,
// nothing is asked while nothing changes or while it is off, and a failed look is no news.
#include "AppTestKit.h"
#include "FakeNetworkChanges.h"

#include <QTest>

namespace {

class NetworkWatch_ : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        QObject::connect(&FWatch, &TNetworkWatch::Changed, [this] { ++FTold; });
        FWatch.SetSource(FNetwork.Source());
        FWatch.SetActive(true);
    }
    // Long enough for a look to have come, had it been due.
    static void Settle() { QTest::qWait(3 * TNetworkWatch::SettleInterval); }
    bool WaitForLooks(int ALooks) {
        return QTest::qWaitFor([&] { return FNetwork.Looks >= ALooks; }, 5000);
    }

    FakeNetworkChanges FNetwork;
    TNetworkWatch FWatch;
    int FTold = 0;
};

TEST_F(NetworkWatch_, ABurstOfChangesIsToldOnceAndNothingIsAskedWhileNothingChanges) {
    Settle();
    EXPECT_EQ(FNetwork.Looks, 0);
    for (int i = 0; i < 5; ++i)
        FNetwork.Change();
    ASSERT_TRUE(WaitForLooks(1));
    Settle();
    EXPECT_EQ(FNetwork.Looks, 1);
    EXPECT_EQ(FTold, 1);

    FNetwork.Change();
    ASSERT_TRUE(WaitForLooks(2)) << "the watch stopped after its first look";
    EXPECT_EQ(FTold, 2);
}

// A reader may have read a change before the watch looked: the look finds the generation it
// told already, and tells nothing.
TEST_F(NetworkWatch_, AWakeUpWithoutAMoveTellsNothing) {
    FNetwork.Change();
    ASSERT_TRUE(WaitForLooks(1));
    FNetwork.Change(false);
    ASSERT_TRUE(WaitForLooks(2));
    Settle();
    EXPECT_EQ(FTold, 1);
}

TEST_F(NetworkWatch_, WhileOffNothingIsAskedAndWhatChangedMeanwhileIsToldWhenOn) {
    FWatch.SetActive(false);
    FNetwork.Change();
    Settle();
    EXPECT_EQ(FNetwork.Looks, 0);
    EXPECT_EQ(FTold, 0);
    FWatch.SetActive(true);
    ASSERT_TRUE(WaitForLooks(1));
    EXPECT_EQ(FTold, 1);
}

TEST_F(NetworkWatch_, AFailedLookIsNoNewsAndTheWatchGoesOn) {
    FNetwork.Failing = true;
    FNetwork.Change();
    ASSERT_TRUE(WaitForLooks(1));
    EXPECT_EQ(FTold, 0);
    FNetwork.Failing = false;
    FNetwork.Change();
    ASSERT_TRUE(WaitForLooks(2)) << "the watch stopped after a failed look";
    EXPECT_EQ(FTold, 1);
}

// Where the system gives no notifications, the watch asks on a timer instead, and tells only
// what moved.
TEST_F(NetworkWatch_, WithoutADescriptorItAsks) {
    TNetworkWatch::TSource source = FNetwork.Source();
    source.Descriptor = [] { return -1; };
    FWatch.SetSource(source);
    ASSERT_TRUE(WaitForLooks(2));
    EXPECT_EQ(FTold, 1) << "the first look tells; the second found nothing new";
    FNetwork.Change();
    ASSERT_TRUE(WaitForLooks(3));
    EXPECT_EQ(FTold, 2);
}

} // namespace
