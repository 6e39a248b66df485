#pragma once
// The tool's locks live in a private folder inside the state folder (0700, owned by this user,
// opened without following links) as files only this user may open (0600): another user can
// neither hold them nor swap them. The state folder itself stays readable, as the program's
// live view reads it without privileges.
//
// Two kinds: every switch of an interface holds that interface's switch lock from its first
// read to its last write, so that switches of one interface never interleave; every change of
// the state or the resolver file (a switch's steps, each lease event) holds the state lock,
// briefly. A switch takes its switch lock first; lease events never wait for a switch lock.
#include <memory>
#include <string>

namespace netsh {

// How long a change waits for the state lock.
inline constexpr int kLockTimeoutMs = 10000;
// How long a switch waits for another switch of the same interface: the longest ones wait for
// a DHCP client or for NetworkManager.
inline constexpr int kSwitchLockTimeoutMs = 45000;

// The private folder in the state folder (locks, the DHCP client pid files, switch records).
std::string PrivateFolder(const std::string& stateFolder);
// The pid file of the DHCP client the tool runs for the interface.
std::string DhcpPidFile(const std::string& stateFolder, const std::string& interfaceName);

// Why the state folder cannot be used when it fails the check of os::OpenNetshStateFolder.
std::string UnsafeStateFolder(const std::string& stateFolder);

// Holds the state lock while alive; throws Failure when the folder or the lock cannot be made
// safe, or when another holder keeps it past the deadline.
class StateLock {
public:
    explicit StateLock(const std::string& stateFolder, int timeoutMs = kLockTimeoutMs);
    ~StateLock();
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

private:
    int fd_ = -1;
};

// Holds the switch lock of one interface while alive.
class SwitchLock {
public:
    // Waits for another switch of the interface to end; throws Failure at the deadline, or
    // when the lock cannot be made safe.
    SwitchLock(const std::string& stateFolder, const std::string& interfaceName,
               int timeoutMs = kSwitchLockTimeoutMs);
    // The lock when no switch of the interface holds it, else null: a switch that left its
    // record behind while nobody holds the lock was ended before it could finish.
    static std::unique_ptr<SwitchLock> IfFree(const std::string& stateFolder,
                                              const std::string& interfaceName);
    ~SwitchLock();
    SwitchLock(const SwitchLock&) = delete;
    SwitchLock& operator=(const SwitchLock&) = delete;

private:
    explicit SwitchLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace netsh
