#pragma once
// What a later start of the program and the running one say to each other over the user's
// local socket: a frame is a header line "KIND LENGTH" and LENGTH bytes of JSON. Everything
// that comes through is input from outside: frames are bounded in size and checked field by
// field before anything acts on them.
#include "uCommandLine.h"
#include "uCommandReply.h"

#include <QByteArray>
#include <optional>

class QLocalSocket;

// The request of a start that only brings the running window to the front (a line of its own,
// understood by every version).
extern const QByteArray cActivateRequest;

// No frame is larger: an import file, base64 encoded, with room to spare.
inline constexpr qsizetype cMaxFrameSize = 8 * 1024 * 1024;

QByteArray Frame(const QByteArray& AKind, const QByteArray& APayload);

// Collects the bytes of one frame as they arrive.
class TFrameReader {
public:
    enum TState { Incomplete, Complete, Invalid };
    TState Feed(const QByteArray& AData);
    TState State() const { return FState; }
    // Complete: "activate" for the legacy request, else the frame's kind.
    const QByteArray& Kind() const { return FKind; }
    const QByteArray& Payload() const { return FPayload; }

private:
    TState FState = Incomplete;
    QByteArray FBuffer;
    QByteArray FKind;
    qsizetype FLength = -1;
    QByteArray FPayload;
};

// A command with the bytes of the file to import.
struct TChannelCommand {
    TCliCommand Command;
    QByteArray ImportData;
};
QByteArray EncodeCommand(const TChannelCommand& ACommand);
// None for anything that is not a well-formed command of the command line.
std::optional<TChannelCommand> DecodeCommand(const QByteArray& APayload);

// The running instance's answer: the command's reply, or why it cannot take the command now.
struct TChannelReply {
    enum TBusy { NotBusy, Working, DialogOpen }; // Working: a moment later it may
    TBusy Busy = NotBusy;
    TCommandReply Reply;
};
QByteArray EncodeReply(const TChannelReply& AReply);
std::optional<TChannelReply> DecodeReply(const QByteArray& APayload);

// Whether the other end of the connected socket is a process of this user.
bool PeerIsThisUser(const QLocalSocket& ASocket);
