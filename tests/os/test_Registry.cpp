// The mount table, key names and the in-memory key tree.
#include "ErrorCode.h"
#include "os/OsError.h"
#include "os/Registry.h"
#include "os/RegistryNodes.h"
#include "os/memory/MemoryRegistryTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <thread>

using namespace os;
using ::testing::ElementsAre;

namespace {

// --- Key names ---------------------------------------------------------------------------------

struct SplitCase {
    // One input path and the parts SplitKeyPath must return for it.
    std::string path;
    std::vector<std::string> parts;
};

// Gives gtest a readable name for each case in failure messages.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << '"' << c.path << '"';
}

class SplitKeyPathTest : public ::testing::TestWithParam<SplitCase> {};

// Leading, trailing and doubled backslashes produce no empty parts. Spaces and braces stay inside
// a part.
TEST_P(SplitKeyPathTest, DropsEmptyParts) {
    EXPECT_EQ(SplitKeyPath(GetParam().path), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SplitKeyPathTest,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"\\", {}}, SplitCase{"Software", {"Software"}},
                      SplitCase{"Software\\Ovalith\\Ovalith Project",
                                {"Software", "Ovalith", "Ovalith Project"}},
                      SplitCase{"\\a\\\\b\\", {"a", "b"}},
                      SplitCase{"{4D36E972-E325}\\x y", {"{4D36E972-E325}", "x y"}}));

