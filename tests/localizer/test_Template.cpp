// From a window to a template, from the translated template back to the live window.
#include "LocalizerTestKit.h"
#include "SampleForms.h"
#include "uBrenvo.Strings.h"
#include "uLngTemplate.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Calls FreeBrenvoStrings before the base tear-down, because the tests below pass BrenvoStrings()
// to the localizer and to WriteLanguageTemplate, and the next test must not see texts translated
// here.
class TemplateTest : public LocalizerFixture {
protected:
    void TearDown() override {
        FreeBrenvoStrings();
        LocalizerFixture::TearDown();
    }

    // The current texts of a live window, as a template would hold them.
    TLStrings TextsOf(QWidget* AForm) {
        // Builds a fresh object tree from the live widgets and flattens it into dotted path to
        // text, the same shape that Entries reads from a template, so the two can be compared with
        // one EXPECT_EQ.
        TLConverter converter(LocalStringUtils());
        TLObjectImpl root;
        converter.FormToObject(AForm, &root);
        return FlattenTree(root);
    }
};

// The written template must begin with the little-endian byte order mark and is decoded as
// UTF-16LE. Failures are recorded with EXPECT rather than ASSERT, so the test goes on with
// whatever document was parsed.
QDomDocument ParseUtf16(const QString& APath) {
    const QByteArray bytes = ReadBytes(APath);
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    QDomDocument document;
    EXPECT_TRUE(document.setContent(QStringDecoder(QStringConverter::Utf16LE).decode(bytes)));
    return document;
}

