// The file-backed registry stores and their text form.
#include "ErrorCode.h"
#include "TempFolder.h"

#include "os/Files.h"
#include "os/OsError.h"
#include "os/linux/FileRegistry.h"
#include "os/linux/RegistryFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <set>

using namespace os;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Lists a folder without its . and .. entries; a failing ListFolder fails the calling test.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<DirEntry> entries;
    EXPECT_EQ(ListFolder(folder, entries), 0);
    std::vector<std::string> names;
    for (const auto& entry : entries)
        if (entry.name != "." && entry.name != "..")
            names.push_back(entry.name);
    return names;
}

struct NamedValue {
    std::string name;
    RegValue value;
};

// Values whose names and data need every escape the store has.
std::vector<NamedValue> AwkwardValues() {
    // Byte values 1 to 255; the NUL byte is covered by the separate nul value.
    std::string allBytes;
    for (int c = 1; c < 256; ++c)
        allBytes += static_cast<char>(c);
    // The order matters, because the reload test expects ValueNames in this insertion order. The
    // empty name and "@" are distinct values. Every type, including one given only by number, must
    // keep both its type and its data.
    return {
        {"", {RegType::String, std::string("the default value")}},
        {"@", {RegType::String, std::string("not the default")}},
        {"Paths", {RegType::String, std::string("C:\\Lib\\\"quoted\" path")}},
        {"line\nbreak", {RegType::String, std::string("one\r\ntwo\tthree\n")}},
        {"nul", {RegType::String, std::string("a\0b", 3)}},
        {"bytes", {RegType::String, allBytes}},
        {"utf8 \xC3\xA9t\xC3\xA9", {RegType::String, std::string("\xE2\x82\xAC 5")}},
        {"  spaced  ", {RegType::String, std::string("  both ends  ")}},
        {"empty", {RegType::String, std::string()}},
        {"expand", {RegType::ExpandString, std::string("%SystemRoot%\\system32")}},
        {"multi", {RegType::MultiString, std::vector<std::string>{"192.0.2.1", "", "a,\"b\""}}},
        {"multi empty", {RegType::MultiString, std::vector<std::string>{}}},
        {"multi one empty", {RegType::MultiString, std::vector<std::string>{""}}},
        {"dword", {RegType::DWord, std::uint32_t{0xDEADBEEFu}}},
        {"dword zero", {RegType::DWord, std::uint32_t{0}}},
        {"binary", {RegType::Binary, std::vector<std::uint8_t>{0, 0x7F, 0x80, 0xFF}}},
        {"binary empty", {RegType::Binary, std::vector<std::uint8_t>{}}},
        {"none", {RegType::None, std::vector<std::uint8_t>{1, 2}}},
        {"qword", {static_cast<RegType>(11), std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}}},
    };
}

// Names with blanks at the ends, brackets, percent signs, control characters, quotes and
// multi-byte text, all of which the key headers of the text form must carry unchanged.
const std::vector<std::string> kAwkwardKeyNames = {
    "Plain",     "with space",        " edge ",   "100%", "[bracket]", "semi;colon", "tab\there",
    "new\nline", "\xC3\xA9t\xC3\xA9", "quote\"d", "]",
};

