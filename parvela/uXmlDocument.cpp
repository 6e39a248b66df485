/*
 * Reads a document in two passes over decoded text, and writes a tree as text that is read back
 * before it is handed out. Reading decodes the bytes, then CheckDocument streams through them with
 * QXmlStreamReader and throws EXmlError for the first fault. BuildDocument then rebuilds the same
 * stream into a QDomDocument without checking again. Writing serializes the element tree
 * iteratively with escaping and indentation, passes the result through ReadXmlText, and only then
 * encodes it as UTF-8 or UTF-16.
 */
#include "uXmlDocument.h"

#include "uExceptions.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <vector>

namespace {

// The ASCII-compatible encoding named in the XML declaration, if any.
QByteArray DeclaredEncoding(const QByteArray& AHead) {
    // Only the first 256 bytes are looked at, read as Latin-1 so that every byte maps to one
    // character; the declaration must open the text, with only white space before it.
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*?encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(AHead.left(256)));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

// The length of the character at AAt (2 for a surrogate pair), 0 when XML cannot carry it.
qsizetype XmlCharLength(QStringView AText, qsizetype AAt) {
    // A high surrogate followed by a low one counts 2; a lone surrogate of either kind counts 0, a
    // low one because 0xDC00–0xDFFF lies outside both allowed ranges. U+FFFE and U+FFFF count 0,
    // and U+00E9 counts 1.
    const char16_t u = AText[AAt].unicode();
    if (QChar::isHighSurrogate(u))
        return AAt + 1 < AText.size() && AText[AAt + 1].isLowSurrogate() ? 2 : 0;
    const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) ||
                         (u >= 0xE000 && u <= 0xFFFD);
    return allowed ? 1 : 0;
}

// Both ends of each range are included.
bool InRanges(char32_t AChar, std::initializer_list<std::pair<char32_t, char32_t>> ARanges) {
    for (const auto& [low, high] : ARanges)
        if (AChar >= low && AChar <= high)
            return true;
    return false;
}

// The NameStartChar ranges of XML 1.0.
bool IsNameStartChar(char32_t c) {
    return InRanges(c, {{':', ':'},
                        {'A', 'Z'},
                        {'_', '_'},
                        {'a', 'z'},
                        {0xC0, 0xD6},
                        {0xD8, 0xF6},
                        {0xF8, 0x2FF},
                        {0x370, 0x37D},
                        {0x37F, 0x1FFF},
                        {0x200C, 0x200D},
                        {0x2070, 0x218F},
                        {0x2C00, 0x2FEF},
                        {0x3001, 0xD7FF},
                        {0xF900, 0xFDCF},
                        {0xFDF0, 0xFFFD},
                        {0x10000, 0xEFFFF}});
}

// NameChar adds '-', '.', the digits, U+00B7 and the combining ranges to the start characters.
bool IsNameChar(char32_t c) {
    return IsNameStartChar(c) ||
           InRanges(c, {{'-', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}});
}

// Marked noreturn so callers can treat the line after a Refuse as unreachable, as the
// EntityReference case does.
[[noreturn]] void Refuse(const QString& AReason, const QString& ASource, qint64 ALine,
                         qint64 AColumn) {
    throw EXmlError(QStringLiteral("%1 (%2, line %3, column %4)")
                        .arg(AReason, ASource)
                        .arg(ALine)
                        .arg(AColumn));
}