// SameKeyName and FoldKeyName must agree on every case. Only ASCII letters fold, so '-' and '_'
// stay different and multibyte letters never match across case.
TEST(KeyNames, ComparisonIgnoresAsciiCaseOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Software", "SOFTWARE", true},     {"software", "Software", true}, {"", "", true},
        {"Soft", "Software", false},        {"a_b", "A_B", true},           {"a-b", "a_b", false},
        {"\xC3\xA9", "\xC3\x89", false}, // é and É: only ASCII letters fold
        {"{4d36e972}", "{4D36E972}", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameKeyName(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(FoldKeyName(c.a) == FoldKeyName(c.b), c.same) << c.a << " / " << c.b;
    }
    // Folding maps letters to upper case and leaves spaces and braces alone.
    EXPECT_EQ(FoldKeyName("Ovalith Project {ab}"), "OVALITH PROJECT {AB}");
}

// --- Mount table -------------------------------------------------------------------------------

TEST(RegistryMounts, LongestMountedPrefixServesTheKey) {
    Registry registry;
    auto outer = std::make_shared<MemoryRegistryTree>();
    auto inner = std::make_shared<MemoryRegistryTree>();
    auto other = std::make_shared<MemoryRegistryTree>();
    // outer serves the whole CurrentUser root; inner takes over at Software\Ovalith.
    registry.Mount(RegRoot::CurrentUser, "", outer);
    registry.Mount(RegRoot::CurrentUser, "Software\\Ovalith", inner);
    registry.Mount(RegRoot::LocalMachine, "", other);

    // The path matches the mount point despite its different case. The key lands in inner as
    // "Project", relative to inner's root.
    registry.Create(RegRoot::CurrentUser, "SOFTWARE\\ovalith\\Project")->WriteDWord("n", 1);
    registry.Create(RegRoot::CurrentUser, "Software\\Other")->WriteDWord("n", 2);
    registry.Create(RegRoot::CurrentUser, "Software\\OvalithX")->WriteDWord("n", 3);

    ASSERT_NE(inner->Open("Project", RegAccess::Read, RegView::Default), nullptr);
    EXPECT_EQ(inner->Open("Project", RegAccess::Read, RegView::Default)->ReadDWord("n"), 1u);
    // outer never sees keys below the inner mount point.
    EXPECT_EQ(outer->Open("Software\\Ovalith", RegAccess::Read, RegView::Default), nullptr);
    EXPECT_EQ(outer->Open("Software\\Other", RegAccess::Read, RegView::Default)->ReadDWord("n"),
              2u);
    // A name that merely starts like a mount point is not below it.
    EXPECT_NE(outer->Open("Software\\OvalithX", RegAccess::Read, RegView::Default), nullptr);
    // The mount point itself is the inner tree's root.
    EXPECT_EQ(
        registry.Open(RegRoot::CurrentUser, "software\\OVALITH", RegAccess::Read)->SubKeyNames(),
        std::vector<std::string>{"Project"});
    // Roots are separate.
    EXPECT_EQ(registry.Open(RegRoot::LocalMachine, "Software\\Other", RegAccess::Read), nullptr);

    // The mount point matches with a different case and a trailing backslash. After Unmount,
    // inner's keys are gone from the registry and new keys below that path go to outer.
    registry.Unmount(RegRoot::CurrentUser, "SOFTWARE\\Ovalith\\");
    EXPECT_EQ(registry.Open(RegRoot::CurrentUser, "Software\\Ovalith\\Project", RegAccess::Read),
              nullptr);
    registry.Create(RegRoot::CurrentUser, "Software\\Ovalith\\Later");
    EXPECT_NE(outer->Open("Software\\Ovalith\\Later", RegAccess::Read, RegView::Default), nullptr);
}

TEST(RegistryMounts, RootWithoutStore) {
    Registry registry;
    // With nothing mounted for Users: Open gives null, DeleteTree gives false, Create throws
    // ENOENT, and mounting a null tree throws EINVAL.
    EXPECT_EQ(registry.Open(RegRoot::Users, "x", RegAccess::Read), nullptr);
    EXPECT_FALSE(registry.DeleteTree(RegRoot::Users, "x"));
    EXPECT_EQ(ErrorCodeOf([&] { registry.Create(RegRoot::Users, "x"); }), ENOENT);
    EXPECT_EQ(ErrorCodeOf([&] { registry.Mount(RegRoot::Users, "", nullptr); }), EINVAL);
}

TEST(RegistryMounts, ViewIsRecordedOnTheKey) {
    Registry registry;
    registry.Mount(RegRoot::LocalMachine, "", std::make_shared<MemoryRegistryTree>());
    registry.Create(RegRoot::LocalMachine, "SOFTWARE");
    // Each handle reports the view it was opened with.
    for (const RegView view : {RegView::Default, RegView::View32, RegView::View64})
        EXPECT_EQ(registry.Open(RegRoot::LocalMachine, "SOFTWARE", RegAccess::Read, view)->View(),
                  view);
}

// --- Keys and values ---------------------------------------------------------------------------

TEST(RegistryKeys, NamesIgnoreCaseAndKeepCreationOrder) {
    // Sub-key and value names keep creation order, not sorted order, and every lookup ignores
    // case.
    MemoryRegistryTree tree;
    auto key = tree.Create("Software\\Test", RegView::Default);
    for (const char* name : {"beta", "Alpha", "gamma"})
        tree.Create(std::string("SOFTWARE\\test\\") + name, RegView::Default);
    key->WriteString("Zeta", "1");
    key->WriteString("alpha", "2");
    // The empty name is a value like any other and keeps its place in the order.
    key->WriteString("", "default");
    key->WriteString("ZETA", "3"); // replaces in place and keeps the first spelling

    EXPECT_THAT(key->SubKeyNames(), ElementsAre("beta", "Alpha", "gamma"));
    EXPECT_THAT(key->ValueNames(), ElementsAre("Zeta", "alpha", ""));
    EXPECT_EQ(key->ReadString("zeta"), "3");
    EXPECT_EQ(key->SubKeyCount(), 3u);
    EXPECT_EQ(key->ValueCount(), 3u);
    EXPECT_TRUE(key->HasSubKey("ALPHA"));
    EXPECT_FALSE(key->HasSubKey("delta"));

    // Deleting and recreating "beta" moves it to the end of the list.
    EXPECT_TRUE(tree.DeleteTree("software\\test\\BETA", RegView::Default));
    EXPECT_TRUE(key->DeleteValue("ALPHA"));
    EXPECT_FALSE(key->DeleteValue("alpha"));
    tree.Create("Software\\Test\\beta", RegView::Default);
    EXPECT_THAT(key->SubKeyNames(), ElementsAre("Alpha", "gamma", "beta"));
    EXPECT_THAT(key->ValueNames(), ElementsAre("Zeta", ""));
}

// A value, plus which typed readers should return it. All other readers must give an empty result.
struct TypedCase {
    const char* label;
    RegValue value;
    bool asString, asMulti, asDWord, asBinary;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.label;
}

class TypedHelpers : public ::testing::TestWithParam<TypedCase> {};

// Every type is reachable through ReadValue with its data unchanged. ExpandString also reads as a
// string, and None matches no typed reader.
TEST_P(TypedHelpers, ReadOnlyTheirOwnType) {
    const auto& c = GetParam();
    MemoryRegistryTree tree;
    auto key = tree.Create("k", RegView::Default);
    key->WriteValue("v", c.value);
    EXPECT_TRUE(key->ValueExists("V"));
    EXPECT_EQ(key->ValueType("v"), c.value.type);
    EXPECT_EQ(key->ReadString("v").has_value(), c.asString);
    EXPECT_EQ(key->ReadMultiString("v").has_value(), c.asMulti);
    EXPECT_EQ(key->ReadDWord("v").has_value(), c.asDWord);
    EXPECT_EQ(key->ReadBinary("v").has_value(), c.asBinary);
    const auto read = key->ReadValue("v");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->data, c.value.data);
    EXPECT_FALSE(key->ValueExists("missing"));
    EXPECT_FALSE(key->ReadString("missing"));
    EXPECT_FALSE(key->ValueType("missing"));
}

