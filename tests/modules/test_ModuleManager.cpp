/*
 * Tests the XML path configuration that maps module names to file paths, the boolean parsing it
 * uses, and the module manager's registration of class constructors. They also cover startup and
 * shutdown of the six global utility objects taken from the shared library. The registry value
 * "Paths" names the document. PathConfiguration writes the document into a temporary folder and
 * deletes the value again in TearDown. Startup also shuts the manager down first, so no global
 * object or library load outlives a test. Exceptions raised inside the library must arrive with
 * the program's own exception classes and messages.
 */
#include "os/Module.h"
#include "os/Registry.h"
#include "os/System.h"
#include "QtPrinters.h"
#include "TempXdg.h"
#include "uModuleManager.h"
#include "uModulePathCollection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Key under the current user that holds "Paths", shared by every test here.
const std::string kProductKey = "Software\\Ovalith\\Ovalith Project";

// Sets or clears the registry value "Paths" that names the path configuration document.
void SetPathsValue(const std::optional<os::RegValue>& value) {
    // Writes the value when one is given and deletes it otherwise, so TearDown can leave the
    // registry without "Paths".
    auto key = os::SystemRegistry().Create(os::RegRoot::CurrentUser, kProductKey);
    if (value)
        key->WriteValue("Paths", *value);
    else
        key->DeleteValue("Paths");
}

void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

class PathConfiguration : public ::testing::Test {
protected:
    void TearDown() override { SetPathsValue(std::nullopt); }

    // Writes the document and points the registry at it.
    QString Configure(const QByteArray& document) {
        // The document always goes to the same file name, so a second Configure in one test
        // overwrites the first document.
        const QString path = dir.filePath("paths.xml");
        WriteFile(path, document);
        SetPathsValue(os::RegValue{os::RegType::String, path.toStdString()});
        return path;
    }

    QTemporaryDir dir;
};

// With no "Paths" value, a name maps to itself unchanged.
TEST_F(PathConfiguration, WithoutRegistryValueEveryNameResolvesToItself) {
    TModulePathCollectionXML paths("Ovalith Project");
    EXPECT_EQ(paths.GetModulePath("libParvela.so"), "libParvela.so");
}

// The same path stored as ExpandString is ignored; only a plain String value points at the
// document.
TEST_F(PathConfiguration, OnlyPlainStringValueCounts) {
    Configure("<PathConfig><RootFolder>/lib</RootFolder><M><ModuleName>a.so</ModuleName>"
              "<Path>b.so</Path><AbsolutePath>0</AbsolutePath></M></PathConfig>");
    const std::string path = dir.filePath("paths.xml").toStdString();
    SetPathsValue(os::RegValue{os::RegType::ExpandString, path});
    EXPECT_EQ(TModulePathCollectionXML("Ovalith Project").GetModulePath("a.so"), "a.so");
    SetPathsValue(os::RegValue{os::RegType::String, path});
    EXPECT_EQ(TModulePathCollectionXML("Ovalith Project").GetModulePath("a.so"), "/lib/b.so");
}

// Checks the parsing rules. RootFolder gets a trailing '/', and names and paths are trimmed, so "
// bin/x.so " joins to "/opt/lib/bin/x.so". Module names match in any case, and the entries'
// element names are irrelevant. A later entry for abs.so replaces the earlier one. "7" counts as
// true, so the path is taken as it stands.
TEST_F(PathConfiguration, RelativePathsJoinRootFolderAndNamesIgnoreCase) {
    Configure("<?xml version=\"1.0\"?>\n"
              "<PathConfig>\n"
              "  <RootFolder>/opt/lib</RootFolder>\n"
              "  <!-- a comment is skipped -->\n"
              "  <Entry><ModuleName> PARVELA.SO </ModuleName><Path> bin/x.so </Path>"
              "<AbsolutePath>False</AbsolutePath></Entry>\n"
              "  <Other><ModuleName>abs.so</ModuleName><Path>/usr/lib/abs.so</Path>"
              "<AbsolutePath>TRUE</AbsolutePath></Other>\n"
              "  <Later><ModuleName>abs.so</ModuleName><Path>/srv/abs2.so</Path>"
              "<AbsolutePath>7</AbsolutePath></Later>\n"
              "  <Nested><ModuleName><b>n.so</b></ModuleName><Path>n</Path></Nested>\n"
              "</PathConfig>\n");
    TModulePathCollectionXML paths("Ovalith Project");
    EXPECT_EQ(paths.RootFolder(), "/opt/lib/");
    EXPECT_EQ(paths.GetModulePath("parvela.so"), "/opt/lib/bin/x.so");
    EXPECT_EQ(paths.GetModulePath("Parvela.so"), "/opt/lib/bin/x.so");
    EXPECT_EQ(paths.GetModulePath("abs.so"), "/srv/abs2.so"); // a later entry replaces
    EXPECT_EQ(paths.GetModulePath("n.so"), "n.so");           // not plain text: no entry
}

