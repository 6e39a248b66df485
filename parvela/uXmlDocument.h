#pragma once
// The one way the program's XML documents are read and written (settings, language files, the
// module path configuration, the options file).
//
// Reading is bounded: the text is decoded and checked in one streaming pass (characters XML can
// carry, element names, nesting no deeper than the document's format can hold) before any tree
// is built, so a hostile file costs one linear pass. The tree keeps elements, text, comments and
// processing instructions inside the document element; white space between elements is dropped,
// while white space that is an element's whole content is kept, so a value of blanks reads back.
//
// Writing puts out what a document means: the declaration and the element tree with its text,
// never what a parsed file happened to hold besides (comments, processing instructions,
// attributes). A name or text XML cannot carry is refused, and the result is read back before it
// is handed out, so nothing the program writes is refused by its own reader.
#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

// No document of the program needs more than a handful of levels.
constexpr int cXmlMaxDepth = 16;

// The text of a document's bytes: by byte-order mark, by UTF-16/32 byte pattern, by the encoding
// the declaration names (a Unicode name without a mark can only mean UTF-8), else UTF-8. False
// for bytes that are not valid in that encoding.
bool DecodeXmlText(const QByteArray& ABytes, QString& AText);

// The encoding of the text a document starts with (its first bytes suffice); for decoding a
// file piece by piece.
QStringDecoder XmlDecoderFor(const QByteArray& AHead);

// Whether XML 1.0 can carry the text: no control characters but tab, line feed and carriage
// return, no unpaired surrogates, no U+FFFE or U+FFFF.
bool IsXmlText(QStringView AText);
// The text without the characters XML cannot carry.
QString XmlCarriableText(const QString& AText);
// Whether the name is an XML 1.0 element name.
bool IsXmlName(QStringView AName);

// Parses a document; raises EXmlError with the reason, ASourceName, line and column when the
// bytes are not a well-formed document within the rules above. Namespaces are not processed:
// element names are taken as written.
QDomDocument ReadXmlDocument(const QByteArray& AData, const QString& ASourceName,
                             int AMaxDepth = cXmlMaxDepth);
QDomDocument ReadXmlText(const QString& AText, const QString& ASourceName,
                         int AMaxDepth = cXmlMaxDepth);

enum class TXmlTextEncoding { Utf8, Utf16 };

// The document made of the declaration (version "1.0", with AEncodingName when it is not empty)
// and ARoot's element tree, indented by AIndent blanks per level, in AEncoding (UTF-16 little
// endian with a byte-order mark). Raises EXmlError for a name or text XML cannot carry, and when
// the result would not read back.
QByteArray WriteXmlDocument(const QDomElement& ARoot, const QString& AEncodingName,
                            TXmlTextEncoding AEncoding, int AIndent = 2);
