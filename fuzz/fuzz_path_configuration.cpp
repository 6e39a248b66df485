// The module path configuration document: read without a crash or a hang, whatever it holds.
#include "FuzzSupport.h"
#include "uExceptions.h"
#include "uModulePathCollection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    static const QString file = RegisteredFuzzFile("Paths", QStringLiteral("paths.xml"));
    WriteFuzzFile(file, AData, ASize);
    try {
        TModulePathCollectionXML paths(QStringLiteral("Ovalith Project"));
        FuzzCheck(paths.RootFolder().isEmpty() || paths.RootFolder().endsWith(u'/'),
                  "the root folder ends with the delimiter");
    } catch (const Exception&) {
    }
    return 0;
}