INSTANTIATE_TEST_SUITE_P(
    Types, TypedHelpers,
    ::testing::Values(
        TypedCase{"String", {RegType::String, std::string("text")}, true, false, false, false},
        TypedCase{"Expand", {RegType::ExpandString, std::string("%P%")}, true, false, false, false},
        TypedCase{"Multi",
                  {RegType::MultiString, std::vector<std::string>{"192.0.2.5", "198.51.100.5"}},
                  false,
                  true,
                  false,
                  false},
        TypedCase{"DWord", {RegType::DWord, std::uint32_t{0xFFFFFFFFu}}, false, false, true, false},
        TypedCase{"Binary",
                  {RegType::Binary, std::vector<std::uint8_t>{0, 1, 255}},
                  false,
                  false,
                  false,
                  true},
        TypedCase{
            "None", {RegType::None, std::vector<std::uint8_t>{7}}, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(RegistryKeys, TypedWritersStoreTheirType) {
    MemoryRegistryTree tree;
    auto key = tree.Create("k", RegView::Default);
    key->WriteString("s", "x");
    key->WriteMultiString("m", {"a", ""});
    key->WriteDWord("d", 7);
    key->WriteBinary("b", {1, 2});
    EXPECT_EQ(key->ValueType("s"), RegType::String);
    EXPECT_EQ(key->ValueType("m"), RegType::MultiString);
    EXPECT_EQ(key->ValueType("d"), RegType::DWord);
    EXPECT_EQ(key->ValueType("b"), RegType::Binary);
    EXPECT_EQ(key->ReadMultiString("m"), (std::vector<std::string>{"a", ""}));
}

// Data of the wrong kind for the declared type throws EINVAL, and nothing is stored.
TEST(RegistryKeys, DataThatDoesNotFitItsTypeIsRefused) {
    MemoryRegistryTree tree;
    auto key = tree.Create("k", RegView::Default);
    const RegValue wrong[] = {{RegType::String, std::uint32_t{1}},
                              {RegType::DWord, std::string("1")},
                              {RegType::MultiString, std::string("a")},
                              {RegType::Binary, std::string("a")}};
    for (const auto& value : wrong)
        EXPECT_EQ(ErrorCodeOf([&] { key->WriteValue("v", value); }), EINVAL);
    EXPECT_EQ(key->ValueCount(), 0u);
}

// Once its key is deleted, every use of a handle throws ENOENT, whether it reads, writes or lists.
// This holds for the key's own handle and for handles to keys below it.
TEST(RegistryKeys, HandleOfADeletedKeyFails) {
    MemoryRegistryTree tree;
    auto parent = tree.Create("a", RegView::Default);
    auto child = tree.Create("a\\b\\c", RegView::Default);
    child->WriteDWord("n", 1);
    auto reader = tree.Open("A\\B", RegAccess::Read, RegView::Default);
    ASSERT_TRUE(reader);

    EXPECT_TRUE(tree.DeleteTree("a\\b", RegView::Default));
    // A second delete of the same path reports false.
    EXPECT_FALSE(tree.DeleteTree("a\\b", RegView::Default));
    EXPECT_EQ(tree.Open("a\\b\\c", RegAccess::Read, RegView::Default), nullptr);

    const std::vector<std::function<void()>> uses = {
        [&] { child->ReadDWord("n"); },   [&] { child->WriteDWord("n", 2); },
        [&] { child->ValueNames(); },     [&] { reader->SubKeyNames(); },
        [&] { reader->SubKeyCount(); },   [&] { reader->HasSubKey("c"); },
        [&] { child->DeleteValue("n"); }, [&] { reader->ValueCount(); },
    };
    for (const auto& use : uses)
        EXPECT_EQ(ErrorCodeOf(use), ENOENT);

    // A new key of the same name is another key.
    tree.Create("a\\b\\c", RegView::Default);
    // Recreating the path makes a new key, and the old handle stays dead.
    EXPECT_EQ(ErrorCodeOf([&] { child->ValueCount(); }), ENOENT);
    EXPECT_THAT(parent->SubKeyNames(), ElementsAre("b"));
}

// Deleting the empty path clears the root's values and sub-keys, but the root handle stays usable.
// Handles below the root fail.
TEST(RegistryKeys, DeletingTheMountPointEmptiesIt) {
    MemoryRegistryTree tree;
    auto root = tree.Open("", RegAccess::ReadWrite, RegView::Default);
    root->WriteDWord("n", 1);
    auto child = tree.Create("x\\y", RegView::Default);
    EXPECT_TRUE(tree.DeleteTree("", RegView::Default));
    EXPECT_EQ(root->SubKeyCount(), 0u);
    EXPECT_EQ(root->ValueCount(), 0u);
    EXPECT_EQ(ErrorCodeOf([&] { child->ValueCount(); }), ENOENT);
}

// A read-only tree refuses every write through Open, Create and DeleteTree with EACCES. Edit,
// RemoveValue and Remove still change it from the test's side.
TEST(RegistryKeys, ReadOnlyTreeAndReadHandlesRefuseWrites) {
    MemoryRegistryTree tree(true);
    tree.Edit("Interfaces\\{A}")->WriteString("NameServer", "192.0.2.53");
    EXPECT_TRUE(tree.ReadOnly());

    EXPECT_EQ(ErrorCodeOf([&] { tree.Open("Interfaces", RegAccess::ReadWrite, RegView::Default); }),
              EACCES);
    EXPECT_EQ(ErrorCodeOf([&] { tree.Create("Interfaces\\{B}", RegView::Default); }), EACCES);
    EXPECT_EQ(ErrorCodeOf([&] { tree.DeleteTree("Interfaces", RegView::Default); }), EACCES);

    auto key = tree.Open("interfaces\\{a}", RegAccess::Read, RegView::Default);
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->Writable());
    EXPECT_EQ(ErrorCodeOf([&] { key->WriteString("NameServer", "x"); }), EACCES);
    EXPECT_EQ(ErrorCodeOf([&] { key->DeleteValue("NameServer"); }), EACCES);
    EXPECT_EQ(key->ReadString("NameServer"), "192.0.2.53");

    // The test's side changes the tree between two reads of the code under test.
    EXPECT_TRUE(tree.RemoveValue("Interfaces\\{A}", "nameserver"));
    // RemoveValue reports false for a missing value or a missing key, and it does not create the
    // key.
    EXPECT_FALSE(tree.RemoveValue("Interfaces\\{A}", "nameserver"));
    EXPECT_FALSE(tree.RemoveValue("Interfaces\\{C}", "x"));
    EXPECT_EQ(tree.Open("Interfaces\\{C}", RegAccess::Read, RegView::Default), nullptr);
    // The open handle sees the removal at once.
    EXPECT_FALSE(key->ValueExists("NameServer"));
    EXPECT_TRUE(tree.Remove("Interfaces"));
    EXPECT_EQ(ErrorCodeOf([&] { key->ValueCount(); }), ENOENT);

    // A read handle of a writable tree is read-only as well.
    MemoryRegistryTree writable;
    writable.Create("k", RegView::Default);
    // Writable() follows the access asked for, not only the tree.
    auto reader = writable.Open("k", RegAccess::Read, RegView::Default);
    EXPECT_FALSE(reader->Writable());
    EXPECT_EQ(ErrorCodeOf([&] { reader->WriteDWord("n", 1); }), EACCES);
    EXPECT_TRUE(writable.Open("k", RegAccess::ReadWrite, RegView::Default)->Writable());
}

// The handle keeps working after the tree object is destroyed.
TEST(RegistryKeys, HandlesOutliveTheirTree) {
    std::unique_ptr<RegistryKey> key;
    {
        MemoryRegistryTree tree;
        key = tree.Create("k", RegView::Default);
    }
    key->WriteDWord("n", 5);
    EXPECT_EQ(key->ReadDWord("n"), 5u);
}

// 4 threads each write 200 values into their own key. Every round they also overwrite one shared
// value named for the thread. Nothing may be lost, and each shared value must end at the last
// round, 199.
TEST(RegistryKeys, ConcurrentWritersLoseNothing) {
    auto tree = std::make_shared<MemoryRegistryTree>();
    Registry registry;
    registry.Mount(RegRoot::CurrentUser, "", tree);
    constexpr int kThreads = 4;
    constexpr int kValues = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&registry, t] {
            for (int i = 0; i < kValues; ++i) {
                auto key = registry.Create(RegRoot::CurrentUser, "Shared\\T" + std::to_string(t));
                key->WriteDWord("v" + std::to_string(i), static_cast<std::uint32_t>(i));
                registry.Create(RegRoot::CurrentUser, "Shared")
                    ->WriteDWord("t" + std::to_string(t), static_cast<std::uint32_t>(i));
            }
        });
    for (auto& thread : threads)
        thread.join();
    auto shared = registry.Open(RegRoot::CurrentUser, "shared", RegAccess::Read);
    EXPECT_EQ(shared->SubKeyCount(), static_cast<std::size_t>(kThreads));
    EXPECT_EQ(shared->ValueCount(), static_cast<std::size_t>(kThreads));
    for (int t = 0; t < kThreads; ++t) {
        auto key =
            registry.Open(RegRoot::CurrentUser, "Shared\\T" + std::to_string(t), RegAccess::Read);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->ValueCount(), static_cast<std::size_t>(kValues));
        EXPECT_EQ(shared->ReadDWord("t" + std::to_string(t)), std::uint32_t{kValues - 1});
    }
}

