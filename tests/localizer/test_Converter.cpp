// Moving texts between live components and translation trees.
#include "Localizer.Converter.h"
#include "LocalizerTestKit.h"
#include "SampleForms.h"

namespace {

class ConverterTest : public LocalizerFixture {
protected:
    void SetUp() override {
        LocalizerFixture::SetUp();
        InstallLocalizer(); // the forms' notifiers subscribe to it
    }
    TLConverter Converter{LocalStringUtils()};
};

// Collects the column captions in index order. A view without columns gives an empty list, so
// whole column sets compare in one expectation.
QStringList Captions(TListView& AView) {
    QStringList captions;
    for (int i = 0; i < AView.Columns()->Count(); ++i)
        captions << AView.Columns()->Items(i)->Caption();
    return captions;
}

// FormToObject names the root after the form and writes one entry per non-empty translatable text,
// keyed by its path below the form. lbTitle sits on a panel yet gets a one-level path, while the
// frame Settings adds a level of its own. List-view columns join into one text with '|', and the
// separator is written as its character code, here 59. Components such as lbEmpty, miRunTime and
// pcPages give no entry at all.
TEST_F(ConverterTest, AFormGivesOneEntryPerNonEmptyTranslatableText) {
    TSampleForm form;
    TLObjectImpl root;
    Converter.FormToObject(&form, &root);
    EXPECT_EQ(root.Name(), "Main");
    const TLStrings expected = {
        {"Caption", "Sample window"},
        {"lbTitle.Caption", "Title"}, // on a panel: still one level below the form
        {"edPassword.Text", "secret"},
        {"Settings.chOption.Caption", "Load at startup"},
        {"Settings.lbNote.Caption", "Takes effect at the next start"},
        {"acShow.Caption", "Show window"},
        {"acShow.Hint", "Shows the window"},
        {"miAbout.Caption", "About..."},
        {"N1.Caption", "-"},
        {"lvList.Columns", "Name|Address|State"},
        {"tsFirst.Caption", "First"},
        {"tbAdd.Caption", "Add profile"},
        {"scSample.Caption", "Sample"},
        {"scSample.Separator", "59"},
    };
    // The whole flattened list is compared, so any extra entry, such as one for an empty text,
    // fails the test.
    EXPECT_EQ(FlattenTree(root), expected);
    // Components without texts leave no node; the frame's node holds only its children.
    EXPECT_EQ(
        TreeNodeNames(root),
        QStringList({"lbTitle", "edPassword", "Settings", "Settings.chOption", "Settings.lbNote",
                     "acShow", "miAbout", "N1", "lvList", "tsFirst", "tbAdd", "scSample"}));
    EXPECT_TRUE(root.FindObject("Settings")->Props().isEmpty());
}

// All entries go into one tree and are applied by a single ObjectToForm pass. In the first group,
// an empty value still overwrites lbTitle's caption, the code "44" sets the separator to ',',
// acShow's caption reaches the linked menu item miShow, and tsFirst's caption shows as tab 0 of
// pcPages. The second group leaves texts alone without raising an error: paths must match nesting
// and case exactly (lbNote outside Settings, lbtitle), miRunTime's texts are not set, and Name,
// PasswordChar, HelpKeyword, unstored, numeric and unknown properties are not written.
TEST_F(ConverterTest, ATreeSetsOnlyTheTranslatableTextsItNames) {
    TSampleForm form;
    struct Case {
        QString Path;
        QString Value;
        // Reads the live value after the pass, so a case can check a component other than the one
        // its path names.
        std::function<QString()> Shown;
        QString Expected;
    };
    const std::vector<Case> cases = {
        {"Caption", "Beispiel", [&] { return form.windowTitle(); }, "Beispiel"},
        {"lbEmpty.Caption", "Jetzt gefüllt", [&] { return form.lbEmpty->text(); }, "Jetzt gefüllt"},
        {"lbTitle.Caption", "", [&] { return form.lbTitle->text(); }, ""},
        {"Settings.chOption.Caption", "Beim Start laden",
         [&] { return form.Settings->chOption->text(); }, "Beim Start laden"},
        {"acShow.Caption", "Fenster zeigen", [&] { return form.miShow->Caption(); },
         "Fenster zeigen"},
        {"tsFirst.Caption", "Erste", [&] { return form.pcPages->tabText(0); }, "Erste"},
        {"scSample.Separator", "44", [&] { return QString(form.scSample->Separator()); }, ","},
        // Not translated.
        {"lbNote.Caption", "x", [&] { return form.Settings->lbNote->text(); },
         "Takes effect at the next start"},
        {"miRunTime.Caption", "x", [&] { return form.miRunTime->Caption(); }, "Made at run time"},
        {"pmMenu.miRunTime.Hint", "x", [&] { return form.miRunTime->Hint(); }, ""},
        {"miShow.Hint", "x", [&] { return form.miShow->Hint(); }, "Shows the window"},
        {"lbAbout.Name", "x", [&] { return form.lbTitle->objectName(); }, "lbTitle"},
        {"lbTitle.Name", "Renamed", [&] { return form.lbTitle->objectName(); }, "lbTitle"},
        {"edPassword.PasswordChar", "35", [&] { return QString(form.edPassword->PasswordChar()); },
         "*"},
        {"scSample.HelpKeyword", "x", [&] { return form.scSample->HelpKeyword(); }, "topic"},
        {"scSample.Volatile", "x", [&] { return form.scSample->Volatile(); }, "not stored"},
        {"scSample.Ratio", "2.5", [&] { return QString::number(form.scSample->Ratio()); }, "1.5"},
        {"scSample.Missing", "x", [&] { return form.scSample->text(); }, "Sample"},
        {"lbtitle.Hint", "x", [&] { return form.lbTitle->toolTip(); }, ""},
    };
    TLObjectImpl root;
    for (const Case& c : cases)
        AddEntry(root, c.Path, c.Value);
    Converter.ObjectToForm(&root, &form);
    for (const Case& c : cases) {
        // Tags each failure with the entry's path, since all checks run after the one pass.
        SCOPED_TRACE(c.Path.toStdString());
        EXPECT_EQ(c.Shown(), c.Expected);
    }
}

// ObjectToForm splits the entry at '|' and sets captions only when the piece count equals the
// column count; otherwise every caption keeps its design value. So "A||C" on three columns gives
// an empty middle caption, while "A|C" and "A|B|C|D" change nothing. An empty entry counts as one
// empty piece: it clears a single column and leaves a view without columns as it is.
TEST_F(ConverterTest, ListViewColumnsTranslateAsOneTextOfMatchingPieces) {
    struct Case {
        const char* Title;
        QStringList Design;
        QString Entry;
        QStringList Expected;
    };
    const Case cases[] = {
        {"three pieces", {"Name", "Address", "State"}, "N|A|S", {"N", "A", "S"}},
        {"an empty middle piece", {"Name", "Address", "State"}, "A||C", {"A", "", "C"}},
        {"too few pieces", {"Name", "Address", "State"}, "A|C", {"Name", "Address", "State"}},
        {"too many pieces", {"Name", "Address", "State"}, "A|B|C|D", {"Name", "Address", "State"}},
        {"no columns", {}, "", {}},
        {"one column", {"Name"}, "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        // A fresh form for each case, so columns from an earlier case cannot carry over.
        TForm form(nullptr, "Form");
        auto* view = new TListView(&form, "lvList");
        for (const QString& caption : c.Design)
            view->Columns()->Add(caption);
        TLObjectImpl root;
        AddEntry(root, "lvList.Columns", c.Entry);
        Converter.ObjectToForm(&root, &form);
        EXPECT_EQ(Captions(*view), c.Expected);
        // The header's first text must follow the first caption. This check is skipped when there
        // is no column to read.
        if (!c.Expected.isEmpty()) {
            EXPECT_EQ(view->headerItem()->text(0), c.Expected.front());
        }
    }
}

// Writing skips a column whose caption is empty, so three columns give "A|C". Reading that back
// finds two pieces for three columns and therefore changes nothing, and the caption changed after
// writing survives. The round trip does not restore such views.
TEST_F(ConverterTest, AColumnWithoutCaptionDropsOutOfTheTemplateText) {
    TForm form(nullptr, "Form");
    auto* view = new TListView(&form, "lvList");
    view->Columns()->Add("A");
    view->Columns()->Add("");
    view->Columns()->Add("C");
    TLObjectImpl written;
    Converter.FormToObject(&form, &written);
    ASSERT_EQ(FlattenTree(written), TLStrings({{"lvList.Columns", "A|C"}}));
    // Changed after writing, so any caption rewrite by ObjectToForm would show.
    view->Columns()->Items(0)->SetCaption("changed");
    Converter.ObjectToForm(&written, &form);
    EXPECT_EQ(Captions(*view), QStringList({"changed", "", "C"}))
        << "two pieces no longer fit three columns";
}

// Entries are applied in the order added until one fails. A bad character code raises
// EConvertError; the codes tried are letters, trailing junk, empty text, a negative number and
// 65536, one past what a QChar holds. Entries before it (lbTitle, scSample's caption) stay
// applied, the separator keeps its design value ';', and the entry after it is not reached.
TEST_F(ConverterTest, ABadCharacterCodeStopsTheTranslationThere) {
    struct Case {
        QString Code;
    };
    const Case cases[] = {{"x"}, {"4x"}, {""}, {"-1"}, {"65536"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code.toStdString());
        TSampleForm form;
        auto* after = new TLabel(&form, "lbAfter", "After");
        TLObjectImpl root;
        AddEntry(root, "lbTitle.Caption", "Titel");
        AddEntry(root, "scSample.Caption", "Beispiel");
        AddEntry(root, "scSample.Separator", c.Code);
        // Added after the bad code, so its untouched caption shows where the pass stopped.
        AddEntry(root, "lbAfter.Caption", "Danach");
        EXPECT_THROW(Converter.ObjectToForm(&root, &form), EConvertError);
        EXPECT_EQ(form.lbTitle->text(), "Titel") << "what came before stays translated";
        EXPECT_EQ(form.scSample->text(), "Beispiel");
        EXPECT_EQ(form.scSample->Separator(), QChar(u';'));
        EXPECT_EQ(after->text(), "After") << "nothing after the bad entry";
    }
}

// A holder of loose strings with the kinds the converter meets.
class THolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Show MEMBER FShow)
    Q_PROPERTY(QString Empty MEMBER FEmpty)
    Q_PROPERTY(QChar PasswordChar MEMBER FPasswordChar)
    Q_PROPERTY(double Ratio MEMBER FRatio)
    Q_PROPERTY(QString Volatile MEMBER FVolatile STORED false)
    Q_PROPERTY(QString Fixed READ Fixed)
    Q_PROPERTY(int Count MEMBER FCount)

public:
    // Read-only, with no WRITE, so StringsToObject cannot set it; it is not read out either.
    QString Fixed() const { return QStringLiteral("fixed"); }
    QString FShow = QStringLiteral("Show");
    // An empty text, left out by ObjectToStrings.
    QString FEmpty;
    QChar FPasswordChar = u'*';
    // A double, written out as text but ignored on the way in.
    double FRatio = 1.5;
    // Declared STORED false, so it is neither read out nor set.
    QString FVolatile = QStringLiteral("volatile");
    // An int, neither read out nor set.
    int FCount = 3;
};

