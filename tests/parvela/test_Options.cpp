// Options store: its location in the registry, defaults, set/save/reload, the order of the
// elements, and damaged files.
#include "QtPrinters.h"
#include "TempXdg.h"
#include "uParvela.Options.h"

#include "os/Registry.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

// The current-user registry key under which the tests write the string value "Options", the value
// TOptionsImpl::Location reads as the file's place.
const std::string kKey = "Software\\Ovalith\\Ovalith Project";

// Each test gets its own options file in a fresh temporary folder, pointed to by the registry
// before the test and unpointed after it, so no two tests share a file or a location.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder must exist before a path is built in it; FFile names a file not yet written,
        // so every test starts with no file until a save or WriteFile makes one.
        ASSERT_TRUE(FTemp.isValid());
        FFile = FTemp.filePath("options.xml");
        Configure(FFile);
    }
    // Removing the value keeps a location set by one test, including one repointed by Configure,
    // from reaching the next.
    void TearDown() override { ClearLocation(); }

    // Creates the key when it is missing and writes the location as a plain string; tests call it
    // again to repoint the store, for example into a missing folder.
    static void Configure(const QString& ALocation) {
        os::SystemRegistry()
            .Create(os::RegRoot::CurrentUser, kKey)
            ->WriteString("Options", ALocation.toStdString());
    }
    // The value is deleted only when the key opens for writing; with no key there is nothing to
    // clear.
    static void ClearLocation() {
        if (auto key =
                os::SystemRegistry().Open(os::RegRoot::CurrentUser, kKey, os::RegAccess::ReadWrite))
            key->DeleteValue("Options");
    }
    // Gives an empty array when the file cannot be opened, so a missing file compares equal to
    // empty content.
    QByteArray FileBytes() const {
        QFile file(FFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void WriteFile(const QByteArray& ABytes) const {
        QFile file(FFile);
        // Truncate makes the file hold exactly the given bytes, with no tail of longer earlier
        // content left behind.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ABytes);
    }
    // The names and texts of the children of the saved document's Options element.
    QList<std::pair<QString, QString>> SavedOptions() const {
        QDomDocument document;
        // EXPECT rather than ASSERT, as an ASSERT cannot return from a function that yields a
        // value; on a parse failure the list comes back empty and the caller's comparison fails as
        // well.
        EXPECT_TRUE(document.setContent(FileBytes()));
        EXPECT_EQ(document.documentElement().tagName(), "Options");
        QList<std::pair<QString, QString>> options;
        // Only element children are walked, in document order, so text, comments and instructions
        // are skipped and the list shows the order of saving.
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
             e = e.nextSiblingElement())
            options.append({e.tagName(), e.text()});
        return options;
    }

    QTemporaryDir FTemp;
    QString FFile;
};

TEST_F(OptionsTest, TheLocationIsTheStringValueOptions) {
    EXPECT_EQ(TOptionsImpl::Location(), FFile);
    // A number written under the same name replaces the string, and the location then reads as
    // empty.
    os::SystemRegistry().Create(os::RegRoot::CurrentUser, kKey)->WriteDWord("Options", 1);
    EXPECT_EQ(TOptionsImpl::Location(), ""); // only the plain string type counts
    // An expandable string is refused as well, even though it holds a path.
    os::SystemRegistry()
        .Create(os::RegRoot::CurrentUser, kKey)
        ->WriteValue("Options", {os::RegType::ExpandString, std::string("/x")});
    EXPECT_EQ(TOptionsImpl::Location(), "");
    ClearLocation();
    EXPECT_EQ(TOptionsImpl::Location(), "");
}

TEST_F(OptionsTest, WithoutALocationEveryOptionHasItsDefaultAndNothingIsWritten) {
    ClearLocation();
    {
        TOptionsImpl options;
        EXPECT_EQ(options.GetOption("Width", 800), QVariant(800));
        EXPECT_EQ(options.GetOption("Name", "none"), QVariant("none"));
        EXPECT_FALSE(options.GetOption("Missing", QVariant()).isValid());
        options.SetOption("Width", 1024);
        // A set value reads back as the text "1024", not the integer it was given, even with no
        // file behind the store.
        EXPECT_EQ(options.GetOption("Width", 800), QVariant("1024"));
        EXPECT_NO_THROW(options.Save());
    }
    EXPECT_FALSE(QFile::exists(FFile));
}

