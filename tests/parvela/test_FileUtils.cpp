// File utilities against real files in a temporary folder.
#include "FsHelpers.h"
#include "uParvela.FileUtils.h"

#include "os/Files.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cerrno>

namespace {

using namespace fs_helpers;

// Each test gets its own temporary folder. Calls go through the TFileUtils reference, so the
// implementation is reached through the abstract interface.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FTemp.isValid()); }
    QString Path(const QString& AName) const { return FTemp.filePath(AName); }
    // EXPECT rather than ASSERT is used because gtest's ASSERT macros can only be used in
    // functions that return void.
    QString Touch(const QString& AName, const QByteArray& ABytes = "content") {
        const QString path = Path(AName);
        EXPECT_TRUE(WriteBytes(path, ABytes)) << path.toStdString();
        return path;
    }

    // Declared first, FTemp is destroyed last, after the implementation it is tested with.
    QTemporaryDir FTemp;
    TFileUtilsImpl FImpl;
    TFileUtils& files = FImpl;
};

// Exists follows links and is true only when the final target is a regular file: a link to a
// folder or a dangling link gives false, and so does an empty name.
TEST_F(FileUtilsTest, ExistsOnlyForFilesFollowingLinks) {
    const QString file = Touch("f.txt");
    ASSERT_TRUE(QDir(FTemp.path()).mkdir("sub"));
    ASSERT_TRUE(QFile::link(file, Path("link-to-file")));
    ASSERT_TRUE(QFile::link(Path("sub"), Path("link-to-folder")));
    ASSERT_TRUE(QFile::link(Path("missing"), Path("dangling")));

    const std::pair<QString, bool> cases[] = {
        {file, true},
        {Path("sub"), false},
        {Path("missing"), false},
        {Path("link-to-file"), true},
        {Path("link-to-folder"), false},
        {Path("dangling"), false},
        {"", false},
    };
    for (const auto& [path, exists] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(files.Exists(path), exists);
    }
}

// The read-only file is deleted as well, without its flag being cleared beforehand.
TEST_F(FileUtilsTest, DeleteRemovesPlainAndReadOnlyFiles) {
    const QString plain = Touch("plain.txt");
    const QString readOnly = Touch("readonly.txt");
    ASSERT_TRUE(MakeReadOnly(readOnly));
    files.Delete(plain);
    files.Delete(readOnly);
    EXPECT_FALSE(QFile::exists(plain));
    EXPECT_FALSE(QFile::exists(readOnly));
}

// Neither a missing name nor a folder raises an exception, and the folder is left in place.
TEST_F(FileUtilsTest, DeleteIgnoresMissingNamesAndFolders) {
    ASSERT_TRUE(QDir(FTemp.path()).mkdir("sub"));
    EXPECT_NO_THROW(files.Delete(Path("missing.txt")));
    EXPECT_NO_THROW(files.Delete(Path("sub")));
    EXPECT_TRUE(QDir(Path("sub")).exists());
}

// Deleting the link removes only the link; the target stays, and so does its read-only mode, so no
// attribute is changed through the link.
TEST_F(FileUtilsTest, DeletingALinkKeepsTheTargetAndItsAttributes) {
    const QString target = Touch("target.txt");
    ASSERT_TRUE(MakeReadOnly(target));
    ASSERT_TRUE(QFile::link(target, Path("link")));
    files.Delete(Path("link"));
    EXPECT_FALSE(QFileInfo(Path("link")).isSymLink());
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(IsReadOnly(target));
}

TEST_F(FileUtilsTest, AFailedDeleteReportsTheCodeAndKeepsTheReadOnlyFlag) {
    const QString file = Touch("kept.txt");
    ASSERT_TRUE(MakeReadOnly(file));
    // The blocker locks the folder that holds the file, so unlinking fails and the exception must
    // carry the errno the blocker recorded.
    DeletionBlocker blocker(FTemp.path());
    if (!blocker.Error())
        GTEST_SKIP() << "this file system cannot refuse a deletion here";
    try {
        files.Delete(file);
        ADD_FAILURE() << "no exception";
    } catch (const EFileException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("File cannot not be deleted: %1; error code: %2")
                                       .arg(file)
                                       .arg(*blocker.Error()));
    }
    // Release here makes the destructor's later call do nothing, since FBlocked is already false.
    blocker.Release();
    EXPECT_TRUE(QFile::exists(file));
    // The failed delete must leave the file both present and read-only.
    EXPECT_TRUE(IsReadOnly(file));
}