// --- A store that fails to keep a change --------------------------------------------------------

class FailingBacking : public RegistryBacking {
public:
    explicit FailingBacking(bool* fail) : fail_(fail) {}
    std::unique_ptr<RegistryNode> LoadIfChanged() override { return nullptr; }
    void Save(const RegistryNode&) override {
        if (*fail_)
            throw Error(ENOSPC, "disk full");
    }

private:
    bool* fail_;
};

// Walks the tree through its public keys, the way callers see it.
std::string DumpKeys(RegistryTree& tree, const std::string& path = "", std::string indent = "") {
    auto key = tree.Open(path, RegAccess::Read, RegView::Default);
    std::string out;
    for (const auto& name : key->ValueNames()) {
        out += indent + "=" + name;
        if (auto n = key->ReadDWord(name))
            out += "/" + std::to_string(*n);
        out += "\n";
    }
    for (const auto& name : key->SubKeyNames())
        out += indent + "[" + name + "]\n" +
               DumpKeys(tree, path.empty() ? name : path + "\\" + name, indent + "  ");
    return out;
}

// Each change is tried while Save fails. The tree must then match its snapshot exactly, so the
// change was undone. The same change then succeeds once Save works.
TEST(RegistryKeys, AChangeTheStoreCannotKeepIsUndone) {
    struct Case {
        const char* label;
        std::function<void(NodeRegistryTree&)> change;
    };
    const Case cases[] = {
        {"new value", [](auto& t) { t.Open("a", RegAccess::ReadWrite, {})->WriteDWord("n", 9); }},
        {"replaced value",
         [](auto& t) { t.Open("a", RegAccess::ReadWrite, {})->WriteDWord("x", 9); }},
        {"deleted value", [](auto& t) { t.Open("a", RegAccess::ReadWrite, {})->DeleteValue("x"); }},
        {"new keys", [](auto& t) { t.Create("a\\new\\deeper", {}); }},
        {"deleted key", [](auto& t) { t.DeleteTree("a\\b", {}); }},
        {"emptied root", [](auto& t) { t.DeleteTree("", {}); }},
    };
    for (const auto& c : cases) {
        bool fail = false;
        NodeRegistryTree tree(false, std::make_unique<FailingBacking>(&fail));
        auto a = tree.Create("a", {});
        a->WriteDWord("x", 1);
        a->WriteDWord("y", 2);
        tree.Create("a\\b\\c", {})->WriteDWord("z", 3);
        tree.Create("a\\d", {});
        auto deep = tree.Open("a\\b\\c", RegAccess::Read, {});
        const std::string before = DumpKeys(tree);

        fail = true;
        EXPECT_EQ(ErrorCodeOf([&] { c.change(tree); }), ENOSPC) << c.label;
        EXPECT_EQ(DumpKeys(tree), before) << c.label;
        // Even after an undone "deleted key" or "emptied root", the handle below still reads its
        // value.
        EXPECT_EQ(deep->ReadDWord("z"), 3u) << c.label; // handles below stay valid

        fail = false;
        c.change(tree);
        // The later success proves each change really alters the tree.
        EXPECT_NE(DumpKeys(tree), before) << c.label;
    }
}

