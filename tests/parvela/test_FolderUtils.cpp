// Folder utilities against real folder trees in a temporary folder.
#include "FsHelpers.h"
#include "uParvela.FolderUtils.h"

#include "os/Files.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <cerrno>

namespace {

using namespace fs_helpers;

// Every entry below ARoot, hidden ones included, as sorted relative paths.
QStringList ListTree(const QString& ARoot) {
    QStringList entries;
    // Subdirectories makes the listing recursive, and Hidden adds entries whose names begin with a
    // dot. Paths are relative to ARoot and sorted, so two listings compare equal whatever order
    // the iterator used.
    QDirIterator it(ARoot, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(ARoot).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

class FolderUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FTemp.isValid()); }
    QString Path(const QString& AName) const { return FTemp.filePath(AName); }
    // mkpath creates every missing parent as well, and the absolute path is returned for use in
    // checks.
    QString Folder(const QString& AName) {
        EXPECT_TRUE(QDir(FTemp.path()).mkpath(AName)) << AName.toStdString();
        return Path(AName);
    }
    QString Touch(const QString& AName, const QByteArray& ABytes = "content") {
        const QString path = Path(AName);
        EXPECT_TRUE(WriteBytes(path, ABytes)) << path.toStdString();
        return path;
    }
    // A tree with nested folders, hidden and read-only files.
    QString Tree(const QString& ARoot) {
        // Creating a/b/c also creates a and a/b, which Touch below then fills.
        Folder(ARoot + "/a/b/c");
        Folder(ARoot + "/empty");
        Touch(ARoot + "/top.txt");
        Touch(ARoot + "/.hidden");
        Touch(ARoot + "/a/one.txt");
        Touch(ARoot + "/a/b/two.txt");
        const QString readOnly = Touch(ARoot + "/a/b/c/readonly.txt");
        // The read-only file sits three levels deep, so removing a whole tree has to reach it.
        EXPECT_TRUE(MakeReadOnly(readOnly));
        return Path(ARoot);
    }

    QTemporaryDir FTemp;
    TFolderUtilsImpl FImpl;
    TFolderUtils& folders = FImpl;
};

// Exists follows links and is true only for folders: a link to a folder counts, while a file or an
// empty name does not.
TEST_F(FolderUtilsTest, ExistsOnlyForFoldersFollowingLinks) {
    const QString folder = Folder("sub");
    const QString file = Touch("f.txt");
    ASSERT_TRUE(QFile::link(folder, Path("link")));
    const std::pair<QString, bool> cases[] = {
        {folder, true}, {file, false}, {Path("link"), true}, {Path("missing"), false}, {"", false},
    };
    for (const auto& [path, exists] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(folders.Exists(path), exists);
    }
}

TEST_F(FolderUtilsTest, IsEmpty) {
    Folder("empty");
    Folder("withfile");
    Touch("withfile/x");
    Folder("withhidden");
    Touch("withhidden/.x");
    Folder("withfolder/sub");
    // A missing folder counts as empty, while a single hidden file or an empty subfolder makes a
    // folder non-empty.
    EXPECT_TRUE(folders.IsEmpty(Path("missing")));
    EXPECT_TRUE(folders.IsEmpty(Path("empty")));
    EXPECT_FALSE(folders.IsEmpty(Path("withfile")));
    EXPECT_FALSE(folders.IsEmpty(Path("withhidden")));
    EXPECT_FALSE(folders.IsEmpty(Path("withfolder")));
}

TEST_F(FolderUtilsTest, ForceCreatesTheWholeChain) {
    const QString deep = Path("x/y/z");
    folders.Force(deep);
    EXPECT_TRUE(QFileInfo(deep).isDir());
    // A second Force on a chain that is already there raises nothing.
    EXPECT_NO_THROW(folders.Force(deep)); // there already
    const QString single = Path("single");
    folders.Force(single);
    EXPECT_TRUE(QFileInfo(single).isDir());
}

TEST_F(FolderUtilsTest, ForceReportsNoFailureExceptForAnEmptyName) {
    const QString file = Touch("file");
    // A path below a file cannot be created, yet Force reports nothing; the only name shown to
    // raise ESystemError is the empty one.
    EXPECT_NO_THROW(folders.Force(file + "/sub"));
    EXPECT_FALSE(QFileInfo(file + "/sub").exists());
    EXPECT_THROW(folders.Force(""), ESystemError);
}