TEST_F(FileUtilsTest, SetAttributesSetsAndClearsReadOnly) {
    const QString file = Touch("a.txt");
    files.SetAttributes(file, os::faReadOnly);
    EXPECT_TRUE(IsReadOnly(file));
    std::uint32_t attributes = 0;
    // GetAttributes returns 0 on success and must report faReadOnly once the write bits are gone.
    ASSERT_EQ(os::GetAttributes(Native(file), attributes), 0);
    EXPECT_TRUE(attributes & os::faReadOnly);

    // faNormal without faReadOnly gives the write permission back.
    files.SetAttributes(file, os::faNormal);
    EXPECT_FALSE(IsReadOnly(file));
}

TEST_F(FileUtilsTest, SetAttributesOfAMissingFileRaises) {
    const QString missing = Path("missing.txt");
    try {
        files.SetAttributes(missing, os::faReadOnly);
        ADD_FAILURE() << "no exception";
    } catch (const EFileException& error) {
        // The missing file's errno, ENOENT, is placed into the message.
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Cannot set attributes for the file %1; error: %2")
                      .arg(missing)
                      .arg(ENOENT));
    }
}

TEST_F(FileUtilsTest, RenameMovesTheFile) {
    const QString from = Touch("from.txt", "payload");
    ASSERT_TRUE(QDir(FTemp.path()).mkdir("sub"));
    const QString to = Path("sub/to.txt");
    // The target is in another folder, so this moves the file rather than only renaming it in
    // place, and the content has to arrive unchanged.
    files.Rename(from, to);
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_EQ(ReadBytes(to), "payload");
}

TEST_F(FileUtilsTest, RenameFailuresRaiseAndLoseNothing) {
    const QString from = Touch("from.txt", "mine");
    const QString taken = Touch("taken.txt", "theirs");
    const QString missing = Path("missing.txt");
    struct Case {
        QString from, to;
        int code;
    };
    // Renaming onto an existing file must fail with EEXIST rather than overwrite it, and a missing
    // source fails with ENOENT.
    const Case cases[] = {{from, taken, EEXIST}, {missing, Path("x.txt"), ENOENT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        try {
            files.Rename(c.from, c.to);
            ADD_FAILURE() << "no exception";
        } catch (const EFileException& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Cannot rename file %1 to %2; error: %3")
                                           .arg(c.from, c.to)
                                           .arg(c.code));
        }
    }
    // After both failures, the source and the file at the taken name keep their own content.
    EXPECT_EQ(ReadBytes(from), "mine");
    EXPECT_EQ(ReadBytes(taken), "theirs");
}

// --- free names ------------------------------------------------------------------------------

struct SameNameCase {
    QString given;       // relative to the temporary folder
    // A name ending in a slash is created as a folder instead of a file.
    QStringList present; // files (or folders, ending in /) that exist already
    QString expected;
};

// A number is put before the last extension and counts in hexadecimal from 1 to the first free
// name, so with 1 to 9 taken, "report.txt" gives "report_A.txt". The plain name being taken has no
// effect, a dot inside a folder name is not an extension, a leading dot starts the extension, and
// a folder blocks a name just as a file does.
TEST_F(FileUtilsTest, GetSameNameFindsTheFirstFreeNumberedName) {
    const SameNameCase cases[] = {
        {"report.txt", {}, "report_1.txt"},
        {"report.txt",
         {"report_1.txt", "report_2.txt", "report_3.txt", "report_4.txt", "report_5.txt",
          "report_6.txt", "report_7.txt", "report_8.txt", "report_9.txt"},
         "report_A.txt"},
        {"report.txt", {"report.txt", "report_2.txt"}, "report_1.txt"},
        {"noext", {}, "noext_1"},
        {"archive.tar.gz", {}, "archive.tar_1.gz"},
        {"dir.d/file", {"dir.d/"}, "dir.d/file_1"}, // a dot in the folder is no extension
        {".hidden", {}, "_1.hidden"},
        {"taken.txt", {"taken_1.txt/"}, "taken_2.txt"}, // a folder occupies the name too
    };
    int round = 0;
    for (const SameNameCase& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        // Each case runs in its own numbered subfolder, so files created for one case cannot take
        // names in another.
        const QString folder = QStringLiteral("round%1/").arg(++round);
        ASSERT_TRUE(QDir(FTemp.path()).mkpath(folder));
        for (const QString& name : c.present) {
            if (name.endsWith('/'))
                ASSERT_TRUE(QDir(Path(folder)).mkpath(name));
            else
                Touch(folder + name);
        }
        EXPECT_EQ(files.GetSameName(Path(folder + c.given)), Path(folder + c.expected));
    }
}

