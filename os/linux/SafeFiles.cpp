/*
 * Reads and writes whole files through offsets on open descriptors, and replaces a file in an open
 * folder by writing a temporary file beside it and renaming that over the name. WriteFileAt chains
 * CreateFresh, WriteFromStart and renameat, and removes the temporary file on any failure.
 * ReadFileNoFollow opens a path without following a link in its last component and reads it with
 * ReadFromStart.
 */
#include "os/linux/SafeFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// A new file with the mode whatever the umask; whatever is at the name is removed first.
int CreateFresh(int folder, const std::string& name, mode_t mode) {
    // Two tries: the first may meet a stale file or link at the name; if a second EEXIST follows
    // the unlink, something else has taken the name, and the function gives up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::openat(folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::fchmod(fd, mode);
            return fd;
        }
        if (errno != EEXIST || ::unlinkat(folder, name.c_str(), 0) != 0)
            break;
    }
    // Negated so that callers can tell an error from a descriptor.
    return -errno;
}

} // namespace

int ReadFromStart(int fd, std::string& text) {
    text.clear();
    char buffer[4096];
    for (;;) {
        // Reading at an offset equal to the bytes read so far leaves the file position untouched.
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, off_t(text.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        text.append(buffer, std::size_t(got));
    }
}

int WriteFromStart(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::pwrite(fd, text.data() + done, text.size() - done, off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        // A zero-byte write is reported as EIO rather than retried forever.
        if (put <= 0)
            return put < 0 ? errno : EIO;
        done += std::size_t(put);
    }
    return 0;
}

int WriteFileAt(int folder, const std::string& name, const std::string& text, unsigned mode) {
    // A hidden name tied to this process id, so two processes replacing the same file never share
    // a temporary file.
    const std::string temporary = "." + name + "." + std::to_string(::getpid());
    const int fd = CreateFresh(folder, temporary, mode_t(mode));
    if (fd < 0)
        return -fd;
    int error = WriteFromStart(fd, text);
    // close can report an earlier write error, so its error counts unless one is already recorded.
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
        error = errno;
    if (error)
        ::unlinkat(folder, temporary.c_str(), 0);
    return error;
}

bool ReadFileNoFollow(const std::string& path, std::string& text) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const int error = ReadFromStart(fd, text);
    ::close(fd);
    return error == 0;
}

} // namespace os