TEST_F(FolderUtilsTest, EmptyRemovesEverythingInsideButTheFolder) {
    const QString root = Tree("tree");
    folders.Empty(root);
    EXPECT_TRUE(QFileInfo(root).isDir());
    // The check includes hidden and system entries, so nothing that Empty should remove can hide
    // from it.
    EXPECT_TRUE(
        QDir(root).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_NO_THROW(folders.Empty(Path("missing")));
}

TEST_F(FolderUtilsTest, EmptyAcceptsANameWithATrailingDelimiter) {
    const QString root = Tree("tree");
    folders.Empty(root + "/");
    EXPECT_TRUE(folders.IsEmpty(root));
}

TEST_F(FolderUtilsTest, DeleteRemovesTheWholeTreeReadOnlyFilesIncluded) {
    const QString root = Tree("tree");
    folders.Delete(root);
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_NO_THROW(folders.Delete(Path("missing")));
}

// The link to a folder is removed without following it, so the other tree, read-only file
// included, survives. The dangling link must go too, or the root could not be removed.
TEST_F(FolderUtilsTest, LinksInsideATreeGoAsLinksTheirTargetsStay) {
    const QString outside = Tree("outside");
    const QString outsideFile = Touch("outside-file.txt");
    const QString root = Tree("tree");
    ASSERT_TRUE(QFile::link(outside, root + "/a/link-to-folder"));
    ASSERT_TRUE(QFile::link(outsideFile, root + "/link-to-file"));
    ASSERT_TRUE(QFile::link(Path("nowhere"), root + "/dangling"));
    folders.Delete(root);
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_TRUE(QFileInfo::exists(outside + "/a/b/c/readonly.txt"));
    EXPECT_TRUE(QFileInfo::exists(outsideFile));
}

TEST_F(FolderUtilsTest, DeletingALinkToAFolderKeepsTheFolder) {
    const QString target = Tree("target");
    const QStringList targetFiles = ListTree(target);
    // The same link is tried bare and with one or two trailing slashes, since a trailing slash
    // could make the folder's contents be followed.
    for (const char* written : {"", "/", "//"}) {
        SCOPED_TRACE(std::string("link") + written);
        ASSERT_TRUE(QFile::link(target, Path("link")));
        EXPECT_NO_THROW(folders.Delete(Path("link") + written));
        EXPECT_FALSE(QFileInfo(Path("link")).isSymLink());
        EXPECT_EQ(ListTree(target), targetFiles);
        // The link is removed again in any case, so creating it in the next round does not fail
        // because the name is taken.
        QFile::remove(Path("link"));
    }
}

TEST_F(FolderUtilsTest, AFailedRemovalRaisesWithTheCode) {
    const QString parent = Folder("parent");
    const QString child = Folder("parent/child");
    Touch("parent/child/inside.txt");
    // Only the parent is locked: the child's own entries can still be deleted, but the child
    // cannot be removed from the parent.
    DeletionBlocker blocker(parent);
    if (!blocker.Error())
        GTEST_SKIP() << "this file system cannot refuse a deletion here";
    try {
        folders.Delete(child);
        ADD_FAILURE() << "no exception";
    } catch (const EFolderException& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Folder cannot not be deleted: %1; error code: %2")
                      .arg(child)
                      .arg(*blocker.Error()));
    }
    // Emptying came first and went through.
    EXPECT_FALSE(QFileInfo::exists(child + "/inside.txt"));
    // What remains after the failure is the child as an empty folder.
    EXPECT_TRUE(QFileInfo(child).isDir());
}

// The stuck file makes Empty raise an EFileException naming that file, not an exception for the
// root folder.
TEST_F(FolderUtilsTest, TheFirstFailureEndsEmptying) {
    const QString root = Folder("root");
    const QString locked = Folder("root/locked");
    const QString stuck = Touch("root/locked/stuck.txt");
    DeletionBlocker blocker(locked);
    if (!blocker.Error())
        GTEST_SKIP() << "this file system cannot refuse a deletion here";
    try {
        folders.Empty(root);
        ADD_FAILURE() << "no exception";
    } catch (const EFileException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("File cannot not be deleted: %1; error code: %2")
                                       .arg(stuck)
                                       .arg(*blocker.Error()));
    }
    blocker.Release();
    // The refused file is still there once the lock is lifted.
    EXPECT_TRUE(QFileInfo::exists(stuck));
}

// DeleteEmpty leaves a folder with contents in place without raising anything, and a missing name
// raises nothing either.
TEST_F(FolderUtilsTest, DeleteEmptyRemovesOnlyEmptyFolders) {
    const QString empty = Folder("empty");
    const QString full = Folder("full");
    Touch("full/x");
    folders.DeleteEmpty(empty);
    folders.DeleteEmpty(full);
    EXPECT_NO_THROW(folders.DeleteEmpty(Path("missing")));
    EXPECT_FALSE(QFileInfo::exists(empty));
    EXPECT_TRUE(QFileInfo::exists(full + "/x"));
}

TEST_F(FolderUtilsTest, RenameMovesTheTree) {
    const QString from = Tree("from");
    const QString to = Path("moved");
    folders.Rename(from, to);
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_TRUE(QFileInfo::exists(to + "/a/b/two.txt"));
}

TEST_F(FolderUtilsTest, RenameFailuresRaiseAndLoseNothing) {
    const QString from = Tree("from");
    const QString taken = Tree("taken");
    struct Case {
        QString from, to;
        int code;
    };
    // Renaming onto an existing folder must fail with EEXIST rather than replace it, and a missing
    // source fails with ENOENT.
    const Case cases[] = {{from, taken, EEXIST}, {Path("missing"), Path("x"), ENOENT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        try {
            folders.Rename(c.from, c.to);
            ADD_FAILURE() << "no exception";
        } catch (const EFolderException& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Cannot rename folder %1 to %2; error: %3")
                                           .arg(c.from, c.to)
                                           .arg(c.code));
        }
    }
    // After both failures, the source tree and the tree at the taken name keep their contents.
    EXPECT_TRUE(QFileInfo::exists(from + "/top.txt"));
    EXPECT_TRUE(QFileInfo::exists(taken + "/top.txt"));
}

TEST_F(FolderUtilsTest, SetAttributes) {
    const QString folder = Folder("f");
    // faReadOnly together with faDirectory takes away the write bits; faDirectory alone gives them
    // back.
    folders.SetAttributes(folder, os::faDirectory | os::faReadOnly);
    EXPECT_TRUE(IsReadOnly(folder));
    folders.SetAttributes(folder, os::faDirectory);
    EXPECT_FALSE(IsReadOnly(folder));

    const QString missing = Path("missing");
    try {
        folders.SetAttributes(missing, os::faDirectory);
        ADD_FAILURE() << "no exception";
    } catch (const EFolderException& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Cannot set attributes for the folder %1; error: %2")
                      .arg(missing)
                      .arg(ENOENT));
    }
}

} // namespace
