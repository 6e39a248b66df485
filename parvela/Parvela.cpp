// The library's exports: one creation function per utility class, bound by the program by
// exactly these names. Each returns a new object that belongs to the caller.
#include "intf_Parvela.h"
#include "intf_Taskman.h"

#define PARVELA_EXPORT extern "C" __attribute__((visibility("default")))

PARVELA_EXPORT TStringUtils* CreateStringUtils() {
    return ParvelaFactory::CreateStringUtils();
}

PARVELA_EXPORT TPathUtils* CreatePathUtils() {
    return ParvelaFactory::CreatePathUtils();
}

PARVELA_EXPORT TFileUtils* CreateFileUtils() {
    return ParvelaFactory::CreateFileUtils();
}

PARVELA_EXPORT TFolderUtils* CreateFolderUtils() {
    return ParvelaFactory::CreateFolderUtils();
}

PARVELA_EXPORT TRegistryUtils* CreateRegistryUtils() {
    return ParvelaFactory::CreateRegistryUtils();
}

PARVELA_EXPORT TOptions* CreateOptions() {
    return ParvelaFactory::CreateOptions();
}

PARVELA_EXPORT TSystemUtils* CreateSystemUtils() {
    return ParvelaFactory::CreateSystemUtils();
}

PARVELA_EXPORT TTaskManager* CreateTaskManager() {
    return TaskmanFactory::CreateTaskManager();
}