// Writes happen in an inner scope, so the first instance is gone before a second one reads the
// folder. The second instance opens the path in other letter case and expects values and subkeys
// back in creation order. It also expects one .reg file per root, including a root that holds only
// an empty key.
TEST(FileRegistry, EveryValueAndKeyNameSurvivesAReloadFromDisk) {
    TempFolder folder;
    {
        auto registry = MakeFileRegistry(folder.Path());
        auto key = registry->Create(RegRoot::CurrentUser, "Software\\Ovalith\\Ovalith Project");
        for (const auto& v : AwkwardValues())
            key->WriteValue(v.name, v.value);
        for (const auto& name : kAwkwardKeyNames)
            registry->Create(RegRoot::CurrentUser, "Software\\" + name + "\\child");
        registry->Create(RegRoot::LocalMachine, "SYSTEM\\Empty");
    }
    auto registry = MakeFileRegistry(folder.Path());
    auto key =
        registry->Open(RegRoot::CurrentUser, "software\\ovalith\\ovalith project", RegAccess::Read);
    ASSERT_TRUE(key);
    std::vector<std::string> expectedNames;
    for (const auto& v : AwkwardValues()) {
        expectedNames.push_back(v.name);
        const auto read = key->ReadValue(v.name);
        ASSERT_TRUE(read) << v.name;
        EXPECT_EQ(read->type, v.value.type) << v.name;
        EXPECT_EQ(read->data, v.value.data) << v.name;
    }
    EXPECT_EQ(key->ValueNames(), expectedNames);

    std::vector<std::string> expectedKeys = {"Ovalith"};
    expectedKeys.insert(expectedKeys.end(), kAwkwardKeyNames.begin(), kAwkwardKeyNames.end());
    EXPECT_EQ(registry->Open(RegRoot::CurrentUser, "Software", RegAccess::Read)->SubKeyNames(),
              expectedKeys);
    for (const auto& name : kAwkwardKeyNames)
        EXPECT_NE(
            registry->Open(RegRoot::CurrentUser, "Software\\" + name + "\\child", RegAccess::Read),
            nullptr)
            << name;
    auto empty = registry->Open(RegRoot::LocalMachine, "SYSTEM\\EMPTY", RegAccess::Read);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->SubKeyCount() + empty->ValueCount(), 0u);

    EXPECT_THAT(FolderNames(folder.Path()),
                ElementsAre("HKEY_CURRENT_USER.reg", "HKEY_LOCAL_MACHINE.reg"));
}

// Each key is a bracketed header of root name and backslash path, followed by one line per value:
// quoted name, type tag and data. A DWORD is eight lower-case hex digits, so 42 becomes 0000002a.
TEST(FileRegistry, StoreIsReadableText) {
    TempFolder folder;
    auto registry = MakeFileRegistry(folder.Path());
    auto key = registry->Create(RegRoot::CurrentUser, "Software\\Ovalith\\Ovalith Project");
    key->WriteString("Paths", "/home/me/paths.xml");
    key->WriteDWord("Count", 42);
    const std::string text = ReadText(folder / "HKEY_CURRENT_USER.reg");
    EXPECT_THAT(text, HasSubstr("[HKEY_CURRENT_USER\\Software\\Ovalith\\Ovalith Project]\n"
                                "\"Paths\"=sz:\"/home/me/paths.xml\"\n"
                                "\"Count\"=dword:0000002a\n"));
}

TEST(FileRegistry, WritesAtomicallyAndLeavesNoTemporaryFiles) {
    TempFolder folder;
    const std::string store = folder.Path() + "/deeper/registry";
    auto registry = MakeFileRegistry(store);
    EXPECT_FALSE(FolderExists(store)); // nothing is written before the first change
    EXPECT_EQ(registry->Open(RegRoot::CurrentUser, "x", RegAccess::Read), nullptr);
    EXPECT_FALSE(FolderExists(store));

    // The store folder and its missing parent are made only now, by the first change.
    auto key = registry->Create(RegRoot::CurrentUser, "Software\\Test");
    // i % 5 cycles through v0 to v4 four times, so v4 is last written with 19. Rewriting a value
    // keeps its place, so deleting v0 leaves v1 to v4 in order. Deleting a missing tree does not
    // throw.
    for (std::uint32_t i = 0; i < 20; ++i)
        key->WriteDWord("v" + std::to_string(i % 5), i);
    key->DeleteValue("v0");
    registry->DeleteTree(RegRoot::CurrentUser, "Software\\Test\\Missing");
    EXPECT_THAT(FolderNames(store), ElementsAre("HKEY_CURRENT_USER.reg"));

    auto reread = MakeFileRegistry(store);
    auto copy = reread->Open(RegRoot::CurrentUser, "Software\\Test", RegAccess::Read);
    EXPECT_THAT(copy->ValueNames(), ElementsAre("v1", "v2", "v3", "v4"));
    EXPECT_EQ(copy->ReadDWord("v4"), 19u);
}

