// The language menu: one item per language, sorted by short name, reporting the choice.
#include "LocalizerTestKit.h"
#include "uLocalizerUtils.h"
#include "uForms.h"
#include "uMenus.h"

namespace {

class LocalsMenuTest : public LocalizerFixture {
protected:
    void TearDown() override {
        FreeLocalsMenu();
        LocalizerFixture::TearDown();
    }
};

// Collects the item captions in menu order, so the whole order can be compared against one
// expected list.
QStringList ItemCaptions(const TPopupMenu& AMenu) {
    QStringList captions;
    for (int i = 0; i < AMenu.Count(); ++i)
        captions << AMenu.Items(i)->Caption();
    return captions;
}

TEST_F(LocalsMenuTest, WithoutLanguagesTheMenuIsEmpty) {
    InstallLocalizer();
    TForm form(nullptr, "Main");
    auto* menu = new TPopupMenu(&form, "pmLang");
    // The stale item shows that Fill removes existing items before adding any; with no language
    // files installed, it adds none and the count drops to zero.
    menu->Add(new TMenuItem(menu, {}, "stale"));
    LocalsMenu().Fill(menu);
    EXPECT_EQ(menu->Count(), 0);
}

TEST_F(LocalsMenuTest, ItemsAreSortedByShortNameOrdinallyAndCaptionedWithBothNames) {
    struct Lang {
        const char* File;
        const char* Name;
        const char* ShortName;
    };
    // Ordinal order compares UTF-16 code units, so upper-case Latin comes before lower-case Latin,
    // which comes before Greek. The short names therefore sort as DE, DE, EN, SV, Zu, de, ΕΛ, and
    // the two "DE" entries tie.
    const Lang langs[] = {
        {"1.lng", "Deutsch", "de"},  {"2.lng", "DEUTSCH", "DE"}, {"3.lng", "English", "EN"},
        {"4.lng", "Ελληνικά", "ΕΛ"}, {"5.lng", "Svenska", "SV"}, {"6.lng", "Schweiz", "DE"},
        {"7.lng", "Zulu", "Zu"},
    };
    for (const Lang& lang : langs)
        AddLangFile(lang.File, LangXml(lang.Name, lang.ShortName, ""));
    TLocalizer& localizer = InstallLocalizer();
    TForm form(nullptr, "Main");
    auto* menu = new TPopupMenu(&form, "pmLang");
    LocalsMenu().Fill(menu);
    ASSERT_EQ(menu->Count(), 7);

    // Upper case before lower case, the Greek short name last; equal ones both listed.
    const QStringList captions = ItemCaptions(*menu);
    // Skips the first two items because the tied "DE" entries may appear in either order; they are
    // checked as a set below.
    EXPECT_EQ(captions.mid(2), QStringList({"English [EN]", "Svenska [SV]", "Zulu [Zu]",
                                            "Deutsch [de]", "Ελληνικά [ΕΛ]"}));
    EXPECT_EQ(QSet<QString>(captions.begin(), captions.begin() + 2),
              QSet<QString>({"DEUTSCH [DE]", "Schweiz [DE]"}));
    // The engine's list was sorted in place into the order of the items.
    for (int i = 0; i < menu->Count(); ++i) {
        // Indexing the engine's Locals() by item position only matches the captions if Fill
        // reordered that list itself.
        const TLLocaleInfo& locale = *localizer.Locals()[size_t(i)];
        EXPECT_EQ(captions[i], locale.Name() + " [" + locale.ShortName() + "]");
        // No item is checkable, so the menu never marks the current language.
        EXPECT_FALSE(menu->Items(i)->isCheckable()) << "no sign of the current language";
    }
    // The items belong to the menu: translation never reaches them.
    EXPECT_EQ(OwnerOf(menu->Items(0)), menu);
}

TEST_F(LocalsMenuTest, ClickingAnItemReportsItsLanguage) {
    AddLangFile("fr.lng", LangXml("Français", "FR", ""));
    AddLangFile("de.lng", LangXml("Deutsch", "DE", ""));
    AddLangFile("en.lng", LangXml("English", "EN", ""));
    InstallLocalizer();
    TForm form(nullptr, "Main");
    auto* menu = new TPopupMenu(&form, "pmLang");
    QStringList chosen;
    // Records the Path of each reported language so the order of clicks can be checked.
    LocalsMenu().OnSelect = [&](TLLocaleInfo* ALang) { chosen << ALang->Path(); };
    LocalsMenu().Fill(menu);
    // A second Fill must replace the three items rather than append to them.
    LocalsMenu().Fill(menu);
    ASSERT_EQ(menu->Count(), 3) << "filling again replaces the items";

    // Sorted by short name the items are DE, EN, FR, so item 2 is fr.lng and item 0 is de.lng.
    menu->Items(2)->trigger();
    menu->Items(0)->trigger();
    EXPECT_EQ(chosen, QStringList({LangFile("fr.lng"), LangFile("de.lng")}));

    // With no handler set, a click is silently ignored and nothing is recorded.
    LocalsMenu().OnSelect = nullptr;
    EXPECT_NO_THROW(menu->Items(1)->trigger());
    EXPECT_EQ(chosen.size(), 2);
}

TEST(LangShortNameComparer, ComparesShortNamesOrdinally) {
    struct Case {
        QString Left;
        QString Right;
        int Sign;
    };
    // 'D' (0x44) is below 'd' (0x64), and 'Z' (0x5A) is below 'a' (0x61). A prefix such as "D" or
    // "" sorts before any longer string that starts with it.
    const Case cases[] = {
        {"DE", "de", -1}, {"de", "DE", 1}, {"DE", "DE", 0}, {"D", "DE", -1},
        {"EN", "DE", 1},  {"Z", "a", -1},  {"", "A", -1},
    };
    const TLangShortNameComparer comparer;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.Left + " / " + c.Right).toStdString());
        TLLocaleInfoImpl left;
        TLLocaleInfoImpl right;
        left.SetShortName(c.Left);
        right.SetShortName(c.Right);
        // Both names are the same, so only the short name can decide the result.
        left.SetName("same");
        right.SetName("same");
        const int result = comparer.Compare(left, right);
        // Reduces the result to its sign, because Compare may return any magnitude.
        EXPECT_EQ((result > 0) - (result < 0), c.Sign);
    }
}

} // namespace
