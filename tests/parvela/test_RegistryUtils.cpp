// Registry utilities against the file-backed registry in a temporary configuration folder,
// and against in-memory trees mounted into it.
#include "QtPrinters.h"
#include "TempXdg.h"
#include "TestFactory.h"
#include "uParvela.RegistryUtils.h"

#include "os/Registry.h"
#include "os/memory/MemoryRegistryTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test works below a key of its own.
class RegistryUtilsTest : public ::testing::Test {
protected:
    // Each test gets its own key, named after the test. For example, the test IsKeyEmpty works
    // below Software\ParvelaTest\IsKeyEmpty. Any tree left by an aborted earlier run is deleted
    // first, so every test starts from one new, empty key.
    void SetUp() override {
        FKey = "Software\\ParvelaTest\\" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // FPath is the same key as a full textual path that starts with the root name. The
        // utilities under test take that form, while the os layer takes FKey relative to its root.
        FPath = "HKEY_CURRENT_USER\\" + QString::fromStdString(FKey);
        os::SystemRegistry().DeleteTree(os::RegRoot::CurrentUser, FKey);
        os::SystemRegistry().Create(os::RegRoot::CurrentUser, FKey);
        // A new utilities object for each test, so no state, such as the access mask checked
        // further down, carries over from one test to the next.
        FRegistry = std::make_unique<TRegistryUtilsImpl>();
    }
    void TearDown() override {
        FRegistry.reset();
        // Removes everything the test created below its key, so later runs and other tests never
        // see it.
        os::SystemRegistry().DeleteTree(os::RegRoot::CurrentUser, FKey);
    }

    // The subkey is relative to the test's key and the key comes back open. A nested name creates
    // every level, which the WithSubKey case of IsKeyEmpty relies on.
    std::unique_ptr<os::RegistryKey> Create(const std::string& ASubKey) {
        return os::SystemRegistry().Create(os::RegRoot::CurrentUser, FKey + "\\" + ASubKey);
    }
    // An empty subkey checks the test's own key. A key counts as present when it can be opened for
    // reading; a null result means missing.
    bool KeyExists(const std::string& ASubKey) {
        return os::SystemRegistry().Open(os::RegRoot::CurrentUser,
                                         ASubKey.empty() ? FKey : FKey + "\\" + ASubKey,
                                         os::RegAccess::Read) != nullptr;
    }

    // Path of this test's key relative to the current-user root.
    std::string FKey;
    QString FPath;
    // The object under test, recreated in every SetUp.
    std::unique_ptr<TRegistryUtilsImpl> FRegistry;
};

// The last segment of the path is the value name, and the key before it must survive with its
// other values. The second argument of every operation is the flag that, as the view test at the
// end shows, picks the registry view.
TEST_F(RegistryUtilsTest, DeleteValueRemovesTheValueAndKeepsTheKey) {
    auto key = Create("Test");
    key->WriteString("Name", "value");
    key->WriteDWord("Other", 7);
    FRegistry->DeleteValue(FPath + "\\Test\\Name", false);
    auto reopened =
        os::SystemRegistry().Open(os::RegRoot::CurrentUser, FKey + "\\Test", os::RegAccess::Read);
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->ValueExists("Name"));
    EXPECT_EQ(reopened->ReadDWord("Other"), 7u);
}

// Both a missing value in an existing key and a value below a missing key return quietly, and the
// one existing value is left untouched.
TEST_F(RegistryUtilsTest, DeleteValueOfSomethingMissingDoesNothing) {
    Create("Test")->WriteString("Name", "value");
    EXPECT_NO_THROW(FRegistry->DeleteValue(FPath + "\\Test\\Missing", false));
    // The true flag is covered here as well, for a key that does not exist.
    EXPECT_NO_THROW(FRegistry->DeleteValue(FPath + "\\NoKey\\Name", true));
    auto key =
        os::SystemRegistry().Open(os::RegRoot::CurrentUser, FKey + "\\Test", os::RegAccess::Read);
    EXPECT_TRUE(key->ValueExists("Name"));
}

// Deleting a key removes every descendant at any depth, together with its values. Siblings and the
// parent, which is the test's own key, stay.
TEST_F(RegistryUtilsTest, DeleteKeyRemovesTheWholeSubtree) {
    Create("Tree\\A\\B\\C")->WriteString("deep", "x");
    Create("Tree\\D")->WriteDWord("n", 1);
    Create("Sibling")->WriteString("keep", "me");
    FRegistry->DeleteKey(FPath + "\\Tree", false);
    EXPECT_FALSE(KeyExists("Tree"));
    EXPECT_FALSE(KeyExists("Tree\\A\\B\\C"));
    EXPECT_TRUE(KeyExists("Sibling"));
    // An empty subkey means the test's own key, the parent of Tree.
    EXPECT_TRUE(KeyExists(""));
}