// --- Nodes: what a store reads back -------------------------------------------------------------

class ScriptedBacking : public RegistryBacking {
public:
    std::unique_ptr<RegistryNode> next;
    std::unique_ptr<RegistryNode> LoadIfChanged() override { return std::move(next); }
    void Save(const RegistryNode&) override {}
};

TEST(RegistryKeys, ReloadKeepsHandlesOfKeysThatStayed) {
    auto backing = std::make_unique<ScriptedBacking>();
    // The pointer is taken before ownership moves into the tree, so the test can script later
    // loads.
    ScriptedBacking* store = backing.get();
    NodeRegistryTree tree(false, std::move(backing));
    tree.Create("Stays\\Inner", {})->WriteDWord("n", 1);
    tree.Create("Goes", {});
    auto stays = tree.Open("Stays\\Inner", RegAccess::Read, {});
    auto goes = tree.Open("Goes", RegAccess::Read, {});

    // What another writer left in the store: "Stays" renamed in case, a value changed,
    // "Goes" removed, "New" added before it.
    auto fresh = std::make_unique<RegistryNode>();
    fresh->AddSubKey("New");
    fresh->AddSubKey("STAYS").AddSubKey("inner").SetValue("n", {RegType::DWord, 2u});
    store->next = std::move(fresh);

    // The next read picks up the store's contents. The handle survives because "STAYS\\inner"
    // matches its key without regard to case. "Goes" is absent, so its handle fails, and names and
    // order now follow the store, with its spelling.
    EXPECT_EQ(stays->ReadDWord("n"), 2u);
    EXPECT_EQ(ErrorCodeOf([&] { goes->ValueCount(); }), ENOENT);
    EXPECT_THAT(tree.Open("", RegAccess::Read, {})->SubKeyNames(), ElementsAre("New", "STAYS"));
}

} // namespace