// Reads only the direct child elements: each tag name is a dotted path such as "lbTitle.Caption",
// and its text is the entry's value.
TLStrings Entries(const QDomElement& AElement) {
    TLStrings entries;
    for (QDomElement e = AElement.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        entries.insert(e.tagName(), e.text());
    return entries;
}

// What a translator does: every text gets the language's prefix; column captions one by one;
// character codes become a comma.
QString Translate(const QString& AEntry, const QString& AValue, const QString& APrefix) {
    // A separator entry holds a character code, so its translation is the code of ',' written as a
    // number ("44"), not a prefixed text.
    if (AEntry.endsWith(".Separator"))
        return QString::number(u',');
    // Column captions are joined by '|', and each piece gets the prefix: "Name|Address" with "DE:"
    // becomes "DE:Name|DE:Address", which is why column 1 reads "DE:Address" further down.
    if (AEntry.endsWith(".Columns")) {
        QStringList pieces = AValue.split('|');
        for (QString& piece : pieces)
            piece.prepend(APrefix);
        return pieces.join('|');
    }
    return APrefix + AValue;
}

// The element is taken by value, but QDomElement is a shared handle, so the edits reach the
// document. All child nodes are removed before the single new text node is added, so no old text
// stays next to the translation.
void TranslateElement(QDomElement AElement, const QString& APrefix) {
    for (QDomElement e = AElement.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString value = Translate(e.tagName(), e.text(), APrefix);
        while (e.hasChildNodes())
            e.removeChild(e.firstChild());
        e.appendChild(e.ownerDocument().createTextNode(value));
    }
}

// Applies the same rules as TranslateElement to an in-memory map, giving the texts a window should
// show once the translated file is loaded.
TLStrings Translated(const TLStrings& AEntries, const QString& APrefix) {
    TLStrings result;
    for (auto it = AEntries.cbegin(); it != AEntries.cend(); ++it)
        result.insert(it.key(), Translate(it.key(), it.value(), APrefix));
    return result;
}

// Writes a template from two sample forms and the program's strings, and checks its entries. It
// then translates the template fully into German and adds a partial French file beside it. Both
// are loaded onto a window that is already shown and onto a dialog opened afterwards.
TEST_F(TemplateTest, ATranslatedTemplateTranslatesTheLiveWindows) {
    TLocalizer& localizer = InstallLocalizer();
    const QString templatePath = LangFile("template.lng.txt");
    // Forms are handed over as factories that return owned widgets, so the writer builds each form
    // itself.
    WriteLanguageTemplate(localizer, templatePath,
                          {[] { return std::make_unique<TSampleForm>(); },
                           [] { return std::make_unique<TSampleDialog>(); }},
                          &BrenvoStrings());

    // The template: both forms with their dotted paths, and the strings.
    QDomDocument document = ParseUtf16(templatePath);
    // The root holds LocaleName, LocaleShortName, a Forms element with one child per form name,
    // and a Strings element.
    QDomElement root = document.documentElement();
    QDomElement forms = root.firstChildElement("Forms");
    const TLStrings mainEntries = Entries(forms.firstChildElement("Main"));
    const TLStrings dialogEntries = Entries(forms.firstChildElement("Dialog"));
    {
        // A freshly built form, in its own scope so that it is gone before the live one is made:
        // the template must hold exactly its design-time texts.
        TSampleForm designed;
        EXPECT_EQ(mainEntries, TextsOf(&designed));
    }
    // A spot check over each kind of text source: the form caption, a label, a control nested in a
    // container (Settings.chOption), an action, a menu item, list columns, a tab sheet, a toolbar
    // button and a separator.
    const QStringList mainPaths = mainEntries.keys();
    for (const char* path : {"Caption", "lbTitle.Caption", "Settings.chOption.Caption",
                             "acShow.Caption", "miAbout.Caption", "lvList.Columns",
                             "tsFirst.Caption", "tbAdd.Caption", "scSample.Separator"})
        EXPECT_TRUE(mainPaths.contains(path)) << path;
    // The dialog yields exactly these three entries and nothing else.
    EXPECT_EQ(
        dialogEntries,
        TLStrings({{"Caption", "Dialog"}, {"lbText.Caption", "Text"}, {"buOk.Caption", "OK"}}));
    // keys() comes back in sorted order, so this list is alphabetical. Any string added to the
    // strings class must be added here at its sorted place, or this check fails.
    EXPECT_EQ(Entries(root.firstChildElement("Strings")).keys(),
              QStringList({"AdapterNotPresent",
                           "Applying",
                           "AutomaticIP",
                           "CliBusy",
                           "CliHelp",
                           "CliKept",
                           "CliMissingValue",
                           "CliNoAdapter",
                           "CliNoAnswer",
                           "CliNoProfile",
                           "CliNoRights",
                           "CliOldInstance",
                           "CliOneCommand",
                           "CliReplaceAlone",
                           "CliSettingsUnreadable",
                           "CliSharedName",
                           "CliStillRunning",
                           "CliUnexpected",
                           "CliUnknownOption",
                           "ConfirmTitle",
                           "DeleteCommand",
                           "DeleteHint",
                           "DeleteProfile",
                           "EditCommand",
                           "EditHint",
                           "ErrorTitle",
                           "ExportCaption",
                           "ExportFailed",
                           "ExportFileName",
                           "FieldAddress",
                           "FieldAlternateDns",
                           "FieldDns",
                           "FieldGateway",
                           "FieldMask",
                           "Hide",
                           "ImportCaption",
                           "ImportFailed",
                           "ImportNotSaved",
                           "ImportReplace",
                           "ImportUnbound",
                           "InForce",
                           "IncorrectIPProfile",
                           "InformationTitle",
                           "NeedsAttention",
                           "ProfilesFileFilter",
                           "RightsNoPkexec",
                           "RightsNoPolkit",
                           "RightsNotInstalled",
                           "RightsRefused",
                           "SettingsNotSaved",
                           "Show",
                           "SwitchAddressDiffers",
                           "SwitchCommand",
                           "SwitchDhcpNotTaken",
                           "SwitchDnsDhcpNotTaken",
                           "SwitchDnsDiffers",
                           "SwitchDnsStaticNotTaken",
                           "SwitchGatewayDiffers",
                           "SwitchHint",
                           "SwitchMaskDiffers",
                           "SwitchNoLease",
                           "SwitchNone",
                           "SwitchStaticNotTaken",
                           "UnreadableAddress",
                           "Version",
                           "WarningTitle"}));

    // A translator's German: every entry translated, saved as UTF-8.
    root.firstChildElement("LocaleName").firstChild().setNodeValue("Deutsch");
    // setNodeValue is called on the first child, so these elements must already hold a text node
    // in the written template.
    root.firstChildElement("LocaleShortName").firstChild().setNodeValue("DE");
    // Every entry of both forms and of the strings gets "DE:", so any text the loader does not
    // apply stays visibly English.
    TranslateElement(forms.firstChildElement("Main"), "DE:");
    TranslateElement(forms.firstChildElement("Dialog"), "DE:");
    TranslateElement(root.firstChildElement("Strings"), "DE:");
    // The German file is saved as UTF-8 with two-space indentation, while the template itself was
    // UTF-16LE, so the loader is exercised on both encodings.
    const QString german = AddLangFile("de.lng", document.toString(2), TFileEncoding::Utf8);
    // A partial French: the window caption, one label and one string.
    const QString french = AddLangFile("fr.lng",
                                       LangXml("Français", "FR",
                                               "<Main><Caption>FR:Sample window</Caption>"
                                               "<lbTitle.Caption>FR:Title</lbTitle.Caption></Main>",
                                               "<Hide>FR:Hide</Hide>"),
                                       TFileEncoding::Utf16LeBom);
    // The folder holds template.lng.txt, de.lng and fr.lng. Only the two .lng files count, so the
    // result is 2.
    localizer.FindLocals(LangFolder());
    EXPECT_EQ(localizer.Locals().size(), 2u) << "the template's .txt name is not listed";

    // The window exists and is shown before the language is loaded, so the check covers a window
    // that is already on screen.
    TSampleForm live;
    live.show();
    localizer.LoadLocale(german, true);
    localizer.LocalizeStrings(&BrenvoStrings());
    const TLStrings germanMain = Translated(mainEntries, "DE:");
    EXPECT_EQ(TextsOf(&live), germanMain);
    // miShow's own text is not an entry in the template. It is linked to acShow, so it changes
    // only through the action's translated caption.
    EXPECT_EQ(live.miShow->text(), "DE:Show window") << "the linked item follows its action";
    EXPECT_EQ(live.lvList->headerItem()->text(1), "DE:Address");
    EXPECT_EQ(live.pcPages->tabText(0), "DE:First");
    EXPECT_EQ(BrenvoStrings().Show(), "DE:Show");

    // A dialog opened now is translated at its first tick.
    TSampleDialog dialog;
    // A dialog created after the load is not translated in its constructor. Its localizer marks it
    // done on a later event loop tick, so the test polls for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Localizer->Localized(); }, 5000));
    EXPECT_EQ(TextsOf(&dialog), Translated(dialogEntries, "DE:"));

    // French names only a few texts: the rest stays German.
    localizer.LoadLocale(french, true);
    localizer.LocalizeStrings(&BrenvoStrings());
    // Expected result: the German texts with just the two entries French supplies replaced.
    TLStrings mixed = germanMain;
    mixed["Caption"] = "FR:Sample window";
    mixed["lbTitle.Caption"] = "FR:Title";
    EXPECT_EQ(TextsOf(&live), mixed);
    // The dialog keeps its German texts because the French file has no Dialog section.
    EXPECT_EQ(TextsOf(&dialog), Translated(dialogEntries, "DE:"));
    EXPECT_EQ(BrenvoStrings().Hide(), "FR:Hide");
    EXPECT_EQ(BrenvoStrings().Show(), "DE:Show");
}

// Forms built without Loaded(), so their names are not checked before the template is
// written: one fails while it is written, the other gives a file its reader would refuse.
TEST_F(TemplateTest, AFailedTemplateLeavesTheOldFile) {
    TLocalizer& localizer = InstallLocalizer();
    // An existing file with known content: the failed writes below must leave it unchanged byte
    // for byte.
    const QString path = AddLangFile("old.lng", LangXml("Alt", "AL", ""));
    const QByteArray before = ReadBytes(path);
    using TLabels = QList<std::pair<const char*, const char*>>;
    // Case one is a label with an empty name; case two is two labels that share one name.
    const TLabels cases[] = {
        {{"", "a label without a name"}},
        {{"lbText", "One"}, {"lbText", "Two"}},
    };
    for (const TLabels& labels : cases) {
        SCOPED_TRACE(labels.size());
        // Loaded() is never called here, so the form's names are checked only when the template is
        // written.
        auto badForm = [&labels] {
            auto form = std::make_unique<TForm>(nullptr, "Bad");
            for (const auto& [name, caption] : labels)
                new TLabel(form.get(), name, caption);
            return std::unique_ptr<QWidget>(std::move(form));
        };
        EXPECT_THROW(WriteLanguageTemplate(localizer, path, {badForm}, &BrenvoStrings()),
                     Exception);
        // Neither the old content nor an extra ".part" file is left behind when writing fails.
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_FALSE(QFile::exists(path + ".part"));
    }
}

// A page with one label, laid out by the window that hosts it.
class TRowPage : public TFrame {
public:
    // Loaded() is called only after the label exists, so the page is complete when it is checked.
    TRowPage(QWidget* AParent, const QString& AName) : TFrame(AParent, AName) {
        lbRow = new TLabel(this, "lbRow", "Row text");
        Loaded();
    }
    // Public so that the hosting window can put this label into its own layout.
    TLabel* lbRow;
};

// A window whose page's label sits in a layout on the window's panel, next to a label of the
// window's own with the same name, and with a row made without an owner shown on the panel.
class TLaidOutForm : public TForm {
public:
    // QLayout::addWidget reparents a widget to the layout's widget. The page's lbRow therefore
    // ends up on paMain next to the panel's own lbRow, and the ownerless "Row" page becomes a
    // child of paMain as well.
    TLaidOutForm() : TForm(nullptr, "LaidOut") {
        SetCaption("Laid out");
        auto* panel = new TPanel(this, "paMain");
        new TLabel(panel, "lbRow", "Window text");
        auto* page = new TRowPage(this, "Page");
        auto* layout = new QVBoxLayout(panel);
        layout->addWidget(page->lbRow);
        layout->addWidget(new TRowPage(nullptr, "Row"));
        Loaded();
    }
};

// The template must record the page's label under its owner, as "Page.lbRow", apart from the
// window's lbRow. The ownerless "Row" page adds nothing, and loading the file back must accept it.
TEST_F(TemplateTest, TheTemplateOfAWindowWithLaidOutPagesLoadsBack) {
    TLocalizer& localizer = InstallLocalizer();
    const QString path = LangFile("laidout.lng");
    WriteLanguageTemplate(localizer, path, {[] { return std::make_unique<TLaidOutForm>(); }},
                          nullptr);
    localizer.LoadLocale(path, false);
    TLObject* form = localizer.Forms()->Find("LaidOut");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(FlattenTree(*form), TLStrings({{"Caption", "Laid out"},
                                             {"lbRow.Caption", "Window text"},
                                             {"Page.lbRow.Caption", "Row text"}}));
}

// The old template is replaced in one step: at no moment is there no file of its name.
TEST_F(TemplateTest, TheOldTemplateIsReplacedWithoutBeingRemovedFirst) {
    TLocalizer& localizer = InstallLocalizer();
    const QString path = AddLangFile("replaced.lng", LangXml("Alt", "AL", ""));
    // A non-blocking watch on the language folder for deletions only. Once the write is over, read
    // returns nothing more instead of waiting.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(LangFolder()).constData(), IN_DELETE), 0);

    WriteLanguageTemplate(localizer, path, {[] { return std::make_unique<TSampleDialog>(); }},
                          nullptr);

    QStringList deleted;
    // Aligned for inotify_event, so the header can be read straight from the buffer.
    alignas(inotify_event) char buffer[4096];
    // Reads until no events are pending. Each record is a header followed by len bytes of name, so
    // the cursor advances by both.
    for (ssize_t size; (size = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0)
                deleted << QFile::decodeName(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    // Other files, such as temporaries, may appear in this list. Only the target's own name must
    // never be deleted.
    EXPECT_FALSE(deleted.contains("replaced.lng")) << deleted.join(' ').toStdString();
    localizer.LoadLocale(path, false);
    EXPECT_NE(localizer.Forms()->Find("Dialog"), nullptr) << "the new template is in place";
}

// Runs the template command on the whole program: it succeeds with one path argument, writes the
// built-in "Default" language, and exits with code 2 when given no argument.
TEST_F(TemplateTest, TheTemplateCommandWritesTheProgramsTemplate) {
    const QString path = LangFile("all.lng");
    QProcess command;
    command.start(LNGTEMPLATE_PATH, {path});
    ASSERT_TRUE(command.waitForFinished(60000));
    EXPECT_EQ(command.exitCode(), 0) << command.readAllStandardError().toStdString();
    TLocalizer& localizer = InstallLocalizer();
    localizer.LoadLocale(path, false);
    EXPECT_EQ(localizer.LocaleName(), "Default");
    EXPECT_EQ(localizer.Strings().value("IncorrectIPProfile"),
              "Unable to apply IP profile. Please check profile settings.");

    QProcess usage;
    usage.start(LNGTEMPLATE_PATH, {});
    ASSERT_TRUE(usage.waitForFinished(60000));
    EXPECT_EQ(usage.exitCode(), 2);
}

} // namespace