TEST_F(OptionsTest, ANewFileStartsEmpty) {
    // The location names a file that does not exist yet; construction succeeds and options read as
    // their defaults.
    TOptionsImpl options;
    EXPECT_EQ(options.GetOption("Width", 800), QVariant(800));
}

TEST_F(OptionsTest, SetSaveAndReloadKeepTheOrderOfFirstSetting) {
    {
        TOptionsImpl options;
        options.SetOption("A", "first");
        options.SetOption("B", 2);
        options.SetOption("A", "again"); // replaces the text, keeps the place
        options.Save();
        const QList<std::pair<QString, QString>> expected{{"A", "again"}, {"B", "2"}};
        EXPECT_EQ(SavedOptions(), expected);
    }
    // A fresh store reads the file saved above, and every value comes back as a string.
    TOptionsImpl reloaded;
    EXPECT_EQ(reloaded.GetOption("A", "x"), QVariant("again"));
    EXPECT_EQ(reloaded.GetOption("B", "x"), QVariant("2"));
}

TEST_F(OptionsTest, ValuesAreStoredAsText) {
    TOptionsImpl options;
    // Each pair is a value and the text it reads back as: booleans become True and False, and
    // markup characters come back unescaped.
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(800), "800"},
        {QVariant(true), "True"},
        {QVariant(false), "False"},
        {QVariant(QString::fromUtf8("Grüße <&>")), QString::fromUtf8("Grüße <&>")},
        {QVariant(-3LL), "-3"},
    };
    // Every case overwrites the same option V, so after the loop only the last, -3, is held and
    // saved.
    for (const auto& [value, text] : cases) {
        options.SetOption("V", value);
        EXPECT_EQ(options.GetOption("V", "default"), QVariant(text));
    }
    options.Save();
    TOptionsImpl reloaded;
    EXPECT_EQ(reloaded.GetOption("V", "default"), QVariant("-3"));
}

TEST_F(OptionsTest, AnEmptyOrNullValueReadsAsTheDefault) {
    TOptionsImpl options;
    options.SetOption("Empty", "");
    options.SetOption("Null", QVariant());
    // Empty text and a null variant both read as the default, so GetOption cannot tell them from a
    // missing option.
    EXPECT_EQ(options.GetOption("Empty", "d"), QVariant("d"));
    EXPECT_EQ(options.GetOption("Null", "d"), QVariant("d"));
    options.Save();
    TOptionsImpl reloaded;
    EXPECT_EQ(reloaded.GetOption("Empty", "d"), QVariant("d"));
    // Yet both are saved, as elements with no text, keeping their places.
    const QList<std::pair<QString, QString>> expected{{"Empty", ""}, {"Null", ""}};
    EXPECT_EQ(SavedOptions(), expected);
}

TEST_F(OptionsTest, ReloadForgetsWhatWasNotSaved) {
    TOptionsImpl options;
    options.SetOption("Width", 800);
    options.Save();
    options.SetOption("Width", 1024);
    options.SetOption("Fresh", "x");
    // Reload rereads the file: the unsaved 1024 and the unsaved Fresh option are dropped, and
    // Width returns as the text "800".
    options.Reload();
    EXPECT_EQ(options.GetOption("Width", 0), QVariant("800"));
    EXPECT_EQ(options.GetOption("Fresh", "gone"), QVariant("gone"));
}

TEST_F(OptionsTest, DestructionSaves) {
    {
        TOptionsImpl options;
        // No Save call; the destructor at the closing brace writes the option.
        options.SetOption("Saved", "on exit");
    }
    TOptionsImpl reloaded;
    EXPECT_EQ(reloaded.GetOption("Saved", ""), QVariant("on exit"));
}

