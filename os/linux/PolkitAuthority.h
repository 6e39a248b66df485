#pragma once
// Asks polkit, as pkexec will, whether this process may run a program with administrative
// rights: which action names the program, and polkit's answer for this process without asking
// the user anything. Linux only; the portable interface is os/System.h.
#include <string>

namespace os::polkit {

enum class Verdict {
    Allowed,     // at once, or after the user authenticates
    Refused,     // the action's answer for this user is no
    NoAction,    // no action names the program (it is not installed where an action points)
    Unreachable, // polkit cannot be asked: no system bus, or no polkit on it
};

struct Answer {
    Verdict verdict = Verdict::Unreachable;
    std::string actionId; // the action that names the program, when one does
    std::string reason;   // for Unreachable: what failed
};

// The action whose org.freedesktop.policykit.exec.path names programPath (with its links
// resolved, as pkexec compares it), and whether polkit lets this process run it.
Answer ExecAuthorization(const std::string& programPath);

} // namespace os::polkit