// With no RootFolder the root is just "/", so the relative "m1.so" becomes "/m1.so".
TEST_F(PathConfiguration, MissingRootFolderGivesTheBareDelimiter) {
    Configure("<PathConfig><E><ModuleName>m.so</ModuleName><Path>m1.so</Path>"
              "<AbsolutePath>false</AbsolutePath></E></PathConfig>");
    EXPECT_EQ(TModulePathCollectionXML("Ovalith Project").GetModulePath("m.so"), "/m1.so");
}

// A document whose root is not PathConfig is read without error but maps nothing.
TEST_F(PathConfiguration, DocumentWithoutPathConfigConfiguresNothing) {
    Configure("<Something><E><ModuleName>m.so</ModuleName></E></Something>");
    EXPECT_EQ(TModulePathCollectionXML("Ovalith Project").GetModulePath("m.so"), "m.so");
}

// Both a missing AbsolutePath (the empty case) and the word "yes" make the constructor throw
// EConvertError.
TEST_F(PathConfiguration, BadAbsolutePathIsAConversionError) {
    for (const char* value : {"", "<AbsolutePath>yes</AbsolutePath>"}) {
        Configure(QByteArray("<PathConfig><E><ModuleName>m.so</ModuleName><Path>p</Path>") + value +
                  "</E></PathConfig>");
        EXPECT_THROW(TModulePathCollectionXML("Ovalith Project"), EConvertError) << value;
    }
}

