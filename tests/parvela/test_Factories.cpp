// The class-level factories: forwarding to the installed factory, new objects on every call,
// and the objects that implementations create for themselves and own.
#include "FsHelpers.h"
#include "QtPrinters.h"
#include "TempXdg.h"
#include "TestFactory.h"
#include "uParvela.FileUtils.h"
#include "uParvela.FolderUtils.h"
#include "uParvela.Options.h"
#include "uParvela.PathUtils.h"
#include "uParvela.RegistryUtils.h"
#include "uParvela.StringUtils.h"
#include "uParvela.SystemUtils.h"
#include "uTaskman.TaskManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

// Two calls give two distinct objects of the implementation class; destroying the first
// leaves the second usable.
template <class Abstract, class Impl, class Use>
void ExpectTwoDistinctObjects(Abstract* (*ACreate)(), Use AUse) {
    // Each pointer owns one created object, so both are freed even when an assertion below ends
    // the test early.
    std::unique_ptr<Abstract> first(ACreate());
    std::unique_ptr<Abstract> second(ACreate());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Different addresses show that the factory makes a new object on each call rather than
    // handing back a shared one.
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<Impl*>(first.get()), nullptr);
    EXPECT_NE(dynamic_cast<Impl*>(second.get()), nullptr);
    // The first object is destroyed before the second is used, so the second must not depend on
    // anything the first owned.
    first.reset();
    AUse(*second);
}

TEST(ParvelaFactory, EveryCreateOperationGivesNewObjects) {
    // Each lambda calls one method whose result is known without outside state; for example, Join
    // of {"a", "b"} with "+" gives "a+b".
    ExpectTwoDistinctObjects<TStringUtils, TStringUtilsImpl>(
        &ParvelaFactory::CreateStringUtils, [](TStringUtils& s) {
            EXPECT_EQ(s.Join({"a", "b"}, "+"), "a+b");
        });
    ExpectTwoDistinctObjects<TPathUtils, TPathUtilsImpl>(
        &ParvelaFactory::CreatePathUtils,
        [](TPathUtils& p) { EXPECT_EQ(p.Make("/a", "b"), "/a/b"); });
    ExpectTwoDistinctObjects<TFolderUtils, TFolderUtilsImpl>(
        &ParvelaFactory::CreateFolderUtils,
        [](TFolderUtils& f) { EXPECT_TRUE(f.Exists(QDir::tempPath())); });
    ExpectTwoDistinctObjects<TFileUtils, TFileUtilsImpl>(
        &ParvelaFactory::CreateFileUtils,
        [](TFileUtils& f) { EXPECT_FALSE(f.Exists(QDir::tempPath())); });
    ExpectTwoDistinctObjects<TRegistryUtils, TRegistryUtilsImpl>(
        &ParvelaFactory::CreateRegistryUtils,
        [](TRegistryUtils& r) { EXPECT_FALSE(r.IsKeyEmpty("HKEY_CURRENT_USER\\NoSuchKey", 0)); });
    ExpectTwoDistinctObjects<TOptions, TOptionsImpl>(
        &ParvelaFactory::CreateOptions,
        [](TOptions& o) { EXPECT_EQ(o.GetOption("X", 5), QVariant(5)); });
    ExpectTwoDistinctObjects<TSystemUtils, TSystemUtilsImpl>(
        &ParvelaFactory::CreateSystemUtils, [](TSystemUtils& s) { EXPECT_FALSE(s.IsWow64()); });
    ExpectTwoDistinctObjects<TTaskManager, TTaskManagerImpl>(
        &TaskmanFactory::CreateTaskManager,
        [](TTaskManager& t) { EXPECT_NE(t.CreateTaskFromFunction([] { return true; }), nullptr); });
}

