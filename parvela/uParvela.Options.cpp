/*
 * TOptionsImpl keeps each option as a child element of one root element in an in-memory DOM
 * document, and the file behind it is named by a registry value that every Reload and Save reads
 * afresh. Reload replaces the document from that file, GetOption and SetOption read and edit it in
 * memory only, and Save writes it back through a temporary file. FDamagedFile ties Reload to Save:
 * a file that failed to load is recorded so that Save will not replace it. The constructor loads
 * and the destructor saves, so changes persist without an explicit Save call.
 */
#include "uParvela.Options.h"

#include "os/OsError.h"
#include "os/Registry.h"
#include "uXmlDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtGlobal>
#include <cerrno>
#include <optional>

namespace {

// The root element's tag and the name of the registry value that holds the file path.
const QString kOptionsTag = QStringLiteral("Options");
const QString kOptionsValue = QStringLiteral("Options");
// Filled with kProductName to give the key path opened under the current user.
const QString kKeyFormat = QStringLiteral("Software\\Ovalith\\%1");
const QString kProductName = QStringLiteral("Ovalith Project");
constexpr int kIndent = 2;

// The text of an element that holds nothing but text; none otherwise.
std::optional<QString> TextOf(const QDomElement& AElement) {
    // No children (an empty element) yields none, so GetOption falls back to its default; a child
    // element or comment among the children also yields none.
    const QDomNodeList children = AElement.childNodes();
    if (children.isEmpty())
        return std::nullopt;
    QString text;
    for (int i = 0; i < children.size(); ++i) {
        const QDomNode child = children.at(i);
        if (!child.isText()) // CDATA sections are text nodes too
            return std::nullopt;
        text += child.nodeValue();
    }
    return text;
}

// A null variant becomes the empty string and a Bool becomes "True" or "False"; other types go
// through QVariant::toString, so a stored value always reads back as a string.
QString TextOf(const QVariant& AValue) {
    if (AValue.isNull())
        return QString();
    if (AValue.typeId() == QMetaType::Bool)
        return AValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return AValue.toString();
}

// The error code is passed in so that the caller decides which errno counts, as Save does around
// cancelWriting.
[[noreturn]] void RaiseWriteError(const QSaveFile& AFile, int AError) {
    throw ESystemError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(AFile.fileName(), AFile.errorString()),
        AError);
}

} // namespace

// Reload's EXmlError escapes, so a damaged file makes construction fail.
TOptionsImpl::TOptionsImpl() {
    Reload();
}

// Exceptions must not leave a destructor; any Save failure, including the refusal to overwrite a
// damaged file, ends as a warning.
TOptionsImpl::~TOptionsImpl() {
    try {
        Save();
    } catch (const std::exception& error) {
        qWarning("Options could not be saved: %s", error.what());
    } catch (...) {
        qWarning("Options could not be saved");
    }
}

// Empty when the key is missing, the value is not a string, or the registry raises an os::Error.
QString TOptionsImpl::Location() {
    try {
        const auto key = os::SystemRegistry().Open(os::RegRoot::CurrentUser,
                                                   kKeyFormat.arg(kProductName).toStdString(),
                                                   os::RegAccess::Read);
        if (!key || key->ValueType(kOptionsValue.toStdString()) != os::RegType::String)
            return QString();
        return QString::fromStdString(key->ReadString(kOptionsValue.toStdString()).value_or(""));
    } catch (const os::Error&) {
        return QString(); // an unreadable key configures nothing
    }
}

