#pragma once
// The task manager Parvela hands out: cooperative tasks stepped on a pool of worker threads.
// Shared by the program and the library like intf_Parvela.h: never reorder, only append.
#include "uExceptions.h"

#include <functional>
#include <memory>

class ITask;
using ITaskPtr = std::shared_ptr<ITask>;

// A step: called again and again until it returns true (finished).
using TTaskFunction = std::function<bool()>;

class PARVELA_SHARED ITask {
public:
    virtual ~ITask() = default;
    virtual bool GetIsDone() const = 0;
    virtual int GetCount() const = 0;
    virtual ITaskPtr GetMasterTask(int AIndex) const = 0;
    virtual void AddMasterTask(const ITaskPtr& ATask) = 0;
    virtual void RemoveMasterTask(const ITaskPtr& ATask) = 0;
    virtual void Iterate() = 0;
};

class PARVELA_SHARED TTaskManager {
public:
    virtual ~TTaskManager() = default;
    virtual void PushTask(const ITaskPtr& ATask) = 0;
    virtual ITaskPtr CreateTaskFromFunction(TTaskFunction AFunction) = 0;
    virtual void Run() = 0;
};

class PARVELA_SHARED TaskmanFactory {
public:
    static void Install(); // installs none
    static TTaskManager* CreateTaskManager();

protected:
    virtual ~TaskmanFactory() = default;
    virtual TTaskManager* DoCreateTaskManager() const = 0;

    static const TaskmanFactory* installed_;
};
