// The pieces of start-up that face the outside: one instance per user, ending by signal, the
// notice of an unreadable settings file.
#include "AppTestKit.h"

#include "uSingleInstance.h"
#include "uStartup.h"
#include "uTermination.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <csignal>

namespace {

// Runs the event loop until ACondition holds or two seconds have passed.
template <class TCondition> bool ProcessUntil(TCondition ACondition) {
    QElapsedTimer timer;
    timer.start();
    while (!ACondition() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ACondition();
}

TEST(SingleInstance, ALaterStartAsksTheFirstToComeToTheFrontAndGivesUp) {
    TestApp();
    QTemporaryDir folder;
    TSingleInstance first(folder.path());
    int requests = 0;
    first.OnActivateRequest = [&] { ++requests; };
    ASSERT_TRUE(first.Claim());

    TSingleInstance second(folder.path());
    EXPECT_FALSE(second.Claim());
    EXPECT_TRUE(ProcessUntil([&] { return requests == 1; }));

    // Given up (the elevated restart), the claim is free for the successor.
    first.Release();
    TSingleInstance successor(folder.path());
    EXPECT_TRUE(successor.Claim());
}

TEST(Termination, EachSignalEndsTheProgramThroughTheSameRequest) {
    TestApp();
    int requests = 0;
    {
        TTermination termination([&] { ++requests; });
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            const int before = requests;
            ASSERT_EQ(::raise(signal), 0);
            EXPECT_TRUE(ProcessUntil([&] { return requests == before + 1; })) << signal;
        }
    }
    // Afterwards the previous dispositions are back (a test run would end otherwise).
    struct sigaction current {};
    ::sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST(DamagedSettings, TheNoticeNamesTheFileTheReasonAndWhereItWasKept) {
    EXPECT_TRUE(DamagedSettingsMessage("/h/Preferences.xml", {}, {}).isEmpty());
    const QString moved = DamagedSettingsMessage("/h/Preferences.xml", "/h/Preferences.damaged.xml",
                                                 "Unexpected end of file");
    EXPECT_TRUE(moved.contains("\"/h/Preferences.xml\""));
    EXPECT_TRUE(moved.contains("Unexpected end of file"));
    EXPECT_TRUE(moved.contains("\"/h/Preferences.damaged.xml\""));
    const QString kept = DamagedSettingsMessage("/h/Preferences.xml", {}, "Permission denied");
    EXPECT_TRUE(kept.contains("will not be overwritten"));
}

} // namespace
