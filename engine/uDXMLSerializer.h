#pragma once
// Writes an object's published properties into an XML document and reads them back, driven by
// the meta-object system: one element per property, named after it, nested elements for
// object-valued properties and one "Item" element per item of a collection.
//
// Published properties are the Q_PROPERTYs of the project's own classes, ancestors first, each
// class's own in declaration order; properties declared by Qt's classes (objectName) are not.
#include "uExceptions.h"

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// An ordered list of items of one class that can append a new item with its defaults. The
// serializer writes and reads its items besides its own published properties.
class TDCollection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual int Count() const = 0;
    virtual QObject* ItemObject(int AIndex) const = 0;
    // Appends a new item with its defaults and returns it; the collection owns it.
    virtual QObject* AddItem() = 0;
    // Removes and destroys every item.
    virtual void Clear() = 0;
};

// A collection owning items of class TItem (a QObject with a default constructor).
template <class TItem> class TDOwnedCollection : public TDCollection {
public:
    using TDCollection::TDCollection;

    int Count() const override { return int(FItems.size()); }
    // Zero-based; an index outside the list is an argument error.
    TItem* Items(int AIndex) const {
        if (AIndex < 0 || AIndex >= Count())
            throw EArgumentError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
        return FItems[std::size_t(AIndex)].get();
    }
    TItem* Add() {
        FItems.push_back(std::make_unique<TItem>());
        return FItems.back().get();
    }
    QObject* ItemObject(int AIndex) const override { return Items(AIndex); }
    QObject* AddItem() override { return Add(); }
    void Clear() override { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TItem>> FItems;
};

// A string list as an object: written as the element's comma text.
class TDStrings : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const QStringList& Strings() const { return FStrings; }
    QStringList& Strings() { return FStrings; }
    void SetStrings(const QStringList& AValue) { FStrings = AValue; }
    QString CommaText() const;
    void SetCommaText(const QString& AValue);

private:
    QStringList FStrings;
};

// Text forms of the values, independent of the user's locale.
//
// Items joined by commas; an item with a blank, a control character, a comma or a double quote
// is enclosed in double quotes with inner double quotes doubled. A list holding only an empty
// item is written as "" so that it reads back as one item.
QString StringsToCommaText(const QStringList& AStrings);
// Quoted items are taken whole; unquoted blanks separate items as commas do.
QStringList CommaTextToStrings(const QString& AText);
// Up to 15 significant digits, "." as decimal separator, exponent as in 1E20 and 1E-5.
QString XmlFloatToStr(double AValue);
// Raises EConvertError for text that is not such a number.
double XmlStrToFloat(const QString& AText);
// Local time as yyyy-mm-ddThh:nn:ss.zzz followed by the UTC offset (+hh:mm) or "Z"; an invalid
// date-time gives the empty text.
QString XmlDateTimeToStr(const QDateTime& AValue);
// Applies any UTC offset in the text and returns local time; text without an offset is local
// time already. The empty text gives an invalid date-time; other bad text raises EConvertError.
QDateTime XmlStrToDateTime(const QString& AText);

// The text without the characters XML 1.0 cannot carry (control characters other than tab,
// line feed and carriage return, unpaired surrogates, U+FFFE, U+FFFF); a document holding them
// could not be read back.
QString XmlSafeText(const QString& AText);

// The declared encoding of a new document.
enum TDXMLEncoding { xeUnknown, xeUnicode, xeUtf8 };
// The name declared for the encoding: empty, "Unicode" or "UTF-8".
QString DeclaredEncodingName(TDXMLEncoding AEncoding);

class TDXMLSerializer;

// Hook events; ASender is always the serializer. A handler sets the skip flag to skip.
using TObjectSerialize =
    std::function<void(TDXMLSerializer* ASender, QObject* AMainObject, QObject* AObject,
                       const QDomElement& AParentNode, bool& ASkipObject)>;
using TObjectSerialized =
    std::function<void(TDXMLSerializer* ASender, QObject* AObject, const QDomElement& AParentNode)>;
using TPropertySerialize =
    std::function<void(TDXMLSerializer* ASender, QObject* AObject, const QString& APropertyName,
                       const QDomElement& AParentNode, bool& ASkipProperty)>;
using TPropertySerialized =
    std::function<void(TDXMLSerializer* ASender, QObject* AObject, const QString& APropertyName,
                       const QDomElement& AParentNode)>;
using TObjectDeserialize =
    std::function<void(TDXMLSerializer* ASender, QObject* AMainObject, QObject* AObject,
                       const QDomElement& ANode, bool& ASkipObject)>;
using TObjectDeserialized =
    std::function<void(TDXMLSerializer* ASender, QObject* AObject, const QDomElement& ANode)>;
// AProperty is the object that owns the property; ANode the property's element.
using TPropertyDeserialize =
    std::function<void(TDXMLSerializer* ASender, QObject* AProperty, const QString& APropertyName,
                       const QDomElement& ANode, bool& ASkipProperty)>;

