#pragma once
// Real files in a temporary folder for the file and folder tests, and a way to make a folder
// refuse the deletion of its entries (also for root, through the immutable flag).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

namespace fs_helpers {

inline std::string Native(const QString& APath) {
    return APath.toStdString();
}

inline bool WriteBytes(const QString& APath, const QByteArray& ABytes) {
    QFile file(APath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(ABytes) == ABytes.size();
}

inline QByteArray ReadBytes(const QString& APath) {
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool MakeReadOnly(const QString& APath) {
    struct stat st {};
    return ::stat(Native(APath).c_str(), &st) == 0 &&
           ::chmod(Native(APath).c_str(), st.st_mode & 07555) == 0;
}

inline bool IsReadOnly(const QString& APath) {
    struct stat st {};
    return ::stat(Native(APath).c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

// While alive, no entry of the folder can be deleted or renamed. Root ignores permissions, so
// root sets the folder's immutable flag; others take away the folder's write permission.
class DeletionBlocker {
public:
    explicit DeletionBlocker(QString AFolder) : FFolder(std::move(AFolder)) {
        const QString probe = FFolder + "/.probe";
        if (!WriteBytes(probe, "x"))
            return;
        if (!Block())
            return;
        if (::unlink(Native(probe).c_str()) == 0) {
            Release(); // the file system does not refuse: nothing to test with
            return;
        }
        const int error = errno;
        // Block again without the probe, which would otherwise be one more stuck entry.
        Release();
        if (::unlink(Native(probe).c_str()) == 0 && Block())
            FError = error;
    }
    ~DeletionBlocker() { Release(); }
    DeletionBlocker(const DeletionBlocker&) = delete;
    DeletionBlocker& operator=(const DeletionBlocker&) = delete;

    // The system's error code for a refused deletion; none when the folder cannot refuse.
    std::optional<int> Error() const { return FError; }

    void Release() {
        if (!FBlocked)
            return;
        if (::geteuid() == 0)
            SetImmutable(false);
        else
            ::chmod(Native(FFolder).c_str(), 0755);
        FBlocked = false;
    }

private:
    bool Block() {
        FBlocked =
            ::geteuid() == 0 ? SetImmutable(true) : ::chmod(Native(FFolder).c_str(), 0555) == 0;
        return FBlocked;
    }

    bool SetImmutable(bool AOn) {
        const int fd = ::open(Native(FFolder).c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = AOn ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QString FFolder;
    bool FBlocked = false;
    std::optional<int> FError;
};

} // namespace fs_helpers
