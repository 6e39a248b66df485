#pragma once
// Popup menus and their items.
//
// Items placed at design time belong to the form: create them with the form (or frame) as
// owner and add them to a menu. Items created at run time with a menu or an item as owner
// belong to that menu; translation never reaches them, since a menu is not a window control.
#include "uActions.h"
#include "uComponents.h"

#include <QMenu>
#include <QPointer>

#include "uExtCtrls.h"
class TMenuItem;

class TPopupMenu : public QMenu, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)

public:
    explicit TPopupMenu(QWidget* AOwner, const QString& AName = {});

    bool OwnsChildren() const override { return true; }
    bool IsWindowControl() const override { return false; }

    // Appends AItem (taking the display, not the ownership) and returns it.
    TMenuItem* Add(TMenuItem* AItem);
    // Appends a separator line (an unnamed item owned by the menu).
    TMenuItem* AddSeparator();
    int Count() const;
    TMenuItem* Items(int AIndex) const;
    // Removes and frees every item, whoever owns it.
    void Clear();
    // The item marked as default (drawn bold; the tray runs it on a click).
    void SetDefaultItem(TMenuItem* AItem);

    // Shows the menu at a screen position.
    void Popup(const QPoint& AScreenPos) { popup(AScreenPos); }

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AValue) { FImages = AValue; }

    // Raised just before the menu opens, after the linked actions have been updated.
    TNotifyEvent OnPopup;

private:
    void AboutToShow();

    QPointer<TImageList> FImages; // not owned
};

class TMenuItem : public TCommandItem, public TActionClient {
    Q_OBJECT

public:
    explicit TMenuItem(QObject* AOwner, const QString& AName = {}, const QString& ACaption = {});
    ~TMenuItem() override;

    bool OwnsChildren() const override { return true; }
    bool IsStored(const char* APropName) const override;

    // A caption of "-" makes the item a separator line.
    void SetCaption(const QString& AValue) override;

    // Sub-items: adding the first turns the item into a submenu.
    TMenuItem* Add(TMenuItem* AItem);
    int Count() const;
    TMenuItem* Items(int AIndex) const;
    void Clear();
    // The position of this item within its menu or submenu; -1 when not in one.
    int MenuIndex() const;
    // The menu (popup menu or submenu) that shows this item, if any.
    QMenu* ParentMenu() const { return FParentMenu; }

    // Runs OnClick when set, otherwise the linked action. Also runs on a click in the menu.
    void Click();
    TNotifyEvent OnClick;

protected:
    void ActionChanged(TAction& AAction) override;
    void ImageIndexChanged() override { UpdateImage(); }

private:
    friend class TPopupMenu;
    void ShowIn(QMenu* AMenu);
    void UpdateImage();
    static void ClearMenu(QMenu* AMenu);

    QPointer<QMenu> FParentMenu;
    QMenu* FSubMenu = nullptr; // owned through the QObject tree
};
