// Task manager: the task's stepping rules, the pool's queue choice, stealing between workers,
// failures in steps, and shutting down. Waits use condition variables with a generous bound.
#include "uTaskman.Factory.h"
#include "uTaskman.TaskManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The bound for every wait, so a hang fails a test instead of blocking the run.
constexpr auto kPatience = 30s; // far beyond any honest wait

// A countdown the test thread can wait on with an upper bound.
class Countdown {
public:
    explicit Countdown(int ACount) : FCount(ACount) {}
    // Counts down under the lock and notifies only on reaching zero. Signals after that are
    // ignored, so the count never goes below zero.
    void Signal() {
        std::lock_guard lock(FLock);
        if (FCount > 0 && --FCount == 0)
            FDone.notify_all();
    }
    // Returns false on timeout. The predicate covers spurious wakeups, and also the case where the
    // count reached zero before Wait was called.
    bool Wait(std::chrono::seconds ATimeout = kPatience) {
        std::unique_lock lock(FLock);
        return FDone.wait_for(lock, ATimeout, [this] { return FCount == 0; });
    }

private:
    std::mutex FLock;
    std::condition_variable FDone;
    int FCount;
};

// A task that finishes after a given number of steps and counts them.
struct CountingStep {
    // Held through shared pointers, so every copy of the function and the test see the same
    // counter and countdown.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    int finishAt = 1;
    std::shared_ptr<Countdown> finished = std::make_shared<Countdown>(1);

    // Captures the shared pointers by value, so the function stays valid even if the manager keeps
    // it longer than the CountingStep lives.
    TTaskFunction Function() const {
        return [calls = calls, finishAt = finishAt, finished = finished] {
            // True from the finishAt-th call onward. Later true calls signal again, which the
            // one-count countdown ignores.
            const bool done = ++*calls >= finishAt;
            if (done)
                finished->Signal();
            return done;
        };
    }
};

// --- the task on its own (no threads) --------------------------------------------------------

TEST(DefaultTask, AnAbsentFunctionIsRefused) {
    // Building a task from an empty function raises EArgumentError.
    EXPECT_THROW(TDefaultTask{TTaskFunction{}}, EArgumentError);
}

TEST(DefaultTask, MasterListKeepsOrderAndDuplicatesButNotItselfOrNothing) {
    // AddMasterTask ignores the task itself and null, but keeps duplicates in insertion order.
    // GetMasterTask checks the index at both ends.
    auto task = std::make_shared<TDefaultTask>([] { return true; });
    auto first = std::make_shared<TDefaultTask>([] { return true; });
    auto second = std::make_shared<TDefaultTask>([] { return true; });

    task->AddMasterTask(task);
    task->AddMasterTask(nullptr);
    EXPECT_EQ(task->GetCount(), 0);

    task->AddMasterTask(first);
    task->AddMasterTask(second);
    task->AddMasterTask(first);
    ASSERT_EQ(task->GetCount(), 3);
    EXPECT_EQ(task->GetMasterTask(0), first);
    EXPECT_EQ(task->GetMasterTask(1), second);
    EXPECT_EQ(task->GetMasterTask(2), first);
    EXPECT_THROW(task->GetMasterTask(3), EArgumentError);
    EXPECT_THROW(task->GetMasterTask(-1), EArgumentError);

    // RemoveMasterTask matches by identity: a new task with the same kind of function is not
    // found, and the list stays unchanged.
    task->RemoveMasterTask(first); // the first occurrence only
    ASSERT_EQ(task->GetCount(), 2);
    EXPECT_EQ(task->GetMasterTask(0), second);
    EXPECT_EQ(task->GetMasterTask(1), first);
    task->RemoveMasterTask(std::make_shared<TDefaultTask>([] { return true; }));
    EXPECT_EQ(task->GetCount(), 2);
}