// The first pass: everything the tree builder relies on, in one streaming pass without a tree.
void CheckDocument(const QString& AText, const QString& ASource, int AMaxDepth) {
    // The column is the distance from the last line feed before i, in UTF-16 units: for "a\n"
    // followed by U+0001, i is 2, the line is 2 and the column is 2 − 1 = 1; without a line feed
    // lastIndexOf gives −1, so the column is i + 1.
    for (qsizetype i = 0; i < AText.size();) {
        const qsizetype length = XmlCharLength(AText, i);
        if (length == 0) {
            const qsizetype line = AText.left(i).count(u'\n') + 1;
            // The code unit is shown as four hexadecimal digits with leading zeros, so U+0001
            // appears as "U+0001".
            Refuse(QStringLiteral("The text holds a character XML cannot carry (U+%1)")
                       .arg(AText[i].unicode(), 4, 16, QLatin1Char('0')),
                   ASource, line, i - AText.lastIndexOf(u'\n', i));
        }
        i += length;
    }
    // Without namespace processing, a name like "a:b" is one qualified name and an unbound prefix
    // is no error.
    QXmlStreamReader reader(AText);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // The document element is depth 1, so a limit of 16 accepts 16 levels and refuses the
            // 17th, before its name is looked at.
            if (++depth > AMaxDepth)
                Refuse(QStringLiteral("Elements are nested deeper than %1 levels").arg(AMaxDepth),
                       ASource, reader.lineNumber(), reader.columnNumber());
            // Names are checked with this file's own rule, the same one CheckedName applies when
            // writing.
            if (!IsXmlName(reader.qualifiedName()))
                Refuse(QStringLiteral("\"%1\" is not an element name")
                           .arg(reader.qualifiedName().toString()),
                       ASource, reader.lineNumber(), reader.columnNumber());
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        // A reference the reader hands back unresolved is refused; Refuse never returns, so this
        // case does not run on into default.
        case QXmlStreamReader::EntityReference:
            Refuse(QStringLiteral("The entity \"%1\" is not defined").arg(reader.name().toString()),
                   ASource, reader.lineNumber(), reader.columnNumber());
        default:
            break;
        }
    }
    // After an error the reader is at its end, so its well-formedness faults are reported here,
    // after the loop.
    if (reader.hasError())
        Refuse(reader.errorString(), ASource, reader.lineNumber(), reader.columnNumber());
}