// The header is valid but the string on the last line is never closed. The whole file is moved
// aside byte for byte as .damaged, the root starts empty, and the next write creates a fresh
// store.
TEST(FileRegistry, DamagedStoreIsKeptAsideAndTheStoreStartsEmpty) {
    TempFolder folder;
    const std::string damaged = "Zentrio Registry Store 1\n[HKEY_CURRENT_USER\\a]\n\"v\"=sz:\"x\n";
    folder.Write("HKEY_CURRENT_USER.reg", damaged);

    auto registry = MakeFileRegistry(folder.Path());
    EXPECT_EQ(registry->Open(RegRoot::CurrentUser, "a", RegAccess::Read), nullptr);
    EXPECT_EQ(ReadText(folder / "HKEY_CURRENT_USER.reg.damaged"), damaged);
    EXPECT_FALSE(FileExists(folder / "HKEY_CURRENT_USER.reg"));

    registry->Create(RegRoot::CurrentUser, "b")->WriteDWord("n", 1);
    EXPECT_TRUE(FileExists(folder / "HKEY_CURRENT_USER.reg"));

    // A second damage does not overwrite the first one kept aside.
    folder.Write("HKEY_CURRENT_USER.reg", "garbage");
    auto again = MakeFileRegistry(folder.Path());
    EXPECT_EQ(again->Open(RegRoot::CurrentUser, "b", RegAccess::Read), nullptr);
    EXPECT_EQ(ReadText(folder / "HKEY_CURRENT_USER.reg.damaged"), damaged);
    EXPECT_EQ(ReadText(folder / "HKEY_CURRENT_USER.reg.damaged-2"), "garbage");
    // The instance that was working sees the store emptied as well.
    EXPECT_EQ(registry->Open(RegRoot::CurrentUser, "b", RegAccess::Read), nullptr);
}

// Instances share only the file. An open handle picks up writes made through another instance on
// its next call. After the key is deleted elsewhere, a read through the old handle throws ENOENT.
TEST(FileRegistry, AnotherInstanceSeesChanges) {
    TempFolder folder;
    auto writer = MakeFileRegistry(folder.Path());
    auto reader = MakeFileRegistry(folder.Path());
    auto written = writer->Create(RegRoot::CurrentUser, "Software\\Shared");
    written->WriteString("Options", "/a.xml");

    auto seen = reader->Open(RegRoot::CurrentUser, "Software\\Shared", RegAccess::Read);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->ReadString("Options"), "/a.xml");

    written->WriteString("Options", "/b.xml");
    EXPECT_EQ(seen->ReadString("Options"), "/b.xml");
    // And the other way round: the reader writes, the writer's handle follows.
    reader->Create(RegRoot::CurrentUser, "Software\\Shared")->WriteDWord("n", 3);
    EXPECT_EQ(written->ReadDWord("n"), 3u);

    writer->DeleteTree(RegRoot::CurrentUser, "Software\\Shared");
    EXPECT_EQ(ErrorCodeOf([&] { seen->ReadString("Options"); }), ENOENT);
}

// The store folder would lie below a regular file, so making it fails with ENOTDIR, and the key
// created for that write is not kept either.
TEST(FileRegistry, AFailedWriteLeavesTheRegistryAsItWas) {
    TempFolder folder;
    folder.Write("file", "not a folder");
    auto registry = MakeFileRegistry(folder / "file/registry");
    EXPECT_EQ(ErrorCodeOf([&] { registry->Create(RegRoot::CurrentUser, "Software\\x"); }), ENOTDIR);
    EXPECT_EQ(registry->Open(RegRoot::CurrentUser, "Software", RegAccess::Read), nullptr);
}