TEST(ParvelaFactory, WithNoFactoryInstalledCreationFailsCleanly) {
    // Each created object is passed straight to delete, so nothing would leak if creation returned
    // instead of throwing.
    ParvelaFactory::Install(); // installs none
    EXPECT_THROW(delete ParvelaFactory::CreateStringUtils(), Exception);
    EXPECT_THROW(delete ParvelaFactory::CreateRegistryUtils(), Exception);
    // The library's factory is installed again so that creation works after the failure and later
    // tests have a factory.
    ParvelaFactoryImpl::Install();
    std::unique_ptr<TStringUtils> strings(ParvelaFactory::CreateStringUtils());
    EXPECT_NE(strings, nullptr);
}

TEST(ParvelaFactory, PathUtilsOwnTheStringUtilsOfTheSameFactory) {
    ScopedTestFactory factory;
    ASSERT_EQ(LiveObjects::strings, 0);
    std::unique_ptr<TPathUtils> paths(ParvelaFactory::CreatePathUtils());
    std::unique_ptr<TPathUtils> other(ParvelaFactory::CreatePathUtils());
    // Each path utility creates its own string utility through the installed factory, so two path
    // utilities give a count of 2, and freeing one leaves 1.
    EXPECT_EQ(LiveObjects::strings, 2);
    paths.reset();
    EXPECT_EQ(LiveObjects::strings, 1);
    EXPECT_EQ(other->Make("/x", "y"), "/x/y"); // still has its own
    other.reset();
    EXPECT_EQ(LiveObjects::strings, 0);
}

TEST(ParvelaFactory, RegistryUtilsOwnTheirPathAndSystemUtils) {
    ScopedTestFactory factory;
    {
        std::unique_ptr<TRegistryUtils> registry(ParvelaFactory::CreateRegistryUtils());
        // The registry utility creates one path utility, with its own string utility inside, and
        // one system utility; leaving the block frees all three.
        EXPECT_EQ(LiveObjects::strings, 1); // inside its path utilities
        EXPECT_EQ(LiveObjects::systems, 1);
    }
    EXPECT_EQ(LiveObjects::strings, 0);
    EXPECT_EQ(LiveObjects::systems, 0);
}

TEST(ParvelaFactory, EmptyingAFolderUsesAndReleasesFileUtilsFromTheFactory) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ASSERT_TRUE(QDir(temp.path()).mkpath("sub"));
    QFile file(temp.filePath("sub/f.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    ScopedTestFactory factory;
    // filesCreated only ever grows, so the difference from this starting value counts the file
    // utilities that Empty made, while files counts those still alive.
    const int createdBefore = LiveObjects::filesCreated;
    std::unique_ptr<TFolderUtils> folders(ParvelaFactory::CreateFolderUtils());
    folders->Empty(temp.path());
    EXPECT_GE(LiveObjects::filesCreated - createdBefore, 1);
    EXPECT_EQ(LiveObjects::files, 0);
    EXPECT_FALSE(QFile::exists(temp.filePath("sub/f.txt")));
}

TEST(ParvelaFactory, FileUtilsOfAFailedEmptyingAreReleasedToo) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ASSERT_TRUE(QDir(temp.path()).mkpath("locked"));
    ASSERT_TRUE(fs_helpers::WriteBytes(temp.filePath("locked/stuck.txt"), "x"));
    // Declared before the factory and the folder utilities, the blocker is destroyed after them
    // but before temp, so the folder is unlocked again before the temporary tree is removed.
    fs_helpers::DeletionBlocker blocker(temp.filePath("locked"));
    if (!blocker.Error())
        GTEST_SKIP() << "this file system cannot refuse a deletion here";

    ScopedTestFactory factory;
    std::unique_ptr<TFolderUtils> folders(ParvelaFactory::CreateFolderUtils());
    EXPECT_THROW(folders->Empty(temp.path()), EFileException);
    // Even when Empty ends with an exception, every file utility it created has been freed.
    EXPECT_EQ(LiveObjects::files, 0);
}

} // namespace
