/*
 * Implements the file utilities on top of the os layer. Paths are passed to it as std::string, and
 * every nonzero error code it returns becomes an EFileException, or for Save and Load an
 * ESystemError carrying the strerror text. Delete handles links and read-only files, and
 * GetSameName probes the file system for the first free numbered variant of a name.
 */
#include "uParvela.FileUtils.h"

#include "os/Files.h"
#include "os/System.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::string Native(const QString& APath) {
    // Converts through UTF-8, the encoding QString::toStdString produces.
    return APath.toStdString();
}

QString SystemMessage(int ACode) {
    return QString::fromLocal8Bit(std::strerror(ACode));
}

[[noreturn]] void RaiseDeleteError(const QString& AFileName, int ACode) {
    throw EFileException(QStringLiteral("File cannot not be deleted: %1; error code: %2")
                             .arg(AFileName, QString::number(ACode)));
}

} // namespace

void TFileUtilsImpl::Delete(const QString& AFileName) {
    const std::string path = Native(AFileName);
    if (!os::FileExists(path))
        return; // nothing there, or a folder
    std::error_code ignored;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ignored))) {
        // The link goes; the attributes of the file it points to are not ours to change.
        if (const int error = os::DeleteFile(path); error != 0)
            RaiseDeleteError(AFileName, error);
        return;
    }
    // Only the read-only bit is cleared, and only when the attributes could be read. If they could
    // not, the delete is tried as the file stands.
    std::uint32_t attributes = 0;
    const bool known = os::GetAttributes(path, attributes) == 0;
    if (known)
        os::SetAttributes(path, attributes & ~static_cast<std::uint32_t>(os::faReadOnly));
    const int error = os::DeleteFile(path);
    if (error == 0)
        return;
    // On failure the original attributes are put back before raising, so a file that stays keeps
    // its read-only bit.
    if (known)
        os::SetAttributes(path, attributes);
    RaiseDeleteError(AFileName, error);
}

void TFileUtilsImpl::SetAttributes(const QString& AFileName, std::uint32_t AAttr) {
    const int error = os::SetAttributes(Native(AFileName), AAttr);
    if (error != 0)
        throw EFileException(QStringLiteral("Cannot set attributes for the file %1; error: %2")
                                 .arg(AFileName, QString::number(error)));
}

QString TFileUtilsImpl::GetSameName(const QString& AFileName) {
    const QChar delimiter = QChar::fromLatin1(os::PathDelimiter());
    // Example with delimiter '/': "/tmp/a.txt" splits into folder "/tmp/", base "a" and extension
    // ".txt". Without any delimiter nameStart is 0 and the folder is empty.
    const qsizetype nameStart = AFileName.lastIndexOf(delimiter) + 1;
    const QString folder = AFileName.left(nameStart);
    const QString name = AFileName.mid(nameStart);
    // Only the last dot starts the extension, so "x.tar.gz" gives base "x.tar". A name with no dot
    // gets an empty extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    // Counts up until a free name turns up, writing n in uppercase hexadecimal: "a_1.txt" through
    // "a_9.txt", then "a_A.txt".
    for (std::uint64_t n = 1;; ++n) {
        const QString candidate =
            folder + base + u'_' + QString::number(n, 16).toUpper() + extension;
        // A folder of that name occupies it as much as a file does.
        const std::string path = Native(candidate);
        if (!os::FileExists(path) && !os::FolderExists(path))
            return candidate;
    }
}

void TFileUtilsImpl::Rename(const QString& AOldName, const QString& ANewName) {
    const int error = os::RenamePath(Native(AOldName), Native(ANewName));
    if (error != 0)
        throw EFileException(QStringLiteral("Cannot rename file %1 to %2; error: %3")
                                 .arg(AOldName, ANewName, QString::number(error)));
}

bool TFileUtilsImpl::Exists(const QString& AFileName) {
    return os::FileExists(Native(AFileName));
}

void TFileUtilsImpl::Save(const QString& AFileName, const QString& AContent) {
    // The content is stored in the system's code page, the same one Load decodes with.
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(AContent);
    const int error = os::WriteFileAtomically(Native(AFileName), bytes.toStdString());
    if (error != 0)
        throw ESystemError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, SystemMessage(error)),
            error);
}

QString TFileUtilsImpl::Load(const QString& AFileName) {
    std::string bytes;
    const int error = os::ReadWholeFile(Native(AFileName), bytes);
    if (error != 0)
        throw ESystemError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, SystemMessage(error)),
            error);
    // Every byte is content: a leading byte-order mark is kept as a character.
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
