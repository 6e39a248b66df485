/*
 * Opens lock files in the private subfolder of the state folder and holds an exclusive flock on
 * one for as long as a StateLock or SwitchLock object lives. OpenLockFile checks the state folder
 * first. It then creates and checks the private folder, and opens the lock file relative to that
 * folder's descriptor. Locked runs a locking step and closes the descriptor if that step throws.
 * LockWithin polls TryLock until a deadline, while IfFree tries exactly once. Each lock object
 * owns its descriptor, and closing it in the destructor releases the lock.
 */
#include "StateLock.h"

#include "NetshSystem.h"
#include "os/linux/NetshState.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace netsh {

namespace {

// Builds "what: reason." from errno; for example, ENOENT on an open gives "Cannot open S: "
// followed by the system's text for ENOENT and a full stop.
Failure Problem(const std::string& what, int error) {
    return Failure{what + ": " + std::strerror(error) + "."};
}

// Opens what exists at the name, without following a link, and makes sure it is this user's
// own and closed to everyone else.
int OpenPrivate(int at, const char* name, const std::string& path, bool folder) {
    // O_NOFOLLOW makes openat fail on a symbolic link. A missing file is created with 0600, but a
    // missing folder is not created here.
    const int fd = folder ? ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                          : ::openat(at, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Problem("Cannot open " + path, errno);
    struct stat info {};
    const mode_t mode = folder ? 0700 : 0600;
    // Rejects a wrong owner or type. A wrong mode is corrected with fchmod rather than rejected,
    // so a file of this user with 0644 becomes 0600; only a failing fchmod rejects it.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() ||
        (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) ||
        ((info.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0)) {
        ::close(fd);
        throw Failure{path + " is not a private " + (folder ? "folder" : "file") +
                      " of this user; remove it."};
    }
    return fd;
}

// The lock file in the private folder, made safe (the state folder is checked first: this
// user's own and closed to writes of others).
int OpenLockFile(const std::string& stateFolder, const std::string& file) {
    // A negative result is a negated errno; -EPERM is the case where the folder fails the safety
    // check.
    const int state = os::OpenNetshStateFolder(stateFolder, true);
    if (state == -EPERM)
        throw Failure{UnsafeStateFolder(stateFolder)};
    if (state < 0)
        throw Problem("Cannot open " + stateFolder, -state);
    const std::string folder = PrivateFolder(stateFolder);
    int privateFd = -1;
    try {
        // EEXIST is accepted because OpenPrivate then checks whatever already has that name and
        // rejects it unless it is a private folder.
        if (::mkdirat(state, "private", 0700) != 0 && errno != EEXIST)
            throw Problem("Cannot create " + folder, errno);
        privateFd = OpenPrivate(state, "private", folder, true);
        // The file is opened relative to the checked folder's descriptor, so it stays inside that
        // folder even if the path is replaced afterwards.
        const int fd = OpenPrivate(privateFd, file.c_str(), folder + "/" + file, false);
        ::close(privateFd);
        ::close(state);
        // Only the lock file's descriptor leaves this function, and the caller then owns it.
        return fd;
    } catch (...) {
        // privateFd is still -1 when the failure came before it was opened, so only descriptors
        // that were actually opened get closed.
        if (privateFd >= 0)
            ::close(privateFd);
        ::close(state);
        throw;
    }
}

// Whether the lock was taken; throws Failure on an error other than its being held.
bool TryLock(int fd, const std::string& path) {
    for (;;) {
        // LOCK_NB returns at once instead of blocking; EWOULDBLOCK means another open of the file
        // holds the lock, and EINTR is retried.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EWOULDBLOCK)
            return false;
        if (errno != EINTR)
            throw Problem("Cannot lock " + path, errno);
    }
}

// Waits for the lock until the deadline; the message tells what held it too long.
void LockWithin(int fd, const std::string& path, int timeoutMs, const std::string& holder) {
    // steady_clock keeps the deadline fixed when the wall clock is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!TryLock(fd, path)) {
        // The message rounds the timeout up to whole seconds: 10000 gives 10, and 1500 gives 2.
        if (std::chrono::steady_clock::now() >= deadline)
            throw Failure{holder + " did not end within " +
                          std::to_string((timeoutMs + 999) / 1000) + " seconds; try again later."};
        // Polling every 5 ms instead of a blocking flock is what lets the deadline be kept.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Each interface has its own file, for example "eth0.lock", next to the state lock's file "lock".
std::string SwitchLockFile(const std::string& interfaceName) {
    return interfaceName + ".lock";
}

// Takes the lock or closes the file and throws.
int Locked(int fd, const std::function<void()>& lock) {
    // Takes ownership of fd: if the lock step throws, fd is closed before rethrowing; otherwise it
    // is returned for the caller to keep.
    try {
        lock();
    } catch (...) {
        ::close(fd);
        throw;
    }
    return fd;
}

} // namespace

std::string UnsafeStateFolder(const std::string& stateFolder) {
    return "The state folder " + stateFolder +
           " belongs to another user or others may write to it; remove it.";
}

std::string PrivateFolder(const std::string& stateFolder) {
    return stateFolder + "/private";
}

// For state folder S and interface eth0, this gives "S/private/eth0.udhcpc.pid".
std::string DhcpPidFile(const std::string& stateFolder, const std::string& interfaceName) {
    return PrivateFolder(stateFolder) + "/" + interfaceName + ".udhcpc.pid";
}

StateLock::StateLock(const std::string& stateFolder, int timeoutMs) {
    // This path is used only in messages; the file itself is opened through descriptors.
    const std::string path = PrivateFolder(stateFolder) + "/lock";
    const int fd = OpenLockFile(stateFolder, "lock");
    // fd_ is set only once the lock is held. If Locked throws, the constructor fails and no
    // destructor runs, so Locked's close is the only one.
    fd_ = Locked(fd, [&] {
        // The holder text is completed by LockWithin's " did not end within N seconds" into a
        // single sentence.
        LockWithin(fd, path, timeoutMs,
                   "Another change of the network configuration holds " + path + " and");
    });
}

// Closing the only descriptor of this open releases the flock.
StateLock::~StateLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

SwitchLock::SwitchLock(const std::string& stateFolder, const std::string& interfaceName,
                       int timeoutMs) {
    const std::string file = SwitchLockFile(interfaceName);
    const int fd = OpenLockFile(stateFolder, file);
    fd_ = Locked(fd, [&] {
        LockWithin(fd, PrivateFolder(stateFolder) + "/" + file, timeoutMs,
                   "Another switch of the interface " + Quoted(interfaceName));
    });
}

std::unique_ptr<SwitchLock> SwitchLock::IfFree(const std::string& stateFolder,
                                               const std::string& interfaceName) {
    const std::string file = SwitchLockFile(interfaceName);
    const int fd = OpenLockFile(stateFolder, file);
    bool taken = false;
    // Locked closes fd only if TryLock throws, which happens on an error other than the lock being
    // held.
    Locked(fd, [&] { taken = TryLock(fd, PrivateFolder(stateFolder) + "/" + file); });
    // A held lock throws nothing, so the descriptor has to be closed here.
    if (!taken) {
        ::close(fd);
        return nullptr;
    }
    // make_unique cannot reach the private adopting constructor, so new is used directly.
    return std::unique_ptr<SwitchLock>(new SwitchLock(fd));
}

SwitchLock::~SwitchLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace netsh
