/*
 * Tests the reference-counted singletons: each class has at most one live instance. Later requests
 * share it and see it as no longer fresh. The last release finalizes it, and the pool itself
 * exists only while some instance is held. TCounted records initializations, finalizations and the
 * most instances alive at once, per class. A failing InitInstance leaves nothing behind, and a
 * threaded test checks these rules under concurrent construction and release.
 */
#include "uSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Counts initializations and finalizations per class, and how many instances live at once.
template <int Tag> class TCounted : public TSingleton {
public:
    // Static members belong to each template instantiation, so TFirst and TSecond keep separate
    // counts.
    static inline std::atomic<int> inits{0};
    static inline std::atomic<int> dones{0};
    static inline std::atomic<int> alive{0};
    static inline std::atomic<int> mostAlive{0};
    static void Reset() { inits = dones = alive = mostAlive = 0; }

    int state = 0; // set in InitInstance, so a second construction must not reset it

protected:
    void InitInstance() override {
        ++inits;
        state = 42;
        // Raises mostAlive to the new count. compare_exchange_weak reloads seen when it fails, so
        // the loop stops once mostAlive is at least now.
        const int now = ++alive;
        int seen = mostAlive.load();
        while (now > seen && !mostAlive.compare_exchange_weak(seen, now)) {
        }
    }
    void DoneInstance() override {
        ++dones;
        --alive;
    }
};
using TFirst = TCounted<1>;
using TSecond = TCounted<2>;

class Singleton : public ::testing::Test {
protected:
    // The counters are static and outlive a test, so each test starts from zero.
    void SetUp() override {
        TFirst::Reset();
        TSecond::Reset();
    }
};

TEST_F(Singleton, SecondConstructionWhileHeldReturnsTheSameInstance) {
    auto a = SingletonInstance<TFirst>();
    EXPECT_TRUE(a->IsFreshInstance());
    a->state = 7;
    auto b = SingletonInstance<TFirst>();
    EXPECT_EQ(a.get(), b.get());
    EXPECT_FALSE(b->IsFreshInstance());
    EXPECT_EQ(b->state, 7);
    EXPECT_EQ(TFirst::inits, 1);
}

TEST_F(Singleton, LastReleaseFinalizesOnceAndTheNextConstructionStartsOver) {
    auto a = SingletonInstance<TFirst>();
    auto b = SingletonInstance<TFirst>();
    a.reset();
    EXPECT_EQ(TFirst::dones, 0);
    EXPECT_TRUE(TSingletonsPool::Exists());
    b.reset();
    EXPECT_EQ(TFirst::dones, 1);
    EXPECT_FALSE(TSingletonsPool::Exists());

    auto c = SingletonInstance<TFirst>();
    EXPECT_TRUE(c->IsFreshInstance());
    EXPECT_EQ(c->state, 42);
    EXPECT_EQ(TFirst::inits, 2);
}

TEST_F(Singleton, ClassesAreIndependentAndThePoolGoesWithTheLast) {
    auto first = SingletonInstance<TFirst>();
    auto second = SingletonInstance<TSecond>();
    EXPECT_NE(static_cast<void*>(first.get()), static_cast<void*>(second.get()));
    first.reset();
    EXPECT_EQ(TFirst::dones, 1);
    EXPECT_EQ(TSecond::dones, 0);
    EXPECT_TRUE(TSingletonsPool::Exists());
    second.reset();
    EXPECT_FALSE(TSingletonsPool::Exists());
}

class TFailing : public TSingleton {
protected:
    // Throws from initialization, so no instance ever becomes usable.
    void InitInstance() override { throw std::runtime_error("no resources"); }
};

TEST_F(Singleton, FailedInitializationLeavesNoEntryBehind) {
    EXPECT_THROW(SingletonInstance<TFailing>(), std::runtime_error);
    EXPECT_FALSE(TSingletonsPool::Exists());
}

// Threads construct and release the same classes at once: never two live instances of a
// class, every holder of one moment sees the same object. Run under ThreadSanitizer in CI.
TEST_F(Singleton, ConcurrentConstructionAndReleaseKeepOneInstance) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    // Threads spin until go is set, so they all start constructing at nearly the same moment.
    std::atomic<bool> go{false};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go) {
            }
            for (int i = 0; i < kRounds; ++i) {
                auto a = SingletonInstance<TFirst>();
                auto b = SingletonInstance<TFirst>();
                if (a.get() != b.get() || a->state != 42)
                    ++mismatches;
                // In every third round, offset by the thread number, a TSecond is taken and
                // released at once, which mixes its lifetime with that of the TFirst pair.
                if ((i + t) % 3 == 0)
                    auto keep = SingletonInstance<TSecond>();
            }
        });
    }
    go = true;
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(TFirst::mostAlive, 1);
    EXPECT_EQ(TSecond::mostAlive, 1);
    // Equal counts mean every instance that was initialized was also finalized.
    EXPECT_EQ(TFirst::inits, TFirst::dones);
    EXPECT_EQ(TSecond::inits, TSecond::dones);
    EXPECT_FALSE(TSingletonsPool::Exists());
}

} // namespace
