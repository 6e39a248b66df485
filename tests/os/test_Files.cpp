// Files and folders: attributes, deletion, renaming, listing, atomic writes.
#include "TempFolder.h"

#include "os/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace os;
using ::testing::ElementsAre;

namespace {

// Tests the os file helpers against real files made in a fresh TempFolder per test, so no test
// sees another's files. The helpers map permission bits and a leading dot to attribute flags and
// back, return errno values as their result codes, create one folder level or a whole chain,
// rename without overwriting, list folders with attributes, check existence through links, and
// replace whole files atomically. ModeOf reads a path's mode back with stat and keeps only the
// permission, setuid, setgid and sticky bits (07777), dropping the file-type bits. ScopedUmask
// pins the process-wide umask for one scope, so expected modes do not depend on the mask the test
// run inherited.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Sets the umask for one test and puts the old one back.
class ScopedUmask {
public:
    // umask returns the mask it replaces, so one call both sets the new mask and captures the old
    // one for the destructor.
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    // The umask is process-wide, so it must be put back even when an ASSERT leaves the test early;
    // the destructor runs in that case too.
    ~ScopedUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

// One row of the parameterized attribute test: the entry's name, whether a folder is made instead
// of a file, the mode set on it with chmod, and the attribute bits that GetAttributes and
// ListFolder must both report.
struct AttributeCase {
    const char* name;
    bool folder;
    mode_t mode;
    std::uint32_t expected;
};

// Google Test finds this overload by argument-dependent lookup and uses it when a parameter is
// printed, so a failure names the case instead of dumping raw bytes.
void PrintTo(const AttributeCase& c, std::ostream* os) {
    *os << c.name;
}

class FileAttributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(FileAttributes, FollowThePermissionsAndTheName) {
    const auto& c = GetParam();
    TempFolder folder;
    const std::string path = folder / c.name;
    if (c.folder)
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    else
        folder.Write(c.name, "x");
    // Setting the mode with chmod after creation makes it exact, because chmod ignores the umask
    // that shaped the creation mode; for the 0000 case stat still works, as it needs access only
    // to the containing folder.
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);

    std::uint32_t attributes = 0;
    EXPECT_EQ(GetAttributes(path, attributes), 0);
    EXPECT_EQ(attributes, c.expected);
    // Through a trailing slash and a link the folder's own attributes are reported.
    if (c.folder) {
        EXPECT_EQ(GetAttributes(path + "/", attributes), 0);
        EXPECT_EQ(attributes, c.expected);
    }
    // The link is always named "link", with no leading dot, which is why the hidden bit is dropped
    // from the expectation below.
    ASSERT_EQ(::symlink(path.c_str(), (folder / "link").c_str()), 0);
    EXPECT_EQ(GetAttributes(folder / "link", attributes), 0);
    // The link's own name is not hidden.
    const std::uint32_t throughLink = c.expected & ~static_cast<std::uint32_t>(faHidden);
    // Worked cases: ".hidden" expects faHidden, masking leaves 0, so faNormal is expected through
    // the link; ".hidden-readonly" leaves faReadOnly; ".folder" leaves faDirectory.
    EXPECT_EQ(attributes, throughLink ? throughLink : static_cast<std::uint32_t>(faNormal));