TEST_F(OptionsTest, OnlyTextElementsGiveTheirText) {
    // Nested holds an element, Empty has no content, Data is a CDATA section and Twice appears
    // twice.
    WriteFile("<?xml version=\"1.0\"?>\n<Options>\n"
              "  <Plain>text</Plain>\n"
              "  <Nested><Inner>x</Inner></Nested>\n"
              "  <Empty/>\n"
              "  <Data><![CDATA[a<b]]></Data>\n"
              "  <Twice>first</Twice>\n"
              "  <Twice>second</Twice>\n"
              "</Options>\n");
    TOptionsImpl options;
    EXPECT_EQ(options.GetOption("Plain", "d"), QVariant("text"));
    // An element whose content is an element gives no text and reads as the default.
    EXPECT_EQ(options.GetOption("Nested", "d"), QVariant("d"));
    EXPECT_EQ(options.GetOption("Empty", "d"), QVariant("d"));
    // CDATA counts as text and comes back as written.
    EXPECT_EQ(options.GetOption("Data", "d"), QVariant("a<b"));
    // Of two elements with one name, the first is read.
    EXPECT_EQ(options.GetOption("Twice", "d"), QVariant("first"));
}

TEST_F(OptionsTest, SavedDocumentHasADeclarationAndIndentation) {
    TOptionsImpl options;
    options.SetOption("Width", 800);
    options.Save();
    const QByteArray bytes = FileBytes();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\"")) << bytes.toStdString();
    // Each option sits on its own line, indented by two spaces.
    EXPECT_TRUE(bytes.contains("\n  <Width>800</Width>\n")) << bytes.toStdString();
}

TEST_F(OptionsTest, InvalidOptionNamesAreRefused) {
    TOptionsImpl options;
    for (const QString& name :
         {QString("1abc"), QString("a b"), QString(""), QString("a/><b"), QString("<x>")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(options.SetOption(name, "v"), EXmlError);
    }
    // The refused names left nothing behind, so the saved Options element has no children.
    options.Save();
    EXPECT_TRUE(SavedOptions().isEmpty());
}

TEST_F(OptionsTest, AnEmptyNameNeverStandsForAnotherOption) {
    TOptionsImpl options;
    options.SetOption("First", "1");
    // Reading an empty name gives the default instead of matching any element, while setting it is
    // refused.
    EXPECT_EQ(options.GetOption("", "d"), QVariant("d"));
    EXPECT_THROW(options.SetOption("", "x"), EXmlError);
    EXPECT_EQ(options.GetOption("First", "d"), QVariant("1"));
}

// One damaged file content, with a label SCOPED_TRACE shows when a case fails.
struct DamagedCase {
    const char* what;
    QByteArray content;
};

TEST_F(OptionsTest, ADamagedFileFailsConstructionAndIsLeftAlone) {
    const DamagedCase cases[] = {
        {"not well-formed", "<Options><A>1</Options>"},
        {"another document element", "<Settings><A>1</A></Settings>"},
        {"not XML", "just text"},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(c.content);
        // The constructor reads the file at once and throws for each of these contents.
        EXPECT_THROW(TOptionsImpl(), EXmlError);
        // The failed load neither rewrites nor empties the file.
        EXPECT_EQ(FileBytes(), c.content);
    }
}

TEST_F(OptionsTest, AReloadFailureKeepsTheOptionsAndTheFile) {
    TOptionsImpl options;
    options.SetOption("Kept", "yes");
    options.Save();
    const QByteArray damaged = "<Options><Broken>";
    WriteFile(damaged);
    // A failed Reload keeps the options already held in memory.
    EXPECT_THROW(options.Reload(), EXmlError);
    EXPECT_EQ(options.GetOption("Kept", "no"), QVariant("yes"));
    // Save throws too while the file stays unreadable, leaving the damaged bytes as they are.
    EXPECT_THROW(options.Save(), EXmlError);
    EXPECT_EQ(FileBytes(), damaged);

    // Once the file is readable again, saving works again.
    WriteFile("<Options><Fixed>1</Fixed></Options>");
    // After a successful Reload the store holds only the file's options, so Kept is gone and After
    // is placed behind Fixed.
    options.Reload();
    options.SetOption("After", "repair");
    options.Save();
    const QList<std::pair<QString, QString>> expected{{"Fixed", "1"}, {"After", "repair"}};
    EXPECT_EQ(SavedOptions(), expected);
}

// Files the reader takes, in any encoding and with anything besides the options: saving writes
// UTF-8 declared as such, the options read back the same, and saving again changes nothing.
TEST_F(OptionsTest, WhatIsSavedReadsBackTheSameAndStaysTheSame) {
    // Encodes UTF-16 little-endian with a byte order mark, to build one case in that encoding.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Options><Room>B\xfcro</Room>"
                    "</Options>"},
        {"UTF-16",
         utf16.encode(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><Options><Room>B\u00fcro"
                      u"</Room></Options>")},
        {"an instruction with an invalid target",
         "<?xml version=\"1.0\"?><?a~?><Options><?b~?><Room>B\xc3\xbcro</Room></Options><?c?>"},
        {"comments, a document type and attributes",
         "<!DOCTYPE Options><!--x--><Options v=\"1\"><!--y--><Room>B\xc3\xbcro</Room></Options>"},
    };
    // Each case is written, loaded and saved, then reloaded and saved again; the second save must
    // give the very same bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(c.content);
        {
            TOptionsImpl options;
            EXPECT_EQ(options.GetOption("Room", ""), QVariant("B\u00fcro"));
            options.Save();
        }
        const QByteArray saved = FileBytes();
        // Whatever the input encoding, the saved file declares UTF-8 and opens the Options element
        // on the next line.
        EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Options>"))
            << saved.toStdString();
        TOptionsImpl reread;
        EXPECT_EQ(reread.GetOption("Room", ""), QVariant("B\u00fcro"));
        reread.Save();
        EXPECT_EQ(FileBytes(), saved);
    }
}

