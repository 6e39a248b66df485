/*
 * Reads just enough of a language file to get its two names. TChunkFeeder pulls the device in 16
 * KB pieces into a QXmlStreamReader. The reader is fed only when it reports a premature end, so a
 * file whose names come early is never read to its end. The feeder picks the decoder from the
 * first piece, checks each decoded piece with IsXmlText, and holds back a trailing high surrogate
 * until the next piece.
 */
#include "Localizer.LocaleNames.h"

#include "uXmlDocument.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

constexpr qint64 cChunk = 16 * 1024;

// Feeds the reader one more decoded piece of the device; false at the end or on bad bytes.
class TChunkFeeder {
public:
    TChunkFeeder(QIODevice& ADevice, QXmlStreamReader& AReader)
        : FDevice(ADevice), FReader(AReader) {}

    // The reader would turn characters XML cannot carry into others: they are refused here,
    // a surrogate pair split between two pieces being joined first.
    bool Feed() {
        const QByteArray bytes = FDevice.read(cChunk);
        if (bytes.isEmpty())
            return false;
        if (!FStarted) {
            // The decoder is chosen once, from the first piece, and then kept, so a multi-byte
            // character split between two pieces still decodes from the state it left.
            FDecoder = XmlDecoderFor(bytes);
            FStarted = true;
        }
        QString text = FHeld + FDecoder.decode(bytes);
        FHeld.clear();
        if (FDecoder.hasError())
            return false;
        // At the device's end a lone high surrogate is not held back; it goes on to IsXmlText
        // instead of waiting for a piece that never comes.
        if (!text.isEmpty() && text.back().isHighSurrogate() && !FDevice.atEnd()) {
            FHeld = text.back();
            text.chop(1);
        }
        if (!IsXmlText(text))
            return false;
        FReader.addData(text);
        return true;
    }

private:
    QIODevice& FDevice;
    QXmlStreamReader& FReader;
    QStringDecoder FDecoder;
    QString FHeld;
    bool FStarted = false;
};

} // namespace

bool ReadLocaleNames(QIODevice& ADevice, TLocaleNames& ANames) {
    QXmlStreamReader reader;
    reader.setNamespaceProcessing(false);
    TChunkFeeder feeder(ADevice, reader);
    QString* value = nullptr; // the name being read, while inside its element
    bool haveName = false;
    bool haveShortName = false;
    TLocaleNames names;
    int depth = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.hasError()) {
            // A premature end means the reader has used up what it was given, so one more piece is
            // fed and reading resumes at the same point. When the feeder has nothing more, or
            // meets bad bytes, the read fails.
            if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && feeder.Feed())
                continue;
            return false;
        }
        switch (token) {
        case QXmlStreamReader::StartElement:
            // depth counts open elements: in <Locale><LocaleName>, depth 1 is the document element
            // and depth 2 its child. Any element opened inside a name fails.
            if (value || ++depth > cXmlMaxDepth)
                return false; // a name holds text only
            // The have flags keep only the first of each name, so a later LocaleName never
            // overwrites an earlier one.
            if (depth == 2 && !haveName && reader.qualifiedName() == u"LocaleName") {
                value = &names.Name;
                haveName = true;
            } else if (depth == 2 && !haveShortName &&
                       reader.qualifiedName() == u"LocaleShortName") {
                value = &names.ShortName;
                haveShortName = true;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (value) {
                if (value->isEmpty() || !IsXmlText(*value))
                    return false;
                value = nullptr;
                // The function returns as soon as the second name closes, leaving the rest of the
                // file unread and unchecked.
                if (haveName && haveShortName) {
                    ANames = names;
                    return true;
                }
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (value)
                *value += reader.text();
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        // Inside a name only character data may appear; a comment, processing instruction or
        // entity reference there fails the read.
        case QXmlStreamReader::EntityReference:
            if (value)
                return false;
            break;
        case QXmlStreamReader::EndDocument:
            // The document ended before both names were found.
            return false;
        default:
            break;
        }
    }
}
