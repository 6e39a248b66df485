// The Run key on the XDG autostart folder, and the desktop entry text it is kept in.
#include "ErrorCode.h"
#include "TempFolder.h"

#include "os/Files.h"
#include "os/linux/AutostartRegistry.h"
#include "os/linux/DesktopEntry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <sys/stat.h>

using namespace os;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

using Argv = std::vector<std::string>;

struct SplitCase {
    std::string line;
    Argv argv;
};

// SplitCommandLine is given a predicate that says which paths are files. An unquoted program path
// with blanks stays whole when a prefix ending before a blank is a file, as /a b/c d/e is in "/a
// b/c d/e x". Otherwise the line splits at each run of blanks. Quoted text is one argument with
// backslash-escaped quotes, an unclosed quote runs to the end, and an empty line gives no
// arguments.
TEST(CommandLine, SplitsAsWindowsDoes) {
    const std::set<std::string> files = {"/opt/my apps/zentrio", "/usr/bin/z", "/a b/c d/e"};
    const auto isFile = [&](const std::string& path) { return files.count(path) > 0; };
    const SplitCase cases[] = {
        {"/usr/bin/z", {"/usr/bin/z"}},
        {"/usr/bin/z /minimized", {"/usr/bin/z", "/minimized"}},
        {"  /usr/bin/z\t/minimized  ", {"/usr/bin/z", "/minimized"}},
        {"/opt/my apps/zentrio /minimized", {"/opt/my apps/zentrio", "/minimized"}},
        {"/opt/my apps/zentrio", {"/opt/my apps/zentrio"}},
        {"/a b/c d/e x", {"/a b/c d/e", "x"}},
        {"/missing/prog --flag", {"/missing/prog", "--flag"}},
        {"\"/no such/prog\" a \"b c\" \"say \\\"hi\\\"\"",
         {"/no such/prog", "a", "b c", "say \"hi\""}},
        {"\"/unterminated", {"/unterminated"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line, isFile), c.argv) << c.line;
}

// The program stays unquoted even with a blank in it. Later arguments are quoted when they hold a
// blank, are empty or hold a quote, and the quote is escaped with a backslash.
TEST(CommandLine, JoinsWithTheProgramUnquoted) {
    EXPECT_EQ(JoinCommandLine({"/opt/my apps/zentrio", "/minimized"}),
              "/opt/my apps/zentrio /minimized");
    EXPECT_EQ(JoinCommandLine({"/p", "a b", "", "q\"x"}), "/p \"a b\" \"\" \"q\\\"x\"");
}

struct ExecCase {
    Argv argv;
    std::string exec; // as it stands in the file
};

// Each case is checked both ways, and the file text carries two escape layers. Exec quoting wraps
// an argument that holds a blank, tab, $, backslash or quote, or is empty, and puts a backslash
// before $, backslash and quote. The entry's string escapes then double each backslash and write a
// tab as backslash-t. So one backslash in an argument becomes four in the file, while % is only
// doubled and needs no quotes.
TEST(DesktopEntryExec, QuotesWhatTheEntryRulesReserveAndReadsItBack) {
    const ExecCase cases[] = {
        {{"/usr/bin/zentrio"}, "/usr/bin/zentrio"},
        {{"/usr/bin/zentrio", "/minimized"}, "/usr/bin/zentrio /minimized"},
        {{"/opt/my apps/zentrio", "/minimized"}, "\"/opt/my apps/zentrio\" /minimized"},
        {{"/opt/50%/z"}, "/opt/50%%/z"},
        {{"/opt/a$b/z"}, "\"/opt/a\\\\$b/z\""},
        {{"/opt/back\\slash"}, "\"/opt/back\\\\\\\\slash\""},
        {{"/opt/q\"uote"}, "\"/opt/q\\\\\"uote\""},
        {{"/p", ""}, "/p \"\""},
        {{"/p", "tab\there"}, "/p \"tab\\there\""},
        {{" lead"}, "\" lead\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatExec(c.argv), c.exec) << c.argv[0];
        EXPECT_EQ(ParseExec(c.exec), c.argv) << c.exec;
    }
}

// Field codes such as %u, %F and %f are dropped, even inside an argument as in --x=%f, and %%
// reads as %. An unclosed quote makes the whole Exec unreadable (nullopt) rather than giving a
// shorter argv.
TEST(DesktopEntryExec, ReadsEntriesOthersWrote) {
    const std::pair<std::string, std::optional<Argv>> cases[] = {
        {"firefox %u", Argv{"firefox"}},
        {"app %F --x=%f 100%%", Argv{"app", "--x=", "100%"}},
        {"\"/opt/x y/app\"   --flag", Argv{"/opt/x y/app", "--flag"}},
        {"sh -c \"echo \\\\\\\\ done\"", Argv{"sh", "-c", "echo \\ done"}},
        {"/bin/app \"never closed", std::nullopt},
        {"", Argv{}},
    };
    for (const auto& [exec, argv] : cases)
        EXPECT_EQ(ParseExec(exec), argv) << exec;
}

// Only the [Desktop Entry] group counts, and an entry is valid only when that group has an Exec
// key. Keys in other groups, before or after it, are ignored. Blanks around the equals sign, CR LF
// line ends and comment lines are accepted, and hidden is set only by Hidden=true.
TEST(DesktopEntryFile, ReadsExecAndHiddenOfTheMainGroupOnly) {
    struct Case {
        std::string text;
        bool valid, hidden;
        std::string exec;
    };
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=/bin/a\n", true, false, "/bin/a"},
        {"# c\n[Desktop Entry]\r\nExec = /bin/a x\r\nHidden=true\r\n", true, true, "/bin/a x"},
        {"[Desktop Entry]\nHidden=false\nExec=/bin/a\n", true, false, "/bin/a"},
        {"[Other]\nExec=/bin/b\n[Desktop Entry]\nName=x\n", false, false, ""},
        {"[Desktop Entry]\nExec=/bin/a\n[Desktop Action x]\nExec=/bin/b\nHidden=true\n", true,
         false, "/bin/a"},
        {"Exec=/bin/a\n", false, false, ""},
        {"\x01\x02 binary junk", false, false, ""},
    };
    for (const auto& c : cases) {
        const DesktopEntry entry = ReadDesktopEntry(c.text);
        EXPECT_EQ(entry.valid, c.valid) << c.text;
        EXPECT_EQ(entry.hidden, c.hidden) << c.text;
        if (c.valid) {
            EXPECT_EQ(entry.exec, c.exec) << c.text;
        }
    }
}

// The Exec line is replaced where it stands, the main group's Hidden line is dropped, and every
// other line and group is kept. Without an Exec line, one is added at the end of the main group,
// before the next group. The name argument is used only when the text has no main group, and then
// a new entry with Type, Name and Exec replaces the text.
TEST(DesktopEntryFile, RewritingKeepsOtherLinesAndDropsHidden) {
    const std::string before = "[Desktop Entry]\nName=Mine\nExec=/old\nHidden=true\nIcon=z\n"
                               "[Desktop Action a]\nExec=/other\n";
    EXPECT_EQ(WriteDesktopEntry(before, "ignored", "/new"),
              "[Desktop Entry]\nName=Mine\nExec=/new\nIcon=z\n[Desktop Action a]\nExec=/other\n");
    EXPECT_EQ(WriteDesktopEntry("[Desktop Entry]\nName=N\n[X]\nK=v\n", "n", "/e"),
              "[Desktop Entry]\nName=N\nExec=/e\n[X]\nK=v\n");
    EXPECT_EQ(WriteDesktopEntry("garbage", "Ovalith Zentrio", "/e"),
              "[Desktop Entry]\nType=Application\nName=Ovalith Zentrio\nExec=/e\n");
}

// --- The key ------------------------------------------------------------------------------------

class AutostartKeyTest : public ::testing::Test {
protected:
    std::string Folder() const { return temp_ / "autostart"; }
    std::unique_ptr<RegistryKey> Key(RegAccess access = RegAccess::ReadWrite) {
        return tree_->Open("", access, RegView::Default);
    }
    std::string Entry(const std::string& stem) const {
        return ReadText(Folder() + "/" + stem + ".desktop");
    }
    // The folder may not exist yet, so it is created first; an ASSERT failure here leaves only
    // this helper, not the test.
    void WriteEntry(const std::string& stem, const std::string& text) const {
        ASSERT_EQ(CreateFolderChain(Folder()), 0);
        temp_.Write("autostart/" + stem + ".desktop", text);
    }

    TempFolder temp_;
    // Declared after temp_, so the folder object exists when this initialiser reads its path, and
    // it outlives the tree on destruction.
    std::shared_ptr<RegistryTree> tree_ = MakeAutostartTree(temp_ / "autostart");
};

// The folder is created only by the first write. Value names match without regard to letter case,
// and each value is kept as its name plus .desktop.
TEST_F(AutostartKeyTest, AMissingFolderHoldsNoValuesAndTheFirstWriteCreatesIt) {
    auto key = Key();
    ASSERT_NE(key, nullptr);
    EXPECT_THAT(key->ValueNames(), IsEmpty());
    EXPECT_FALSE(key->DeleteValue("Ovalith Zentrio"));
    key->WriteString("Ovalith Zentrio", "/usr/bin/zentrio /minimized");
    EXPECT_THAT(key->ValueNames(), ElementsAre("Ovalith Zentrio"));
    EXPECT_THAT(Entry("Ovalith Zentrio"), HasSubstr("\nExec=/usr/bin/zentrio /minimized\n"));
    EXPECT_EQ(key->ReadString("ovalith ZENTRIO"), "/usr/bin/zentrio /minimized");
}

TEST_F(AutostartKeyTest, AProgramPathWithBlanksSurvivesTheRoundTrip) {
    // The program file must exist so that its path with blanks is kept as one argument when the
    // line is split back. It is written quoted and read back unquoted.
    const std::string program = temp_.Write("my apps zentrio", "");
    const std::string line = program + " /minimized";
    Key()->WriteString("Ovalith Zentrio", line);
    EXPECT_THAT(Entry("Ovalith Zentrio"), HasSubstr("\nExec=\"" + program + "\" /minimized\n"));
    EXPECT_EQ(Key()->ReadString("Ovalith Zentrio"), line);
}

// Only .desktop files that are readable, valid, not hidden and have a parsable Exec appear as
// values, and %U is dropped on read. Skipped files can be neither read nor deleted through the key
// and stay on disk. Deleting a listed value, in any letter case, removes its file.
TEST_F(AutostartKeyTest, ListsOthersEntriesAndSkipsHiddenAndBrokenOnes) {
    WriteEntry("other", "[Desktop Entry]\nType=Application\nExec=\"/opt/x y/app\" %U --tray\n");
    WriteEntry("hidden", "[Desktop Entry]\nExec=/bin/hidden\nHidden=true\n");
    WriteEntry("broken", "no group here\nExec=/bin/broken\n");
    WriteEntry("unclosed", "[Desktop Entry]\nExec=\"/bin/x\n");
    temp_.Write("autostart/notes.txt", "[Desktop Entry]\nExec=/bin/txt\n");
    WriteEntry("unreadable", "[Desktop Entry]\nExec=/bin/secret\n");
    ::chmod((Folder() + "/unreadable.desktop").c_str(), 0);
    const bool rootReads = ::geteuid() == 0; // root reads whatever the mode says

    auto key = Key();
    if (rootReads)
        EXPECT_THAT(key->ValueNames(), ElementsAre("other", "unreadable"));
    else
        EXPECT_THAT(key->ValueNames(), ElementsAre("other"));
    EXPECT_EQ(key->ReadString("other"), "/opt/x y/app --tray");
    for (const char* absent : {"hidden", "broken", "unclosed", "notes"}) {
        EXPECT_FALSE(key->ReadValue(absent)) << absent;
        EXPECT_FALSE(key->DeleteValue(absent)) << absent;
    }
    for (const char* kept : {"hidden", "broken", "unclosed"})
        EXPECT_TRUE(FileExists(Folder() + "/" + kept + ".desktop")) << kept;
    EXPECT_TRUE(key->DeleteValue("OTHER"));
    EXPECT_FALSE(FileExists(Folder() + "/other.desktop"));
}

// Writing over a hidden entry removes Hidden=true, so the entry shows again, and its Name line is
// kept.
TEST_F(AutostartKeyTest, WritingAHiddenEntryShowsItAgainWithItsOtherLines) {
    WriteEntry("Ovalith Zentrio", "[Desktop Entry]\nName=Zentrio\nExec=/old\nHidden=true\n");
    Key()->WriteString("Ovalith Zentrio", "/new");
    EXPECT_EQ(Entry("Ovalith Zentrio"), "[Desktop Entry]\nName=Zentrio\nExec=/new\n");
    EXPECT_EQ(Key()->ReadString("Ovalith Zentrio"), "/new");
}

TEST_F(AutostartKeyTest, WritesLeaveNoTemporaryFilesBehind) {
    auto key = Key();
    key->WriteString("a", "/bin/a");
    key->WriteString("a", "/bin/a2");
    std::vector<DirEntry> entries;
    ASSERT_EQ(ListFolder(Folder(), entries), 0);
    // Any temporary file left over from the two writes would raise this count.
    EXPECT_EQ(entries.size(), 3u); // ".", ".." and a.desktop
}

// Only string values with plain file names can be stored. DWORDs and names that are empty, ., ..
// or contain a slash give EINVAL. Writes through a read-only handle and deleting the whole tree
// give EACCES. The key has no subkeys, and none of these attempts creates the folder.
TEST_F(AutostartKeyTest, RefusesWhatARunKeyCannotHold) {
    auto key = Key();
    EXPECT_EQ(ErrorCodeOf([&] { key->WriteDWord("n", 1); }), EINVAL);
    for (const char* name : {"", ".", "..", "a/b"})
        EXPECT_EQ(ErrorCodeOf([&] { key->WriteString(name, "/bin/a"); }), EINVAL) << name;
    EXPECT_EQ(ErrorCodeOf([&] { Key(RegAccess::Read)->WriteString("n", "/bin/a"); }), EACCES);
    EXPECT_EQ(ErrorCodeOf([&] { Key(RegAccess::Read)->DeleteValue("n"); }), EACCES);
    EXPECT_EQ(ErrorCodeOf([&] { tree_->DeleteTree("", RegView::Default); }), EACCES);
    EXPECT_EQ(tree_->Open("Sub", RegAccess::Read, RegView::Default), nullptr);
    EXPECT_FALSE(FolderExists(Folder()));
}

// MountAutostart places the tree at the current user's Run key path, matched here in lower case,
// over $XDG_CONFIG_HOME/autostart.
TEST(AutostartMount, TheCurrentUsersRunKeyIsTheXdgAutostartFolder) {
    TempFolder config;
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> previous =
        saved ? std::optional(std::string(saved)) : std::nullopt;
    ASSERT_EQ(::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1), 0);
    Registry registry;
    MountAutostart(registry);
    // The variable is restored before the write, so a file landing in config shows that the folder
    // was fixed when MountAutostart ran.
    if (previous)
        ::setenv("XDG_CONFIG_HOME", previous->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    registry
        .Open(RegRoot::CurrentUser, "software\\microsoft\\windows\\currentversion\\run",
              RegAccess::ReadWrite)
        ->WriteString("Ovalith Zentrio", "/usr/bin/zentrio");
    EXPECT_THAT(ReadText(config / "autostart/Ovalith Zentrio.desktop"),
                HasSubstr("Exec=/usr/bin/zentrio\n"));
}

} // namespace
