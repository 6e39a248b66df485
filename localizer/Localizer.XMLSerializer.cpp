#include "Localizer.XMLSerializer.h"

#include "Localizer.Objects.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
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

// The ASCII-compatible encoding named in the XML declaration, if any.
QByteArray DeclaredEncoding(const QByteArray& ABytes) {
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*?encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    const QString head = QString::fromLatin1(ABytes.left(256));
    const QRegularExpressionMatch match = declaration.match(head);
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

// Parses a language file; false when it cannot be read, decoded or parsed.
bool ParseFile(const QString& AFileName, QDomDocument& ADocument, QString* AError = nullptr) {
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (AError)
            *AError = file.errorString();
        return false;
    }
    QString text;
    if (!DecodeXmlText(file.readAll(), text)) {
        if (AError)
            *AError = QStringLiteral("the text is not valid in its encoding");
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!ADocument.setContent(text, &message, &line, &column)) {
        if (AError)
            *AError = QStringLiteral("%1 (line %2, column %3)").arg(message).arg(line).arg(column);
        return false;
    }
    return true;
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

bool IsNameStart(QChar AChar) {
    return AChar.isLetter() || AChar == u'_' || AChar == u':';
}

bool IsNameChar(QChar AChar) {
    return IsNameStart(AChar) || AChar.isDigit() || AChar.isMark() || AChar == u'-' ||
           AChar == u'.' || AChar == QChar(0xB7);
}

// Names a reader can read back; QtXml would write anything.
void CheckElementName(const QString& AName) {
    bool valid = !AName.isEmpty() && IsNameStart(AName.front());
    for (qsizetype i = 1; valid && i < AName.size(); ++i)
        valid = IsNameChar(AName[i]);
    if (!valid)
        throw ESerializer(
            QStringLiteral("\"%1\" cannot be written as an XML element name").arg(AName));
}

void CheckElementText(const QString& AText) {
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const char16_t code = AText[i].unicode();
        bool valid = code >= 0x20 || code == 0x9 || code == 0xA || code == 0xD;
        if (code == 0xFFFE || code == 0xFFFF)
            valid = false;
        if (QChar::isHighSurrogate(code)) {
            valid = i + 1 < AText.size() && AText[i + 1].isLowSurrogate();
            ++i;
        } else if (QChar::isLowSurrogate(code)) {
            valid = false;
        }
        if (!valid)
            throw ESerializer(
                QStringLiteral("The text \"%1\" holds a character XML cannot hold").arg(AText));
    }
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

bool DecodeXmlText(const QByteArray& ABytes, QString& AText) {
    std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForData(ABytes, u'<');
    QStringDecoder decoder;
    if (encoding) {
        decoder = QStringDecoder(*encoding);
    } else {
        // Without a byte-order mark or a UTF-16/32 byte pattern the text is ASCII-compatible:
        // a declared Unicode encoding ("UNICODE" included) can only mean UTF-8 then.
        const QByteArray declared = DeclaredEncoding(ABytes).toUpper();
        const bool unicodeName =
            declared.startsWith("UTF") || declared.startsWith("UCS") || declared == "UNICODE";
        if (!declared.isEmpty() && !unicodeName)
            decoder = QStringDecoder(declared.constData());
        if (!decoder.isValid())
            decoder = QStringDecoder(QStringConverter::Utf8);
    }
    AText = decoder.decode(ABytes);
    return !decoder.hasError();
}

void TLFormXMLFlat::SaveForm(TLObject& AForm, QDomElement& ANode) {
    QDomDocument document = ANode.ownerDocument();
    WriteNode(AForm, QString(), true, document, ANode);
}

void TLFormXMLFlat::LoadForm(TLObject& AForm, const QDomNode& ANode) {
    for (QDomNode entry = ANode.firstChild(); !entry.isNull(); entry = entry.nextSibling()) {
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
    QDomDocument document;
    if (!ParseFile(AFileName, document))
        LoadFailed();
    const QDomElement root = document.documentElement();
    if (root.isNull())
        LoadFailed();
    const QString name = RequiredName(root, cLocaleName);
    const QString shortName = RequiredName(root, cLocaleShortName);
    ALocale.SetName(name);
    ALocale.SetShortName(shortName);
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
        auto node = std::make_unique<TLObjectImpl>();
        node->SetName(form.nodeName());
        FFormSerializer->LoadForm(*node, form);
        forms.push_back(std::move(node));
    }

    TLStrings strings;
    const QDomElement stringsElement = root.firstChildElement(cStrings);
    for (QDomNode entry = stringsElement.firstChild(); !entry.isNull();
         entry = entry.nextSibling()) {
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
    // The declaration is written here rather than kept in the document: QtXml knows no
    // encoding named "UNICODE". Any declaration of a loaded file is replaced by this one.
    QDomDocument document = ADocument.cloneNode(true).toDocument();
    for (QDomNode node = document.firstChild(); !node.isNull();) {
        const QDomNode next = node.nextSibling();
        if (node.isProcessingInstruction() && node.nodeName() == u"xml")
            document.removeChild(node);
        node = next;
    }
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UNICODE\"?>\n") + document.toString(2);
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = encoder.encode(text);

    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ESerializer(
            QStringLiteral("Unable to write \"%1\": %2").arg(AFileName, file.errorString()));
}
