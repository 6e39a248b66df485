/*
 * Reads the test settings from the environment, but only when both the real and effective user ids
 * are 0 and PKEXEC_UID is unset.
 */
#include "TestHooks.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace netsh {

bool RunDirectlyByRoot() {
    return ::getuid() == 0 && ::geteuid() == 0 && !std::getenv("PKEXEC_UID");
}

int DeadlineMs(const char* variable, int normalMs) {
    const char* text = std::getenv(variable);
    if (!text || !RunDirectlyByRoot())
        return normalMs;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // "1500" gives 1500, while "15s", "", "0" and "700000" all fall back to normalMs.
    return end != text && *end == '\0' && value >= 1 && value <= 600000 ? int(value) : normalMs;
}

void Step(const char* name) {
    const char* wanted = std::getenv("ZENTRIO_NETSH_STOP_AT");
    if (wanted && std::strcmp(wanted, name) == 0 && RunDirectlyByRoot())
        ::raise(SIGSTOP);
}

} // namespace netsh
