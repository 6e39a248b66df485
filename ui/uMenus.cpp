/*
 * Implements popup menus and menu items on top of QMenu and QAction. An item is shown in one menu
 * at a time, tracked in FParentMenu, and an item that gets sub-items creates its submenu at that
 * point. Just before a popup menu opens, the actions linked to its direct items are updated, and
 * then OnPopup runs. An item's icon comes from the image list of the TPopupMenu at the top of its
 * chain of submenus, and it is looked up again whenever the item is placed or its image index
 * changes.
 */
#include "uMenus.h"

#include "uApplication.h"

#include "uExtCtrls.h"

TPopupMenu::TPopupMenu(QWidget* AOwner, const QString& AName) : QMenu(AOwner), TComponent(this) {
    setObjectName(AName);
    // Runs on aboutToShow, so items reflect the current state of their actions when drawn.
    connect(this, &QMenu::aboutToShow, this,
            [this] { HandleExceptions([this] { AboutToShow(); }); });
}

TMenuItem* TPopupMenu::Add(TMenuItem* AItem) {
    AItem->ShowIn(this);
    return AItem;
}

TMenuItem* TPopupMenu::AddSeparator() {
    return Add(new TMenuItem(this, {}, QStringLiteral("-")));
}

int TPopupMenu::Count() const {
    return int(actions().size());
}

TMenuItem* TPopupMenu::Items(int AIndex) const {
    // value() gives null for an index out of range, and qobject_cast gives null for actions that
    // are not TMenuItems.
    return qobject_cast<TMenuItem*>(actions().value(AIndex));
}

void TPopupMenu::Clear() {
    TMenuItem::ClearMenu(this);
}

void TPopupMenu::SetDefaultItem(TMenuItem* AItem) {
    setDefaultAction(AItem);
}

void TPopupMenu::AboutToShow() {
    // Only items shown directly in this menu are visited; items inside submenus are not updated
    // here.
    for (QAction* action : actions())
        if (auto* item = qobject_cast<TMenuItem*>(action); item && item->Action())
            item->Action()->Update();
    if (OnPopup)
        OnPopup(this);
}

TMenuItem::TMenuItem(QObject* AOwner, const QString& AName, const QString& ACaption)
    : TCommandItem(AOwner, AName), TActionClient(this) {
    SetCaption(ACaption);
    connect(this, &QAction::triggered, this, [this] { HandleExceptions([this] { Click(); }); });
}

TMenuItem::~TMenuItem() {
    // Add creates the submenu with no parent, so the item deletes it here.
    delete FSubMenu;
}

bool TMenuItem::IsStored(const char* APropName) const {
    // A property is left unstored only when the item is linked to an action and that property is
    // one the action supplies.
    return !(IsLinked() && IsActionProperty(APropName));
}

void TMenuItem::SetCaption(const QString& AValue) {
    // Only exactly "-" makes a separator, and its text is cleared. Any other caption, an empty one
    // included, gives a normal item.
    const bool separator = AValue == u"-";
    setSeparator(separator);
    setText(separator ? QString() : AValue);
}

TMenuItem* TMenuItem::Add(TMenuItem* AItem) {
    if (!FSubMenu) {
        // Until the first sub-item is added, Count gives 0 and Items gives null.
        FSubMenu = new QMenu();
        setMenu(FSubMenu);
    }
    AItem->ShowIn(FSubMenu);
    return AItem;
}

int TMenuItem::Count() const {
    return FSubMenu ? int(FSubMenu->actions().size()) : 0;
}

TMenuItem* TMenuItem::Items(int AIndex) const {
    return FSubMenu ? qobject_cast<TMenuItem*>(FSubMenu->actions().value(AIndex)) : nullptr;
}

void TMenuItem::Clear() {
    if (FSubMenu)
        ClearMenu(FSubMenu);
}

int TMenuItem::MenuIndex() const {
    // indexOf needs a non-const QAction pointer, hence the const_cast. The result is -1 when the
    // item is in no menu or its menu has been destroyed.
    return FParentMenu ? int(FParentMenu->actions().indexOf(const_cast<TMenuItem*>(this))) : -1;
}

void TMenuItem::Click() {
    if (OnClick)
        OnClick(this);
    else
        ExecuteAction();
}

void TMenuItem::ActionChanged(TAction& AAction) {
    SetCaption(AAction.Caption());
    SetHint(AAction.Hint());
    setEnabled(AAction.isEnabled());
    setVisible(AAction.isVisible());
    setCheckable(AAction.isCheckable());
    setChecked(AAction.isChecked());
    // A negative image index on the action leaves the item's image as it is.
    if (AAction.ImageIndex() >= 0)
        SetImageIndex(AAction.ImageIndex());
}

void TMenuItem::ShowIn(QMenu* AMenu) {
    // Taking the item out of its previous menu keeps it in one menu at a time. The icon is looked
    // up again because the new menu may lead to a different image list.
    if (FParentMenu)
        FParentMenu->removeAction(this);
    FParentMenu = AMenu;
    AMenu->addAction(this);
    UpdateImage();
}

void TMenuItem::UpdateImage() {
    // The images come from the popup menu at the top of the chain of submenus.
    TImageList* images = nullptr;
    // Walks upwards: a submenu's menuAction is the TMenuItem that opens it, and that item's
    // FParentMenu is one level up. For example, an item in the submenu of item X in popup P uses
    // P's Images. The walk ends with no images at a plain QMenu whose action is not a TMenuItem.
    for (QMenu* menu = FParentMenu; menu && !images;) {
        if (auto* popup = qobject_cast<TPopupMenu*>(menu)) {
            images = popup->Images();
            break;
        }
        QAction* owner = menu->menuAction();
        auto* item = qobject_cast<TMenuItem*>(owner);
        menu = item ? item->FParentMenu.data() : nullptr;
    }
    // No list or a negative index gives an empty icon; an index past the end also gives an empty
    // icon through TImageList::Icon.
    setIcon(images && ImageIndex() >= 0 ? images->Icon(ImageIndex()) : QIcon());
}

void TMenuItem::ClearMenu(QMenu* AMenu) {
    const QList<QAction*> actions = AMenu->actions();
    for (QAction* action : actions) {
        AMenu->removeAction(action);
        // Every action is taken out of the menu, but only TMenuItems are deleted; other actions
        // are only removed.
        if (qobject_cast<TMenuItem*>(action))
            delete action;
    }
}
