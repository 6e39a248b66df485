/*
 * Builds the language menu from the engine's language list and turns a click on an item back into
 * a language for OnSelect. Fill sorts the list in place and adds items in that order, so
 * SelectItem maps an item's position straight to a list index. Every click goes to the one menu
 * object that Instance() holds.
 */
#include "uLocalizerUtils.h"

#include "Localizer.Localizer.h"
#include "uMenus.h"

#include <algorithm>

namespace {

std::unique_ptr<TLocalsMenu>& Instance() {
    static std::unique_ptr<TLocalsMenu> instance;
    return instance;
}

} // namespace

int TLangShortNameComparer::Compare(const TLLocaleInfo& ALeft, const TLLocaleInfo& ARight) const {
    return QString::compare(ALeft.ShortName(), ARight.ShortName(), Qt::CaseSensitive);
}

void TLocalsMenu::Fill(TPopupMenu* AMenu) {
    TLocalizer* localizer = LocalizerInstance();
    TLLocaleInfoList* locals = localizer ? &localizer->Locals() : nullptr;
    if (locals) {
        const TLangShortNameComparer comparer;
        // Equal short names keep their earlier order because the sort is stable. The ordinal
        // compare puts "EN" before "en", since 'E' sorts below 'e'.
        std::stable_sort(locals->begin(), locals->end(),
                         [&](const auto& ALeft, const auto& ARight) {
                             return comparer.Compare(*ALeft, *ARight) < 0;
                         });
    }
    // Without an engine the menu is emptied and stays empty.
    AMenu->Clear();
    if (!locals)
        return;
    for (const auto& locale : *locals) {
        auto* item = new TMenuItem(
            AMenu, {}, QStringLiteral("%1 [%2]").arg(locale->Name(), locale->ShortName()));
        // The handler finds the menu object at click time: the items may outlive it.
        item->OnClick = [](TObject* ASender) {
            if (Instance())
                Instance()->SelectItem(dynamic_cast<TMenuItem*>(ASender));
        };
        AMenu->Add(item);
    }
}

void TLocalsMenu::SelectItem(TMenuItem* AItem) {
    TLocalizer* localizer = LocalizerInstance();
    if (!AItem || !localizer)
        return;
    // Fill sorted the list in the order of the items, so the position names the language.
    const int index = AItem->MenuIndex();
    TLLocaleInfoList& locals = localizer->Locals();
    // A click on a position the list no longer has is ignored.
    if (index < 0 || size_t(index) >= locals.size())
        return;
    if (OnSelect)
        OnSelect(locals[size_t(index)].get());
}

TLocalsMenu& LocalsMenu() {
    if (!Instance())
        Instance() = std::make_unique<TLocalsMenu>();
    return *Instance();
}

void FreeLocalsMenu() {
    Instance().reset();
}
