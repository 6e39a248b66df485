#pragma once
// The os::Error code an operation fails with, 0 when it does not fail.
#include "os/OsError.h"

template <typename F> int ErrorCodeOf(F&& f) {
    try {
        f();
    } catch (const os::Error& e) {
        return e.Code();
    }
    return 0;
}
