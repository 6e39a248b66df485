#include "StateLock.h"

#include "NetshSystem.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace netsh {

namespace {

Failure Problem(const std::string& what, int error) {
    return Failure{what + ": " + std::strerror(error) + "."};
}

// Creates the folder's missing parents (0755: the state folder is read by the live view).
void MakeParents(const std::string& folder) {
    for (std::size_t at = folder.find('/', 1); at != std::string::npos;
         at = folder.find('/', at + 1))
        ::mkdir(folder.substr(0, at).c_str(), 0755);
    ::mkdir(folder.c_str(), 0755);
}

// Opens what exists at the name, without following a link, and makes sure it is this user's
// own and closed to everyone else.
int OpenPrivate(int at, const char* name, const std::string& path, bool folder) {
    const int fd = folder ? ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                          : ::openat(at, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Problem("Cannot open " + path, errno);
    struct stat info {};
    const mode_t mode = folder ? 0700 : 0600;
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() ||
        (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) ||
        ((info.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0)) {
        ::close(fd);
        throw Failure{path + " is not a private " + (folder ? "folder" : "file") +
                      " of this user; remove it."};
    }
    return fd;
}

} // namespace

std::string PrivateFolder(const std::string& stateFolder) {
    return stateFolder + "/private";
}

StateLock::StateLock(const std::string& stateFolder, int timeoutMs) {
    MakeParents(stateFolder);
    const std::string folder = PrivateFolder(stateFolder);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw Problem("Cannot create " + folder, errno);
    const int folderFd = OpenPrivate(AT_FDCWD, folder.c_str(), folder, true);
    const std::string path = folder + "/lock";
    try {
        fd_ = OpenPrivate(folderFd, "lock", path, false);
    } catch (...) {
        ::close(folderFd);
        throw;
    }
    ::close(folderFd);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            ::close(fd_);
            throw Problem("Cannot lock " + path, error);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd_);
            throw Failure{"Another change of the network configuration holds " + path +
                          " and did not end within " + std::to_string((timeoutMs + 999) / 1000) +
                          " seconds; try again later."};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

StateLock::~StateLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace netsh
