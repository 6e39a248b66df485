// The built library loaded by path, as the program loads it: the eight exports by name, the
// objects they create, exceptions raised inside caught as the program's own classes, and
// nothing else of the library's visible from outside.
#include "QtPrinters.h"
#include "TempXdg.h"
#include "intf_Parvela.h"
#include "intf_Taskman.h"
#include "uParvela.RegistryUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <condition_variable>
#include <dlfcn.h>
#include <memory>
#include <mutex>

namespace {

// Opens the built library afresh for each test and closes it afterwards, reaching the factories
// only through dlsym, as the program does.
class ParvelaModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves every symbol at load, so a missing dependency fails here; RTLD_LOCAL
        // keeps the library's symbols out of the global scope, so lookups have to go through this
        // handle.
        FHandle = dlopen(PARVELA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(FHandle, nullptr) << dlerror();
    }
    void TearDown() override {
        // dlclose must succeed, and it runs only after each test has destroyed its objects, whose
        // code lives in the library.
        if (FHandle) {
            EXPECT_EQ(dlclose(FHandle), 0);
        }
    }

    // Looks up the export, calls it as a function that takes nothing and returns T*, and owns the
    // result; a missing export records a failure and yields null, which the callers' ASSERTs then
    // catch.
    template <class T> std::unique_ptr<T> Create(const char* AExport) {
        void* symbol = dlsym(FHandle, AExport);
        EXPECT_NE(symbol, nullptr) << AExport;
        if (!symbol)
            return nullptr;
        return std::unique_ptr<T>(reinterpret_cast<T* (*)()>(symbol)());
    }

    void* FHandle = nullptr;
};

TEST_F(ParvelaModuleTest, EveryExportCreatesAWorkingObject) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    {
        auto strings = Create<TStringUtils>("CreateStringUtils");
        auto paths = Create<TPathUtils>("CreatePathUtils");
        auto files = Create<TFileUtils>("CreateFileUtils");
        auto folders = Create<TFolderUtils>("CreateFolderUtils");
        auto registry = Create<TRegistryUtils>("CreateRegistryUtils");
        auto options = Create<TOptions>("CreateOptions");
        auto system = Create<TSystemUtils>("CreateSystemUtils");
        auto tasks = Create<TTaskManager>("CreateTaskManager");
        // The rest of the test uses all eight objects, so it stops here if any export is missing.
        ASSERT_TRUE(strings && paths && files && folders && registry && options && system && tasks);

        // Strings and string lists cross the boundary both ways.
        EXPECT_EQ(strings->Split("a,b,,c", ","), QStringList({"a", "b", "", "c"}));
        EXPECT_EQ(strings->FormatBytes(0), "0 bytes");
        const QString folder = paths->Make(temp.path(), "sub");
        EXPECT_EQ(folder, temp.path() + "/sub");

        folders->Force(folder);
        EXPECT_TRUE(folders->Exists(folder));
        const QString file = paths->Make(folder, "note.txt");
        files->Save(file, QString::fromUtf8("über"));
        EXPECT_EQ(files->Load(file), QString::fromUtf8("über"));
        // For an existing note.txt, GetSameName offers note_1.txt in the same folder.
        EXPECT_EQ(files->GetSameName(file), paths->Make(folder, "note_1.txt"));
        folders->Delete(folder);
        EXPECT_FALSE(QDir(folder).exists());

        // A key that does not exist counts as not empty.
        EXPECT_FALSE(registry->IsKeyEmpty("HKEY_CURRENT_USER\\Software\\NoSuchKey", false));
        EXPECT_EQ(options->GetOption("Width", 640), QVariant(640));
        // On this platform there is no WOW64, and the version is unknown.
        EXPECT_FALSE(system->IsWow64());
        EXPECT_EQ(system->GetWindowsVersion(), wvUnknown);

        // The task signals through a mutex and condition variable because it may finish after Run
        // returns; the wait gives up after 30 seconds instead of hanging.
        std::mutex lock;
        std::condition_variable done;
        bool ran = false;
        tasks->PushTask(tasks->CreateTaskFromFunction([&] {
            std::lock_guard guard(lock);
            ran = true;
            done.notify_all();
            return true;
        }));
        tasks->Run();
        std::unique_lock guard(lock);
        EXPECT_TRUE(done.wait_for(guard, std::chrono::seconds(30), [&] { return ran; }));
    } // every object goes before the library is closed
}

TEST_F(ParvelaModuleTest, TwoCallsGiveTwoObjects) {
    auto first = Create<TPathUtils>("CreatePathUtils");
    auto second = Create<TPathUtils>("CreatePathUtils");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    // Changing and then freeing the first object leaves the second with the default delimiter, so
    // the two share no state.
    first->SetDelimiter("\\");
    first.reset();
    EXPECT_EQ(second->Make("/a", "b"), "/a/b");
}

