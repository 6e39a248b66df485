/*
 * Reports errno, the calling thread's last error code, as the platform's code.
 */
#include "os/OsError.h"

#include <cerrno>

namespace os {

int LastErrorCode() noexcept {
    return errno;
}

} // namespace os
