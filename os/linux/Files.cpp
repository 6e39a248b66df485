/*
 * Implements the os/Files.h operations on POSIX calls, returning errno values (0 on success)
 * instead of throwing. Windows-style attributes are derived from mode bits and the file name.
 * Renames refuse to overwrite. WriteFileAtomically writes a hidden temporary file in the target's
 * folder, syncs it and renames it over the target, so readers see either the old content or the
 * new.
 */
#include "os/Files.h"
#include "os/OsError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// The process's umask, read without changing it (umask(2) would race with other threads).
mode_t CurrentUmask() {
    // Falls back to 022 when the status file cannot be read or has no Umask line. The value there
    // is octal.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
    return 022;
}

std::string BaseName(const std::string& path) {
    // Trailing slashes are ignored: "/a/b/" gives "b", "///" gives "/", and "" gives "".
    auto end = path.find_last_not_of('/');
    if (end == std::string::npos)
        return path.empty() ? std::string() : std::string("/");
    const auto slash = path.rfind('/', end);
    return path.substr(slash == std::string::npos ? 0 : slash + 1,
                       slash == std::string::npos ? end + 1 : end - slash);
}

std::string FolderOf(const std::string& path) {
    // "/x" gives "/", and "x" gives ".".
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Read-only means no write bit for anyone, and dot-files count as hidden. faNormal is returned
// only when no other attribute applies.
std::uint32_t AttributesOf(mode_t mode, const std::string& name) {
    std::uint32_t attributes = 0;
    if (S_ISDIR(mode))
        attributes |= faDirectory;
    if ((mode & 0222) == 0)
        attributes |= faReadOnly;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attributes |= faHidden;
    return attributes ? attributes : static_cast<std::uint32_t>(faNormal);
}

int WriteAll(int fd, const char* data, std::size_t size) {
    // Loops because write may store fewer bytes than asked, and retries after EINTR.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace

int GetAttributes(const std::string& path, std::uint32_t& attributes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        attributes = kInvalidAttributes;
        return errno;
    }
    attributes = AttributesOf(st.st_mode, BaseName(path));
    return 0;
}

int SetAttributes(const std::string& path, std::uint32_t attributes) {
    if (attributes == kInvalidAttributes)
        return EINVAL;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    const mode_t mode = st.st_mode & 07777;
    mode_t wanted = mode;
    if (attributes & faReadOnly) {
        // Clears every write bit, e.g. 0644 becomes 0444.
        wanted = mode & ~static_cast<mode_t>(0222);
    } else if ((mode & 0222) == 0) {
        // Undo a read-only state: whoever may read may write again, as far as the umask
        // allows; a file that is writable already keeps its bits, so no access is widened.
        const mode_t groupOther = static_cast<mode_t>((mode & (S_IRGRP | S_IROTH)) >> 1);
        // For 0444 with umask 022, groupOther is 044 >> 1 = 022, which the umask removes, giving
        // 0644; with umask 002 the result is 0664.
        wanted = mode | S_IWUSR | (groupOther & ~CurrentUmask());
    }
    // Hidden, system and archive have no counterpart in POSIX permissions.
    if (wanted != mode && ::chmod(path.c_str(), wanted) != 0)
        return errno;
    return 0;
}

int DeleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int RemoveFolder(const std::string& path) {
    return ::rmdir(path.c_str()) == 0 ? 0 : errno;
}

int CreateFolder(const std::string& path) {
    // The kernel applies the umask to 0777.
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

int CreateFolderChain(const std::string& path) {
    if (path.empty())
        return ENOENT;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Each prefix ending before a slash is created in turn, so "/a/b" tries "/a" and then
        // "/a/b". Starting the search at pos + 1 skips a leading slash, and empty prefixes from
        // doubled slashes are skipped.
        pos = path.find('/', pos + 1);
        const std::string prefix = path.substr(0, pos);
        if (prefix.empty() || prefix.back() == '/')
            continue;
        if (::mkdir(prefix.c_str(), 0777) == 0)
            continue;
        const int error = errno;
        if (FolderExists(prefix))
            continue; // some systems report EACCES or EROFS for folders that exist
        // EEXIST without a folder means something that is not a folder is in the way, reported as
        // ENOTDIR.
        return error == EEXIST ? ENOTDIR : error;
    }
    return 0;
}

int RenamePath(const std::string& from, const std::string& to) {
    // Windows refuses to move onto an existing name; an overwriting rename would lose data.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS means the flag is unsupported. The fallback checks with lstat first, so
    // even a dangling symlink counts as taken.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system cannot refuse by itself.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int ListFolder(const std::string& path, std::vector<DirEntry>& entries) {
    entries.clear();
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return errno;
    const int fd = ::dirfd(dir);
    int error = 0;
    for (;;) {
        // errno is reset so that the end of the listing can be told apart from a read error.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        struct stat st {};
        // Follows symlinks first and falls back to the link itself when it is broken.
        if (::fstatat(fd, entry->d_name, &st, 0) != 0 &&
            ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            st.st_mode = S_IFREG | 0644; // vanished meanwhile
        entries.push_back({entry->d_name, AttributesOf(st.st_mode, entry->d_name)});
    }
    ::closedir(dir);
    // A partial listing is never returned.
    if (error) {
        entries.clear();
        return error;
    }
    // Sorted by byte order, with "." and ".." included.
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return 0;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int WriteFileAtomically(const std::string& path, const std::string& content) {
    if (path.empty())
        return ENOENT;
    std::string target = path;
    struct stat st {};
    // Resolving the link means the rename replaces the file and the link survives. If realpath
    // fails, the link itself is replaced.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Replace the file the link points to, not the link.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    bool existed = false;
    // A new file gets 0666 minus the umask, e.g. 0644, while an existing file keeps its mode.
    mode_t mode = 0666 & ~CurrentUmask();
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        existed = true;
        mode = st.st_mode & 07777;
    }

    const std::string folder = FolderOf(target);
    // The temporary file lives in the same folder so the rename stays on one file system; the
    // leading dot hides it.
    std::string temp = folder + "/." + BaseName(target) + ".XXXXXX";
    // mkostemp fills in the X characters and creates the file with mode 0600, and fchmod then sets
    // the intended mode.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::fchmod(fd, mode) != 0)
        error = errno;
    if (!error && existed && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
        (void)!::fchown(fd, st.st_uid, st.st_gid); // keep the owner when allowed to
    if (!error)
        error = WriteAll(fd, content.data(), content.size());
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    // The temporary file is removed on every failure, so none is left behind.
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    // Make the rename itself durable; the content is complete either way.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}

int ReadWholeFile(const std::string& path, std::string& content) {
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Reads in 64 KiB chunks and retries after EINTR.
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // On error, content is emptied rather than left partly filled.
    if (error)
        content.clear();
    return error;
}

} // namespace os
