/*
 * Maps a QObject tree to an XML document and back through Qt's meta-object system. PropertiesOf
 * lists the stored properties of a supported kind, once per class, and caches them. WriteObject
 * and ReadObject walk those properties, recursing into object properties and into collection
 * items, while WriteProperty and ReadProperty turn each scalar into text and back. Each object is
 * an element, each property a child element named after it, and each collection item an Item
 * element; optional callbacks can observe or take over each object and each property. Loading
 * replaces the document and resets the current node, so the next Serialize or Deserialize starts
 * at the new root.
 */
#include "uDXMLSerializer.h"

#include "intf_Parvela.h"
#include "uXmlDocument.h"

#include <QFile>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSaveFile>
#include <limits>
#include <optional>

namespace {

// Name used for every collection item when writing; reading accepts any child node as an item.
const QString ItemElement = QStringLiteral("Item");
// Name of the document element that a new or emptied document gets.
const QString RootElement = QStringLiteral("Root");

// Decides how a property's value becomes text; KindOf chooses it once per property, and
// TPropertyInfo caches the result.
enum class TPropertyKind {
    Integer,
    Unsigned,
    Boolean,
    Enumeration,
    Set,
    Float,
    DateTime,
    String,
    Bytes,
    Character,
    Variant,
    StringList,
    Object
};

// Counts a class as Qt's own when its name is Q followed by a capital letter, e.g. QObject; a
// program class named that way counts too.
bool IsQtClass(const QMetaObject* AClass) {
    const char* name = AClass->className();
    return name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z';
}

// The kinds that take part; 64-bit integers, pointers, records and the like do not.
std::optional<TPropertyKind> KindOf(const QMetaProperty& AProperty) {
    // Flags are tested before enumerations, because a flag property is also an enum type to the
    // meta-object.
    if (AProperty.isFlagType())
        return TPropertyKind::Set;
    if (AProperty.isEnumType())
        return TPropertyKind::Enumeration;
    const QMetaType type = AProperty.metaType();
    // Any pointer to a QObject-derived class counts as a nested object, whatever the class.
    if (type.flags().testFlag(QMetaType::PointerToQObject))
        return TPropertyKind::Object;
    switch (type.id()) {
    case QMetaType::Bool:
        return TPropertyKind::Boolean;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
        return TPropertyKind::Integer;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return TPropertyKind::Unsigned;
    // long takes part only where it fits in 32 bits; where long is 8 bytes, such a property is not
    // stored at all.
    case QMetaType::Long:
        if (sizeof(long) <= 4)
            return TPropertyKind::Integer;
        return std::nullopt;
    case QMetaType::ULong:
        if (sizeof(unsigned long) <= 4)
            return TPropertyKind::Unsigned;
        return std::nullopt;
    case QMetaType::Double:
    case QMetaType::Float:
        return TPropertyKind::Float;
    case QMetaType::QDateTime:
        return TPropertyKind::DateTime;
    case QMetaType::QString:
        return TPropertyKind::String;
    case QMetaType::QByteArray:
        return TPropertyKind::Bytes;
    case QMetaType::QChar:
    case QMetaType::Char:
    case QMetaType::Char16:
        return TPropertyKind::Character;
    case QMetaType::QVariant:
        return TPropertyKind::Variant;
    case QMetaType::QStringList:
        return TPropertyKind::StringList;
    default:
        return std::nullopt;
    }
}

// ReadProperty accepts this spelling in any letter case.
QString BoolToStr(bool AValue) {
    return AValue ? QStringLiteral("True") : QStringLiteral("False");
}

// Always throws; the message names the text, the expected kind and the property.
[[noreturn]] void ConvertError(const QString& AText, const char* AWhat, const QString& AName) {
    throw EConvertError(QStringLiteral("'%1' is not a valid %2 value for the property %3")
                            .arg(AText, QLatin1String(AWhat), AName));
}

// The enumeration's value whose name is ANname; the exact spelling first, then ignoring case.
std::optional<int> EnumValueOf(const QMetaEnum& AEnum, const QString& AName) {
    // The exact key is tried first, so keys that differ only in case still resolve to the right
    // value; the case-insensitive scan then takes the first match in declaration order.
    const QByteArray key = AName.toUtf8();
    bool ok = false;
    const int value = AEnum.keyToValue(key.constData(), &ok);
    if (ok)
        return value;
    for (int i = 0; i < AEnum.keyCount(); ++i)
        if (QString::compare(QLatin1String(AEnum.key(i)), AName, Qt::CaseInsensitive) == 0)
            return AEnum.value(i);
    return std::nullopt;
}

// Example: 4 gives 4 & 3 == 0, so true; 6 gives 6 & 5 == 4, so false; 0 is excluded.
bool IsSingleBit(int AValue) {
    return AValue != 0 && (AValue & (AValue - 1)) == 0;
}

// Only keys of a single bit are written, so combined keys never appear, and a set bit with no key
// of its own is dropped. Example: keys A=1, B=2 and AB=3 with value 3 give "A,B".
QString SetToStr(const QMetaEnum& AEnum, int AValue) {
    QStringList names;
    for (int i = 0; i < AEnum.keyCount(); ++i) {
        const int member = AEnum.value(i);
        if (IsSingleBit(member) && (AValue & member) == member)
            names.append(QLatin1String(AEnum.key(i)));
    }
    return names.join(u',');
}

// Accepts an optional pair of brackets and blanks around names, and ORs in each name's bits,
// including those of combined keys. Example: "[A, B]" with A=1 and B=2 gives 3. An empty text
// gives 0, and one unknown name makes the whole text invalid.
std::optional<int> StrToSet(const QMetaEnum& AEnum, QString AText) {
    AText = AText.trimmed();
    if (AText.startsWith(u'[') && AText.endsWith(u']'))
        AText = AText.mid(1, AText.size() - 2);
    int result = 0;
    for (const QString& part : AText.split(u',', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        const std::optional<int> member = EnumValueOf(AEnum, name);
        if (!member)
            return std::nullopt;
        result |= *member;
    }
    return result;
}

// Inclusive bounds that a read integer must fall in for its declared type; int and a 4-byte long
// fall to the default. ULong shares UInt's bounds because only a 4-byte unsigned long gets this
// far.
std::pair<qint64, qint64> RangeOf(int ATypeId) {
    switch (ATypeId) {
    case QMetaType::Short:
        return {std::numeric_limits<short>::min(), std::numeric_limits<short>::max()};
    case QMetaType::SChar:
        return {std::numeric_limits<signed char>::min(), std::numeric_limits<signed char>::max()};
    case QMetaType::UShort:
        return {0, std::numeric_limits<unsigned short>::max()};
    case QMetaType::UChar:
        return {0, std::numeric_limits<unsigned char>::max()};
    case QMetaType::UInt:
    case QMetaType::ULong:
        return {0, std::numeric_limits<unsigned int>::max()};
    default:
        return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    }
}

// Invalid and null variants write no text. Floats, date-times and booleans use the same forms as
// properties of those kinds; any other type uses QVariant's own text conversion.
QString VariantToStr(const QVariant& AValue) {
    if (!AValue.isValid() || AValue.isNull())
        return QString();
    switch (AValue.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return XmlFloatToStr(AValue.toDouble());
    case QMetaType::QDateTime:
        return XmlDateTimeToStr(AValue.toDateTime());
    case QMetaType::Bool:
        return BoolToStr(AValue.toBool());
    default:
        return AValue.toString();
    }
}

// True for a text node that holds only whitespace, such as the indentation between elements.
bool IsBlankText(const QDomNode& ANode) {
    return ANode.isText() && QStringView(ANode.nodeValue()).trimmed().isEmpty();
}

// The text of an element that is to hold a scalar value.
QString ScalarText(const QDomElement& AElement) {
    // A child element means the document has structure where a value belongs, so reading stops
    // with an error instead of taking the joined text.
    if (!AElement.firstChildElement().isNull())
        throw EXmlError(QStringLiteral("Element \"%1\" does not contain a single text node")
                            .arg(AElement.tagName()));
    return AElement.text();
}

} // namespace

// The name is converted to a QString once here, not on every read and write; Writable decides
// whether a scalar property takes part.
struct TDXMLSerializer::TPropertyInfo {
    QMetaProperty Property;
    QString Name;
    TPropertyKind Kind;
    bool Writable;
};

// The new document holds an xml declaration and an empty Root element.
TDXMLSerializer::TDXMLSerializer(TDXMLEncoding AEncoding)
    : FEncoding(AEncoding), FDeclared(AEncoding) {
    QString declaration = QStringLiteral("version=\"1.0\"");
    // xeUnknown gives a declaration with only the version.
    if (AEncoding != xeUnknown)
        declaration += QStringLiteral(" encoding=\"%1\"").arg(EncodingAsStr());
    FDoc.appendChild(FDoc.createProcessingInstruction(QStringLiteral("xml"), declaration));
    FDoc.appendChild(FDoc.createElement(RootElement));
}

TDXMLSerializer::~TDXMLSerializer() = default;

QString TDXMLSerializer::EncodingAsStr() const {
    return DeclaredEncodingName(FEncoding);
}

// xeUnknown yields an empty name.
QString DeclaredEncodingName(TDXMLEncoding AEncoding) {
    switch (AEncoding) {
    case xeUnicode:
        return QStringLiteral("Unicode");
    case xeUtf8:
        return QStringLiteral("UTF-8");
    case xeUnknown:
        break;
    }
    return QString();
}

const std::vector<TDXMLSerializer::TPropertyInfo>&
TDXMLSerializer::PropertiesOf(const QMetaObject* AClass) {
    // On a hit, returns the list made the first time. The shared_ptr keeps the vector at a fixed
    // address when the hash grows, so references already handed out stay valid.
    auto found = FClassCache.constFind(AClass);
    if (found != FClassCache.constEnd())
        return **found;
    // Properties declared by Qt's own classes are not published.
    int first = AClass->propertyCount();
    // Climbs while the class is not Qt's own, so first ends at the property offset of the highest
    // program class. Example: TProfileSettings derives directly from QObject, so its own
    // properties are kept and QObject's objectName is skipped.
    for (const QMetaObject* c = AClass; c && !IsQtClass(c); c = c->superClass())
        first = c->propertyOffset();
    auto list = std::make_shared<std::vector<TPropertyInfo>>();
    for (int i = first; i < AClass->propertyCount(); ++i) {
        const QMetaProperty property = AClass->property(i);
        const std::optional<TPropertyKind> kind = KindOf(property);
        // Properties of an unsupported kind, and those declared STORED false, take part in neither
        // writing nor reading.
        if (!kind || !property.isStored())
            continue;
        list->push_back(
            {property, QString::fromLatin1(property.name()), *kind, property.isWritable()});
    }
    FClassCache.insert(AClass, list);
    return *list;
}

// The current node is the document element unless it has been set; loading resets it to null, so
// the next call picks up the new root.
QDomElement TDXMLSerializer::TakeNode() {
    if (FNode.isNull()) {
        FNode = FDoc.documentElement();
        if (FNode.isNull()) // an emptied document gets its element back
            FNode = FDoc.appendChild(FDoc.createElement(RootElement)).toElement();
    }
    return FNode;
}

void TDXMLSerializer::Serialize(QObject* AObject) {
    // Callbacks get FMainObject as the top object even while nested objects are written.
    FMainObject = AObject;
    if (!AObject)
        return;
    QDomElement node = TakeNode();
    // The old content is removed, so a second save through the same serializer does not append
    // another copy.
    while (node.hasChildNodes())
        node.removeChild(node.firstChild());
    WriteObject(AObject, node);
}

void TDXMLSerializer::WriteObject(QObject* AObject, QDomElement& AElement) {
    // String lists and collections bypass the object-level FObjSerialize callback, but
    // FObjSerialized below still runs for them.
    auto* strings = qobject_cast<TDStrings*>(AObject);
    auto* collection = qobject_cast<TDCollection*>(AObject);
    bool skip = false;
    if (!strings && !collection && FObjSerialize)
        FObjSerialize(this, FMainObject, AObject, AElement, skip);
    if (!skip && AObject) {
        if (strings) {
            // A string list becomes one text node of comma text; an empty list writes none, which
            // leaves an empty element.
            const QString text = XmlSafeText(strings->CommaText());
            if (!text.isEmpty())
                AElement.appendChild(FDoc.createTextNode(text));
        } else if (collection) {
            // Each item gets an Item element and is written recursively with its own properties;
            // the collection's own published properties follow the items.
            for (int i = 0; i < collection->Count(); ++i) {
                QDomElement item = FDoc.createElement(ItemElement);
                AElement.appendChild(item);
                WriteObject(collection->ItemObject(i), item);
            }
        }
        for (const TPropertyInfo& property : PropertiesOf(AObject->metaObject())) {
            // Scalars without a setter are skipped because they could not be read back; object
            // properties are kept because reading fills the existing object through its getter.
            if (property.Kind != TPropertyKind::Object && !property.Writable)
                continue;
            // The property callback may write the element itself and set skipProperty;
            // FPropSerialized runs either way.
            bool skipProperty = false;
            if (FPropSerialize)
                FPropSerialize(this, AObject, property.Name, AElement, skipProperty);
            if (!skipProperty)
                WriteProperty(AObject, property, AElement);
            if (FPropSerialized)
                FPropSerialized(this, AObject, property.Name, AElement);
        }
    }
    // Also runs when the object callback set skip or AObject is null.
    if (FObjSerialized)
        FObjSerialized(this, AObject, AElement);
}

void TDXMLSerializer::WriteProperty(QObject* AObject, const TPropertyInfo& AProperty,
                                    QDomElement& AParent) {
    // The element is added before the value is known, so an empty value still leaves an empty
    // element, which reads back as empty text.
    QDomElement element = FDoc.createElement(AProperty.Name);
    AParent.appendChild(element);
    const QVariant value = AProperty.Property.read(AObject);
    QString text;
    switch (AProperty.Kind) {
    case TPropertyKind::Object:
        // A null object writes an empty element.
        WriteObject(value.value<QObject*>(), element);
        return;
    case TPropertyKind::Integer:
        text = QString::number(value.toLongLong());
        break;
    case TPropertyKind::Unsigned:
        text = QString::number(value.toULongLong());
        break;
    case TPropertyKind::Boolean:
        text = BoolToStr(value.toBool());
        break;
    case TPropertyKind::Enumeration: {
        const int ordinal = value.toInt();
        // A value without a key of its own is written as its number.
        const char* key = AProperty.Property.enumerator().valueToKey(ordinal);
        text = key ? QString::fromLatin1(key) : QString::number(ordinal);
        break;
    }
    case TPropertyKind::Set:
        text = SetToStr(AProperty.Property.enumerator(), value.toInt());
        break;
    case TPropertyKind::Float:
        text = XmlFloatToStr(value.toDouble());
        break;
    case TPropertyKind::DateTime:
        text = XmlDateTimeToStr(value.toDateTime());
        break;
    case TPropertyKind::String:
        text = value.toString();
        break;
    case TPropertyKind::Bytes:
        text = QString::fromUtf8(value.toByteArray());
        break;
    case TPropertyKind::Character:
        // Characters are written as their numeric code, e.g. 'A' as 65, so blanks and control
        // characters survive as text.
        if (value.metaType().id() == QMetaType::Char)
            text = QString::number(static_cast<unsigned char>(value.value<char>()));
        else if (value.metaType().id() == QMetaType::Char16)
            text = QString::number(static_cast<unsigned>(value.value<char16_t>()));
        else
            text = QString::number(value.value<QChar>().unicode());
        break;
    case TPropertyKind::Variant:
        text = VariantToStr(value);
        break;
    case TPropertyKind::StringList:
        text = StringsToCommaText(value.toStringList());
        break;
    }
    // The text passes through XmlSafeText before it becomes a node; when the result is empty, no
    // text node is added.
    text = XmlSafeText(text);
    if (!text.isEmpty())
        element.appendChild(FDoc.createTextNode(text));
}

void TDXMLSerializer::Deserialize(QObject* AObject) {
    // The callbacks receive this as the top object throughout the read.
    FMainObject = AObject;
    if (!AObject)
        return;
    ReadObject(AObject, TakeNode());
}

void TDXMLSerializer::ReadObject(QObject* AObject, const QDomNode& ANode) {
    auto* strings = qobject_cast<TDStrings*>(AObject);
    auto* collection = qobject_cast<TDCollection*>(AObject);
    // A non-element child of a collection gives a null element here; having no children, it reads
    // nothing into its new item.
    const QDomElement element = ANode.toElement();
    bool skip = false;
    if (!strings && !collection && FObjDeserialize)
        FObjDeserialize(this, FMainObject, AObject, element, skip);
    // An element without children is taken to hold nothing, so the object keeps all its current
    // values; FObjDeserialized still runs.
    if (!skip && ANode.hasChildNodes()) {
        if (strings) {
            // element.text() joins all nested text, and the list is rebuilt from that whole
            // content.
            strings->SetCommaText(element.text());
        } else if (collection) {
            // Every child node makes an item, whatever its name or kind; blanks are layout.
            for (QDomNode child = ANode.firstChild(); !child.isNull(); child = child.nextSibling())
                if (!IsBlankText(child))
                    ReadObject(collection->AddItem(), child);
        }
        for (const TPropertyInfo& property : PropertiesOf(AObject->metaObject())) {
            if (property.Kind != TPropertyKind::Object && !property.Writable)
                continue;
            // Only the first child element with the property's name is read. Further ones, and
            // elements that name no property, are ignored, so documents with unknown or removed
            // properties still load.
            const QDomElement child = ANode.firstChildElement(property.Name);
            if (child.isNull())
                continue; // keeps the value it has
            bool skipProperty = false;
            if (FPropDeserialize)
                FPropDeserialize(this, AObject, property.Name, child, skipProperty);
            if (!skipProperty)
                ReadProperty(AObject, property, child);
        }
    }
    if (FObjDeserialized)
        FObjDeserialized(this, AObject, element);
}

void TDXMLSerializer::ReadProperty(QObject* AObject, const TPropertyInfo& AProperty,
                                   const QDomElement& AElement) {
    const QMetaProperty& meta = AProperty.Property;
    if (AProperty.Kind == TPropertyKind::Object) {
        // An object property is filled in place; a null target leaves its element unread.
        if (QObject* target = meta.read(AObject).value<QObject*>())
            ReadObject(target, AElement);
        return;
    }
    const QString text = ScalarText(AElement);
    const QString& name = AProperty.Name;
    QVariant value;
    switch (AProperty.Kind) {
    // Already handled above; listed here so the switch covers every kind.
    case TPropertyKind::Object:
        return;
    case TPropertyKind::Integer:
    case TPropertyKind::Unsigned:
    case TPropertyKind::Character: {
        bool ok = false;
        // Parsed as a 64-bit base-10 number, so values beyond the declared type fail the range
        // check instead of wrapping. Example: "300" for a UChar property fails against 0..255.
        const qint64 number = text.trimmed().toLongLong(&ok, 10);
        const int typeId = meta.metaType().id();
        qint64 low = 0;
        qint64 high = 0;
        // Character codes must lie in 0..255 for char and in 0..0xFFFF otherwise.
        if (AProperty.Kind == TPropertyKind::Character)
            high = typeId == QMetaType::Char ? 0xFF : 0xFFFF;
        else
            std::tie(low, high) = RangeOf(typeId);
        if (!ok || number < low || number > high)
            ConvertError(text,
                         AProperty.Kind == TPropertyKind::Character ? "character code" : "integer",
                         name);
        // Character types get a variant of their own type; the others get a 64-bit variant, which
        // write converts to the property's type.
        if (typeId == QMetaType::Char)
            value = QVariant::fromValue(static_cast<char>(number));
        else if (typeId == QMetaType::Char16)
            value = QVariant::fromValue(static_cast<char16_t>(number));
        else if (typeId == QMetaType::QChar)
            value = QVariant::fromValue(QChar(static_cast<char16_t>(number)));
        else
            value = QVariant(number);
        break;
    }
    case TPropertyKind::Boolean: {
        const QString word = text.trimmed();
        // Letter case is ignored, so "true" and "TRUE" both read, while numbers such as 1 do not.
        if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            value = true;
        else if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            value = false;
        else
            ConvertError(text, "Boolean", name);
        break;
    }
    case TPropertyKind::Enumeration: {
        const std::optional<int> ordinal = EnumValueOf(meta.enumerator(), text.trimmed());
        if (!ordinal)
            ConvertError(text, "enumeration", name);
        value = *ordinal;
        break;
    }
    case TPropertyKind::Set: {
        const std::optional<int> members = StrToSet(meta.enumerator(), text);
        if (!members)
            ConvertError(text, "set", name);
        value = *members;
        break;
    }
    case TPropertyKind::Float:
        // The inner conversion error is replaced by one that names the property.
        try {
            value = XmlStrToFloat(text);
        } catch (const EConvertError&) {
            ConvertError(text, "floating point", name);
        }
        break;
    case TPropertyKind::DateTime:
        try {
            value = XmlStrToDateTime(text);
        } catch (const EConvertError&) {
            ConvertError(text, "date and time", name);
        }
        break;
    case TPropertyKind::String:
        value = text;
        break;
    case TPropertyKind::Bytes:
        value = text.toUtf8();
        break;
    case TPropertyKind::StringList:
        value = CommaTextToStrings(text);
        break;
    case TPropertyKind::Variant: {
        // The kind of the value the property holds now decides the conversion.
        const int current = meta.read(AObject).metaType().id();
        // Any other current type, including an unset variant, stores the text as a string, so an
        // integer written earlier reads back as text.
        try {
            if (current == QMetaType::QDateTime)
                value = QVariant::fromValue(XmlStrToDateTime(text));
            else if (current == QMetaType::Double || current == QMetaType::Float)
                value = QVariant::fromValue(XmlStrToFloat(text));
            else
                value = QVariant::fromValue(text);
        } catch (const EConvertError&) {
            ConvertError(text, "variant", name);
        }
        break;
    }
    }
    // write fails when the value cannot be converted to the property's type; the error then names
    // that type.
    if (!meta.write(AObject, value))
        ConvertError(text, meta.typeName(), name);
}

// Both the open and the read are checked, so a file that opens but fails mid-read raises
// EFileException instead of parsing partial bytes.
void TDXMLSerializer::LoadFromFile(const QString& AFileName) {
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileException(
            QStringLiteral("Unable to read \"%1\": %2").arg(AFileName, file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFileException(
            QStringLiteral("Unable to read \"%1\": %2").arg(AFileName, file.errorString()));
    LoadFromBytes(data, AFileName);
}

// If ReadXmlDocument throws, FDoc and FNode are left as they were.
void TDXMLSerializer::LoadFromBytes(const QByteArray& AData, const QString& ASourceName) {
    FDoc = ReadXmlDocument(AData, ASourceName);
    // Resets the current node so that TakeNode picks up the new root.
    FNode = QDomElement();
}

QByteArray TDXMLSerializer::SaveToBytes() const {
    // The declaration is the one this serializer was made with, whatever a loaded file said:
    // the text is written in that encoding.
    return WriteXmlDocument(FDoc.documentElement(), DeclaredEncodingName(FDeclared),
                            FDeclared == xeUnicode ? TXmlTextEncoding::Utf16
                                                   : TXmlTextEncoding::Utf8);
}

// The file is replaced only on commit, so a failed write leaves any earlier file whole.
void TDXMLSerializer::SaveToFile(const QString& AFileName) const {
    const QByteArray data = SaveToBytes();
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw EFileException(
            QStringLiteral("Unable to write \"%1\": %2").arg(AFileName, file.errorString()));
}