// A whole number of any length is false only when it is zero, so the overflowing values still
// count as true. Surrounding spaces are allowed, and "true" or "false" match in any case.
// Decimals, exponents, hex, a doubled or lone sign, inner spaces and empty text are refused.
TEST(PathConfigurationBoolean, AnyWholeNumberIsTrueUnlessZero) {
    const std::pair<const char*, bool> cases[] = {
        {"0", false},
        {"-0", false},
        {"000000000000000000000000000000", false},
        {"1", true},
        {" 7 ", true},
        {"-1", true},
        {"+12", true},
        {"99999999999999999999999999999999999999", true},
        {"-18446744073709551616", true},
        {"tRuE", true},
        {"FALSE", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StrToBool(text), expected) << text;
    for (const char* text : {"", "-", "+", "1.0", "1e3", "0x1", "yes", "1 2", "--1"})
        EXPECT_THROW(StrToBool(text), EConvertError) << text;
}

// 100000 nested elements must end in EXmlError instead of exhausting the reader.
TEST_F(PathConfiguration, NestingDeeperThanADocumentCanHoldIsRefused) {
    QByteArray deep = "<PathConfig>";
    for (int i = 0; i < 100000; ++i)
        deep += "<E>";
    for (int i = 0; i < 100000; ++i)
        deep += "</E>";
    Configure(deep + "</PathConfig>");
    EXPECT_THROW(TModulePathCollectionXML("Ovalith Project"), EXmlError);
}

// A truncated document must throw EXmlError with a message that contains the document's path.
TEST_F(PathConfiguration, DocumentThatIsNotXmlReportsTheFile) {
    const QString path = Configure("<PathConfig><RootFolder>");
    try {
        TModulePathCollectionXML paths("Ovalith Project");
        FAIL() << "no error";
    } catch (const EXmlError& e) {
        EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
    }
}

// Test doubles of the registration by class.
struct TAlpha {
    // An abstract base with two implementations, so that Id() shows which registered constructor
    // produced the object.
    virtual ~TAlpha() = default;
    virtual int Id() const = 0;
};
struct TAlphaOne : TAlpha {
    int Id() const override { return 1; }
};
struct TAlphaTwo : TAlpha {
    int Id() const override { return 2; }
};

// ClassOf gives the plain declared class name, which the lookup and the error messages use.
TEST(ModuleManager, ClassNamesAreTheDeclaredNames) {
    EXPECT_EQ(ClassOf<TOptions>().name, "TOptions");
    EXPECT_EQ(ClassOf<TStringUtils>().name, "TStringUtils");
}

// The second constructor registered for a class replaces the first, so the object comes from
// TAlphaTwo.
TEST(ModuleManager, RegisteringTwiceKeepsTheSecondConstructor) {
    TModuleManager manager;
    manager.RegisterClassConstructor(ClassOf<TAlpha>(),
                                     [] { return static_cast<TAlpha*>(new TAlphaOne); });
    manager.RegisterClassConstructor(ClassOf<TAlpha>(),
                                     [] { return static_cast<TAlpha*>(new TAlphaTwo); });
    std::unique_ptr<TAlpha> object(manager.CreateObject<TAlpha>());
    EXPECT_EQ(object->Id(), 2);
}

// The message names the class: "Class not found: TOptions".
TEST(ModuleManager, UnregisteredClassIsAnArgumentError) {
    TModuleManager manager;
    try {
        manager.CreateObject<TOptions>();
        FAIL() << "no error";
    } catch (const EArgumentError& e) {
        EXPECT_EQ(e.Message(), "Class not found: TOptions");
    }
}

// An empty export name selects the default export for the class in the library. Join skips empty
// pieces, so {"a","","b"} gives "a,b". Destroying the manager must unload the library again.
TEST(ModuleManager, RegistersAnExportByModuleAndDefaultName) {
    {
        TModuleManager manager;
        manager.RegisterClassConstructor(ClassOf<TStringUtils>(),
                                         TModuleManager::ParvelaModuleName(), "");
        std::unique_ptr<TStringUtils> strings(manager.CreateObject<TStringUtils>());
        EXPECT_EQ(strings->Join({"a", "", "b"}, ","), "a,b");
    }
    EXPECT_FALSE(os::IsModuleLoaded(TModuleManager::ParvelaModuleName().toStdString()))
        << "the manager releases the load it made";
}

// The default export name is built from the class name: TAlpha becomes "CreateAlpha". The load
// made for the failed lookup is released as well.
TEST(ModuleManager, MissingExportNamesIt) {
    {
        TModuleManager manager;
        try {
            manager.RegisterClassConstructor(ClassOf<TAlpha>(), TModuleManager::ParvelaModuleName(),
                                             "");
            FAIL() << "no error";
        } catch (const EProcAddressError& e) {
            EXPECT_EQ(e.Message(), "Not found entry point for the function CreateAlpha");
        }
    }
    EXPECT_FALSE(os::IsModuleLoaded(TModuleManager::ParvelaModuleName().toStdString()));
}

// Shutdown runs before the registry value is cleared, so a test that fails halfway still leaves no
// global objects or library load.
class Startup : public PathConfiguration {
protected:
    void TearDown() override {
        ModuleManagerShutdown();
        PathConfiguration::TearDown();
    }
};

// Split keeps empty pieces and JoinWithEmpties writes them back, so "a,,b" survives the round
// trip. Renaming a missing folder fails inside the library with error 2, and the error must be
// caught here as EFolderException. After shutdown, the globals are null and the library is
// unloaded.
TEST_F(Startup, CreatesTheSixObjectsAndUnloadsTheLibraryAtExit) {
    const std::string library = TModuleManager::ParvelaModuleName().toStdString();
    ASSERT_FALSE(os::IsModuleLoaded(library));
    ModuleManagerStartup();
    ASSERT_TRUE(os::IsModuleLoaded(library));
    for (const void* object :
         {static_cast<const void*>(gStringUtils), static_cast<const void*>(gFolderUtils),
          static_cast<const void*>(gFileUtils), static_cast<const void*>(gPathUtils),
          static_cast<const void*>(gRegistryUtils), static_cast<const void*>(gSystemUtils)})
        EXPECT_NE(object, nullptr);

    // Strings and string lists cross the boundary both ways.
    const QStringList parts = gStringUtils->Split("a,,b", ",");
    EXPECT_EQ(parts, QStringList({"a", "", "b"}));
    EXPECT_EQ(gStringUtils->JoinWithEmpties(parts, ";"), "a;;b");
    EXPECT_EQ(gPathUtils->Make("/tmp/dir", "f.txt"), "/tmp/dir/f.txt");
    EXPECT_EQ(gSystemUtils->UserAppData(), QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")));

    // An exception raised inside the library is caught here as the program's own class.
    const QString missing = dir.filePath("missing");
    try {
        gFolderUtils->Rename(missing, dir.filePath("other"));
        FAIL() << "no error";
    } catch (const EFolderException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot rename folder %1 to %2; error: 2")
                                   .arg(missing, dir.filePath("other")));
    }

    ModuleManagerShutdown();
    EXPECT_EQ(gStringUtils, nullptr);
    EXPECT_EQ(gModuleManager, nullptr);
    EXPECT_FALSE(os::IsModuleLoaded(library));
}

TEST_F(Startup, PathConfigurationRelocatesTheLibrary) {
    const QString library = TModuleManager::ParvelaModuleName();
    // The library is copied into lib/relocated.so. If the first copy fails, the lib folder is
    // created and the copy tried again.
    const QString built = QDir(QString::fromStdString(os::InstallationFolder())).filePath(library);
    ASSERT_TRUE(
        QFile::copy(built, dir.filePath("lib/relocated.so")) ||
        (QDir(dir.path()).mkpath("lib") && QFile::copy(built, dir.filePath("lib/relocated.so"))));
    // The module name is upper-cased, which must still match because names compare without case.
    // The relative path is joined to the temporary folder.
    Configure(QStringLiteral("<PathConfig><RootFolder>%1</RootFolder><M><ModuleName>%2</ModuleName>"
                             "<Path>lib/relocated.so</Path><AbsolutePath>False</AbsolutePath></M>"
                             "</PathConfig>")
                  .arg(dir.path(), library.toUpper())
                  .toUtf8());
    // Startup must load the relocated copy instead of the library in the installation folder.
    ModuleManagerStartup();
    EXPECT_TRUE(os::IsModuleLoaded("relocated.so"));
    EXPECT_FALSE(os::IsModuleLoaded(library.toStdString()));
    ModuleManagerShutdown();
    EXPECT_FALSE(os::IsModuleLoaded("relocated.so"));
}

TEST_F(Startup, MissingLibraryNamesThePathAndTheErrorCode) {
    const QString missing = dir.filePath("nowhere.so");
    // An absolute path to a file that does not exist: startup must throw EModuleLoadError naming
    // that path and error code 2, and must leave gModuleManager null.
    Configure(QStringLiteral("<PathConfig><M><ModuleName>%1</ModuleName><Path>%2</Path>"
                             "<AbsolutePath>True</AbsolutePath></M></PathConfig>")
                  .arg(TModuleManager::ParvelaModuleName(), missing)
                  .toUtf8());
    try {
        ModuleManagerStartup();
        FAIL() << "no error";
    } catch (const EModuleLoadError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("An error encountered while loading module %1; error code: 2")
                      .arg(missing));
    }
    EXPECT_EQ(gModuleManager, nullptr);
}

} // namespace