    std::vector<DirEntry> entries;
    ASSERT_EQ(ListFolder(folder.Path(), entries), 0);
    // The flag catches an entry missing from the listing, which the loop alone would pass
    // silently.
    bool listed = false;
    for (const auto& entry : entries)
        if (entry.name == c.name) {
            listed = true;
            EXPECT_EQ(entry.attributes, c.expected);
        }
    EXPECT_TRUE(listed);
}

// In these rows faReadOnly appears exactly where no write bit at all is set: 0464 has group write
// and so counts as normal, while 0000 counts as read-only.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileAttributes,
    ::testing::Values(AttributeCase{"plain", false, 0644, faNormal},
                      AttributeCase{"owner-only", false, 0600, faNormal},
                      AttributeCase{"group-writable", false, 0464, faNormal},
                      AttributeCase{"readonly", false, 0444, faReadOnly},
                      AttributeCase{"noaccess", false, 0000, faReadOnly},
                      AttributeCase{".hidden", false, 0644, faHidden},
                      AttributeCase{".hidden-readonly", false, 0400, faHidden | faReadOnly},
                      AttributeCase{"folder", true, 0755, faDirectory},
                      AttributeCase{"folder-readonly", true, 0555, faDirectory | faReadOnly},
                      AttributeCase{".folder", true, 0700, faDirectory | faHidden}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_', e.g. ".hidden-readonly" gives "_hidden_readonly".
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// One SetAttributes row: the mode before, the umask in force, the attributes set, and the mode
// expected afterwards.
struct SetCase {
    mode_t start;
    mode_t umask;
    std::uint32_t attributes;
    mode_t expected;
};

TEST(FileAttributes, SetReadOnlyClearsEveryWriteBitAndBackRestoresWhatTheUmaskAllows) {
    // Making a file read-only clears all write bits (0664 to 0444). Clearing it adds write for
    // each class that can read, minus the umask, with the owner always included: 0444 under 022
    // gives 0644, under 002 gives 0664, under 077 gives 0644. Attributes without faReadOnly, such
    // as faArchive or faDirectory, count as clearing it, so 0555 becomes 0755.
    const SetCase cases[] = {
        {0664, 022, faReadOnly, 0444}, {0777, 022, faReadOnly | faHidden, 0555},
        {0444, 022, faNormal, 0644},   {0444, 002, faNormal, 0664},
        {0444, 077, faNormal, 0644}, // the owner always gets write access back
        {0400, 000, faNormal, 0600}, // nobody else could read: nobody else writes
        {0600, 000, faNormal, 0600}, // writable already: not widened
        {0640, 002, faArchive, 0640},  {0555, 022, faDirectory, 0755},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder.Write("f", "x");
        ASSERT_EQ(::chmod(path.c_str(), c.start), 0);
        // Made after the chmod and inside the loop, so each row gets its own mask and the old one
        // is restored before the next row.
        ScopedUmask mask(c.umask);
        EXPECT_EQ(SetAttributes(path, c.attributes), 0);
        EXPECT_EQ(ModeOf(path), c.expected)
            << std::oct << "start " << c.start << " umask " << c.umask << std::dec << " attributes "
            << c.attributes;
        std::uint32_t attributes = 0;
        GetAttributes(path, attributes);
        // Only the read-only bit is compared, so the faHidden, faArchive and faDirectory asked for
        // in some rows are not checked here.
        EXPECT_EQ((attributes & faReadOnly) != 0, (c.attributes & faReadOnly) != 0);
    }
}

TEST(FileAttributes, MissingPathsReportTheirError) {
    TempFolder folder;
    std::uint32_t attributes = 0;
    // On failure the attributes are overwritten with kInvalidAttributes rather than left at their
    // earlier value.
    EXPECT_EQ(GetAttributes(folder / "missing", attributes), ENOENT);
    EXPECT_EQ(attributes, kInvalidAttributes);
    EXPECT_EQ(SetAttributes(folder / "missing", faReadOnly), ENOENT);
    const std::string file = folder.Write("f", "x");
    // A path that continues below a regular file fails with ENOTDIR, not ENOENT.
    EXPECT_EQ(GetAttributes(file + "/below", attributes), ENOTDIR);
    // kInvalidAttributes itself is refused as input with EINVAL.
    EXPECT_EQ(SetAttributes(file, kInvalidAttributes), EINVAL);
}

TEST(Files, DeleteAndRemoveReportTheSystemsCodes) {
    TempFolder folder;
    const std::string file = folder.Write("file", "x");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    ASSERT_EQ(::mkdir((folder / "full").c_str(), 0755), 0);
    folder.Write("full/inner", "x");
    ASSERT_EQ(::mkdir((folder / "empty").c_str(), 0755), 0);

    EXPECT_EQ(DeleteFile(folder / "missing"), ENOENT);
    // DeleteFile removes files only: a folder gives EISDIR even though it exists.
    EXPECT_EQ(DeleteFile(folder / "full"), EISDIR);
    EXPECT_EQ(DeleteFile(file), 0); // read-only files go, as the folder is writable
    EXPECT_FALSE(FileExists(file));

    // RemoveFolder removes only empty folders and refuses files with ENOTDIR.
    EXPECT_EQ(RemoveFolder(folder / "full"), ENOTEMPTY);
    EXPECT_EQ(RemoveFolder(folder / "full/inner"), ENOTDIR);
    EXPECT_EQ(RemoveFolder(folder / "missing"), ENOENT);
    EXPECT_EQ(RemoveFolder(folder / "empty"), 0);
    EXPECT_FALSE(FolderExists(folder / "empty"));
}

TEST(Files, FoldersAreCreatedOneOrAllLevels) {
    TempFolder folder;
    // CreateFolder makes a single level: a missing parent gives ENOENT and an existing folder
    // EEXIST.
    EXPECT_EQ(CreateFolder(folder / "a/b"), ENOENT);
    EXPECT_EQ(CreateFolder(folder / "a"), 0);
    EXPECT_EQ(CreateFolder(folder / "a"), EEXIST);

    // CreateFolderChain makes every missing level, accepts a trailing slash or a doubled slash,
    // and returns 0 when the whole chain already exists.
    EXPECT_EQ(CreateFolderChain(folder / "x/y/z/"), 0);
    EXPECT_TRUE(FolderExists(folder / "x/y/z"));
    EXPECT_EQ(CreateFolderChain(folder / "x/y/z"), 0); // already there
    EXPECT_EQ(CreateFolderChain(folder / "x//y2"), 0);
    EXPECT_TRUE(FolderExists(folder / "x/y2"));

    folder.Write("file", "x");
    // A regular file anywhere on the chain, including as the last part, gives ENOTDIR.
    EXPECT_EQ(CreateFolderChain(folder / "file/sub"), ENOTDIR);
    EXPECT_EQ(CreateFolderChain(folder / "file"), ENOTDIR);
    EXPECT_EQ(CreateFolderChain(""), ENOENT);

    // A relative chain starts in the current folder.
    const auto here = std::filesystem::current_path();
    // The result is stored and the working folder restored before any check, so the process's
    // current folder is unchanged for later tests whatever the outcome.
    std::filesystem::current_path(folder.Path());
    const int relative = CreateFolderChain("rel/one");
    std::filesystem::current_path(here);
    EXPECT_EQ(relative, 0);
    EXPECT_TRUE(FolderExists(folder / "rel/one"));
}

TEST(Files, RenameMovesButNeverOverwrites) {
    TempFolder folder;
    const std::string a = folder.Write("a", "first");
    const std::string b = folder.Write("b", "second");
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);

    // An existing target gives EEXIST, and the contents read back afterwards show neither file was
    // touched.
    EXPECT_EQ(RenamePath(a, b), EEXIST);
    EXPECT_EQ(ReadText(a), "first");
    EXPECT_EQ(ReadText(b), "second");
    EXPECT_EQ(RenamePath(folder / "missing", folder / "c"), ENOENT);

    EXPECT_EQ(RenamePath(a, folder / "sub/moved"), 0);
    EXPECT_FALSE(FileExists(a));
    EXPECT_EQ(ReadText(folder / "sub/moved"), "first");
    // Renaming a folder carries its contents along, so the file moved into it is found under the
    // new name.
    EXPECT_EQ(RenamePath(folder / "sub", folder / "renamed"), 0);
    EXPECT_TRUE(FileExists(folder / "renamed/moved"));
}

TEST(Files, ListingHasEveryEntryInNameOrder) {
    TempFolder folder;
    folder.Write("b", "x");
    folder.Write(".hidden", "x");
    const std::string ro = folder.Write("A-readonly", "x");
    ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
    ASSERT_EQ(::mkdir((folder / "dir").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("nowhere", (folder / "dangling").c_str()), 0);

    std::vector<DirEntry> entries;
    ASSERT_EQ(ListFolder(folder.Path(), entries), 0);
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    // The listing includes "." and "..", ahead of the other names, and also a dangling link, which
    // has no target to describe.
    EXPECT_THAT(names, ElementsAre(".", "..", ".hidden", "A-readonly", "b", "dangling", "dir"));
    EXPECT_EQ(entries[0].attributes, faDirectory);
    // Only the directory bit is checked for "..", as the parent folder's permissions are not set
    // by the test.
    EXPECT_EQ(entries[1].attributes & faDirectory, faDirectory);
    EXPECT_EQ(entries[2].attributes, faHidden);
    EXPECT_EQ(entries[3].attributes, faReadOnly);
    EXPECT_EQ(entries[6].attributes, faDirectory);

    EXPECT_EQ(ListFolder(folder / "missing", entries), ENOENT);
    // A failed listing leaves the vector empty rather than holding the previous listing.
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(ListFolder(folder / "b", entries), ENOTDIR);
}

TEST(Files, ExistenceFollowsLinks) {
    TempFolder folder;
    const std::string file = folder.Write("file", "x");
    ASSERT_EQ(::mkdir((folder / "dir").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(file.c_str(), (folder / "to-file").c_str()), 0);
    ASSERT_EQ(::symlink((folder / "dir").c_str(), (folder / "to-dir").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (folder / "dangling").c_str()), 0);
    struct Case {
        const char* name;
        bool file, folder;
    };
    for (const Case& c : {Case{"file", true, false}, Case{"dir", false, true},
                          Case{"to-file", true, false}, Case{"to-dir", false, true},
                          Case{"dangling", false, false}, Case{"missing", false, false}}) {
        EXPECT_EQ(FileExists(folder / c.name), c.file) << c.name;
        EXPECT_EQ(FolderExists(folder / c.name), c.folder) << c.name;
    }
}

TEST(Files, AtomicWriteReplacesWholeFilesAndKeepsPermissions) {
    TempFolder folder;
    const std::string path = folder / "settings.xml";
    // The length argument keeps the embedded NUL; built from the literal alone the string would
    // stop at it. The 200000 extra bytes make the content larger than one small buffer.
    std::string binary("a\0b\xFF\n", 5);
    binary += std::string(200000, 'z');
    EXPECT_EQ(WriteFileAtomically(path, binary), 0);
    std::string read;
    EXPECT_EQ(ReadWholeFile(path, read), 0);
    EXPECT_EQ(read, binary);

    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // The file was made 0640 by hand; replacing it must carry that mode over to the new file.
    EXPECT_EQ(WriteFileAtomically(path, "second"), 0);
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(ReadWholeFile(path, read), 0);
    EXPECT_EQ(read, "second");
    EXPECT_EQ(WriteFileAtomically(path, ""), 0);
    EXPECT_EQ(ReadWholeFile(path, read), 0);
    EXPECT_EQ(read, "");

    // Writing through a link replaces the file it points to and keeps the link.
    ASSERT_EQ(::symlink("settings.xml", (folder / "link").c_str()), 0);
    EXPECT_EQ(WriteFileAtomically(folder / "link", "through the link"), 0);
    EXPECT_EQ(ReadText(path), "through the link");
    struct stat st {};
    ASSERT_EQ(::lstat((folder / "link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    std::vector<DirEntry> entries;
    ASSERT_EQ(ListFolder(folder.Path(), entries), 0);
    // Four entries: ".", "..", "settings.xml" and "link"; any temporary file left by a write would
    // make a fifth.
    EXPECT_EQ(entries.size(), 4u) << "temporary files left behind";

    ASSERT_EQ(::mkdir((folder / "dir").c_str(), 0755), 0);
    // Both the writer and the reader refuse a folder with EISDIR; a missing parent folder gives
    // ENOENT.
    EXPECT_EQ(WriteFileAtomically(folder / "dir", "x"), EISDIR);
    EXPECT_EQ(WriteFileAtomically(folder / "missing/file", "x"), ENOENT);
    EXPECT_EQ(ReadWholeFile(folder / "missing", read), ENOENT);
    EXPECT_EQ(ReadWholeFile(folder / "dir", read), EISDIR);
}

TEST(Files, NewFileFollowsTheUmask) {
    TempFolder folder;
    ScopedUmask mask(027);
    EXPECT_EQ(WriteFileAtomically(folder / "new", "x"), 0);
    // 0640 is what remains once the umask 027 removes group write and every bit for others.
    EXPECT_EQ(ModeOf(folder / "new"), 0640u);
}

} // namespace
