#include "intf_Taskman.h"

const TaskmanFactory* TaskmanFactory::installed_ = nullptr;

void TaskmanFactory::Install() {
    installed_ = nullptr;
}

TTaskManager* TaskmanFactory::CreateTaskManager() {
    // Without an installed factory there is nothing to forward to: say so instead of crashing.
    if (!installed_)
        throw Exception(QStringLiteral("No factory is installed for the task manager"));
    return installed_->DoCreateTaskManager();
}
