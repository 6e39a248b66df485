// The module path configuration document: read without a crash or a hang, whatever it holds.
#include "FuzzSupport.h"
#include "os/Registry.h"
#include "uExceptions.h"
#include "uModulePathCollection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    static const QString file = [] {
        const QString path = FuzzFolder() + QStringLiteral("/paths.xml");
        os::SystemRegistry()
            .Create(os::RegRoot::CurrentUser, "Software\\Ovalith\\Ovalith Project")
            ->WriteString("Paths", path.toStdString());
        return path;
    }();
    WriteFuzzFile(file, AData, ASize);
    try {
        TModulePathCollectionXML paths(QStringLiteral("Ovalith Project"));
        FuzzCheck(paths.RootFolder().isEmpty() || paths.RootFolder().endsWith(u'/'),
                  "the root folder ends with the delimiter");
    } catch (const Exception&) {
    }
    return 0;
}
