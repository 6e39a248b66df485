/*
 * Implements the folder utilities on top of the os layer. Delete removes a folder by emptying it
 * and then removing it. Empty reads one listing and then removes links as links, recurses into
 * subfolders through Delete, and removes files through a file utilities object from the installed
 * factory. A missing folder is not an error for DeleteEmpty, Delete, Empty or IsEmpty. Other
 * failures raise EFolderException, or EFileException for files and links.
 */
#include "uParvela.FolderUtils.h"

#include "os/Files.h"
#include "os/System.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

std::string Native(const QString& APath) {
    return APath.toStdString();
}

bool IsDotEntry(const std::string& AName) {
    return AName == "." || AName == "..";
}

// APath without trailing delimiters (a root, "/" or "C:\", stays): the name of the entry
// itself. With a trailing delimiter the system looks through a link at what it points to.
QString EntryName(const QString& APath) {
    const QChar delimiter = QChar::fromLatin1(os::PathDelimiter());
    QString name = APath;
    // Example with delimiter '/': "/tmp/x//" becomes "/tmp/x", and "/" stays as it is. With '\'
    // the check on ':' keeps "C:\" whole.
    while (name.size() > 1 && name.endsWith(delimiter) && name[name.size() - 2] != u':')
        name.chop(1);
    return name;
}

bool IsSymbolicLink(const std::string& APath) {
    std::error_code ignored;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(APath, ignored));
}

} // namespace

void TFolderUtilsImpl::DeleteEmpty(const QString& AFolderName) {
    if (Exists(AFolderName) && IsEmpty(AFolderName))
        Delete(AFolderName);
}

void TFolderUtilsImpl::Delete(const QString& AFolderName) {
    if (!Exists(AFolderName))
        return;
    const std::string path = Native(EntryName(AFolderName));
    int error = 0;
    if (IsSymbolicLink(path)) {
        // A link to a folder goes as a link; the folder it points to is not ours to empty.
        error = os::DeleteFile(path);
    } else {
        // A folder can be removed only once it is empty, so its contents go first. A failure while
        // emptying raises before the removal is tried.
        Empty(AFolderName);
        error = os::RemoveFolder(path);
    }
    if (error != 0)
        throw EFolderException(QStringLiteral("Folder cannot not be deleted: %1; error code: %2")
                                   .arg(AFolderName, QString::number(error)));
}

void TFolderUtilsImpl::Empty(const QString& AFolderName) {
    if (!Exists(AFolderName))
        return;
    QString prefix = AFolderName;
    const QChar delimiter = QChar::fromLatin1(os::PathDelimiter());
    // The prefix ends in a delimiter so that each entry name can simply be appended to it.
    if (!prefix.endsWith(delimiter))
        prefix += delimiter;

    std::vector<os::DirEntry> entries;
    // The whole listing is read before anything is deleted, so the removals cannot disturb the
    // walk.
    const int error = os::ListFolder(Native(prefix), entries);
    if (error != 0)
        throw EFolderException(QStringLiteral("Cannot read the folder %1; error: %2")
                                   .arg(AFolderName, QString::number(error)));

    // The object comes from the installed factory, so Empty raises Exception when no factory is
    // installed.
    const std::unique_ptr<TFileUtils> files(ParvelaFactory::CreateFileUtils());
    for (const os::DirEntry& entry : entries) {
        if (IsDotEntry(entry.name))
            continue;
        const QString path = prefix + QString::fromStdString(entry.name);
        const std::string native = Native(path);
        if (IsSymbolicLink(native)) {
            // Never empty a folder through a link into it: remove the link alone.
            const int linkError = os::DeleteFile(native);
            if (linkError != 0)
                throw EFileException(
                    QStringLiteral("File cannot not be deleted: %1; error code: %2")
                        .arg(path, QString::number(linkError)));
        } else if (entry.attributes & os::faDirectory) {
            // A subfolder goes through Delete, which empties it first, so the recursion reaches
            // every depth.
            Delete(path);
        } else {
            files->Delete(path);
        }
    }
}

bool TFolderUtilsImpl::IsEmpty(const QString& AFolderName) {
    if (!Exists(AFolderName))
        return true;
    std::vector<os::DirEntry> entries;
    if (os::ListFolder(Native(AFolderName), entries) != 0)
        return false; // unreadable: nothing says it is empty
    for (const os::DirEntry& entry : entries) {
        if (!IsDotEntry(entry.name))
            return false;
    }
    return true;
}

void TFolderUtilsImpl::SetAttributes(const QString& AFolderName, std::uint32_t AAttr) {
    const int error = os::SetAttributes(Native(AFolderName), AAttr);
    if (error != 0)
        throw EFolderException(QStringLiteral("Cannot set attributes for the folder %1; error: %2")
                                   .arg(AFolderName, QString::number(error)));
}

void TFolderUtilsImpl::Force(const QString& AFolderName) {
    // An empty name raises ESystemError with ENOENT instead of reaching the os layer.
    if (AFolderName.isEmpty())
        throw ESystemError(QStringLiteral("Unable to create directory"), ENOENT);
    const std::string path = Native(AFolderName);
    // When creating the folder in one step fails, CreateFolderChain is called with the same path.
    if (os::CreateFolder(path) != 0)
        os::CreateFolderChain(path);
}

bool TFolderUtilsImpl::Exists(const QString& AFolderName) {
    return os::FolderExists(Native(AFolderName));
}

void TFolderUtilsImpl::Rename(const QString& AOldName, const QString& ANewName) {
    const int error = os::RenamePath(Native(AOldName), Native(ANewName));
    if (error != 0)
        throw EFolderException(QStringLiteral("Cannot rename folder %1 to %2; error: %3")
                                   .arg(AOldName, ANewName, QString::number(error)));
}
