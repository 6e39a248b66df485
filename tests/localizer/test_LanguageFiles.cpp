// Reading and writing language files.
#include "Localizer.Objects.h"
#include "Localizer.XMLSerializer.h"
#include "LocalizerTestKit.h"

#include <QDomDocument>
#include <QStringDecoder>

using iLocalizer::ESerializer;

namespace {

// A form entry with a nested label path and non-ASCII text, so each encoding case shows whether
// the characters decode correctly.
const QString cMain = QStringLiteral("<Main><Caption>Hauptfenster</Caption>"
                                     "<lbTitle.Caption>Größe</lbTitle.Caption></Main>");

// Counts notifications.
class TCountingSubscriber : public ILSubscriber {
public:
    // Counts notifications, so a failed load can be shown to add none.
    void LocaleChanged() override { ++Count; }
    int Count = 0;
};

// Finds the first form of that name, walks every dot-separated piece but the last as child nodes,
// and reads the last piece as a property key. "lbTitle.Caption" reads Caption of child lbTitle,
// while "Caption" skips the loop and reads the form itself. "<no node>" and "<missing>" tell a
// missing node from a missing key.
QString Prop(TLocalizer& ALocalizer, const QString& AForm, const QString& APath) {
    TLObject* node = ALocalizer.Forms()->Find(AForm);
    const QStringList pieces = APath.split('.');
    for (qsizetype i = 0; node && i + 1 < pieces.size(); ++i)
        node = node->FindObject(pieces[i]);
    return node ? node->Props().value(pieces.back(), "<missing>") : "<no node>";
}

// One reading case: the raw bytes written to the file, whether loading must succeed, and checks to
// run after a successful load.
struct ReadCase {
    const char* Title;
    QByteArray Bytes;
    bool Loads;
    // Null for cases that must fail.
    std::function<void(TLocalizer&)> Check;
};

// Encodes the text, as UTF-8 unless another encoding is named.
QByteArray Bytes(const QString& AText, TFileEncoding AEncoding = TFileEncoding::Utf8) {
    return EncodeText(AText, AEncoding);
}

// Wraps elements in a Locale root with no encoding declared, for files built by hand, such as ones
// missing the version or a name.
QString Doc(const QString& AInner) {
    return QStringLiteral("<?xml version=\"1.0\"?><Locale>%1</Locale>").arg(AInner);
}

// The version and both names, with nothing else.
const QString cNames = QStringLiteral("<Version>1</Version><LocaleName>Deutsch</LocaleName>"
                                      "<LocaleShortName>DE</LocaleShortName>");

// Successful cases cover UTF-8 with and without a byte-order mark, UTF-16 in both byte orders and
// without a mark, a declaration that does not match the bytes, and any root element name. Failing
// cases cover bad XML or encoding, surrogates, a version that is missing or not a whole number,
// and missing or empty names. They also cover repeated keys, elements or comments inside a text,
// and twenty nested elements inside a form.
std::vector<ReadCase> ReadCases() {
    // A shared check for every encoding case: both names, two form paths and one string must
    // decode to the same text.
    auto german = [](TLocalizer& L) {
        EXPECT_EQ(L.LocaleName(), "Deutsch");
        EXPECT_EQ(L.LocaleShortName(), "DE");
        EXPECT_EQ(Prop(L, "Main", "Caption"), "Hauptfenster");
        EXPECT_EQ(Prop(L, "Main", "lbTitle.Caption"), "Größe");
        EXPECT_EQ(L.Strings().value("Hide"), "Verbergen");
    };
    const QString full = LangXml("Deutsch", "DE", cMain, "<Hide>Verbergen</Hide>");
    QString declaredUnicode = full;
    // Swapping the declaration gives both UTF-8 and UTF-16 bytes declared UNICODE, and all of them
    // load alike.
    declaredUnicode.replace("encoding=\"UTF-8\"", "encoding=\"UNICODE\"");
    QString otherRoot = full;
    otherRoot.replace("<Locale>", "<Sprache>").replace("</Locale>", "</Sprache>");
    return {
        {"UTF-8 without a byte-order mark", Bytes(full), true, german},
        {"UTF-8 with a byte-order mark", Bytes(full, TFileEncoding::Utf8Bom), true, german},
        {"UTF-8 declared UNICODE", Bytes(declaredUnicode), true, german},
        {"UTF-16 little endian declared UNICODE", Bytes(declaredUnicode, TFileEncoding::Utf16LeBom),
         true, german},
        {"UTF-16 big endian", Bytes(full, TFileEncoding::Utf16BeBom), true, german},
        {"UTF-16 without a byte-order mark", Bytes(declaredUnicode, TFileEncoding::Utf16LeNoBom),
         true, german},
        {"a root element of another name", Bytes(otherRoot), true, german},
        {"version 2", Bytes(LangXml("Deutsch", "DE", "", "", "2")), true,
         [](TLocalizer& L) { EXPECT_EQ(L.Version(), 2); }},
        {"no Forms and no Strings", Bytes(Doc(cNames)), true,
         [](TLocalizer& L) {
             // Without Forms and Strings the tree and strings are empty, but the names are still
             // set.
             EXPECT_EQ(L.Forms()->Count(), 0);
             EXPECT_TRUE(L.Strings().isEmpty());
             EXPECT_EQ(L.LocaleName(), "Deutsch");
         }},
        {"an empty entry is an empty text",
         Bytes(LangXml("Deutsch", "DE", "<Main><Caption/><Hint></Hint></Main>", "<Show/>")), true,
         [](TLocalizer& L) {
             // An empty or self-closed element is an empty text, not a missing one.
             EXPECT_EQ(Prop(L, "Main", "Caption"), "");
             EXPECT_EQ(Prop(L, "Main", "Hint"), "");
             EXPECT_TRUE(L.Strings().contains("Show"));
             EXPECT_EQ(L.Strings().value("Show", "<missing>"), "");
         }},
        {"a..Caption has a child without a name",
         Bytes(LangXml("Deutsch", "DE", "<Main><a..Caption>x</a..Caption></Main>")), true,
         [](TLocalizer& L) {
             // The key a..Caption splits into a, an empty name and Caption. Node a therefore holds
             // a nameless child carrying the caption and has no texts of its own.
             TLObject* a = L.Forms()->Find("Main")->FindObject("a");
             ASSERT_NE(a, nullptr);
             ASSERT_NE(a->FindObject(""), nullptr);
             EXPECT_EQ(a->FindObject("")->Props().value("Caption"), "x");
             EXPECT_TRUE(a->Props().isEmpty());
         }},
        {"two forms of one name both load, lookups find the first",
         Bytes(LangXml(
             "Deutsch", "DE",
             "<Main><Caption>first</Caption></Main><Main><Caption>second</Caption></Main>")),
         true,
         [](TLocalizer& L) {
             // Both forms are kept in file order, and Find returns the first.
             EXPECT_EQ(L.Forms()->Count(), 2);
             EXPECT_EQ(Prop(L, "Main", "Caption"), "first");
             EXPECT_EQ(L.Forms()->Items(1)->Props().value("Caption"), "second");
         }},
        {"one comment in Strings is an entry",
         Bytes(LangXml("Deutsch", "DE", "", "<!--note--><Show>Zeigen</Show>")), true,
         [](TLocalizer& L) {
             // A comment becomes an entry keyed #comment that holds its text. A second comment in
             // Strings fails, like any repeated key.
             EXPECT_EQ(L.Strings().value("#comment"), "note");
             EXPECT_EQ(L.Strings().value("Show"), "Zeigen");
         }},
        {"comments in Forms are forms",
         Bytes(LangXml("Deutsch", "DE", "<!--a--><Main><Caption>x</Caption></Main><!--b-->")), true,
         [](TLocalizer& L) {
             // Each comment between forms becomes a form node named #comment, so two comments and
             // Main make three.
             ASSERT_EQ(L.Forms()->Count(), 3);
             EXPECT_EQ(L.Forms()->Items(0)->Name(), "#comment");
             EXPECT_EQ(Prop(L, "Main", "Caption"), "x");
         }},
        {"one comment in a form is an entry",
         Bytes(
             LangXml("Deutsch", "DE", "<Main><!--translator's note--><Caption>x</Caption></Main>")),
         true, [](TLocalizer& L) { EXPECT_EQ(Prop(L, "Main", "#comment"), "translator's note"); }},
        {"markup in a value is escaped text",
         Bytes(
             LangXml("Deutsch", "DE",
                     "<Main><lbHelp.Caption>&lt;a href=\"link\"&gt;Hilfe&lt;/a&gt;</lbHelp.Caption>"
                     "<lbX.Caption><![CDATA[<b>&]]></lbX.Caption></Main>")),
         true,
         [](TLocalizer& L) {
             // Escaped markup and CDATA both read back as plain text.
             EXPECT_EQ(Prop(L, "Main", "lbHelp.Caption"), "<a href=\"link\">Hilfe</a>");
             EXPECT_EQ(Prop(L, "Main", "lbX.Caption"), "<b>&");
         }},
        {"names are case-sensitive",
         Bytes(LangXml("Deutsch", "DE", "<main><Caption>x</Caption></main>")), true,
         [](TLocalizer& L) {
             EXPECT_EQ(L.Forms()->Find("Main"), nullptr);
             EXPECT_NE(L.Forms()->Find("main"), nullptr);
         }},
        {"blank values and a line break read back exactly",
         Bytes(LangXml("Deutsch", "DE", "\n  <Main>\n    <Caption>   </Caption>\n  </Main>\n",
                       "\n  <Show> a&#13;\n</Show>\n")),
         true,
         [](TLocalizer& L) {
             // Text inside a value is kept verbatim, blanks included, and &#13; before a line
             // break gives \r\n. Whitespace between elements adds no entries.
             EXPECT_EQ(Prop(L, "Main", "Caption"), "   ");
             EXPECT_EQ(L.Strings(), TLStrings({{"Show", " a\r\n"}}));
             EXPECT_EQ(L.Forms()->Count(), 1);
         }},
        // Failures.
        {"not XML", "Deutsch = DE", false, nullptr},
        {"an empty file", "", false, nullptr},
        {"truncated XML", Bytes(LangXml("Deutsch", "DE", cMain)).left(120), false, nullptr},
        {"bytes that are not UTF-8", Bytes(LangXml("Deutsch", "DE", "")).replace("DE", "D\xff"),
         false, nullptr},
        {"a non-numeric version", Bytes(LangXml("Deutsch", "DE", cMain, "", "one")), false,
         nullptr},
        {"a fractional version", Bytes(LangXml("Deutsch", "DE", cMain, "", "1.5")), false, nullptr},
        {"an empty version", Bytes(LangXml("Deutsch", "DE", cMain, "", "")), false, nullptr},
        {"no version",
         Bytes(Doc("<LocaleName>Deutsch</LocaleName><LocaleShortName>DE</LocaleShortName>")), false,
         nullptr},
        {"an empty LocaleName", Bytes(LangXml("", "DE", cMain)), false, nullptr},
        {"no LocaleShortName", Bytes(Doc("<Version>1</Version><LocaleName>Deutsch</LocaleName>")),
         false, nullptr},
        {"an entry given twice in one form",
         Bytes(LangXml("Deutsch", "DE", "<Main><Caption>a</Caption><Caption>b</Caption></Main>")),
         false, nullptr},
        {"an entry given twice in Strings",
         Bytes(LangXml("Deutsch", "DE", "", "<Show>a</Show><Show>b</Show>")), false, nullptr},
        {"two comments in Strings", Bytes(LangXml("Deutsch", "DE", "", "<!--a--><!--b-->")), false,
         nullptr},
        {"an element where a text belongs",
         Bytes(LangXml("Deutsch", "DE", "<Main><Caption><b>x</b></Caption></Main>")), false,
         nullptr},
        {"a text mixed with a comment",
         Bytes(LangXml("Deutsch", "DE", "<Main><Caption>x<!--c--></Caption></Main>")), false,
         nullptr},
        {"an element as the version", Bytes(LangXml("Deutsch", "DE", "", "", "<n>1</n>")), false,
         nullptr},
        {"a lone surrogate in UTF-16",
         Bytes(LangXml("Deutsch", "DE",
                       QStringLiteral("<Main><Caption>a") + QChar(0xDC00) +
                           QStringLiteral("</Caption></Main>")),
               TFileEncoding::Utf16LeBom),
         false, nullptr},
        {"an encoded surrogate in UTF-8",
         Bytes(LangXml("Deutsch", "DE", "<Main><Caption>aX</Caption></Main>"))
             .replace("aX", "a\xed\xb0\x80"),
         false, nullptr},
        {"nesting deeper than the format holds",
         Bytes(LangXml("Deutsch", "DE",
                       "<Main>" + QString("<a>").repeated(20) + QString("</a>").repeated(20) +
                           "</Main>")),
         false, nullptr},
    };
}

class LanguageFilesTest : public LocalizerFixture {};

// Each case starts from language Alpha, version 5, loaded without notification, then loads the
// case file with notification. A good case runs its checks. A bad one must raise ESerializer with
// the message "Unable to load locale" and notify nobody. It must also leave every part of Alpha in
// place: version, both names, the form and the strings.
TEST_F(LanguageFilesTest, ReadsWhatTheFormatAllowsAndRefusesTheRest) {
    TLocalizer& localizer = InstallLocalizer();
    const QString previous =
        AddLangFile("alpha.lng", LangXml("Alpha", "A", "<Main><Caption>Alpha</Caption></Main>",
                                         "<Show>Alpha show</Show>", "5"));
    TCountingSubscriber subscriber;
    localizer.Subscribe(&subscriber);
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.Title);
        // Reloaded each round, so every case starts from the same state and a good case leaves no
        // trace in the next.
        localizer.LoadLocale(previous, false);
        const QString path = LangFile("case.lng");
        // Every case overwrites the same file.
        WriteBytes(path, c.Bytes);
        if (c.Loads) {
            EXPECT_NO_THROW(localizer.LoadLocale(path, true));
            if (c.Check)
                c.Check(localizer);
            continue;
        }
        // Taken after the reload, which notified nobody, so any rise comes from the failed load.
        const int notified = subscriber.Count;
        try {
            localizer.LoadLocale(path, true);
            // Reached only if loading the bad file did not throw.
            ADD_FAILURE() << "loaded";
        } catch (const ESerializer& error) {
            EXPECT_EQ(error.Message(), "Unable to load locale");
        }
        EXPECT_EQ(subscriber.Count, notified) << "no notification after a failure";
        // The language loaded before stays in force, whole.
        EXPECT_EQ(localizer.Version(), 5);
        EXPECT_EQ(localizer.LocaleName(), "Alpha");
        EXPECT_EQ(localizer.LocaleShortName(), "A");
        EXPECT_EQ(localizer.Forms()->Count(), 1);
        EXPECT_EQ(Prop(localizer, "Main", "Caption"), "Alpha");
        EXPECT_EQ(localizer.Strings(), TLStrings({{"Show", "Alpha show"}}));
    }
    localizer.Unsubscribe(&subscriber);
}