TEST(DefaultTask, IterateStepsOnlyWhenEveryMasterIsDone) {
    // Iterate calls the function only when every master reports done, and otherwise does nothing.
    // The master here needs two steps: after its first step the task is still not stepped, after
    // the second it steps once and is done.
    int masterCalls = 0;
    int calls = 0;
    auto master = std::make_shared<TDefaultTask>([&] { return ++masterCalls >= 2; });
    auto done = std::make_shared<TDefaultTask>([] { return true; });
    TDefaultTask task([&] {
        ++calls;
        return true;
    });
    task.AddMasterTask(done);
    task.AddMasterTask(master);
    // The first master is stepped ahead, so only the second one holds the task back.
    done->Iterate();
    ASSERT_TRUE(done->GetIsDone());

    task.Iterate();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(task.GetIsDone());

    master->Iterate();
    task.Iterate();
    EXPECT_EQ(calls, 0);

    master->Iterate();
    ASSERT_TRUE(master->GetIsDone());
    task.Iterate();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(task.GetIsDone());
}

TEST(DefaultTask, IsDoneIsTheResultOfTheLastStep) {
    // Not done before any step. After that, IsDone mirrors the return of the last step, so a done
    // task stepped again can become not done.
    bool answer = true;
    TDefaultTask task([&] { return answer; });
    EXPECT_FALSE(task.GetIsDone());
    task.Iterate();
    EXPECT_TRUE(task.GetIsDone());
    answer = false;
    task.Iterate();
    EXPECT_FALSE(task.GetIsDone());
}

// --- queue choice ----------------------------------------------------------------------------

TEST(TaskManager, PushGivesTheTaskToTheLeastBusyWorkerFirstAmongEquals) {
    // Two workers. Each push goes to a worker with the fewest tasks, and ties go to the lower
    // index, so the counts grow as (1,0), (1,1), (2,1) and so on. A null push changes nothing.
    TTaskManagerImpl manager;
    TThreadPool& pool = manager.Pool();
    ASSERT_EQ(pool.ThreadCount(), 2);
    const int expectedCounts[][2] = {{1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}};
    for (const auto& expected : expectedCounts) {
        manager.PushTask(manager.CreateTaskFromFunction([] { return true; }));
        EXPECT_EQ(pool.Worker(0).GetTaskCount(), expected[0]);
        EXPECT_EQ(pool.Worker(1).GetTaskCount(), expected[1]);
    }
    manager.PushTask(nullptr); // ignored
    EXPECT_EQ(pool.Worker(0).GetTaskCount() + pool.Worker(1).GetTaskCount(), 5);
}

TEST(TaskManager, WorkerQueueIsFirstInFirstOut) {
    // ExtractTask takes tasks from the front and returns null on an empty queue. In a pool of one
    // worker, stealing finds nothing.
    TThreadPool pool(1);
    TWorker& worker = pool.Worker(0);
    auto a = std::make_shared<TDefaultTask>([] { return true; });
    auto b = std::make_shared<TDefaultTask>([] { return true; });
    worker.AddTask(a);
    worker.AddTask(b);
    EXPECT_EQ(worker.ExtractTask(), a);
    EXPECT_EQ(worker.ExtractTask(), b);
    EXPECT_EQ(worker.ExtractTask(), nullptr);
    EXPECT_EQ(pool.StealTask(&worker), nullptr); // nobody else to steal from
}

TEST(TaskManager, StealingVisitsTheOtherWorkersInPoolOrder) {
    // StealTask scans the other workers from index 0 upward and skips the thief: worker 0 takes
    // from worker 1 first, then from worker 2. Once second sits in worker 0's queue, worker 2
    // steals it from there.
    TThreadPool pool(3);
    auto second = std::make_shared<TDefaultTask>([] { return true; });
    auto third = std::make_shared<TDefaultTask>([] { return true; });
    pool.Worker(1).AddTask(second);
    pool.Worker(2).AddTask(third);
    EXPECT_EQ(pool.StealTask(&pool.Worker(0)), second);
    EXPECT_EQ(pool.StealTask(&pool.Worker(0)), third);
    pool.Worker(0).AddTask(second);
    EXPECT_EQ(pool.StealTask(&pool.Worker(0)), nullptr); // never from its own queue
    EXPECT_EQ(pool.StealTask(&pool.Worker(2)), second);
}

// --- running ---------------------------------------------------------------------------------