TEST(FileRegistry, SystemRegistryLivesInTheXdgConfigFolder) {
    // The folder is read at the registry's first use in a process: look in a fresh one.
    // The re-executed child runs this test again: it finds the folder in the environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const kHandover = "ZENTRIO_OS_TEST_CONFIG_HOME";
    std::optional<TempFolder> own;
    std::string config;
    // Under the threadsafe style the death test runs this test again from its start in a child
    // process. The child inherits the variable and takes this branch, so it writes into the
    // parent's folder, which only the parent owns and removes.
    if (const char* handed = std::getenv(kHandover)) {
        config = handed;
    } else {
        own.emplace();
        config = own->Path();
        ASSERT_EQ(::setenv(kHandover, config.c_str(), 1), 0);
    }
    ASSERT_EQ(::setenv("XDG_CONFIG_HOME", config.c_str(), 1), 0);
    // The child leaves through _Exit, which skips destructors and exit handlers, so the write must
    // already be on disk. Exit code 2 means SystemRegistry returned two different objects.
    EXPECT_EXIT(
        {
            Registry& registry = SystemRegistry();
            if (&registry != &SystemRegistry())
                std::_Exit(2);
            registry.Create(RegRoot::CurrentUser, "Software\\Ovalith\\Ovalith Project")
                ->WriteString("Paths", "/p.xml");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv(kHandover);
    // Both variables are cleared above so later tests do not inherit them; the file is read only
    // once the child has exited.
    const std::string text = ReadText(config + "/zentrio/registry/HKEY_CURRENT_USER.reg");
    EXPECT_THAT(text, HasSubstr("[HKEY_CURRENT_USER\\Software\\Ovalith\\Ovalith Project]\n"
                                "\"Paths\"=sz:\"/p.xml\""));
}

// --- The text form -----------------------------------------------------------------------------

TEST(RegistryFileFormat, AcceptsHandWrittenStores) {
    // The parser accepts CR LF, comment and blank lines, blanks around a value line, and a root
    // name in any letter case. It also takes %25 for a percent sign in a key name, short hex for a
    // DWORD (2A is 42), and hex(0): for an empty None value. A repeated header in other case
    // continues the same key. A value written again in other case replaces the data but keeps its
    // first name and place.
    const std::string text = "Zentrio Registry Store 1\r\n"
                             "; written by hand\r\n"
                             "\r\n"
                             "[hkey_current_user\\Software]\r\n"
                             "  \"A\"=sz:\"x\"   \r\n"
                             "[HKEY_CURRENT_USER\\Software\\Sub%25]\n"
                             "\"\"=dword:2A\n"
                             "[HKEY_CURRENT_USER\\SOFTWARE]\n"
                             "\"b\"=hex(0):\n"
                             "\"a\"=sz:\"replaced\"\n";
    const auto root = ParseRegistryStore("HKEY_CURRENT_USER", text);
    ASSERT_EQ(root->subkeys.size(), 1u);
    const RegistryNode& software = *root->subkeys[0];
    EXPECT_EQ(software.name, "Software");
    ASSERT_EQ(software.values.size(), 2u);
    EXPECT_EQ(software.values[0].first, "A");
    EXPECT_EQ(std::get<std::string>(software.values[0].second.data), "replaced");
    EXPECT_EQ(software.values[1].second.type, RegType::None);
    ASSERT_EQ(software.subkeys.size(), 1u);
    EXPECT_EQ(software.subkeys[0]->name, "Sub%");
    EXPECT_EQ(software.subkeys[0]->values[0].first, "");
    EXPECT_EQ(std::get<std::uint32_t>(software.subkeys[0]->values[0].second.data), 42u);
}

// Key names of every byte, alone and between others: the text form gives back exactly the
// names it was given, a backslash inside a name included.
TEST(RegistryFileFormat, KeyNamesOfEveryByteSurviveTheTextForm) {
    // Each byte from 1 to 255 is tried alone, between two letters, first and last, and FoldKeyName
    // removes names that would be one key regardless of case. The extra names check that a literal
    // %5c or %25 is not decoded on reading, and that doubled backslashes, a blank-only name and a
    // NUL name survive. Each name gets a child of the same name and a value holding the name.
    RegistryNode root;
    std::vector<std::string> names;
    std::set<std::string> folded; // key names ignore letter case: one of each
    auto add = [&](const std::string& name) {
        if (folded.insert(FoldKeyName(name)).second)
            names.push_back(name);
    };
    for (int c = 1; c < 256; ++c) {
        const std::string byte(1, static_cast<char>(c));
        for (const std::string& name : {byte, "a" + byte + "b", byte + "x", "x" + byte})
            add(name);
    }
    for (const std::string& name : {std::string("%5c"), std::string("%25"), std::string("a\\\\b"),
                                    std::string("  "), std::string(1, '\0')})
        add(name);
    for (const auto& name : names)
        root.AddSubKey(name).AddSubKey(name).SetValue("v", {RegType::String, name});

    const auto read =
        ParseRegistryStore("HKEY_CURRENT_USER", FormatRegistryStore("HKEY_CURRENT_USER", root));
    ASSERT_EQ(read->subkeys.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const RegistryNode& key = *read->subkeys[i];
        EXPECT_EQ(key.name, names[i]) << i;
        ASSERT_EQ(key.subkeys.size(), 1u) << i;
        EXPECT_EQ(key.subkeys[0]->name, names[i]) << i;
        EXPECT_EQ(key.subkeys[0]->values.at(0).second.data, RegData(names[i])) << i;
    }
}

// A hand-written store has a key a and a key whose header spells a backslash as %5c. An unrelated
// write rewrites the file, and the encoded name must still be one key a\b, not a child b below a.
TEST(FileRegistry, AKeyNameHoldingABackslashStaysOneKeyAcrossWrites) {
    TempFolder folder;
    folder.Write("HKEY_CURRENT_USER.reg", "Zentrio Registry Store 1\n"
                                          "[HKEY_CURRENT_USER\\a]\n\"v\"=sz:\"plain a\"\n"
                                          "[HKEY_CURRENT_USER\\a%5cb]\n\"v\"=sz:\"inside\"\n");
    {
        auto registry = MakeFileRegistry(folder.Path());
        registry->Create(RegRoot::CurrentUser, "unrelated")->WriteDWord("n", 1);
    }
    const auto root =
        ParseRegistryStore("HKEY_CURRENT_USER", ReadText(folder / "HKEY_CURRENT_USER.reg"));
    ASSERT_EQ(root->subkeys.size(), 3u);
    EXPECT_EQ(root->subkeys[0]->name, "a");
    EXPECT_TRUE(root->subkeys[0]->subkeys.empty());
    EXPECT_EQ(root->subkeys[0]->values.at(0).second.data, RegData(std::string("plain a")));
    EXPECT_EQ(root->subkeys[1]->name, "a\\b");
    EXPECT_EQ(root->subkeys[1]->values.at(0).second.data, RegData(std::string("inside")));
}

// Builds one header nesting depth keys named k below the root, with a single DWORD at the bottom.
std::string NestedStore(std::size_t depth) {
    std::string path = "HKEY_CURRENT_USER";
    for (std::size_t i = 0; i < depth; ++i)
        path += "\\k";
    return std::string("Zentrio Registry Store 1\n[") + path + "]\n\"v\"=dword:1\n";
}

// kMaxRegistryKeyDepth levels is a depth the parser still accepts, and formatting such a tree and
// parsing it back keeps it.
TEST(RegistryFileFormat, KeysAsDeepAsARegistryPathCanBeAreRead) {
    const auto root = ParseRegistryStore("HKEY_CURRENT_USER", NestedStore(kMaxRegistryKeyDepth));
    const RegistryNode* node = root.get();
    for (std::size_t i = 0; i < kMaxRegistryKeyDepth; ++i) {
        ASSERT_EQ(node->subkeys.size(), 1u) << i;
        node = node->subkeys[0].get();
    }
    EXPECT_EQ(node->values.size(), 1u);
    EXPECT_EQ(
        ParseRegistryStore("HKEY_CURRENT_USER", FormatRegistryStore("HKEY_CURRENT_USER", *root))
            ->subkeys.size(),
        1u);
}

// The 20000 headers must come back in file order. K7 names key k7 again, since letter case is
// ignored, so it adds a value to the eighth key and no new key.
TEST(RegistryFileFormat, ManySiblingKeysAreReadInOrder) {
    std::string text = "Zentrio Registry Store 1\n";
    const int count = 20000;
    for (int i = 0; i < count; ++i)
        text += "[HKEY_CURRENT_USER\\k" + std::to_string(i) + "]\n";
    text += "[HKEY_CURRENT_USER\\K7]\n\"v\"=dword:7\n"; // the same key, letter case ignored
    const auto root = ParseRegistryStore("HKEY_CURRENT_USER", text);
    ASSERT_EQ(root->subkeys.size(), std::size_t(count));
    EXPECT_EQ(root->subkeys[count - 1]->name, "k" + std::to_string(count - 1));
    EXPECT_EQ(root->subkeys[7]->values.size(), 1u);
}

// A store one level past the limit and a far deeper one are both treated as damage. The file is
// set aside unchanged, and the registry keeps working with an empty store.
TEST(FileRegistry, AStoreDeeperThanARegistryPathIsKeptAsideAsDamaged) {
    for (const std::size_t depth : {kMaxRegistryKeyDepth + 1, std::size_t(60000)}) {
        TempFolder folder;
        const std::string deep = NestedStore(depth);
        folder.Write("HKEY_CURRENT_USER.reg", deep);
        auto registry = MakeFileRegistry(folder.Path());
        EXPECT_EQ(registry->Open(RegRoot::CurrentUser, "k", RegAccess::Read), nullptr) << depth;
        EXPECT_EQ(ReadText(folder / "HKEY_CURRENT_USER.reg.damaged"), deep) << depth;
        registry->Create(RegRoot::CurrentUser, "after")->WriteDWord("n", 1);
        EXPECT_NE(registry->Open(RegRoot::CurrentUser, "after", RegAccess::Read), nullptr);
    }
}

// Counting deep, the path has kMaxRegistryKeyDepth + 1 levels. Creation fails with EINVAL, the
// file stays as it was, and not even the first level is created.
TEST(FileRegistry, AKeyDeeperThanARegistryPathIsRefusedAndNothingChanges) {
    TempFolder folder;
    auto registry = MakeFileRegistry(folder.Path());
    registry->Create(RegRoot::CurrentUser, "kept")->WriteDWord("n", 1);
    const std::string before = ReadText(folder / "HKEY_CURRENT_USER.reg");
    std::string path = "deep";
    for (std::size_t i = 0; i < kMaxRegistryKeyDepth; ++i)
        path += "\\k";
    EXPECT_EQ(ErrorCodeOf([&] { registry->Create(RegRoot::CurrentUser, path); }), EINVAL);
    EXPECT_EQ(ReadText(folder / "HKEY_CURRENT_USER.reg"), before);
    EXPECT_EQ(registry->Open(RegRoot::CurrentUser, "deep", RegAccess::Read), nullptr);
}

struct DamageCase {
    const char* label;
    const char* text;
};

// Lets gtest show a failing case by its label rather than its raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.label;
}

class RegistryFileDamage : public ::testing::TestWithParam<DamageCase> {};

// The parser must throw os::Error with EBADMSG and a message naming a line; FAIL is reached only
// when the text was accepted.
TEST_P(RegistryFileDamage, IsRefusedWithTheLine) {
    try {
        ParseRegistryStore("HKEY_CURRENT_USER", GetParam().text);
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), EBADMSG);
        EXPECT_THAT(e.what(), HasSubstr("line "));
    }
}

