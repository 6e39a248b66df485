/*
 * Implements the converter's four directions by walking an object's published properties through
 * Qt's meta-object system and sorting each one into a kind by its meta type. FormToObject and
 * ObjectToForm also recurse into the components a form owns, but only for window controls, and
 * they match each child node by its object name. ObjectToStrings and StringsToObject handle only
 * the properties of the single object they are given. Reading goes through ReadText, which turns a
 * character into its decimal code and a floating-point value into 15 significant digits. Writing
 * goes through Write and WriteChar, which raise when a property refuses its value or a code does
 * not parse.
 */
#include "Localizer.Converter.h"

#include "uComCtrls.h"
#include "uComponents.h"

#include <QMetaProperty>
#include <QObject>

namespace {

// Other covers every type these functions skip, such as integers and booleans.
enum class TPropKind { Text, Char, Float, Class, Other };

TPropKind KindOf(const QMetaProperty& AProperty) {
    const QMetaType type = AProperty.metaType();
    switch (type.id()) {
    case QMetaType::QString:
        return TPropKind::Text;
    case QMetaType::QChar:
        return TPropKind::Char;
    case QMetaType::Double:
    case QMetaType::Float:
        return TPropKind::Float;
    default:
        break;
    }
    // Class means any property that holds a QObject pointer; of these, only the ones that turn out
    // to be list columns are used.
    return type.flags().testFlag(QMetaType::PointerToQObject) ? TPropKind::Class : TPropKind::Other;
}

// The match is by property name alone, whatever the class. Only FormToObject and ObjectToForm
// check it; ObjectToStrings and StringsToObject do not.
bool IsNeverTranslated(const QMetaProperty& AProperty) {
    static const QByteArrayList names = {"HelpKeyword", "HelpFile", "ImeName", "PasswordChar"};
    return names.contains(QByteArray(AProperty.name()));
}

// Adds writability to the stored check, so a stored property that is read-only is still skipped.
bool IsTranslatable(const QObject* AObject, const QMetaProperty& AProperty) {
    return AProperty.isWritable() && IsPropertyStored(AObject, AProperty);
}

// nullptr when the property holds no object or holds an object of another class.
TListColumns* ColumnsOf(const QObject* AObject, const QMetaProperty& AProperty) {
    return qobject_cast<TListColumns*>(AProperty.read(AObject).value<QObject*>());
}

QString ReadText(const QObject* AObject, const QMetaProperty& AProperty, TPropKind AKind) {
    const QVariant value = AProperty.read(AObject);
    switch (AKind) {
    case TPropKind::Char:
        // A character is kept as its UTF-16 code in decimal: 'A' becomes "65", which WriteChar
        // parses back.
        return QString::number(value.value<QChar>().unicode());
    case TPropKind::Float:
        // 15 significant digits, so 0.1 comes out as "0.1". Only ObjectToStrings ever asks for a
        // floating-point value.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

// QMetaProperty::write returns false when the value cannot be converted or set; that becomes an
// EArgumentError naming the property and the object.
void Write(QObject* AObject, const QMetaProperty& AProperty, const QVariant& AValue) {
    if (!AProperty.write(AObject, AValue))
        throw EArgumentError(QStringLiteral("Property \"%1\" of \"%2\" cannot be set")
                                 .arg(QLatin1String(AProperty.name()), AObject->objectName()));
}

// Sets a character property from the decimal code in AText.
void WriteChar(QObject* AObject, const QMetaProperty& AProperty, const QString& AText) {
    bool isNumber = false;
    // Base 10 only: "0x41" fails as not a number, while "-1" and "65536" parse and then fail the
    // range check below.
    const int code = AText.toInt(&isNumber, 10);
    if (!isNumber)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(AText));
    // Codes above 0xFFFF would not fit into one QChar.
    if (code < 0 || code > 0xFFFF)
        throw EConvertError(QStringLiteral("'%1' is not a valid character code").arg(AText));
    Write(AObject, AProperty, QVariant::fromValue(QChar(char16_t(code))));
}

} // namespace

void TLConverter::FormToObject(QObject* AForm, TLObject* AObject) const {
    if (!AForm || !AObject)
        return;
    // The node takes the form's object name; ObjectToForm uses that name through FindObject to
    // match the node back to its component.
    AObject->SetName(AForm->objectName());
    for (const QMetaProperty& property : PublishedProperties(AForm->metaObject())) {
        // The stored check comes before the kind is known, so a property that is not stored is
        // skipped whatever its type.
        if (IsNeverTranslated(property) || !IsPropertyStored(AForm, property))
            continue;
        const TPropKind kind = KindOf(property);
        if (kind == TPropKind::Text || kind == TPropKind::Char) {
            if (!IsTranslatable(AForm, property))
                continue;
            const QString text = ReadText(AForm, property, kind);
            // Empty texts leave no entry, which lets a component with nothing to translate leave
            // no node (see the check after the recursion below).
            if (!text.isEmpty())
                AObject->Props().insert(QString::fromLatin1(property.name()), text);
        } else if (kind == TPropKind::Class) {
            TListColumns* columns = ColumnsOf(AForm, property);
            if (!columns)
                continue;
            // The captions are joined with "|": columns "Name" and "Size" give "Name|Size". Unlike
            // a text, the entry is added even when the result is empty, so a columns property with
            // no columns still makes the node non-empty.
            QString joined;
            for (int i = 0; i < columns->Count(); ++i)
                FStrUtils.Add(joined, columns->Items(i)->Caption(), QStringLiteral("|"));
            AObject->Props().insert(QString::fromLatin1(property.name()), joined);
        }
    }
    // The form's own properties are handled first, so a component that is not a window control
    // still gets its own texts; only its owned components are skipped.
    if (!IsWindowControl(AForm))
        return;
    for (QObject* component : OwnedComponents(AForm)) {
        // Each child is built in a fresh node and is dropped unless it, or something below it,
        // gained an entry.
        std::unique_ptr<TLObject> child = AObject->MakeObject();
        FormToObject(component, child.get());
        if (!child->Props().isEmpty() || child->Objects()->Count() > 0)
            AObject->Objects()->Add(std::move(child));
    }
}

void TLConverter::ObjectToForm(TLObject* AObject, QObject* AForm) const {
    if (!AObject || !AForm)
        return;
    const TLStrings& props = AObject->Props();
    for (const QMetaProperty& property : PublishedProperties(AForm->metaObject())) {
        // Looking up the name first skips every property the tree does not mention before any
        // further checks.
        const auto entry = props.constFind(QString::fromLatin1(property.name()));
        if (entry == props.cend())
            continue;
        if (IsNeverTranslated(property) || !IsPropertyStored(AForm, property))
            continue;
        switch (KindOf(property)) {
        case TPropKind::Char:
            if (IsTranslatable(AForm, property))
                WriteChar(AForm, property, entry.value());
            break;
        case TPropKind::Text:
            if (IsTranslatable(AForm, property))
                Write(AForm, property, entry.value());
            break;
        case TPropKind::Class:
            if (TListColumns* columns = ColumnsOf(AForm, property)) {
                const QStringList pieces = FStrUtils.Split(entry.value(), QStringLiteral("|"));
                // When the piece count differs from the column count, every caption is left
                // unchanged: "A|B" on three columns sets nothing.
                if (pieces.size() == columns->Count())
                    for (int i = 0; i < columns->Count(); ++i)
                        columns->Items(i)->SetCaption(pieces[i]);
            }
            break;
        default:
            break;
        }
    }
    if (!IsWindowControl(AForm))
        return;
    // A component whose name has no node in the tree is left as it is.
    for (QObject* component : OwnedComponents(AForm))
        if (TLObject* child = AObject->FindObject(component->objectName()))
            ObjectToForm(child, component);
}

void TLConverter::ObjectToStrings(QObject* AObject, TLStrings& AStrings) const {
    if (!AObject)
        return;
    for (const QMetaProperty& property : PublishedProperties(AObject->metaObject())) {
        const TPropKind kind = KindOf(property);
        // Floating-point values are collected here, but StringsToObject sets only characters and
        // texts, so they are written out and never read back.
        if (kind != TPropKind::Text && kind != TPropKind::Char && kind != TPropKind::Float)
            continue;
        if (!IsTranslatable(AObject, property))
            continue;
        const QString text = ReadText(AObject, property, kind);
        if (!text.isEmpty())
            AStrings.insert(QString::fromLatin1(property.name()), text);
    }
}

void TLConverter::StringsToObject(const TLStrings& AStrings, QObject* AHolder) const {
    if (!AHolder)
        return;
    for (const QMetaProperty& property : PublishedProperties(AHolder->metaObject())) {
        const auto entry = AStrings.constFind(QString::fromLatin1(property.name()));
        // The never-translated names apply only to forms: here any writable, stored property named
        // in AStrings is set.
        if (entry == AStrings.cend() || !IsTranslatable(AHolder, property))
            continue;
        const TPropKind kind = KindOf(property);
        if (kind == TPropKind::Char)
            WriteChar(AHolder, property, entry.value());
        else if (kind == TPropKind::Text)
            Write(AHolder, property, entry.value());
    }
}