class TDXMLSerializer {
public:
    // A new document: declaration version "1.0" with the encoding's name (none for
    // xeUnknown) and the document element "Root".
    explicit TDXMLSerializer(TDXMLEncoding AEncoding);
    ~TDXMLSerializer();
    TDXMLSerializer(const TDXMLSerializer&) = delete;
    TDXMLSerializer& operator=(const TDXMLSerializer&) = delete;

    // Writes AObject under Node, replacing what was there. Raises no errors of its own.
    void Serialize(QObject* AObject);
    // Reads AObject's properties from Node. Text a property cannot take raises EConvertError,
    // an element holding elements where text belongs raises EXmlError; properties read before
    // keep their new values.
    void Deserialize(QObject* AObject);

    QDomDocument& XMLDoc() { return FDoc; }
    const QDomDocument& XMLDoc() const { return FDoc; }

    // Replaces the document with the file's; EFileException when it cannot be read, EXmlError
    // when it is not a well-formed document within the program's reading rules (see
    // uXmlDocument.h). Node is emptied, so the new document element is taken next.
    void LoadFromFile(const QString& AFileName);
    void LoadFromBytes(const QByteArray& AData, const QString& ASourceName);
    // The declaration made by the constructor and the document element's tree, as indented
    // text in that encoding (UTF-16 for "Unicode"). EXmlError when it would not read back.
    QByteArray SaveToBytes() const;
    // Writes a temporary file beside AFileName and renames it over the old one, so the old
    // file stays whole when writing fails; EFileException then.
    void SaveToFile(const QString& AFileName) const;

    TDXMLEncoding Encoding() const { return FEncoding; }
    // Changes EncodingAsStr only; the document keeps the declaration it was created with.
    void SetEncoding(TDXMLEncoding AValue) { FEncoding = AValue; }
    QString EncodingAsStr() const;

    // The element the main object is written under and read from; when empty, the document
    // element is taken at the next Serialize or Deserialize and kept.
    const QDomElement& Node() const { return FNode; }
    void SetNode(const QDomElement& AValue) { FNode = AValue; }

    QObject* MainObject() const { return FMainObject; }

    const TObjectSerialize& ObjectSerialize() const { return FObjSerialize; }
    void SetObjectSerialize(TObjectSerialize AValue) { FObjSerialize = std::move(AValue); }
    const TPropertySerialize& PropertySerialize() const { return FPropSerialize; }
    void SetPropertySerialize(TPropertySerialize AValue) { FPropSerialize = std::move(AValue); }
    const TObjectSerialized& ObjectSerialized() const { return FObjSerialized; }
    void SetObjectSerialized(TObjectSerialized AValue) { FObjSerialized = std::move(AValue); }
    const TPropertySerialized& PropertySerialized() const { return FPropSerialized; }
    void SetPropertySerialized(TPropertySerialized AValue) { FPropSerialized = std::move(AValue); }
    const TObjectDeserialize& ObjectDeserialize() const { return FObjDeserialize; }
    void SetObjectDeserialize(TObjectDeserialize AValue) { FObjDeserialize = std::move(AValue); }
    const TObjectDeserialized& ObjectDeserialized() const { return FObjDeserialized; }
    void SetObjectDeserialized(TObjectDeserialized AValue) { FObjDeserialized = std::move(AValue); }
    const TPropertyDeserialize& PropertyDeserialize() const { return FPropDeserialize; }
    void SetPropertyDeserialize(TPropertyDeserialize AValue) {
        FPropDeserialize = std::move(AValue);
    }

    struct TPropertyInfo;

private:
    const std::vector<TPropertyInfo>& PropertiesOf(const QMetaObject* AClass);
    QDomElement TakeNode();
    void WriteObject(QObject* AObject, QDomElement& AElement);
    void WriteProperty(QObject* AObject, const TPropertyInfo& AProperty, QDomElement& AParent);
    void ReadObject(QObject* AObject, const QDomNode& ANode);
    void ReadProperty(QObject* AObject, const TPropertyInfo& AProperty,
                      const QDomElement& AElement);

    QDomDocument FDoc;
    QObject* FMainObject = nullptr; // not owned
    TObjectSerialize FObjSerialize;
    TPropertySerialize FPropSerialize;
    TObjectSerialized FObjSerialized;
    TPropertySerialized FPropSerialized;
    TObjectDeserialize FObjDeserialize;
    TObjectDeserialized FObjDeserialized;
    TPropertyDeserialize FPropDeserialize;
    TDXMLEncoding FEncoding;
    const TDXMLEncoding FDeclared; // the encoding given to the constructor
    QDomElement FNode;
    // The properties taking part, per class, worked out once.
    QHash<const QMetaObject*, std::shared_ptr<const std::vector<TPropertyInfo>>> FClassCache;
};
