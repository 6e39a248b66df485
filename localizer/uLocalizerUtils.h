#pragma once
// The language menu: fills a popup menu with the available languages, sorted by short name,
// and reports the one the user picks.
#include "iLocalizer.h"

#include <functional>

class TPopupMenu;
class TMenuItem;

using TSelectLang = std::function<void(TLLocaleInfo* ALang)>;

// Orders languages by short name: ordinal, case-sensitive.
class TLangShortNameComparer {
public:
    int Compare(const TLLocaleInfo& ALeft, const TLLocaleInfo& ARight) const;
};

class TLocalsMenu {
public:
    // Sorts the engine's languages by short name and replaces the items of AMenu with one
    // item per language, captioned "name [short name]".
    void Fill(TPopupMenu* AMenu);

    // Raised with the language whose item the user clicked.
    TSelectLang OnSelect;

private:
    void SelectItem(TMenuItem* AItem);
};

// The process's language menu, created on first use.
TLocalsMenu& LocalsMenu();
void FreeLocalsMenu();