// 30000 keys in one form and 30000 strings all load. The last form key and a string from the
// middle are spot-checked.
TEST_F(LanguageFilesTest, AFileWithManyEntriesLoadsEveryOne) {
    TLocalizer& localizer = InstallLocalizer();
    QString forms = "<Main>";
    QString strings;
    for (int i = 0; i < 30000; ++i) {
        forms += QStringLiteral("<c%1.Caption>%1</c%1.Caption>").arg(i);
        strings += QStringLiteral("<s%1>%1</s%1>").arg(i);
    }
    forms += "</Main>";
    localizer.LoadLocale(AddLangFile("many.lng", LangXml("Viele", "VL", forms, strings)), false);
    TLObject* main = localizer.Forms()->Find("Main");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->Objects()->Count(), 30000);
    EXPECT_EQ(main->FindObject("c29999")->Props().value("Caption"), "29999");
    EXPECT_EQ(localizer.Strings().size(), 30000);
    EXPECT_EQ(localizer.Strings().value("s12345"), "12345");
}

// A file that does not exist raises ESerializer and leaves the engine unloaded: version 1 and no
// name.
TEST_F(LanguageFilesTest, AMissingFileDoesNotLoad) {
    TLocalizer& localizer = InstallLocalizer();
    EXPECT_THROW(localizer.LoadLocale(LangFile("absent.lng"), false), ESerializer);
    EXPECT_EQ(localizer.Version(), 1);
    EXPECT_EQ(localizer.LocaleName(), "");
}