// The second pass, on a document the first one accepted.
QDomDocument BuildDocument(const QString& AText) {
    // Nothing is checked here: the balance of elements and the single document element rest on
    // CheckDocument.
    QDomDocument document;
    QXmlStreamReader reader(AText);
    reader.setNamespaceProcessing(false);
    std::vector<QDomElement> open; // the elements from the document element down
    QString text;                  // character data not yet placed
    // Character data can arrive in several tokens, such as text and a CDATA section; they are
    // collected and placed as one text node. Text outside the document element is dropped.
    auto placeText = [&](bool AAtEnd) {
        if (text.isEmpty() || open.empty()) {
            text.clear();
            return;
        }
        QDomElement& parent = open.back();
        // Blanks between elements are layout; an element's whole content is a value.
        const bool blank = QStringView(text).trimmed().isEmpty();
        // "<a>  </a>" keeps the two blanks; in "<a>\n  <b/>\n</a>" both blank runs are dropped; in
        // "<a>x<b/> </a>" the trailing blank is dropped because a already has children. Text that
        // is not blank is kept with its blanks.
        if (!blank || (AAtEnd && !parent.hasChildNodes()))
            parent.appendChild(document.createTextNode(text));
        text.clear();
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            placeText(false);
            // The qualified name is used as written, prefix included.
            QDomElement element = document.createElement(reader.qualifiedName().toString());
            if (open.empty())
                document.appendChild(element);
            else
                open.back().appendChild(element);
            open.push_back(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            placeText(true);
            // The first pass has proven every end element matched, so open is never empty here.
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            text += reader.text();
            break;
        case QXmlStreamReader::Comment:
            placeText(false);
            // Comments and processing instructions outside the document element are dropped.
            if (!open.empty())
                open.back().appendChild(document.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            placeText(false);
            if (!open.empty())
                open.back().appendChild(document.createProcessingInstruction(
                    reader.processingInstructionTarget().toString(),
                    reader.processingInstructionData().toString()));
            break;
        default: // the declaration and a document type are not kept
            break;
        }
    }
    return document;
}

// Quotes are left as they are because only element content is written, never attribute values.
void AppendEscaped(QString& AOut, const QString& AText) {
    for (const QChar c : AText) {
        switch (c.unicode()) {
        case u'&':
            AOut += QLatin1String("&amp;");
            break;
        case u'<':
            AOut += QLatin1String("&lt;");
            break;
        case u'>':
            AOut += QLatin1String("&gt;");
            break;
        case u'\r': // a reader turns a written carriage return into a line feed
            AOut += QLatin1String("&#13;");
            break;
        default:
            AOut += c;
        }
    }
}

// A tree built in code can carry any tag name, so each one is checked before it is written.
QString CheckedName(const QDomElement& AElement) {
    const QString name = AElement.tagName();
    if (!IsXmlName(name))
        throw EXmlError(QStringLiteral("\"%1\" cannot be written as an element name").arg(name));
    return name;
}

// An element's content is written on one line, without layout, when it holds text: blanks
// added there would become part of the text.
bool HoldsText(const QDomElement& AElement) {
    // Only direct children count; text deeper down does not make the element inline.
    for (QDomNode n = AElement.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isText())
            return true;
    return false;
}

bool HoldsElements(const QDomElement& AElement) {
    return !AElement.firstChildElement().isNull();
}

void AppendText(QString& AOut, const QString& AText) {
    // The message carries the text with its bad characters removed, so that the message itself can
    // be written out.
    if (!IsXmlText(AText))
        throw EXmlError(QStringLiteral("The text \"%1\" holds a character XML cannot carry")
                            .arg(XmlCarriableText(AText)));
    AppendEscaped(AOut, AText);
}

// The element tree without recursion: each frame is an open element and the child to go on with.
void AppendTree(QString& AOut, const QDomElement& ARoot, int AIndent) {
    // Next is the child still to visit, null once all are done; Inline means no line breaks
    // inside, because this element or an ancestor holds text.
    struct Frame {
        QDomElement Element;
        QDomNode Next;
        bool Inline;
    };
    std::vector<Frame> stack;
    auto open = [&](const QDomElement& AElement, bool AInline) {
        const QString name = CheckedName(AElement);
        // An element holding only comments or processing instructions is written as "<x/>", since
        // those nodes are not written.
        if (!HoldsText(AElement) && !HoldsElements(AElement)) {
            AOut += u'<' + name + QLatin1String("/>");
            return;
        }
        AOut += u'<' + name + u'>';
        stack.push_back({AElement, AElement.firstChild(), AInline || HoldsText(AElement)});
    };
    open(ARoot, false);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        // The closing tag is indented at the parent's depth, which is the stack size after the
        // pop: with AIndent 2, a root a with one child b gives "<a>\n  <b/>\n</a>".
        if (frame.Next.isNull()) {
            const bool layout = !frame.Inline;
            const QString name = frame.Element.tagName();
            stack.pop_back();
            if (layout)
                AOut += u'\n' + QString(qsizetype(stack.size()) * AIndent, u' ');
            AOut += QLatin1String("</") + name + u'>';
            continue;
        }
        const QDomNode node = frame.Next;
        // Next is advanced before open because open may grow the stack, and after that the frame
        // reference may no longer be valid.
        frame.Next = node.nextSibling();
        // Text is escaped but never indented, since added blanks would become part of the value.
        // Nodes other than text and elements are skipped.
        if (node.isText()) {
            AppendText(AOut, node.nodeValue());
        } else if (node.isElement()) {
            // Read before open, which may leave frame pointing at a moved element.
            const bool inlined = frame.Inline;
            if (!inlined)
                AOut += u'\n' + QString(qsizetype(stack.size()) * AIndent, u' ');
            open(node.toElement(), inlined); // may invalidate frame
        }
    }
}

} // namespace

