/*
 * Maps module file names to paths read from an XML document, whose location is given by the
 * current user's registry value "Paths". The XML subclass fills the map in its constructor through
 * LoadPaths. Lookups ignore letter case and fall back to the name itself, so a module without a
 * configured path is loaded by its bare name.
 */
#include "uModulePathCollection.h"

#include "os/Registry.h"
#include "os/System.h"
#include "uExceptions.h"
#include "uXmlDocument.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

// Text of the first child element named AName, when it holds nothing but text.
QString ChildText(const QDomElement& AParent, const QString& AName) {
    // Returns empty when the child is absent or holds anything besides text nodes, such as nested
    // elements.
    const QDomElement child = AParent.firstChildElement(AName);
    if (child.isNull())
        return {};
    for (QDomNode n = child.firstChild(); !n.isNull(); n = n.nextSibling())
        if (!n.isText())
            return {};
    return child.text();
}

} // namespace

bool StrToBool(const QString& AText) {
    const QString text = AText.trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Any whole number, however long: only its being zero matters.
    const QStringView digits =
        text.startsWith(u'+') || text.startsWith(u'-') ? QStringView(text).mid(1) : text;
    bool zero = true;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(AText));
        zero = zero && c == u'0';
    }
    if (digits.isEmpty())
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(AText));
    return !zero;
}

TModulePathCollection::TModulePathCollection(const QString& AProductName)
    : FProduct(AProductName) {}

QString TModulePathCollection::GetModulePath(const QString& AModuleName) const {
    // A missing name returns AModuleName in its own letter case.
    return FPaths.value(AModuleName.toLower(), AModuleName);
}

void TModulePathCollection::AddModulePath(const QString& AModuleName, const QString& APath) {
    // Keys are lower-cased, so a repeated name in any letter case replaces the earlier path.
    FPaths.insert(AModuleName.toLower(), APath);
}

TModulePathCollectionXML::TModulePathCollectionXML(const QString& AProductName)
    : TModulePathCollection(AProductName) {
    LoadPaths();
}

QString TModulePathCollectionXML::ConfigurationFile(const QString& AProductName) {
    const std::string keyPath =
        QStringLiteral("Software\\Ovalith\\%1").arg(AProductName).toStdString();
    const auto key =
        os::SystemRegistry().Open(os::RegRoot::CurrentUser, keyPath, os::RegAccess::Read);
    if (!key)
        return {};
    // Only a plain string value counts.
    const auto value = key->ReadValue("Paths");
    if (!value || value->type != os::RegType::String)
        return {};
    return QString::fromStdString(std::get<std::string>(value->data));
}

void TModulePathCollectionXML::LoadPaths() {
    const QString fileName = ConfigurationFile(FProduct);
    // A missing file is not an error and leaves the map empty. A file that exists but cannot be
    // opened throws ESystemError carrying the QFile error.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ESystemError(QStringLiteral("Cannot open the path configuration %1: %2")
                               .arg(fileName, file.errorString()),
                           static_cast<int>(file.error()));
    const QDomDocument document = ReadXmlDocument(file.readAll(), fileName);

    // A document without a PathConfig element configures nothing.
    const QDomElement config = document.firstChildElement(QStringLiteral("PathConfig"));
    if (config.isNull())
        return;

    const QString delimiter(QChar::fromLatin1(os::PathDelimiter()));
    FRootFolder = ChildText(config, QStringLiteral("RootFolder"));
    // The root always ends with the delimiter, so a relative path is appended directly: with '/',
    // root "/opt/app" and path "lib/x.so" give "/opt/app/lib/x.so".
    if (!FRootFolder.endsWith(delimiter))
        FRootFolder += delimiter;

    // Each child element is visited whatever its tag, including RootFolder itself; entries without
    // ModuleName text are skipped.
    for (QDomElement entry = config.firstChildElement(); !entry.isNull();
         entry = entry.nextSiblingElement()) {
        const QString moduleName = ChildText(entry, QStringLiteral("ModuleName")).trimmed();
        if (moduleName.isEmpty())
            continue;
        QString path = ChildText(entry, QStringLiteral("Path")).trimmed();
        // AbsolutePath must hold a boolean: missing or empty text makes StrToBool throw
        // EConvertError, which escapes the constructor.
        if (!StrToBool(ChildText(entry, QStringLiteral("AbsolutePath"))))
            path = FRootFolder + path;
        AddModulePath(moduleName, path);
    }
}