// The root is written in lower case and the key path in upper case, yet the key created as
// Mixed\Case is still found. Deleting it also takes its child with it.
TEST_F(RegistryUtilsTest, DeleteKeyIgnoresLetterCaseOfTheRootAndTheKeys) {
    Create("Mixed\\Case");
    FRegistry->DeleteKey("hkey_current_user\\" + QString::fromStdString(FKey).toUpper() + "\\MIXED",
                         false);
    EXPECT_FALSE(KeyExists("Mixed"));
}

// A missing key, and a path going further below a missing key, are both no-ops rather than errors.
TEST_F(RegistryUtilsTest, DeleteKeyOfAMissingKeyDoesNothing) {
    EXPECT_NO_THROW(FRegistry->DeleteKey(FPath + "\\Missing", false));
    EXPECT_NO_THROW(FRegistry->DeleteKey(FPath + "\\Missing\\Deeper", false));
    EXPECT_TRUE(KeyExists(""));
}

// A key is empty only with neither values nor subkeys. A key whose only child is itself empty
// still counts as not empty.
TEST_F(RegistryUtilsTest, IsKeyEmpty) {
    Create("Empty");
    Create("WithValue")->WriteString("v", "x");
    Create("WithSubKey\\Sub");
    EXPECT_TRUE(FRegistry->IsKeyEmpty(FPath + "\\Empty", false));
    EXPECT_FALSE(FRegistry->IsKeyEmpty(FPath + "\\WithValue", false));
    EXPECT_FALSE(FRegistry->IsKeyEmpty(FPath + "\\WithSubKey", false));
    EXPECT_TRUE(FRegistry->IsKeyEmpty(FPath + "\\WithSubKey\\Sub", false));
    EXPECT_FALSE(FRegistry->IsKeyEmpty(FPath + "\\Missing", false)); // missing is not empty
}

// DeleteEmptyKey follows the same emptiness rule as IsKeyEmpty: it removes Empty, keeps Full, and
// does nothing for a missing key.
TEST_F(RegistryUtilsTest, DeleteEmptyKeyDeletesOnlyEmptyKeys) {
    Create("Empty");
    Create("Full")->WriteString("v", "x");
    FRegistry->DeleteEmptyKey(FPath + "\\Empty", false);
    FRegistry->DeleteEmptyKey(FPath + "\\Full", false);
    EXPECT_NO_THROW(FRegistry->DeleteEmptyKey(FPath + "\\Missing", false));
    EXPECT_FALSE(KeyExists("Empty"));
    EXPECT_TRUE(KeyExists("Full"));
}

TEST_F(RegistryUtilsTest, APathWithoutAKnownRootIsRefusedByEveryOperation) {
    using Operation = std::function<void(TRegistryUtils&, const QString&)>;
    // All four operations are run on each bad path, through the abstract TRegistryUtils interface.
    const Operation operations[] = {
        [](TRegistryUtils& r, const QString& p) { r.DeleteValue(p, false); },
        [](TRegistryUtils& r, const QString& p) { r.DeleteKey(p, false); },
        [](TRegistryUtils& r, const QString& p) { r.DeleteEmptyKey(p, true); },
        [](TRegistryUtils& r, const QString& p) { r.IsKeyEmpty(p, false); },
    };
    // The short root name HKCU is not accepted, and neither is a path with no root at all nor the
    // empty string. For the empty string the expected message ends right after "path ".
    const QString paths[] = {"HKCU\\Software", "Software\\X", ""};
    for (const QString& path : paths) {
        for (const Operation& operation : operations) {
            SCOPED_TRACE(path.toStdString());
            try {
                operation(*FRegistry, path);
                // Reached only when the operation returns normally. An exception of any other type
                // is not caught here and fails the test as well.
                ADD_FAILURE() << "no exception";
            } catch (const ERegistryException& error) {
                // The same message for every operation, ending with the path exactly as it was
                // passed.
                EXPECT_EQ(error.Message(), "Root key not specified in the path " + path);
            }
        }
    }
}

TEST_F(RegistryUtilsTest, TheRootKeyItselfIsNeverDeleted) {
    // The root on its own, with or without a trailing backslash, is accepted as a path, but the
    // test's own key below it must still exist afterwards.
    FRegistry->DeleteKey("HKEY_CURRENT_USER", false);
    FRegistry->DeleteKey("HKEY_CURRENT_USER\\", false);
    EXPECT_TRUE(KeyExists(""));
}

