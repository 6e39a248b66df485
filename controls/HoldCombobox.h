#pragma once
// A selection box drawn as a push button with the selected item's caption and small up and
// down arrows. Pressing the mouse button on it opens a list placed so that the selected item
// (or the first) lies exactly over the box; the user keeps the button held, moves to another
// item and releases it there to choose. The wheel steps through the items.
//
// Keyboard: Alt+Down, Alt+Up, F4 or Space open the list with the selected item highlighted;
// in the open list Up, Down, Home and End move the highlight, Return (or F4, Alt+Up, Alt+Down)
// chooses it and Escape closes the list unchanged. With the list closed, Up, Down, Home and End
// change the selection directly.
#include "uCustomControl.h"
#include "uPopupForm.h"

#include <QPointer>
#include <memory>
#include <vector>

#include "uExtCtrls.h"
class TComboItems;

class TComboItem {
public:
    explicit TComboItem(TComboItems* ACollection) : FCollection(ACollection) {}

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    // The caller's data; not owned.
    void* Data() const { return FData; }
    void SetData(void* AValue) { FData = AValue; }
    int Index() const;

private:
    friend class TComboItems;
    TComboItems* FCollection; // not owned
    QString FCaption;
    int FImageIndex = -1;
    void* FData = nullptr;
};

// The items of a box; owns them.
class TComboItems {
public:
    TComboItems() = default;
    TComboItems(const TComboItems&) = delete;
    TComboItems& operator=(const TComboItems&) = delete;

    TComboItem* Add();
    int Count() const { return int(FItems.size()); }
    // The item at AIndex; raises EArgumentError ("Index out of bounds") outside the list.
    TComboItem* Items(int AIndex) const;
    TComboItem* operator[](int AIndex) const { return Items(AIndex); }
    int IndexOf(const TComboItem* AItem) const;
    int IndexOfObject(const void* AData) const;
    void Delete(int AIndex);
    void Clear();
    // Replaces the items by copies of ASource's.
    void Assign(const TComboItems& ASource);

    // Raised after any change of the items or their captions and pictures.
    std::function<void()> OnChange;

private:
    friend class TComboItem;
    void Changed();

    std::vector<std::unique_ptr<TComboItem>> FItems;
};

// The list of a box: one row per item, each as high as the box, inside a 2-pixel edge.
class TComboPopup : public TPopupForm {
    Q_OBJECT

public:
    explicit TComboPopup(const QString& AName = {});

    QWidget* OwnerControl() const { return FOwnerControl; }
    void SetOwnerControl(QWidget* AValue) { FOwnerControl = AValue; }
    // The box's items; not owned.
    TComboItems* Items() const { return FItems; }
    void SetItems(TComboItems* AValue);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int AValue) { FItemIndex = AValue; }
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AValue) { FImages = AValue; }
    // The row under the mouse pointer, or -1.
    int CurrentIndex() const;
    // The highlighted row (under the pointer, or moved to with the keys), or -1.
    int HotRow() const { return FHotRow; }

    // Places the list over its owner control and shows it. Opened by the mouse, the row under
    // the pointer is highlighted; by the keyboard, the selected row (or the first).
    void Popup(bool AByKeyboard = false);
    // The screen rectangle Popup gives the list.
    QRect PopupGeometry() const;
    // The rectangle of row AIndex inside the list.
    QRect RowRect(int AIndex) const;
    int RowHeight() const;
    int RowAt(const QPoint& APos) const;

protected:
    void Paint(QPainter& ACanvas, const QRect& AClipRect) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void SetHotRow(int AValue);
    // Chooses the highlighted row (if any) and closes the list.
    void ChooseHotRow();

    QPointer<QWidget> FOwnerControl; // not owned
    int FItemIndex = -1;
    TComboItems* FItems = nullptr; // not owned
    QPointer<TImageList> FImages;  // not owned
    int FHotRow = -1;
};

class THoldCombobox : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

public:
    explicit THoldCombobox(QWidget* AParent = nullptr, const QString& AName = {});
    ~THoldCombobox() override;

    TComboItems* Items() const { return FItems.get(); }
    // Replaces the items by copies of AValue's; the box keeps its own collection.
    void SetItems(const TComboItems& AValue);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AValue);
    int ItemIndex() const { return FItemIndex; }
    // -1 for none; raises EArgumentError ("Index out of bounds") and changes nothing for an
    // index at or past the last item (or below -1).
    void SetItemIndex(int AValue);
    void Clear();
    int GetItemCount() const { return FItems->Count(); }
    bool CanFocus() const { return true; }
    // The list window; none after the box is destroyed.
    TComboPopup* Popup() const { return FPopup.get(); }
    // The screen position of the pointer at the last press.
    QPoint MousePos() const { return FMousePos; }
    // Opens the list as the keyboard does: the selected item (or the first) highlighted.
    void DropDown();
    bool DroppedDown() const { return FPopup && FPopup->isVisible(); }

    TNotifyEvent OnChange;

    QSize sizeHint() const override;

protected:
    void Paint(QPainter& ACanvas, const QRect& AClipRect) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    void PaintBox(QPainter& ACanvas);
    void PopupClosed();
    void ItemsChanged();
    // Hands the list the box's items, selection and pictures.
    void PreparePopup();

    QPoint FMousePos;
    std::unique_ptr<TComboPopup> FPopup;
    int FItemIndex = -1;
    std::unique_ptr<TComboItems> FItems;
    QPointer<TImageList> FImages; // not owned
};
