#pragma once
// The library's concrete factory for the task manager.
#include "intf_Taskman.h"

class TaskmanFactoryImpl : public TaskmanFactory {
public:
    // Makes this factory the one TaskmanFactory forwards to.
    static void Install();

protected:
    TTaskManager* DoCreateTaskManager() const override;
};