// Keys that cannot be opened for writing behave like missing keys.
TEST_F(RegistryUtilsTest, ReadOnlyKeysCountAsMissing) {
    // The in-memory tree is built through Edit on the tree itself. Its read-only flag affects only
    // access through the registry, as the checks on the tree after the calls show.
    auto tree = std::make_shared<os::MemoryRegistryTree>(/*readOnly=*/true);
    tree->Edit("Locked\\Sub")->WriteString("v", "x");
    tree->Edit("Locked\\Empty");
    const std::string mount = FKey + "\\Mounted";
    // Mounting makes the tree appear at Mounted below the test's key, so the utilities reach it
    // through ordinary paths.
    os::SystemRegistry().Mount(os::RegRoot::CurrentUser, mount, tree);
    const QString locked = FPath + "\\Mounted\\Locked";

    EXPECT_NO_THROW(FRegistry->DeleteKey(locked + "\\Sub", false));
    EXPECT_NO_THROW(FRegistry->DeleteValue(locked + "\\Sub\\v", false));
    // Reported as not empty, the same answer as for a missing key, even though Locked\Empty has
    // neither values nor subkeys.
    EXPECT_FALSE(FRegistry->IsKeyEmpty(locked + "\\Empty", false));
    EXPECT_NO_THROW(FRegistry->DeleteEmptyKey(locked + "\\Empty", false));
    // Checked on the tree directly: neither the value nor the key was removed.
    auto sub = tree->Edit("Locked\\Sub");
    EXPECT_TRUE(sub->ValueExists("v"));
    EXPECT_NE(tree->Open("Locked\\Empty", os::RegAccess::Read, os::RegView::Default), nullptr);
    // All checks before this line are non-fatal, so the unmount is always reached before TearDown
    // deletes the subtree.
    os::SystemRegistry().Unmount(os::RegRoot::CurrentUser, mount);
}

// --- access masks and views ------------------------------------------------------------------

TEST(RegistryAccessMask, ChoosesTheViewOnlyUnderWow64) {
    // The case table shows that the mask depends on the wow64 flag only when the process runs
    // under WOW64. Without WOW64 both flag values give the same mask; with it, each value gives a
    // different mask.
    struct Case {
        bool wow64Process, wow64;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {false, false, 0x2001F},
        {false, true, 0x2001F},
        {true, true, 0x2011F},
        {true, false, 0x2021F},
    };
    for (const Case& c : cases) {
        // The two flags are printed as a pair of digits, for example "10" for a WOW64 process with
        // the flag off.
        SCOPED_TRACE(testing::Message() << c.wow64Process << c.wow64);
        EXPECT_EQ(parvela::RegistryAccessMask(c.wow64Process, c.wow64), c.mask);
    }
}

// Records the view every operation asks for.
class ViewRecordingTree : public os::MemoryRegistryTree {
public:
    // Logs the requested view and then hands the call to the in-memory tree unchanged. Only Open
    // and DeleteTree are recorded.
    std::unique_ptr<os::RegistryKey> Open(const std::string& path, os::RegAccess access,
                                          os::RegView view) override {
        views.push_back(view);
        return MemoryRegistryTree::Open(path, access, view);
    }
    bool DeleteTree(const std::string& path, os::RegView view) override {
        views.push_back(view);
        return MemoryRegistryTree::DeleteTree(path, view);
    }
    // Every view passed to Open or DeleteTree, in call order.
    std::vector<os::RegView> views;
};

// For each flag pair, a new recording tree holding one key is mounted, and a new utilities object
// deletes that key. The test checks the mask the object ends up with, and that every tree call
// asked for the expected view. Outside WOW64 the view is always Default, whatever the flag.
TEST_F(RegistryUtilsTest, TheWow64FlagPicksTheViewForA32BitProcessOn64BitWindows) {
    struct Case {
        bool wow64Process, wow64;
        os::RegView view;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {true, true, os::RegView::View64, 0x2011F},
        {true, false, os::RegView::View32, 0x2021F},
        {false, true, os::RegView::Default, 0x2001F},
        {false, false, os::RegView::Default, 0x2001F},
    };
    const std::string mount = FKey + "\\Views";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wow64Process << c.wow64);
        // A new tree for each case keeps the recorded views of different cases apart.
        auto tree = std::make_shared<ViewRecordingTree>();
        tree->Edit("Doomed");
        os::SystemRegistry().Mount(os::RegRoot::CurrentUser, mount, tree);
        {
            // The inner block limits the factory and the utilities object to this case, so both
            // are gone before the tree is unmounted.
            ScopedTestFactory factory(c.wow64Process);
            TRegistryUtilsImpl registry;
            EXPECT_EQ(registry.AccessMask(), 0xF003Fu); // all access until the first operation
            registry.DeleteKey(FPath + "\\Views\\Doomed", c.wow64);
            EXPECT_EQ(registry.AccessMask(), c.mask);
        }
        os::SystemRegistry().Unmount(os::RegRoot::CurrentUser, mount);
        // Read after unmounting; the shared pointer keeps the tree and its log alive.
        const std::vector<os::RegView> asked = tree->views;
        EXPECT_GE(asked.size(), 2u); // opening the parent, deleting the key
        for (const os::RegView view : asked)
            EXPECT_EQ(static_cast<int>(view), static_cast<int>(c.view));
        // The key is gone in every case, whichever view was used.
        EXPECT_EQ(tree->Open("Doomed", os::RegAccess::Read, os::RegView::Default), nullptr);
    }
}

} // namespace