TEST(TaskManager, AStepReturningTrueAtOnceRunsExactlyOnce) {
    // The fifty-step sentinel keeps both workers passing over their queues after once has
    // finished. One call in the end shows that a finished task is not stepped again.
    CountingStep once;
    CountingStep sentinel;
    sentinel.finishAt = 50; // many passes of both workers after the first task finished
    {
        TTaskManagerImpl manager;
        manager.PushTask(manager.CreateTaskFromFunction(once.Function()));
        manager.Run();
        ASSERT_TRUE(once.finished->Wait());
        manager.PushTask(manager.CreateTaskFromFunction(sentinel.Function()));
        ASSERT_TRUE(sentinel.finished->Wait());
    }
    EXPECT_EQ(once.calls->load(), 1);
    EXPECT_EQ(sentinel.calls->load(), 50);
}

TEST(TaskManager, ADependentTaskWaitsForItsMasterToFinish) {
    std::atomic<int> masterCalls{0};
    std::atomic<int> masterCallsSeenByDependent{-1};
    std::atomic<int> dependentCalls{0};
    Countdown finished(1);
    {
        TTaskManagerImpl manager;
        ITaskPtr master = manager.CreateTaskFromFunction([&] { return ++masterCalls == 4; });
        ITaskPtr dependent = manager.CreateTaskFromFunction([&] {
            masterCallsSeenByDependent = masterCalls.load();
            ++dependentCalls;
            finished.Signal();
            return true;
        });
        dependent->AddMasterTask(master);
        // The dependent task is tried first but cannot step while its master is unfinished. It
        // sees a master count of 4 and steps once.
        manager.PushTask(dependent); // queued first, so it is tried before its master
        manager.PushTask(master);
        manager.Run();
        ASSERT_TRUE(finished.Wait());
        EXPECT_TRUE(master->GetIsDone());
    }
    EXPECT_EQ(masterCalls.load(), 4);
    EXPECT_EQ(masterCallsSeenByDependent.load(), 4);
    EXPECT_EQ(dependentCalls.load(), 1);
}

// The first task holds its worker until the second has run. The second keeps returning false until
// the first has started, so only another worker can complete it; the distinct thread ids confirm
// this. The outer bound is doubled so the inner wait times out first.
TEST(TaskManager, TheSecondWorkerTakesTheSecondTaskWhileTheFirstIsBusy) {
    std::mutex lock;
    std::condition_variable changed;
    bool firstStarted = false;
    bool secondRan = false;
    bool firstSawSecond = false;
    std::thread::id firstThread;
    std::thread::id secondThread;
    Countdown finished(2);
    {
        TTaskManagerImpl manager;
        manager.PushTask(manager.CreateTaskFromFunction([&] {
            std::unique_lock guard(lock);
            firstThread = std::this_thread::get_id();
            firstStarted = true;
            changed.notify_all();
            // Holds its worker until the other task has run elsewhere.
            firstSawSecond = changed.wait_for(guard, kPatience, [&] { return secondRan; });
            finished.Signal();
            return true;
        }));
        manager.PushTask(manager.CreateTaskFromFunction([&] {
            {
                std::lock_guard guard(lock);
                if (!firstStarted)
                    return false; // step again later, once the long task is under way
                secondThread = std::this_thread::get_id();
                secondRan = true;
            }
            changed.notify_all();
            finished.Signal();
            return true;
        }));
        manager.Run();
        ASSERT_TRUE(finished.Wait(kPatience * 2));
    }
    EXPECT_TRUE(firstSawSecond);
    EXPECT_NE(firstThread, secondThread);
}

TEST(TaskManager, WithoutRunNothingIsSteppedAndDestructionReleasesTheTasks) {
    // Without Run nothing is stepped. Once the local reference and the manager are gone, nothing
    // else holds the first task, so its weak pointer expires.
    CountingStep step;
    std::weak_ptr<ITask> watched;
    {
        TTaskManagerImpl manager;
        ITaskPtr task = manager.CreateTaskFromFunction(step.Function());
        watched = task;
        manager.PushTask(task);
        manager.PushTask(manager.CreateTaskFromFunction(step.Function()));
    }
    EXPECT_EQ(step.calls->load(), 0);
    EXPECT_TRUE(watched.expired());
}

