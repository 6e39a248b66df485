// Language files: the name reader of the folder scan and the whole-file reader agree, and the
// loose strings of a file that loads are written into a template that loads back the same.
#include "FuzzSupport.h"
#include "Localizer.Localizer.h"
#include "Localizer.Objects.h"
#include "Localizer.XMLSerializer.h"
#include "uLocalGlobals.h"
#include "uXmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    static TLocalizerImpl localizer(LocalStringUtils(), LocalPathUtils(), FuzzFolder());
    static TLXMLSerializer serializer(localizer, LocalStringUtils());
    const QString file = FuzzFolder() + QStringLiteral("/input.lng");
    WriteFuzzFile(file, AData, ASize);

    TLLocaleInfoImpl info;
    bool namesRead = true;
    try {
        serializer.LoadLocaleInfo(info, file);
    } catch (const Exception&) {
        namesRead = false;
    }
    try {
        serializer.LoadFromFile(file);
    } catch (const Exception&) {
        return 0;
    }
    // A file that loads whole is listed by the scan, under the same names.
    FuzzCheck(namesRead, "the names of a file that loads are read");
    FuzzCheck(info.Name() == localizer.LocaleName() &&
                  info.ShortName() == localizer.LocaleShortName(),
              "the scan reads the names the file loads with");

    // Entries that are not elements (a comment, text) are keys no element can be named by:
    // such strings are refused by the writer, all others are written and read back.
    const TLStrings strings = localizer.Strings();
    bool writable = true;
    for (auto it = strings.cbegin(); it != strings.cend(); ++it)
        writable = writable && IsXmlName(it.key());
    const QString written = FuzzFolder() + QStringLiteral("/written.lng");
    QFile::remove(written);
    try {
        serializer.SaveStrings(strings, written);
        serializer.LoadFromFile(written);
    } catch (const Exception&) {
        FuzzCheck(!writable, "the strings of a loaded file are written and read back");
        FuzzCheck(!QFile::exists(written), "refused strings write no file");
        return 0;
    }
    FuzzCheck(writable, "strings that cannot be element names are refused");
    FuzzCheck(localizer.Strings() == strings, "the strings read back the same");
    return 0;
}
