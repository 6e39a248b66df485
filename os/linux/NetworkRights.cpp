#include "os/System.h"

#include "os/linux/NmWatch.h"

namespace os {

bool MayChangeNetworkConfiguration() {
    // The capability is one system call; NetworkManager is asked only without it.
    return HasNetworkAdminRights() || NmWatch::Instance()->AllowsChanges();
}

} // namespace os