TEST_F(OptionsTest, BlanksAndLineBreaksReadBackExactly) {
    // Blank-only text, surrounding blanks, and CR LF and lone CR line ends, all of which XML
    // parsing would otherwise normalise or drop.
    const QStringList values{"   ", " \t ", " a ", "a\r\nb\rc"};
    {
        // No Save call; the destructor writes the values when the braces close.
        TOptionsImpl options;
        for (int i = 0; i < values.size(); ++i)
            options.SetOption(QStringLiteral("V%1").arg(i), values[i]);
    }
    TOptionsImpl reread;
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(reread.GetOption(QStringLiteral("V%1").arg(i), "d"), QVariant(values[i])) << i;
}

TEST_F(OptionsTest, AValueXmlCannotCarryIsRefusedAndNothingBadIsWritten) {
    TOptionsImpl options;
    options.SetOption("Good", "1");
    for (const QString& value :
         {QString("a\x01b"), QString("a") + QChar(0xD800), QString("\uFFFF")}) {
        EXPECT_THROW(options.SetOption("Bad", value), EXmlError);
    }
    // The refused values left no Bad element, so only Good is saved.
    options.Save();
    const QList<std::pair<QString, QString>> expected{{"Good", "1"}};
    EXPECT_EQ(SavedOptions(), expected);
}

TEST_F(OptionsTest, NestingDeeperThanTheFormatCanHoldIsRefusedAndLeftAlone) {
    // Builds 5000 A elements nested one inside another under Options.
    QByteArray deep = "<Options>";
    for (int i = 0; i < 5000; ++i)
        deep += "<A>";
    for (int i = 0; i < 5000; ++i)
        deep += "</A>";
    deep += "</Options>";
    WriteFile(deep);
    EXPECT_THROW(TOptionsImpl(), EXmlError);
    EXPECT_EQ(FileBytes(), deep);
}

TEST_F(OptionsTest, SaveFailuresRaiseAndDestructionDoesNot) {
    // Points the location into a folder that does not exist, so writing the file has to fail.
    Configure(FTemp.filePath("missing-folder/options.xml"));
    {
        TOptionsImpl options;
        options.SetOption("A", "1");
        // An explicit Save reports the failure as ESystemError.
        EXPECT_THROW(options.Save(), ESystemError);
    } // the destructor's own save fails quietly
    // Neither save creates the missing folder or the file.
    EXPECT_FALSE(QFile::exists(FTemp.filePath("missing-folder/options.xml")));
}

} // namespace
