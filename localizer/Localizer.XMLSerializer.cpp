#include "Localizer.XMLSerializer.h"

#include "Localizer.LocaleNames.h"
#include "Localizer.Objects.h"
#include "uXmlDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

using iLocalizer::ESerializer;

namespace {

const QString cLoadError = QStringLiteral("Unable to load locale");
const QString cRoot = QStringLiteral("Locale");
const QString cVersion = QStringLiteral("Version");
const QString cLocaleName = QStringLiteral("LocaleName");
const QString cLocaleShortName = QStringLiteral("LocaleShortName");
const QString cForms = QStringLiteral("Forms");
const QString cStrings = QStringLiteral("Strings");

// Every reading failure looks the same to the caller; the cause is not passed on.
[[noreturn]] void LoadFailed() {
    throw ESerializer(cLoadError);
}

// Opens a language file for reading: a regular file (after following links) no larger than
// any real language file. Anything else (a pipe, a device, a folder) is never opened, since
// reading it could block or never end.
bool OpenLanguageFile(const QString& AFileName, QFile& AFile, QString* AError = nullptr) {
    const QFileInfo info(AFileName);
    QString error;
    if (!info.isFile())
        error = QStringLiteral("not a regular file");
    else if (info.size() > cMaxLanguageFileSize)
        error = QStringLiteral("larger than a language file can be");
    else if (AFile.setFileName(AFileName); !AFile.open(QIODevice::ReadOnly))
        error = AFile.errorString();
    if (AError)
        *AError = error;
    return error.isEmpty();
}

// Parses a language file with the program's bounded reader; false when it cannot be read,
// decoded or parsed.
bool ParseFile(const QString& AFileName, QDomDocument& ADocument, QString* AError = nullptr) {
    QFile file;
    if (!OpenLanguageFile(AFileName, file, AError))
        return false;
    const QByteArray bytes = file.read(cMaxLanguageFileSize + 1);
    if (bytes.size() > cMaxLanguageFileSize) {
        if (AError)
            *AError = QStringLiteral("larger than a language file can be");
        return false;
    }
    try {
        ADocument = ReadXmlDocument(bytes, AFileName);
    } catch (const EXmlError& error) {
        if (AError)
            *AError = error.Message();
        return false;
    }
    return true;
}

// Blank text between elements is layout, never an entry.
bool IsLayout(const QDomNode& ANode) {
    return ANode.isText() && QStringView(ANode.nodeValue()).trimmed().isEmpty();
}

// The text of a node read as a value: an element must hold one text node or nothing; any
// other node (a comment, for instance) gives its own content.
QString NodeText(const QDomNode& ANode) {
    if (!ANode.isElement())
        return ANode.nodeValue();
    const QDomNodeList children = ANode.childNodes();
    if (children.isEmpty())
        return {};
    if (children.size() == 1 && children.at(0).isText())
        return children.at(0).nodeValue();
    LoadFailed();
}

QString RequiredText(const QDomElement& ARoot, const QString& AName) {
    const QDomElement element = ARoot.firstChildElement(AName);
    if (element.isNull())
        LoadFailed();
    return NodeText(element);
}

QString RequiredName(const QDomElement& ARoot, const QString& AName) {
    QString value = RequiredText(ARoot, AName);
    if (value.isEmpty())
        LoadFailed();
    return value;
}

// Names a reader can read back; QtXml would write anything.
void CheckElementName(const QString& AName) {
    if (!IsXmlName(AName))
        throw ESerializer(
            QStringLiteral("\"%1\" cannot be written as an XML element name").arg(AName));
}

void CheckElementText(const QString& AText) {
    if (!IsXmlText(AText))
        throw ESerializer(QStringLiteral("The text \"%1\" holds a character XML cannot hold")
                              .arg(XmlCarriableText(AText)));
}

QDomElement AppendTextElement(QDomDocument& ADocument, QDomElement& AParent, const QString& AName,
                              const QString& AText) {
    CheckElementName(AName);
    CheckElementText(AText);
    QDomElement element = ADocument.createElement(AName);
    if (!AText.isEmpty())
        element.appendChild(ADocument.createTextNode(AText));
    AParent.appendChild(element);
    return element;
}

// Writes the entries of ANode and its descendants. The path of the root is empty and its
// entries are bare keys; below it a path is the chain of names joined by dots (a node without
// a name still takes its place in the chain).
void WriteNode(TLObject& ANode, const QString& APath, bool AIsRoot, QDomDocument& ADocument,
               QDomElement& AElement) {
    for (auto it = ANode.Props().cbegin(); it != ANode.Props().cend(); ++it) {
        const QString name = AIsRoot ? it.key() : APath + u'.' + it.key();
        AppendTextElement(ADocument, AElement, name, it.value());
    }
    TLObjectList* children = ANode.Objects();
    for (int i = 0; i < children->Count(); ++i) {
        TLObject& child = *children->Items(i);
        const QString path = AIsRoot ? child.Name() : APath + u'.' + child.Name();
        WriteNode(child, path, false, ADocument, AElement);
    }
}

} // namespace

void TLFormXMLFlat::SaveForm(TLObject& AForm, QDomElement& ANode) {
    QDomDocument document = ANode.ownerDocument();
    WriteNode(AForm, QString(), true, document, ANode);
}

void TLFormXMLFlat::LoadForm(TLObject& AForm, const QDomNode& ANode) {
    for (QDomNode entry = ANode.firstChild(); !entry.isNull(); entry = entry.nextSibling()) {
        if (IsLayout(entry))
            continue;
        const QString value = NodeText(entry);
        const QStringList pieces = FStrUtils.Split(entry.nodeName(), QStringLiteral("."));
        TLObject* node = ObjectForPath(AForm, pieces.first(pieces.size() - 1));
        if (node->Props().contains(pieces.back()))
            LoadFailed();
        node->Props().insert(pieces.back(), value);
    }
}