// LoadLocaleInfo reads only LocaleName and LocaleShortName, in either order, from the top level. A
// bad version, duplicate entries or broken XML after the names do not matter. Both names must be
// present as non-empty plain text. Nesting before them has a limit: two levels read, forty do not.
// On failure the info keeps its earlier name.
TEST_F(LanguageFilesTest, TheNameReaderLooksAtTheNamesOnly) {
    TLocalizer& localizer = InstallLocalizer();
    TLXMLSerializer serializer(localizer, LocalStringUtils());
    struct Case {
        const char* Title;
        QString Text;
        bool Reads;
    };
    const Case cases[] = {
        {"a whole file", LangXml("Deutsch", "DE", cMain), true},
        {"a non-numeric version", LangXml("Deutsch", "DE", "", "", "x"), true},
        {"a duplicate entry",
         LangXml("Deutsch", "DE", "<Main><Caption>a</Caption><Caption>b</Caption></Main>"), true},
        {"an empty LocaleName", LangXml("", "DE", ""), false},
        {"an empty LocaleShortName", LangXml("Deutsch", "", ""), false},
        {"a LocaleName holding an element", LangXml("<b>x</b>", "DE", ""), false},
        {"names before a broken rest",
         "<Locale><LocaleShortName>DE</LocaleShortName>"
         "<LocaleName>Deutsch</LocaleName><Forms><",
         true},
        {"names within the nesting limit",
         "<Locale><x><y/></x><LocaleName>Deutsch</LocaleName>"
         "<LocaleShortName>DE</LocaleShortName></Locale>",
         true},
        {"a name below the top level",
         "<Locale><x><LocaleName>Deutsch</LocaleName></x>"
         "<LocaleShortName>DE</LocaleShortName></Locale>",
         false},
        {"a name that breaks off", "<Locale><LocaleName>Deutsch", false},
        {"a name with a comment", LangXml("Deu<!--c-->tsch", "DE", ""), false},
        {"a lone surrogate in a name", LangXml(QString("D") + QChar(0xD800), "DE", ""), false},
        {"nesting before the names", "<Locale>" + QString("<a>").repeated(40) + "</Locale>", false},
        {"not XML", "Deutsch", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        // Rewritten at one path for each case, as UTF-16 with a byte-order mark.
        const QString path = AddLangFile("info.lng", c.Text, TFileEncoding::Utf16LeBom);
        TLLocaleInfoImpl info;
        // A known name that a failed read must leave in place.
        info.SetName("before");
        if (c.Reads) {
            serializer.LoadLocaleInfo(info, path);
            EXPECT_EQ(info.Name(), "Deutsch");
            EXPECT_EQ(info.ShortName(), "DE");
        } else {
            EXPECT_THROW(serializer.LoadLocaleInfo(info, path), ESerializer);
            EXPECT_EQ(info.Name(), "before");
        }
    }
    EXPECT_EQ(localizer.LocaleName(), "") << "the engine is not touched";
}

// The text of a written file, checked to be UTF-16 with a byte-order mark.
QString WrittenText(const QString& APath) {
    const QByteArray bytes = ReadBytes(APath);
    // The bytes FF FE are the little-endian UTF-16 byte-order mark.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << "UTF-16 little endian with a byte-order mark";
    QStringDecoder decoder(QStringConverter::Utf16LE);
    QString text = decoder.decode(bytes);
    // Drops the mark if the decoder kept it, so the text starts at the declaration.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList ChildNames(const QDomElement& AElement) {
    // Names of every child node in document order, not only of elements.
    QStringList names;
    for (QDomNode node = AElement.firstChild(); !node.isNull(); node = node.nextSibling())
        names << node.nodeName();
    return names;
}

QDomDocument ParseWritten(const QString& APath) {
    QDomDocument document;
    // A parse failure is recorded, but an empty document is still returned.
    EXPECT_TRUE(document.setContent(WrittenText(APath)));
    return document;
}

// A form tree: the form's caption, a label, and a frame with a check box.
std::unique_ptr<TLObject> SampleTree(const QString& AName, const QString& ACaption) {
    // The label's caption holds markup characters to test escaping, and the frame node gets no
    // texts of its own. The check box's Hint is empty, so an empty value gets written too.
    auto form = std::make_unique<TLObjectImpl>();
    form->SetName(AName);
    form->Props().insert("Caption", ACaption);
    TLObject* label = form->AddObject();
    label->SetName("lbTitle");
    label->Props().insert("Caption", "<Title> & more");
    TLObject* frame = form->AddObject();
    frame->SetName("PrefFrame");
    TLObject* check = frame->AddObject();
    check->SetName("chAutoLoad");
    check->Props().insert("Caption", "Load");
    check->Props().insert("Hint", "");
    return form;
}

// SaveForm to a new path writes a whole file: UTF-16 with a mark, declared UNICODE, two spaces per
// level, version 1 and both names Default. Each text of the form becomes one element named by its
// path below the form, so the frame, having no texts, has no element of its own. Reading the file
// back gives the same texts, the escaped caption and the empty Hint included.
TEST_F(LanguageFilesTest, ANewTemplateIsUtf16DeclaredUnicodeAndIndentedByTwo) {
    TLocalizer& localizer = InstallLocalizer();
    TLXMLSerializer serializer(localizer, LocalStringUtils());
    const QString path = LangFile("template.lng");
    auto form = SampleTree("Main", "Main window");
    serializer.SaveForm(*form, path);

    const QString text = WrittenText(path);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UNICODE\"?>\n<Locale>\n"))
        << text.left(80).toStdString();
    EXPECT_TRUE(text.contains("\n  <Version>1</Version>\n  <LocaleName>Default</LocaleName>\n"
                              "  <LocaleShortName>Default</LocaleShortName>\n  <Forms>\n"
                              "    <Main>\n      <Caption>Main window</Caption>\n"))
        << text.toStdString();

    const QDomElement root = ParseWritten(path).documentElement();
    EXPECT_EQ(ChildNames(root), QStringList({"Version", "LocaleName", "LocaleShortName", "Forms"}));
    const QDomElement main = root.firstChildElement("Forms").firstChildElement("Main");
    EXPECT_EQ(ChildNames(main),
              QStringList({"Caption", "lbTitle.Caption", "PrefFrame.chAutoLoad.Caption",
                           "PrefFrame.chAutoLoad.Hint"}));

    // What was written reads back as it was.
    localizer.LoadLocale(path, false);
    EXPECT_EQ(localizer.LocaleName(), "Default");
    EXPECT_EQ(Prop(localizer, "Main", "lbTitle.Caption"), "<Title> & more");
    EXPECT_EQ(Prop(localizer, "Main", "PrefFrame.chAutoLoad.Caption"), "Load");
    EXPECT_EQ(Prop(localizer, "Main", "PrefFrame.chAutoLoad.Hint"), "");
}

