// What comes through the single-instance socket: frames in any pieces, commands and replies.
// The reader never takes more than one bounded frame, and what decodes encodes and decodes
// again to the same.
#include "FuzzSupport.h"
#include "uInstanceChannel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const QByteArray input(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    // The first byte says where the bytes are cut in two, as a socket may deliver them.
    const qsizetype cut = input.isEmpty() ? 0 : qsizetype(std::uint8_t(input[0])) % input.size();
    TFrameReader reader;
    reader.Feed(input.mid(1, cut));
    reader.Feed(input.mid(1 + cut));
    if (reader.State() == TFrameReader::Complete)
        FuzzCheck(reader.Payload().size() <= cMaxFrameSize, "a frame is bounded");
    const QByteArray payload =
        reader.State() == TFrameReader::Complete ? reader.Payload() : input.mid(1);
    if (const std::optional<TChannelCommand> command = DecodeCommand(payload)) {
        const std::optional<TChannelCommand> again = DecodeCommand(EncodeCommand(*command));
        FuzzCheck(again && again->Command.Kind == command->Command.Kind &&
                      again->Command.Target == command->Command.Target &&
                      again->Command.File == command->Command.File &&
                      again->Command.Targets == command->Command.Targets &&
                      again->Command.Replace == command->Command.Replace &&
                      again->ImportData == command->ImportData,
                  "a command comes through as sent");
    }
    if (const std::optional<TChannelReply> reply = DecodeReply(payload)) {
        const std::optional<TChannelReply> again = DecodeReply(EncodeReply(*reply));
        FuzzCheck(
            again && again->Busy == reply->Busy && again->Reply.ExitCode == reply->Reply.ExitCode &&
                again->Reply.Out == reply->Reply.Out && again->Reply.Err == reply->Reply.Err &&
                again->Reply.Document == reply->Reply.Document,
            "a reply comes through as sent");
    }
    return 0;
}