// ObjectToStrings keys each string by property name. It writes only Show, PasswordChar as its code
// ('*' gives 42) and Ratio, and leaves out the empty, unstored, read-only and int properties.
// StringsToObject sets Show and PasswordChar ("35" gives '#') and ignores the rest, including a
// name the object lacks. A character code that is not a number raises EConvertError.
TEST_F(ConverterTest, LooseStringsGoBothWaysByPropertyName) {
    THolder holder;
    TLStrings strings;
    Converter.ObjectToStrings(&holder, strings);
    EXPECT_EQ(strings, TLStrings({{"Show", "Show"}, {"PasswordChar", "42"}, {"Ratio", "1.5"}}));

    Converter.StringsToObject({{"Show", "Zeigen"},
                               {"PasswordChar", "35"},
                               {"Ratio", "9"},
                               {"Volatile", "x"},
                               {"Fixed", "x"},
                               {"Count", "7"},
                               {"Unknown", "x"}},
                              &holder);
    EXPECT_EQ(holder.FShow, "Zeigen");
    EXPECT_EQ(holder.FPasswordChar, QChar(u'#'));
    EXPECT_EQ(holder.FRatio, 1.5) << "numbers are written into templates, never read back";
    EXPECT_EQ(holder.FVolatile, "volatile");
    EXPECT_EQ(holder.FCount, 3);
    EXPECT_THROW(Converter.StringsToObject({{"PasswordChar", "star"}}, &holder), EConvertError);
}

} // namespace

#include "test_Converter.moc"
