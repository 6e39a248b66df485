/*
 * Frames, encodes and checks the messages between a command-line run and a running window. A
 * sender wraps the output of EncodeCommand or EncodeReply with Frame. The receiver feeds arriving
 * bytes to a TFrameReader, which holds exactly one frame, until it reports Complete or Invalid,
 * and then decodes the payload. Commands and replies are compact JSON objects whose binary fields
 * travel as base64, and the decoders reject any missing, mistyped or oversized field instead of
 * filling in defaults.
 */
#include "uInstanceChannel.h"

#include "uProfileTransfer.h"

#include "os/LocalPeer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>

const QByteArray cActivateRequest = QByteArrayLiteral("activate\n");

namespace {

// cMaxHeader bounds the header line in bytes, cMaxText each string in characters (64 * 1024 =
// 65536), and cMaxTargets the number of export targets.
constexpr qsizetype cMaxHeader = 64;
constexpr qsizetype cMaxText = 64 * 1024; // a name, a file name, a message
constexpr qsizetype cMaxTargets = 10000;

// Indexed by the TCliCommand kind in EncodeCommand, so the order must match that enum for
// DecodeCommand to read the names back as the same kinds.
const char* const CommandNames[] = {"window", "help",   "version", "list",
                                    "switch", "export", "import"};

// An absent optional key yields an empty text; a present key must hold a string of at most 65536
// characters, or the field, and with it the whole message, is rejected.
std::optional<QString> Text(const QJsonObject& AObject, const char* AKey, bool ARequired) {
    const QJsonValue value = AObject.value(QLatin1String(AKey));
    if (value.isUndefined() && !ARequired)
        return QString();
    if (!value.isString() || value.toString().size() > cMaxText)
        return std::nullopt;
    return value.toString();
}

std::optional<QByteArray> Bytes(const QJsonObject& AObject, const char* AKey) {
    const QJsonValue value = AObject.value(QLatin1String(AKey));
    if (value.isUndefined())
        return QByteArray();
    if (!value.isString())
        return std::nullopt;
    // Strict decoding: any character outside base64 makes the field fail instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

std::optional<QJsonObject> ObjectOf(const QByteArray& APayload) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(APayload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

// For example, kind "x" with a 12-byte payload gives "x 12\n" followed by the 12 bytes; the length
// tells the reader where the payload ends.
QByteArray Frame(const QByteArray& AKind, const QByteArray& APayload) {
    return AKind + ' ' + QByteArray::number(APayload.size()) + '\n' + APayload;
}

TFrameReader::TState TFrameReader::Feed(const QByteArray& AData) {
    // Once Complete or Invalid, the reader ignores further data and keeps its state.
    if (FState != Incomplete)
        return FState;
    FBuffer += AData;
    if (FLength < 0) {
        const qsizetype end = FBuffer.indexOf('\n');
        // With no line break yet, up to 64 buffered bytes are tolerated; more than that cannot be
        // a header.
        if (end < 0) {
            if (FBuffer.size() > cMaxHeader)
                FState = Invalid;
            return FState;
        }
        const QByteArray header = FBuffer.left(end + 1);
        FBuffer.remove(0, end + 1);
        // The legacy line completes at once with no length, leaving Payload empty.
        if (header == cActivateRequest) {
            FKind = QByteArrayLiteral("activate");
            FState = Complete;
            return FState;
        }
        const QList<QByteArray> parts = header.trimmed().split(' ');
        bool number = false;
        // The trimmed header must split into exactly two pieces: "x 12" gives kind "x" and length
        // 12, while "x", "x 12 3" or a doubled space fails.
        const qlonglong length = parts.size() == 2 ? parts[1].toLongLong(&number) : -1;
        // A length above cMaxFrameSize (8 MiB) is refused before any payload is buffered.
        if (header.size() > cMaxHeader || !number || length < 0 || length > cMaxFrameSize ||
            parts[0].isEmpty()) {
            FState = Invalid;
            return FState;
        }
        FKind = parts[0];
        FLength = qsizetype(length);
    }
    // A zero length completes right after the header with an empty payload.
    if (FBuffer.size() > FLength) {
        FState = Invalid; // more than the frame: not a peer of ours
    } else if (FBuffer.size() == FLength) {
        FPayload = std::move(FBuffer);
        FBuffer.clear();
        FState = Complete;
    }
    return FState;
}

QByteArray EncodeCommand(const TChannelCommand& ACommand) {
    const TCliCommand& command = ACommand.Command;
    // Empty fields are left out and the decoder reads an absent field as empty, so both forms
    // round-trip; the import bytes travel base64 encoded under "data".
    QJsonObject object{{"command", QLatin1String(CommandNames[command.Kind])}};
    if (!command.Target.isEmpty())
        object.insert("target", command.Target);
    if (!command.Targets.isEmpty())
        object.insert("targets", QJsonArray::fromStringList(command.Targets));
    if (!command.File.isEmpty())
        object.insert("source", command.File);
    if (command.Replace)
        object.insert("replace", true);
    if (!ACommand.ImportData.isEmpty())
        object.insert("data", QString::fromLatin1(ACommand.ImportData.toBase64()));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<TChannelCommand> DecodeCommand(const QByteArray& APayload) {
    const std::optional<QJsonObject> object = ObjectOf(APayload);
    if (!object)
        return std::nullopt;
    TChannelCommand result;
    TCliCommand& command = result.Command;
    // A missing or non-string "command" reads as empty and is rejected with any other unknown
    // name.
    const QString kind = object->value("command").toString();
    // Only the commands that work on the profiles come through.
    if (kind == QLatin1String("list"))
        command.Kind = TCliCommand::List;
    else if (kind == QLatin1String("switch"))
        command.Kind = TCliCommand::Switch;
    else if (kind == QLatin1String("export"))
        command.Kind = TCliCommand::Export;
    else if (kind == QLatin1String("import"))
        command.Kind = TCliCommand::Import;
    else
        return std::nullopt;
    // target is required only for switch and source only for import; other kinds accept them
    // absent.
    const auto target = Text(*object, "target", command.Kind == TCliCommand::Switch);
    const auto source = Text(*object, "source", command.Kind == TCliCommand::Import);
    const auto data = Bytes(*object, "data");
    const QJsonValue targets = object->value("targets");
    const QJsonValue replace = object->value("replace");
    // The decoded import bytes are capped by cMaxProfilesFileSize; targets and replace may be
    // absent, but must have the right JSON type when present.
    if (!target || !source || !data || data->size() > cMaxProfilesFileSize ||
        !(targets.isUndefined() || targets.isArray()) ||
        !(replace.isUndefined() || replace.isBool()))
        return std::nullopt;
    command.Target = *target;
    command.File = *source;
    command.Replace = replace.toBool(false);
    result.ImportData = *data;
    const QJsonArray list = targets.toArray();
    // More than 10000 targets, or any target that is not a string of bounded length, rejects the
    // whole command.
    if (list.size() > cMaxTargets)
        return std::nullopt;
    for (const QJsonValue& item : list) {
        if (!item.isString() || item.toString().size() > cMaxText)
            return std::nullopt;
        command.Targets << item.toString();
    }
    return result;
}

QByteArray EncodeReply(const TChannelReply& AReply) {
    QJsonObject object;
    // A busy reply carries only the busy word; exit code, texts and document are written only for
    // NotBusy.
    if (AReply.Busy != TChannelReply::NotBusy) {
        object.insert("busy", AReply.Busy == TChannelReply::Working ? "working" : "dialog");
    } else {
        object.insert("exit", AReply.Reply.ExitCode);
        object.insert("out", AReply.Reply.Out);
        object.insert("err", AReply.Reply.Err);
        if (!AReply.Reply.Document.isEmpty())
            object.insert("document", QString::fromLatin1(AReply.Reply.Document.toBase64()));
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<TChannelReply> DecodeReply(const QByteArray& APayload) {
    const std::optional<QJsonObject> object = ObjectOf(APayload);
    if (!object)
        return std::nullopt;
    TChannelReply reply;
    // Any "busy" key makes the reply a busy one, whatever else the object holds; an unknown word
    // rejects it.
    if (object->contains("busy")) {
        const QString busy = object->value("busy").toString();
        if (busy == QLatin1String("working"))
            reply.Busy = TChannelReply::Working;
        else if (busy == QLatin1String("dialog"))
            reply.Busy = TChannelReply::DialogOpen;
        else
            return std::nullopt;
        return reply;
    }
    const QJsonValue exit = object->value("exit");
    const QJsonValue out = object->value("out");
    const QJsonValue err = object->value("err");
    const auto document = Bytes(*object, "document");
    if (!exit.isDouble() || !out.isString() || !err.isString() || !document)
        return std::nullopt;
    // exit must be a JSON number that converts to 0, 1 or 2; a fraction such as 1.5 yields the
    // default -1 and is rejected.
    const int code = exit.toInt(-1);
    if (code != ecDone && code != ecFailed && code != ecUsage)
        return std::nullopt;
    reply.Reply.ExitCode = code;
    reply.Reply.Out = out.toString();
    reply.Reply.Err = err.toString();
    reply.Reply.Document = *document;
    return reply;
}

bool PeerIsThisUser(const QLocalSocket& ASocket) {
    // A peer whose user id cannot be determined counts as another user.
    const std::optional<unsigned> peer = os::LocalPeerUserId(int(ASocket.socketDescriptor()));
    return peer && *peer == os::CurrentUserId();
}
