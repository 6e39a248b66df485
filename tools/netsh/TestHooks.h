#pragma once
// What a test may set through the environment, honoured only when the tool runs directly as
// root (never through pkexec, which clears the environment and marks it with PKEXEC_UID):
//   ZENTRIO_NETSH_STOP_AT=STEP      the process stops itself (SIGSTOP) at that step of a switch,
//                                   so that a test can freeze NetworkManager, kill the tool or
//                                   start another switch there, then continue or kill it;
//   ZENTRIO_NETSH_NM_ANSWER_MS=N    how long NetworkManager may take to answer;
//   ZENTRIO_NETSH_NM_LEASE_MS=N     how long a DHCP lease may take through NetworkManager.
// The steps, each named where it is taken (Step("...")): static-link, static-state,
// static-stop-client, dhcp-wait, dhcp-bound, dhcp-stop-client, dns-state on the direct path;
// nm-read, nm-write, nm-lease, nm-undo through NetworkManager.
namespace netsh {

// Run by root itself, not through pkexec.
bool RunDirectlyByRoot();
// The deadline the variable names in milliseconds (1 to 600000), else normalMs.
int DeadlineMs(const char* variable, int normalMs);
// Stops the process here when the test asks for this step; it goes on when continued.
void Step(const char* name);

} // namespace netsh