TEST_F(FileUtilsTest, GetSameNameCountsInUpperCaseHexadecimal) {
    // QString::number with base 16 writes lower-case digits, so toUpper matches the names
    // GetSameName produces.
    for (int n = 1; n <= 16; ++n) // log_1.txt ... log_F.txt, log_10.txt
        Touch(QStringLiteral("log_%1.txt").arg(QString::number(n, 16).toUpper()));
    // With 1 to F and 10 taken, the next free number is 11 in hexadecimal (17 in decimal), so the
    // count carries past a single digit.
    EXPECT_EQ(files.GetSameName(Path("log.txt")), Path("log_11.txt"));
}

TEST_F(FileUtilsTest, GetSameNameOfAWindowsPath) {
    // No such file on this system, so the first number is free.
    EXPECT_EQ(files.GetSameName("C:\\a\\report.txt"), "C:\\a\\report_1.txt");
}

// --- text load and save ----------------------------------------------------------------------

TEST_F(FileUtilsTest, SaveWritesTheSystemCodePageWithoutAByteOrderMark) {
    // Non-ASCII letters, the euro sign, a CJK character and a newline check that encoding and the
    // line break survive a save and load unchanged.
    const QString text = QString::fromUtf8("Grüße, € and \u4e2d\nline two");
    const QString file = Path("text.txt");
    files.Save(file, text);
    EXPECT_EQ(ReadBytes(file), text.toUtf8()); // the system code page is UTF-8 here
    EXPECT_EQ(files.Load(file), text);
}

// A shorter save has to replace the longer old content entirely. Saving empty content leaves a
// zero-length file rather than removing it.
TEST_F(FileUtilsTest, SaveTruncatesAndEmptyContentLeavesAnEmptyFile) {
    const QString file = Touch("t.txt", "a long old content");
    files.Save(file, "new");
    EXPECT_EQ(ReadBytes(file), "new");
    files.Save(file, "");
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(QFileInfo(file).size(), 0);
    EXPECT_EQ(files.Load(file), "");
}

TEST_F(FileUtilsTest, LoadDecodesEveryByte) {
    const QString bom = Touch("bom.txt", QByteArray("\xEF\xBB\xBFhi"));
    EXPECT_EQ(files.Load(bom), QString(QChar(0xFEFF)) + "hi"); // the mark is content too
    // The literal is split after \xFF because a hexadecimal escape would otherwise take the b as
    // one more digit.
    const QString broken = Touch("broken.txt", QByteArray("a\xFF"
                                                          "b"));
    // The invalid byte becomes one replacement character, and decoding carries on with the b that
    // follows.
    EXPECT_EQ(files.Load(broken), QString("a") + QChar(QChar::ReplacementCharacter) + "b");
}

TEST_F(FileUtilsTest, LoadAndSaveFailuresCarryTheSystemCode) {
    try {
        files.Load(Path("missing.txt"));
        ADD_FAILURE() << "no exception";
    } catch (const ESystemError& error) {
        EXPECT_EQ(error.Code(), ENOENT);
        EXPECT_TRUE(error.Message().startsWith("Cannot open file \"" + Path("missing.txt")));
    }
    try {
        // Save does not create missing folders, so writing into a path whose folders do not exist
        // fails with ENOENT.
        files.Save(Path("no/such/folder.txt"), "x");
        ADD_FAILURE() << "no exception";
    } catch (const ESystemError& error) {
        EXPECT_EQ(error.Code(), ENOENT);
        EXPECT_TRUE(error.Message().startsWith("Cannot create file \""));
    }
}

} // namespace