void TOptionsImpl::Reload() {
    const QString location = Location();
    QDomDocument document;
    // No location, or a path that is not a regular file, leaves the document empty, so a fresh
    // root is built below.
    if (!location.isEmpty() && QFileInfo(location).isFile()) {
        try {
            LoadDocument(location, document);
        } catch (const EXmlError&) {
            // Keep what is in memory, and keep the damaged file from being overwritten.
            FDamagedFile = location;
            throw;
        }
    }
    // Reached only after a successful load or when there was nothing to load, so one good Reload
    // lifts Save's refusal.
    FDamagedFile.clear();

    FConfigXml = document;
    FRootNode = FConfigXml.documentElement();
    // A file without a root element passes LoadDocument and gets the Options root here, as an
    // empty document does.
    if (FRootNode.isNull()) {
        FRootNode = FConfigXml.createElement(kOptionsTag);
        FConfigXml.appendChild(FRootNode);
    }
}

void TOptionsImpl::LoadDocument(const QString& ALocation, QDomDocument& ADocument) {
    QFile file(ALocation);
    if (!file.open(QIODevice::ReadOnly))
        throw EXmlError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(ALocation, file.errorString()));
    ADocument = ReadXmlDocument(file.readAll(), ALocation);
    const QDomElement root = ADocument.documentElement();
    // A document with no root at all is accepted; one whose root has another tag is rejected.
    if (!root.isNull() && root.tagName() != kOptionsTag)
        throw EXmlError(
            QStringLiteral("Only one top level element is allowed in an XML document (%1)")
                .arg(ALocation));
}

QVariant TOptionsImpl::GetOption(const QString& AOptionName, const QVariant& ADefault) {
    if (AOptionName.isEmpty())
        return ADefault; // an empty tag name would match the first option of any name
    // Only the first element of that name is read or written; later duplicates are ignored.
    const QDomElement option = FRootNode.firstChildElement(AOptionName);
    if (option.isNull())
        return ADefault;
    const std::optional<QString> text = TextOf(option);
    return text ? QVariant(*text) : ADefault;
}

void TOptionsImpl::SetOption(const QString& AOptionName, const QVariant& AValue) {
    const QString text = TextOf(AValue);
    // Both checks come before any change to the document, so a rejected call leaves it untouched.
    if (!IsXmlText(text))
        throw EXmlError(
            QStringLiteral("The value of the option \"%1\" holds a character XML cannot carry")
                .arg(AOptionName));
    // An empty tag name would match the first option of any name.
    QDomElement option =
        AOptionName.isEmpty() ? QDomElement() : FRootNode.firstChildElement(AOptionName);
    // The name is validated only when a new element must be created; an element found by that name
    // is reused as it is.
    if (option.isNull()) {
        if (!IsXmlName(AOptionName))
            throw EXmlError(QStringLiteral("Invalid option name, not an XML element name: \"%1\"")
                                .arg(AOptionName));
        option = FConfigXml.createElement(AOptionName);
        FRootNode.appendChild(option);
    }
    // Every existing child, text or not, is removed so that the option holds only the new text.
    while (!option.firstChild().isNull())
        option.removeChild(option.firstChild());
    // An empty value leaves the element with no children, which GetOption then answers with its
    // default.
    if (!text.isEmpty())
        option.appendChild(FConfigXml.createTextNode(text));
}

void TOptionsImpl::Save() {
    const QString location = Location();
    if (location.isEmpty())
        return; // no place configured to keep the options
    // The refusal holds only while the configured location is still the damaged file and that file
    // still exists; a changed location or a deleted file lets Save write.
    if (!FDamagedFile.isEmpty() && location == FDamagedFile && QFileInfo::exists(location))
        throw EXmlError(
            QStringLiteral("The options file %1 could not be read; it is left unchanged")
                .arg(location));
    // Always UTF-8, declared as such, whatever encoding the file was read in.
    const QByteArray bytes =
        WriteXmlDocument(FRootNode, QStringLiteral("UTF-8"), TXmlTextEncoding::Utf8, kIndent);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(location);
    if (!file.open(QIODevice::WriteOnly))
        RaiseWriteError(file, errno);
    if (file.write(bytes) < 0) {
        // errno is read before cancelWriting, which could change it.
        const int error = errno;
        file.cancelWriting();
        RaiseWriteError(file, error);
    }
    if (!file.commit())
        RaiseWriteError(file, errno);
}