// SaveForm into an existing file keeps the names, the other forms and the strings. It replaces
// Main, which afterwards follows About in Forms.
TEST_F(LanguageFilesTest, WritingAFormReplacesItsElementAndKeepsTheRest) {
    TLocalizer& localizer = InstallLocalizer();
    TLXMLSerializer serializer(localizer, LocalStringUtils());
    const QString path = AddLangFile(
        "de.lng",
        LangXml("Deutsch", "DE",
                "<Main><Caption>Alt</Caption></Main><About><Caption>Info</Caption></About>",
                "<Show>Zeigen</Show>"));
    serializer.SaveForm(*SampleTree("Main", "Neu"), path);

    const QDomElement root = ParseWritten(path).documentElement();
    EXPECT_EQ(root.firstChildElement("LocaleName").text(), "Deutsch");
    EXPECT_EQ(ChildNames(root.firstChildElement("Forms")), QStringList({"About", "Main"}));
    EXPECT_EQ(root.firstChildElement("Strings").firstChildElement("Show").text(), "Zeigen");
    localizer.LoadLocale(path, false);
    EXPECT_EQ(Prop(localizer, "Main", "Caption"), "Neu");
    EXPECT_EQ(Prop(localizer, "About", "Caption"), "Info");
}

// SaveStrings creates a missing file with a Strings element and no Forms. SaveForm then refuses
// that file with ESerializer and leaves it byte for byte as it was. Starting with SaveForm gives
// Forms, and a later SaveStrings adds Strings after it. A second SaveStrings replaces the whole
// set, so Hide is gone.
TEST_F(LanguageFilesTest, StringsGoAnywhereButAFormNeedsAFileWithForms) {
    TLocalizer& localizer = InstallLocalizer();
    TLXMLSerializer serializer(localizer, LocalStringUtils());
    const TLStrings strings{{"Show", "Zeigen"}, {"Hide", "Verbergen"}};

    const QString stringsFirst = LangFile("strings-first.lng");
    serializer.SaveStrings(strings, stringsFirst);
    EXPECT_EQ(ChildNames(ParseWritten(stringsFirst).documentElement()),
              QStringList({"Version", "LocaleName", "LocaleShortName", "Strings"}));
    const QByteArray before = ReadBytes(stringsFirst);
    EXPECT_THROW(serializer.SaveForm(*SampleTree("Main", "x"), stringsFirst), ESerializer);
    EXPECT_EQ(ReadBytes(stringsFirst), before) << "the file is left unchanged";

    const QString formFirst = LangFile("form-first.lng");
    serializer.SaveForm(*SampleTree("Main", "x"), formFirst);
    serializer.SaveStrings(strings, formFirst);
    serializer.SaveStrings({{"Show", "Anzeigen"}}, formFirst);
    const QDomElement root = ParseWritten(formFirst).documentElement();
    EXPECT_EQ(ChildNames(root),
              QStringList({"Version", "LocaleName", "LocaleShortName", "Forms", "Strings"}));
    localizer.LoadLocale(formFirst, false);
    EXPECT_EQ(localizer.Strings(), TLStrings({{"Show", "Anzeigen"}}));
}