QStringDecoder XmlDecoderFor(const QByteArray& AHead) {
    // The byte-order mark and the UTF-16/32 patterns are recognised by assuming the text starts
    // with '<'.
    if (const auto encoding = QStringConverter::encodingForData(AHead, u'<'))
        return QStringDecoder(*encoding);
    // Without a byte-order mark or a UTF-16/32 byte pattern the text is ASCII-compatible: a
    // declared Unicode encoding ("UNICODE" included) can only mean UTF-8 then.
    const QByteArray declared = DeclaredEncoding(AHead).toUpper();
    const bool unicodeName =
        declared.startsWith("UTF") || declared.startsWith("UCS") || declared == "UNICODE";
    if (!declared.isEmpty() && !unicodeName) {
        // An encoding name Qt does not know gives an invalid decoder, and the text is then read as
        // UTF-8.
        QStringDecoder decoder(declared.constData());
        if (decoder.isValid())
            return decoder;
    }
    return QStringDecoder(QStringConverter::Utf8);
}

bool DecodeXmlText(const QByteArray& ABytes, QString& AText) {
    // The head is enough to choose the decoder; hasError is true when any byte sequence is invalid
    // in the chosen encoding.
    QStringDecoder decoder = XmlDecoderFor(ABytes.left(256));
    AText = decoder.decode(ABytes);
    return !decoder.hasError();
}

bool IsXmlText(QStringView AText) {
    for (qsizetype i = 0; i < AText.size();) {
        const qsizetype length = XmlCharLength(AText, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

QString XmlCarriableText(const QString& AText) {
    // Text that XML can already carry is returned unchanged.
    if (IsXmlText(AText))
        return AText;
    QString result;
    for (qsizetype i = 0; i < AText.size();) {
        const qsizetype length = XmlCharLength(AText, i);
        if (length > 0)
            result += QStringView(AText).mid(i, length);
        // A unit that cannot be carried is skipped one at a time: "a", U+0001, "b" gives "ab". A
        // lone low surrogate counts 0 on its own and is dropped as well.
        i += length > 0 ? length : 1;
    }
    return result;
}

bool IsXmlName(QStringView AName) {
    if (AName.isEmpty())
        return false;
    bool first = true;
    for (qsizetype i = 0; i < AName.size(); ++i) {
        char32_t c = AName[i].unicode();
        // A surrogate pair becomes one code point. An unpaired surrogate keeps its unit value in
        // 0xD800–0xDFFF, which lies in no name range, so the name is refused.
        if (QChar::isHighSurrogate(c) && i + 1 < AName.size() && AName[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(AName[i], AName[i + 1]);
            ++i;
        }
        if (!(first ? IsNameStartChar(c) : IsNameChar(c)))
            return false;
        first = false;
    }
    return true;
}

QDomDocument ReadXmlDocument(const QByteArray& AData, const QString& ASourceName, int AMaxDepth) {
    QString text;
    if (!DecodeXmlText(AData, text))
        Refuse(QStringLiteral("The text is not valid in its encoding"), ASourceName, 1, 1);
    return ReadXmlText(text, ASourceName, AMaxDepth);
}

QDomDocument ReadXmlText(const QString& AText, const QString& ASourceName, int AMaxDepth) {
    // The check runs first so the tree builder never sees a document that breaks the limits.
    CheckDocument(AText, ASourceName, AMaxDepth);
    return BuildDocument(AText);
}

QByteArray WriteXmlDocument(const QDomElement& ARoot, const QString& AEncodingName,
                            TXmlTextEncoding AEncoding, int AIndent) {
    // AEncodingName is written as given; the bytes take their encoding from AEncoding alone.
    QString text = QStringLiteral("<?xml version=\"1.0\"");
    if (!AEncodingName.isEmpty())
        text += QStringLiteral(" encoding=\"%1\"").arg(AEncodingName);
    text += QLatin1String("?>\n");
    AppendTree(text, ARoot, AIndent);
    text += u'\n';
    // What does not read back is never handed out to replace a file.
    ReadXmlText(text, QStringLiteral("the document being written"));
    if (AEncoding == TXmlTextEncoding::Utf16) {
        // The byte-order mark lets DecodeXmlText recognise the UTF-16 text whatever name the
        // declaration gives.
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        return encoder.encode(text);
    }
    // UTF-8 is written without a byte-order mark.
    return text.toUtf8();
}