TLXMLSerializer::TLXMLSerializer(TLocalizer& ALocalizer, const TStringUtils& AStrUtils)
    : FLocalizer(ALocalizer), FFormSerializer(std::make_unique<TLFormXMLFlat>(AStrUtils)) {}

void TLXMLSerializer::LoadLocaleInfo(TLLocaleInfo& ALocale, const QString& AFileName) {
    QFile file;
    if (!OpenLanguageFile(AFileName, file))
        LoadFailed();
    TLocaleNames names;
    if (!ReadLocaleNames(file, names))
        LoadFailed();
    ALocale.SetName(names.Name);
    ALocale.SetShortName(names.ShortName);
}

void TLXMLSerializer::LoadFromFile(const QString& AFileName) {
    QDomDocument document;
    if (!ParseFile(AFileName, document))
        LoadFailed();
    const QDomElement root = document.documentElement();
    if (root.isNull())
        LoadFailed();

    bool isNumber = false;
    const int version = RequiredText(root, cVersion).toInt(&isNumber);
    if (!isNumber)
        LoadFailed();
    const QString name = RequiredName(root, cLocaleName);
    const QString shortName = RequiredName(root, cLocaleShortName);

    // The forms are built apart and handed over only when the whole file has been read.
    std::vector<std::unique_ptr<TLObject>> forms;
    const QDomElement formsElement = root.firstChildElement(cForms);
    for (QDomNode form = formsElement.firstChild(); !form.isNull(); form = form.nextSibling()) {
        if (IsLayout(form))
            continue;
        auto node = std::make_unique<TLObjectImpl>();
        node->SetName(form.nodeName());
        FFormSerializer->LoadForm(*node, form);
        forms.push_back(std::move(node));
    }

    TLStrings strings;
    const QDomElement stringsElement = root.firstChildElement(cStrings);
    for (QDomNode entry = stringsElement.firstChild(); !entry.isNull();
         entry = entry.nextSibling()) {
        if (IsLayout(entry))
            continue;
        if (strings.contains(entry.nodeName()))
            LoadFailed();
        strings.insert(entry.nodeName(), NodeText(entry));
    }

    FLocalizer.SetVersion(version);
    FLocalizer.SetLocaleName(name);
    FLocalizer.SetLocaleShortName(shortName);
    FLocalizer.Forms()->Clear();
    for (auto& form : forms)
        FLocalizer.Forms()->Add(std::move(form));
    FLocalizer.Strings() = strings;
}

void TLXMLSerializer::SaveForm(TLObject& AForm, const QString& AFileName) {
    QDomDocument document = StartDocument(AFileName);
    QDomElement root = document.documentElement();
    QDomElement forms = root.firstChildElement(cForms);
    if (forms.isNull()) {
        if (QFileInfo::exists(AFileName))
            throw ESerializer(
                QStringLiteral("The language file \"%1\" has no Forms element").arg(AFileName));
        forms = document.createElement(cForms);
        root.appendChild(forms);
    }
    const QString name = AForm.Name();
    CheckElementName(name);
    const QDomElement old = forms.firstChildElement(name);
    if (!old.isNull())
        forms.removeChild(old);
    QDomElement element = document.createElement(name);
    forms.appendChild(element);
    FFormSerializer->SaveForm(AForm, element);
    WriteDocument(document, AFileName);
}

void TLXMLSerializer::SaveStrings(const TLStrings& AStrings, const QString& AFileName) {
    QDomDocument document = StartDocument(AFileName);
    QDomElement root = document.documentElement();
    const QDomElement old = root.firstChildElement(cStrings);
    if (!old.isNull())
        root.removeChild(old);
    QDomElement strings = document.createElement(cStrings);
    root.appendChild(strings);
    for (auto it = AStrings.cbegin(); it != AStrings.cend(); ++it)
        AppendTextElement(document, strings, it.key(), it.value());
    WriteDocument(document, AFileName);
}

QDomDocument TLXMLSerializer::StartDocument(const QString& AFileName) {
    QDomDocument document;
    if (QFileInfo::exists(AFileName)) {
        QString error;
        if (!ParseFile(AFileName, document, &error) || document.documentElement().isNull())
            throw EXmlError(QStringLiteral("%1: %2").arg(AFileName, error));
        return document;
    }
    QDomElement root = document.createElement(cRoot);
    document.appendChild(root);
    AppendTextElement(document, root, cVersion, QStringLiteral("1"));
    AppendTextElement(document, root, cLocaleName, QStringLiteral("Default"));
    AppendTextElement(document, root, cLocaleShortName, QStringLiteral("Default"));
    return document;
}

void TLXMLSerializer::WriteDocument(const QDomDocument& ADocument, const QString& AFileName) {
    // The declaration is the writer's: QtXml knows no encoding named "UNICODE", and whatever a
    // loaded file declared does not describe these bytes.
    QByteArray bytes;
    try {
        bytes = WriteXmlDocument(ADocument.documentElement(), QStringLiteral("UNICODE"),
                                 TXmlTextEncoding::Utf16);
    } catch (const EXmlError& error) {
        throw ESerializer(
            QStringLiteral("Unable to write \"%1\": %2").arg(AFileName, error.Message()));
    }
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ESerializer(
            QStringLiteral("Unable to write \"%1\": %2").arg(AFileName, file.errorString()));
}
