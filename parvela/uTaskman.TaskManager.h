#pragma once
// Cooperative tasks stepped on a small pool of worker threads that steal from each other.
#include "intf_Taskman.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A task made of a step function and the master tasks it waits for.
class TDefaultTask : public ITask {
public:
    // Throws EArgumentError for an absent function.
    explicit TDefaultTask(TTaskFunction AFunc);
    ~TDefaultTask() override;

    bool GetIsDone() const override;
    int GetCount() const override;
    ITaskPtr GetMasterTask(int AIndex) const override; // EArgumentError when out of range
    void AddMasterTask(const ITaskPtr& ATask) override;
    void RemoveMasterTask(const ITaskPtr& ATask) override;
    void Iterate() override;

private:
    // Changed by the task's creator before the task is pushed; no lock of its own.
    std::vector<ITaskPtr> FMasterTasks;
    TTaskFunction FFunc;
    // Written by the worker stepping the task, read by every worker stepping a dependent.
    std::atomic<bool> FIsDone{false};
};

class TThreadPool;

// One worker thread with its own queue. The thread is created suspended: it starts with
// Start() and ends after RequestStop() once the step in progress is finished.
class TWorker {
public:
    explicit TWorker(TThreadPool* APool); // APool must not be null; not owned
    ~TWorker();                           // stops and joins the thread
    TWorker(const TWorker&) = delete;
    TWorker& operator=(const TWorker&) = delete;

    void AddTask(const ITaskPtr& ATask); // an absent task is ignored
    ITaskPtr ExtractTask();              // null when the queue is empty
    int GetTaskCount() const;

    void Start(); // no effect when started already
    void RequestStop();
    void Join();

private:
    void Execute();
    void Idle();

    TThreadPool* FPool; // not owned
    std::deque<ITaskPtr> FTasks;
    mutable std::mutex FLock; // guards FTasks
    std::thread FThread;
    std::once_flag FStarted;
    std::atomic<bool> FTerminated{false};
    std::mutex FWakeLock; // lets an idle worker wake at once when told to stop
    std::condition_variable FWake;
};

class TThreadPool {
public:
    explicit TThreadPool(int AThreadCount);
    ~TThreadPool(); // stops every worker, then waits for each before destroying it
    TThreadPool(const TThreadPool&) = delete;
    TThreadPool& operator=(const TThreadPool&) = delete;

    void RunThreads();
    // The first task any other worker yields, visiting them in pool order.
    ITaskPtr StealTask(const TWorker* AThief);
    // The worker with the fewest queued tasks; the first in pool order among equals.
    TWorker& LeastBusyWorker();
    int ThreadCount() const;
    TWorker& Worker(int AIndex);

private:
    const std::vector<std::unique_ptr<TWorker>> FThreads; // fixed after construction
};

class TTaskManagerImpl : public TTaskManager {
public:
    TTaskManagerImpl();
    ~TTaskManagerImpl() override;

    void PushTask(const ITaskPtr& ATask) override;
    ITaskPtr CreateTaskFromFunction(TTaskFunction AFunction) override;
    void Run() override;

    // The pool, for inspection by tests.
    TThreadPool& Pool() { return *FPool; }

private:
    std::unique_ptr<TThreadPool> FPool;
};
