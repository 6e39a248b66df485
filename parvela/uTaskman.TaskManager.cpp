/*
 * Runs cooperative tasks on a pool of worker threads that steal from each other. A TDefaultTask
 * calls its step function only once every master task is done, and it is done when a step returns
 * true. TTaskManagerImpl owns a pool of two workers: PushTask queues a task on the least busy
 * worker, and Run starts the threads, so tasks pushed earlier wait in the queues. Each worker
 * takes from the front of its own queue, steals from the others when that queue is empty, steps
 * the task once, and puts it back at the end of its own queue while it is not done.
 */
#include "uTaskman.TaskManager.h"

#include <QtGlobal>
#include <algorithm>
#include <chrono>

namespace {

// How long an idle worker waits before it looks at the queues again.
constexpr std::chrono::milliseconds kIdleWait{10};

// Each worker only stores the pool pointer, so passing a pool still under construction is fine; a
// count of zero or less gives an empty vector, which the pool constructor refuses.
std::vector<std::unique_ptr<TWorker>> MakeWorkers(TThreadPool* APool, int ACount) {
    std::vector<std::unique_ptr<TWorker>> workers;
    for (int i = 0; i < ACount; ++i)
        workers.push_back(std::make_unique<TWorker>(APool));
    return workers;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TDefaultTask

TDefaultTask::TDefaultTask(TTaskFunction AFunc) : FFunc(std::move(AFunc)) {
    // An empty function is refused here, so Iterate can call FFunc without a check.
    if (!FFunc)
        throw EArgumentError(QStringLiteral("A task needs a step function"));
}

TDefaultTask::~TDefaultTask() = default;

bool TDefaultTask::GetIsDone() const {
    // Atomic because workers stepping dependents read it while another worker's step writes it.
    return FIsDone.load();
}

int TDefaultTask::GetCount() const {
    return static_cast<int>(FMasterTasks.size());
}

ITaskPtr TDefaultTask::GetMasterTask(int AIndex) const {
    if (AIndex < 0 || AIndex >= GetCount())
        throw EArgumentError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    return FMasterTasks[static_cast<std::size_t>(AIndex)];
}

void TDefaultTask::AddMasterTask(const ITaskPtr& ATask) {
    // A task listed as its own master would never step, because it is not done before its first
    // step. Duplicates are accepted.
    if (!ATask || ATask.get() == this)
        return;
    FMasterTasks.push_back(ATask);
}

void TDefaultTask::RemoveMasterTask(const ITaskPtr& ATask) {
    // Removes only the first occurrence, so a task added twice stays a master once.
    const auto found = std::find(FMasterTasks.begin(), FMasterTasks.end(), ATask);
    if (found != FMasterTasks.end())
        FMasterTasks.erase(found);
}

// With masters A done and B not done, FFunc is not called and the task stays not done, so its
// worker queues it again. Once every master is done, the step's result decides FIsDone.
void TDefaultTask::Iterate() {
    for (const ITaskPtr& master : FMasterTasks) {
        if (!master->GetIsDone()) {
            FIsDone.store(false);
            return;
        }
    }
    FIsDone.store(FFunc());
}

// ---------------------------------------------------------------------------------------------
// TWorker

TWorker::TWorker(TThreadPool* APool) : FPool(APool) {
    if (!FPool)
        throw EArgumentError(QStringLiteral("A worker needs a thread pool"));
}

// The stop request comes first so that a thread waiting in Idle wakes at once instead of after its
// timeout.
TWorker::~TWorker() {
    RequestStop();
    Join();
    // The queue goes with the worker, releasing the tasks still waiting in it.
}

void TWorker::AddTask(const ITaskPtr& ATask) {
    if (!ATask)
        return;
    std::lock_guard lock(FLock);
    FTasks.push_back(ATask);
}

// Taking from the front while unfinished tasks go back at the end gives round-robin stepping
// within a queue.
ITaskPtr TWorker::ExtractTask() {
    std::lock_guard lock(FLock);
    if (FTasks.empty())
        return nullptr;
    ITaskPtr task = std::move(FTasks.front());
    FTasks.pop_front();
    return task;
}

int TWorker::GetTaskCount() const {
    std::lock_guard lock(FLock);
    return static_cast<int>(FTasks.size());
}

void TWorker::Start() {
    // call_once keeps a second Start from assigning over a joinable std::thread, which would call
    // std::terminate.
    std::call_once(FStarted, [this] { FThread = std::thread(&TWorker::Execute, this); });
}

void TWorker::RequestStop() {
    {
        // The flag is set under FWakeLock so that a worker between its predicate check and its
        // wait cannot miss the notification.
        std::lock_guard lock(FWakeLock);
        FTerminated.store(true);
    }
    FWake.notify_all();
}

void TWorker::Join() {
    // A worker that was never started or is already joined is not joinable, so calling Join from
    // both the pool and the worker destructor is harmless.
    if (FThread.joinable())
        FThread.join();
}

void TWorker::Idle() {
    std::unique_lock lock(FWakeLock);
    // Workers are not notified when tasks are added; an idle worker polls every kIdleWait, and
    // only a stop request wakes it early.
    FWake.wait_for(lock, kIdleWait, [this] { return FTerminated.load(); });
}

void TWorker::Execute() {
    while (!FTerminated.load()) {
        ITaskPtr task = ExtractTask();
        // Stealing happens only when the worker's own queue is empty.
        if (!task)
            task = FPool->StealTask(this);
        // A task that is already done when taken is released here rather than stepped again.
        if (!task || task->GetIsDone()) {
            task.reset(); // a finished task is dropped, not put back
            Idle();
            continue;
        }
        try {
            // One step per take, so long tasks on the same worker interleave.
            task->Iterate();
        } catch (const std::exception& error) {
            // The failing task is dropped and this worker ends; the others go on and steal
            // whatever is left in this worker's queue.
            qWarning("Task manager: a task failed, its worker stops: %s", error.what());
            // Returning ends the thread while FTerminated stays false; the thread stays joinable
            // until Join.
            return;
        } catch (...) {
            qWarning("Task manager: a task failed, its worker stops");
            return;
        }
        // A task is queued again on this worker even when it was stolen, so a stolen task moves to
        // the thief.
        if (!task->GetIsDone())
            AddTask(task);
    }
}

// ---------------------------------------------------------------------------------------------
// TThreadPool

TThreadPool::TThreadPool(int AThreadCount) : FThreads(MakeWorkers(this, AThreadCount)) {
    // MakeWorkers has already run here, so zero or a negative count ends up in this check.
    if (FThreads.empty())
        throw EArgumentError(QStringLiteral("A thread pool needs at least one worker"));
}

// Every worker is told to stop before any is joined, so the wait lasts as long as the longest step
// in progress rather than the sum. The worker destructors then find threads already joined.
TThreadPool::~TThreadPool() {
    for (const auto& worker : FThreads)
        worker->RequestStop();
    for (const auto& worker : FThreads)
        worker->Join();
}

void TThreadPool::RunThreads() {
    for (const auto& worker : FThreads)
        worker->Start();
}

// Each queue is locked only while it is examined, so another worker may take or add tasks in
// between.
ITaskPtr TThreadPool::StealTask(const TWorker* AThief) {
    for (const auto& worker : FThreads) {
        if (worker.get() == AThief)
            continue;
        if (ITaskPtr task = worker->ExtractTask())
            return task;
    }
    return nullptr;
}

// front() relies on the constructor's guarantee of at least one worker. Counts are read one at a
// time without a common lock, so the answer is a snapshot; with counts 3, 1, 1 the second worker
// is chosen.
TWorker& TThreadPool::LeastBusyWorker() {
    TWorker* best = FThreads.front().get();
    int bestCount = best->GetTaskCount();
    for (const auto& worker : FThreads) {
        const int count = worker->GetTaskCount();
        if (count < bestCount) {
            best = worker.get();
            bestCount = count;
        }
    }
    return *best;
}

int TThreadPool::ThreadCount() const {
    return static_cast<int>(FThreads.size());
}

TWorker& TThreadPool::Worker(int AIndex) {
    // at() throws std::out_of_range for an index outside the pool.
    return *FThreads.at(static_cast<std::size_t>(AIndex));
}

// ---------------------------------------------------------------------------------------------
// TTaskManagerImpl

TTaskManagerImpl::TTaskManagerImpl() : FPool(std::make_unique<TThreadPool>(2)) {}

TTaskManagerImpl::~TTaskManagerImpl() = default;

void TTaskManagerImpl::PushTask(const ITaskPtr& ATask) {
    // Before Run the task just waits in the chosen queue.
    FPool->LeastBusyWorker().AddTask(ATask);
}

ITaskPtr TTaskManagerImpl::CreateTaskFromFunction(TTaskFunction AFunction) {
    // An empty function makes the TDefaultTask constructor throw EArgumentError.
    return std::make_shared<TDefaultTask>(std::move(AFunction));
}

void TTaskManagerImpl::Run() {
    // Calling Run again has no effect on workers already started.
    FPool->RunThreads();
}
