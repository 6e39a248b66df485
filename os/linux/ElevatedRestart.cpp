// Linux has no elevated restart: the change is elevated, never the window (see
// NetworkRights.cpp for the netsh tool's launcher).
#include "os/Elevation.h"

namespace os {

bool CanRestartElevated() {
    return false;
}

bool RestartElevated(const std::string&) {
    return false;
}

} // namespace os