TEST(TaskManager, DestructionStopsWorkersThatStepUnfinishedTasks) {
    // A task that never finishes keeps being stepped until the manager is destroyed. At least
    // three steps are awaited. The second Run must not change how the workers behave.
    auto steps = std::make_shared<std::atomic<int>>(0);
    Countdown stepped(3);
    std::weak_ptr<ITask> watched;
    {
        TTaskManagerImpl manager;
        ITaskPtr endless = manager.CreateTaskFromFunction([steps, &stepped] {
            ++*steps;
            stepped.Signal();
            return false;
        });
        watched = endless;
        manager.PushTask(endless);
        manager.Run();
        manager.Run(); // starting again changes nothing
        ASSERT_TRUE(stepped.Wait());
    }
    EXPECT_GE(steps->load(), 3);
    EXPECT_TRUE(watched.expired()); // put back after its last step, then released
}

TEST(TaskManager, ADoneTaskPushedAgainIsDroppedUnstepped) {
    // The task is finished by hand and then pushed twice. Its count stays at the single manual
    // step, and all queues end up empty once the twenty-step sentinel has finished.
    CountingStep step;
    CountingStep sentinel;
    sentinel.finishAt = 20;
    TTaskManagerImpl manager;
    ITaskPtr task = manager.CreateTaskFromFunction(step.Function());
    task->Iterate();
    ASSERT_TRUE(task->GetIsDone());
    manager.PushTask(task);
    manager.PushTask(task);
    manager.Run();
    manager.PushTask(manager.CreateTaskFromFunction(sentinel.Function()));
    ASSERT_TRUE(sentinel.finished->Wait());
    EXPECT_EQ(step.calls->load(), 1);
    EXPECT_EQ(manager.Pool().Worker(0).GetTaskCount() + manager.Pool().Worker(1).GetTaskCount(), 0);
}

TEST(TaskManager, AFailingStepEndsItsWorkerAndTheOtherRunsTheRest) {
    // The throwing task is stepped once and dropped, and its worker stops. The other tasks wait on
    // the failed flag, so some are still queued on the failing worker when it stops. All of them
    // still finish on the other worker.
    std::atomic<int> failingCalls{0};
    std::atomic<int> otherCalls{0};
    std::atomic<bool> failed{false};
    constexpr int kOthers = 6;
    Countdown othersDone(kOthers);
    {
        TTaskManagerImpl manager;
        manager.PushTask(manager.CreateTaskFromFunction([&]() -> bool {
            ++failingCalls;
            failed = true;
            throw std::runtime_error("step failed");
        }));
        for (int i = 0; i < kOthers; ++i) {
            manager.PushTask(manager.CreateTaskFromFunction([&] {
                // Each needs several passes, so some wait in the failed worker's queue.
                if (!failed)
                    return false;
                ++otherCalls;
                othersDone.Signal();
                return true;
            }));
        }
        manager.Run();
        ASSERT_TRUE(othersDone.Wait());
    }
    EXPECT_EQ(failingCalls.load(), 1); // dropped, never stepped again
    EXPECT_EQ(otherCalls.load(), kOthers);
}

TEST(TaskManager, TasksFromFunctionAreDistinctNewTasks) {
    // Each call returns a new task that is not done and has no masters. An empty function is
    // refused here as well.
    TTaskManagerImpl manager;
    ITaskPtr a = manager.CreateTaskFromFunction([] { return true; });
    ITaskPtr b = manager.CreateTaskFromFunction([] { return true; });
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->GetIsDone());
    EXPECT_EQ(a->GetCount(), 0);
    EXPECT_THROW(manager.CreateTaskFromFunction(TTaskFunction()), EArgumentError);
}

TEST(TaskmanFactory, ForwardsToTheInstalledFactory) {
    // The base factory's Install with no argument leaves no factory, so creation throws. After the
    // implementation installs itself, each call returns a new TTaskManagerImpl, which the caller
    // owns.
    TaskmanFactory::Install(); // none
    EXPECT_THROW(TaskmanFactory::CreateTaskManager(), Exception);
    TaskmanFactoryImpl::Install();
    std::unique_ptr<TTaskManager> first(TaskmanFactory::CreateTaskManager());
    std::unique_ptr<TTaskManager> second(TaskmanFactory::CreateTaskManager());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<TTaskManagerImpl*>(first.get()), nullptr);
}

} // namespace
