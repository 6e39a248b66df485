/*
 * Installs one static factory instance as the target of forwarding and creates each task manager
 * on the heap.
 */
#include "uTaskman.Factory.h"

#include "uTaskman.TaskManager.h"

void TaskmanFactoryImpl::Install() {
    static const TaskmanFactoryImpl instance;
    installed_ = &instance;
}

TTaskManager* TaskmanFactoryImpl::DoCreateTaskManager() const {
    return new TTaskManagerImpl;
}
