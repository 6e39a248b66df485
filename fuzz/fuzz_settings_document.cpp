// The settings document: whatever the reader takes, the settings written from it read back to
// the same document.
#include "FuzzSupport.h"
#include "uSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const QByteArray input(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    TIpSettings settings;
    try {
        settings.Serializer().LoadFromBytes(input, QStringLiteral("input"));
        settings.Serializer().Deserialize(&settings);
    } catch (const Exception&) {
        return 0; // refused: the program keeps the file aside
    }
    settings.Serializer().Serialize(&settings);
    const QByteArray written = settings.Serializer().SaveToBytes();

    TIpSettings reread;
    try {
        reread.Serializer().LoadFromBytes(written, QStringLiteral("written"));
        reread.Serializer().Deserialize(&reread);
    } catch (const Exception&) {
        FuzzCheck(false, "the written settings read back");
    }
    reread.Serializer().Serialize(&reread);
    FuzzCheck(reread.Serializer().SaveToBytes() == written, "the settings read back the same");
    return 0;
}