// A file that is not XML raises EXmlError for both kinds of write and stays unchanged, and a
// folder that does not exist raises ESerializer. A nameless component node, a nameless form or a
// control character in a value raises ESerializer, and the target file is never created.
TEST_F(LanguageFilesTest, AFailedWriteLeavesTheFileAsItWas) {
    TLocalizer& localizer = InstallLocalizer();
    TLXMLSerializer serializer(localizer, LocalStringUtils());
    const QString notXml = AddLangFile("broken.lng", "this is not a language file");
    const QByteArray before = ReadBytes(notXml);
    EXPECT_THROW(serializer.SaveForm(*SampleTree("Main", "x"), notXml), EXmlError);
    EXPECT_THROW(serializer.SaveStrings({{"Show", "x"}}, notXml), EXmlError);
    EXPECT_EQ(ReadBytes(notXml), before);

    EXPECT_THROW(serializer.SaveStrings({{"Show", "x"}}, LangFolder() + "/no/such/dir/x.lng"),
                 ESerializer);

    // Texts and names that XML cannot hold are refused before anything is written.
    const QString path = LangFile("refused.lng");
    auto unnamed = SampleTree("Main", "x");
    // A child node with a caption but no name.
    unnamed->AddObject()->Props().insert("Caption", "unnamed component");
    EXPECT_THROW(serializer.SaveForm(*unnamed, path), ESerializer);
    EXPECT_THROW(serializer.SaveForm(*SampleTree("", "x"), path), ESerializer);
    EXPECT_THROW(serializer.SaveStrings({{"Show", QString("bell") + QChar(7)}}, path), ESerializer);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
