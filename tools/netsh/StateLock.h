#pragma once
// The lock every change of the tool and every lease event holds. It lives in a private folder
// inside the state folder (0700, owned by this user, opened without following links) as a
// file only this user may open (0600): another user can neither hold it nor swap it. The
// state folder itself stays readable, as the program's live view reads it without privileges.
#include <string>

namespace netsh {

// How long a change waits for another one to finish.
inline constexpr int kLockTimeoutMs = 10000;

// The private folder in the state folder (lock and DHCP client pid files).
std::string PrivateFolder(const std::string& stateFolder);

// Holds an exclusive lock while alive; throws Failure when the folder or the lock cannot be
// made safe, or when another holder keeps it past the deadline.
class StateLock {
public:
    explicit StateLock(const std::string& stateFolder, int timeoutMs = kLockTimeoutMs);
    ~StateLock();
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace netsh