// A valid header and root key line, so each case built on it has its one faulty line after them.
#define HEAD "Zentrio Registry Store 1\n[HKEY_CURRENT_USER]\n"
// The labels name the generated tests. The faults include a missing or other version header, a key
// under another root, and a value before any key. Others are an empty path segment from a doubled
// backslash, an incomplete percent escape, more than eight DWORD digits, an odd count of hex
// digits, and a comma after the last multi-string item.
INSTANTIATE_TEST_SUITE_P(
    Texts, RegistryFileDamage,
    ::testing::Values(DamageCase{"Empty", ""}, DamageCase{"NoHeader", "[HKEY_CURRENT_USER]\n"},
                      DamageCase{"OtherVersion", "Zentrio Registry Store 2\n"},
                      DamageCase{"OtherRoot", "Zentrio Registry Store 1\n[HKEY_USERS\\x]\n"},
                      DamageCase{"ValueOutsideKey", "Zentrio Registry Store 1\n\"a\"=sz:\"b\"\n"},
                      DamageCase{"UnterminatedHeader", HEAD "[HKEY_CURRENT_USER\\a\n"},
                      DamageCase{"EmptyKeyName", HEAD "[HKEY_CURRENT_USER\\a\\\\b]\n"},
                      DamageCase{"BadPercent", HEAD "[HKEY_CURRENT_USER\\a%2]\n"},
                      DamageCase{"UnterminatedText", HEAD "\"a\"=sz:\"b\n"},
                      DamageCase{"UnknownEscape", HEAD "\"a\"=sz:\"\\q\"\n"},
                      DamageCase{"MissingEquals", HEAD "\"a\" sz:\"b\"\n"},
                      DamageCase{"UnknownType", HEAD "\"a\"=qword:1\n"},
                      DamageCase{"TrailingText", HEAD "\"a\"=dword:1 2\n"},
                      DamageCase{"LongDWord", HEAD "\"a\"=dword:123456789\n"},
                      DamageCase{"BadHex", HEAD "\"a\"=hex:0g\n"},
                      DamageCase{"OddHex", HEAD "\"a\"=hex:012\n"},
                      DamageCase{"TypedAsBytes", HEAD "\"a\"=hex(4):01,00,00,00\n"},
                      DamageCase{"UnquotedName", HEAD "a=sz:\"b\"\n"},
                      DamageCase{"MultiTrailingComma", HEAD "\"a\"=multi_sz:\"x\",\n"}),
    [](const auto& info) { return std::string(info.param.label); });
#undef HEAD

} // namespace