TEST_F(ParvelaModuleTest, ExceptionsRaisedInsideAreCaughtAsTheProgramsClasses) {
    auto folders = Create<TFolderUtils>("CreateFolderUtils");
    auto files = Create<TFileUtils>("CreateFileUtils");
    auto registry = Create<TRegistryUtils>("CreateRegistryUtils");
    auto strings = Create<TStringUtils>("CreateStringUtils");
    ASSERT_TRUE(folders && files && registry && strings);
    // A temp-folder path taken to be absent, so that each call below fails.
    const QString missing = QDir::temp().filePath("parvela-no-such-entry");

    // Each handler catches by the program's own exception class; across the library boundary this
    // matches only because both sides share the type information.
    try {
        folders->Rename(missing, missing + "-2");
        ADD_FAILURE() << "no exception";
    } catch (const EFolderException& error) {
        EXPECT_TRUE(error.Message().startsWith("Cannot rename folder " + missing));
    }
    try {
        files->SetAttributes(missing, 1);
        ADD_FAILURE() << "no exception";
    } catch (const EFileException& error) {
        EXPECT_TRUE(error.Message().startsWith("Cannot set attributes for the file " + missing));
    }
    try {
        // HKCU is not accepted as a root name, as the message shows.
        registry->DeleteKey("HKCU\\Software", false);
        ADD_FAILURE() << "no exception";
    } catch (const ERegistryException& error) {
        EXPECT_EQ(error.Message(), "Root key not specified in the path HKCU\\Software");
    }
    // And through the common base class.
    EXPECT_THROW(strings->Split("x", ""), EArgumentError);
    // Caught here only as Exception, the common base class.
    EXPECT_THROW(files->Load(missing), Exception);
}

TEST_F(ParvelaModuleTest, OnlyTheExportsAreVisible) {
    const char* const exports[] = {"CreateStringUtils", "CreatePathUtils",     "CreateFileUtils",
                                   "CreateFolderUtils", "CreateRegistryUtils", "CreateOptions",
                                   "CreateSystemUtils", "CreateTaskManager"};
    // Every export is found by name.
    for (const char* name : exports)
        EXPECT_NE(dlsym(FHandle, name), nullptr) << name;
    // The factories' class-level operations and the platform layer stay inside.
    const char* const hidden[] = {
        "_ZN14ParvelaFactory17CreateStringUtilsEv", // ParvelaFactory::CreateStringUtils()
        "_ZN18ParvelaFactoryImpl7InstallEv",        // ParvelaFactoryImpl::Install()
        "_ZN14TaskmanFactory17CreateTaskManagerEv", // TaskmanFactory::CreateTaskManager()
        "_ZN2os14SystemRegistryEv",                 // os::SystemRegistry()
        "_ZN14ParvelaFactory10installed_E",         // ParvelaFactory::installed_
    };
    // None of these symbols resolves through the handle.
    for (const char* name : hidden)
        EXPECT_EQ(dlsym(FHandle, name), nullptr) << name;
}

// The library's dynamic symbol table, read by nm: defined symbols are the eight exports and
// the type information of the classes both sides share, nothing else.
TEST(ParvelaLibrary, DefinesOnlyTheExportsAndSharedTypeInformation) {
    // nm -D --defined-only lists only the symbols the library defines in its dynamic table.
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    QStringLiteral(PARVELA_LIBRARY_PATH)});
    // The test is skipped rather than failed where nm cannot be started.
    if (!nm.waitForStarted())
        GTEST_SKIP() << "nm is not available";
    ASSERT_TRUE(nm.waitForFinished(60000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();

    const QStringList exports{"CreateStringUtils", "CreatePathUtils",     "CreateFileUtils",
                              "CreateFolderUtils", "CreateRegistryUtils", "CreateOptions",
                              "CreateSystemUtils", "CreateTaskManager"};
    QStringList found;
    const QStringList lines = QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        // A defined symbol's line holds address, type and name; shorter lines, such as the blank
        // last one, are skipped.
        if (fields.size() < 3)
            continue;
        const QString& name = fields.at(2);
        if (exports.contains(name)) {
            found.append(name);
            continue;
        }
        // typeinfo, typeinfo name and vtable symbols only
        EXPECT_TRUE(name.startsWith("_ZTI") || name.startsWith("_ZTS") || name.startsWith("_ZTV"))
            << name.toStdString();
    }
    // Both lists are sorted so nm's order does not matter, and each export must appear exactly
    // once.
    found.sort();
    QStringList expected = exports;
    expected.sort();
    EXPECT_EQ(found, expected);
}

} // namespace
