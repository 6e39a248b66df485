/*
 * Implements a push-button-style selection box whose popup list is opened with the mouse button
 * held down and chosen from on release. The box owns its item collection and its popup; the
 * collection calls back through OnChange when items change, and the popup calls back through
 * OnClose when it shuts. Opening goes through PreparePopup, which copies the items, selection and
 * pictures into the popup, then Popup, which places the list so the selected row covers the box.
 * The popup keeps its own item index and highlighted row; a release, Return or drop-down key
 * stores the highlighted row into that index before closing, and the box's PopupClosed copies the
 * index back and raises OnChange if it differs. Escape or a click outside closes without touching
 * the popup's index, so the selection stays.
 */
#include "HoldCombobox.h"

#include "HoldCombobox.Accessible.h"
#include "uApplication.h"
#include "uExceptions.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionMenuItem>
#include <QWheelEvent>

namespace {

// The keys that open the list, and that choose the highlighted row in the open list.
bool IsDropDownKey(const QKeyEvent* AEvent) {
    // The keypad flag is dropped so that the arrow keys on the numeric keypad count the same as
    // the main ones.
    const Qt::KeyboardModifiers modifiers = AEvent->modifiers() & ~Qt::KeypadModifier;
    const int key = AEvent->key();
    if (modifiers == Qt::AltModifier)
        return key == Qt::Key_Down || key == Qt::Key_Up;
    return modifiers == Qt::NoModifier && key == Qt::Key_F4;
}

[[noreturn]] void IndexOutOfBounds() {
    throw EArgumentError(QStringLiteral("Index out of bounds"));
}

// A filled triangle 6 pixels wide and 3 high whose bounding box starts at ALeft, ATop.
void DrawArrow(QPainter& ACanvas, int ALeft, int ATop, bool AUp, const QColor& AColor) {
    for (int row = 0; row < 3; ++row) {
        // Rows are 2, 4 and 6 pixels wide for an up arrow and 6, 4 and 2 for a down arrow; each is
        // centred in the 6-pixel box, for example width 2 starts at ALeft + 2.
        const int width = 2 * (AUp ? row + 1 : 3 - row);
        ACanvas.fillRect(QRect(ALeft + (6 - width) / 2, ATop + row, width, 1), AColor);
    }
}

} // namespace

// ---- TComboItem, TComboItems ----

void TComboItem::SetCaption(const QString& AValue) {
    FCaption = AValue;
    // Every caption or picture change goes through the collection, so its owner hears of it, for
    // example to repaint.
    FCollection->Changed();
}

void TComboItem::SetImageIndex(int AValue) {
    FImageIndex = AValue;
    FCollection->Changed();
}

int TComboItem::Index() const {
    // Linear search by identity; -1 if the item is not in its collection.
    return FCollection->IndexOf(this);
}

TComboItem* TComboItems::Add() {
    // The new item starts with an empty caption, no picture (-1) and no data, and is announced
    // before it is returned.
    FItems.push_back(std::make_unique<TComboItem>(this));
    Changed();
    return FItems.back().get();
}

TComboItem* TComboItems::Items(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
        IndexOutOfBounds();
    return FItems[AIndex].get();
}

int TComboItems::IndexOf(const TComboItem* AItem) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].get() == AItem)
            return i;
    return -1;
}

int TComboItems::IndexOfObject(const void* AData) const {
    // Gives the first item whose data pointer matches, comparing addresses only.
    for (int i = 0; i < Count(); ++i)
        if (FItems[i]->Data() == AData)
            return i;
    return -1;
}

void TComboItems::Delete(int AIndex) {
    // Called for its bounds check alone, so a bad index throws before anything is erased or
    // announced.
    Items(AIndex);
    FItems.erase(FItems.begin() + AIndex);
    Changed();
}

void TComboItems::Clear() {
    FItems.clear();
    Changed();
}

void TComboItems::Assign(const TComboItems& ASource) {
    // Assigning a collection to itself returns without raising OnChange.
    if (&ASource == this)
        return;
    // The copies are built apart and each points back at this collection, not at the source's; the
    // old items, and any pointers held to them, are gone once the vector is replaced.
    std::vector<std::unique_ptr<TComboItem>> copies;
    for (const auto& source : ASource.FItems) {
        auto item = std::make_unique<TComboItem>(this);
        item->FCaption = source->FCaption;
        item->FImageIndex = source->FImageIndex;
        item->FData = source->FData;
        copies.push_back(std::move(item));
    }
    FItems = std::move(copies);
    Changed();
}

void TComboItems::Changed() {
    // OnChange may be unset, for example while the owning box is being destroyed.
    if (OnChange)
        OnChange();
}

// ---- TComboPopup ----

TComboPopup::TComboPopup(const QString& AName) : TPopupForm(AName) {
    // Tracking lets mouseMoveEvent move the highlight even with no button held.
    setMouseTracking(true);
}

void TComboPopup::SetItems(TComboItems* AValue) {
    FItems = AValue;
    update();
}

int TComboPopup::CurrentIndex() const {
    return isVisible() ? FHotRow : -1;
}

int TComboPopup::RowHeight() const {
    // Each row is exactly as high as the box; without an owner the height is 0.
    return FOwnerControl ? FOwnerControl->height() : 0;
}

QRect TComboPopup::PopupGeometry() const {
    if (!FOwnerControl)
        return {};
    const int h = RowHeight();
    const QPoint origin = FOwnerControl->mapToGlobal(QPoint(0, 0));
    const int count = FItems ? FItems->Count() : 0;
    // The list is shifted up by the rows above the selected one plus the 2-pixel edge; for
    // example, with the box at screen y 300, height 25 and item 2 selected, the top is 300 - 2 -
    // 50 = 248, so row 2 (at 2 + 50 inside) lands at 300, right over the box. With nothing
    // selected, the first row covers the box.
    const int top = origin.y() - 2 - (FItemIndex >= 0 ? h * FItemIndex : 0);
    // Rows plus a 2-pixel edge at the top and the bottom: 3 items of height 25 give 79 pixels.
    return QRect(origin.x(), top, FOwnerControl->width(), h * count + 4);
}

QRect TComboPopup::RowRect(int AIndex) const {
    const int h = RowHeight();
    return QRect(2, 2 + AIndex * h, width() - 4, h);
}

int TComboPopup::RowAt(const QPoint& APos) const {
    const int count = FItems ? FItems->Count() : 0;
    // Points on the edge or outside every row give -1.
    for (int i = 0; i < count; ++i)
        if (RowRect(i).contains(APos))
            return i;
    return -1;
}

void TComboPopup::Popup(bool AByKeyboard) {
    // The geometry is set first so that mapFromGlobal below measures the pointer against the
    // list's new position.
    setGeometry(PopupGeometry());
    const int count = FItems ? FItems->Count() : 0;
    // For a mouse opening the pointer is still over the box, which the selected row now covers, so
    // that row usually starts highlighted. For a keyboard opening an empty list gets -1.
    FHotRow = AByKeyboard ? (FItemIndex >= 0 ? FItemIndex : (count > 0 ? 0 : -1))
                          : RowAt(mapFromGlobal(QCursor::pos()));
    show();
    // Announces the starting highlight; a -1 or a hidden list sends nothing.
    ComboPopupHotRowChanged(this);
}

void TComboPopup::SetHotRow(int AValue) {
    // An unchanged row causes neither a repaint nor an event.
    if (AValue == FHotRow)
        return;
    FHotRow = AValue;
    update();
    ComboPopupHotRowChanged(this);
}

void TComboPopup::ChooseHotRow() {
    hide();
    // The popup's index is set before close so that PopupClosed in the box reads the chosen row;
    // with no highlight it keeps the index PreparePopup gave it.
    if (FHotRow >= 0)
        FItemIndex = FHotRow;
    close();
}

void TComboPopup::Paint(QPainter& ACanvas, const QRect&) {
    QStyleOption frame;
    frame.initFrom(this);
    // The background and frame are drawn as a menu panel, which fits the rows drawn as menu items
    // below.
    style()->drawPrimitive(QStyle::PE_PanelMenu, &frame, &ACanvas, this);
    style()->drawPrimitive(QStyle::PE_FrameMenu, &frame, &ACanvas, this);
    const int count = FItems ? FItems->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const TComboItem* item = FItems->Items(i);
        QStyleOptionMenuItem option;
        option.initFrom(this);
        // Rows never show a focus rectangle; only the highlighted one is drawn as selected.
        option.state &= ~QStyle::State_HasFocus;
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.checkType = QStyleOptionMenuItem::NotCheckable;
        option.text = item->Caption();
        option.rect = RowRect(i);
        option.menuRect = rect();
        if (FImages && item->ImageIndex() >= 0) {
            option.icon = FImages->Icon(item->ImageIndex());
            // Leaves a 4-pixel margin beside the widest picture.
            option.maxIconWidth = FImages->Width() + 4;
        }
        if (i == FHotRow)
            option.state |= QStyle::State_Selected;
        style()->drawControl(QStyle::CE_MenuItem, &option, &ACanvas, this);
    }
}

void TComboPopup::mouseMoveEvent(QMouseEvent* AEvent) {
    HandleExceptions([&] {
        TPopupForm::mouseMoveEvent(AEvent);
        // The highlight follows the pointer and goes to -1 over the edge or outside the list.
        SetHotRow(RowAt(AEvent->position().toPoint()));
    });
}

void TComboPopup::mousePressEvent(QMouseEvent* AEvent) {
    HandleExceptions([&] {
        // A press outside the list closes it (the popup's default); inside, the release chooses.
        if (!rect().contains(AEvent->position().toPoint()))
            TPopupForm::mousePressEvent(AEvent);
    });
}

void TComboPopup::mouseReleaseEvent(QMouseEvent* AEvent) {
    HandleExceptions([&] {
        TPopupForm::mouseReleaseEvent(AEvent);
        hide();
        // Releasing outside every row leaves the popup's index as it was, so the box keeps its
        // selection; releasing on a row makes it the selection through PopupClosed.
        const int row = RowAt(AEvent->position().toPoint());
        if (row >= 0)
            FItemIndex = row;
        close();
    });
}

void TComboPopup::keyPressEvent(QKeyEvent* AEvent) {
    HandleExceptions([&] {
        const int count = FItems ? FItems->Count() : 0;
        // Movement starts from the highlight, or from the selection when nothing is highlighted.
        const int from = FHotRow >= 0 ? FHotRow : FItemIndex;
        // Checked before the switch, so Alt+Up and Alt+Down choose instead of moving the
        // highlight.
        if (IsDropDownKey(AEvent)) {
            ChooseHotRow();
            return;
        }
        switch (AEvent->key()) {
        case Qt::Key_Escape:
            close();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ChooseHotRow();
            return;
        case Qt::Key_Up:
            if (count > 0)
                SetHotRow(from < 0 ? 0 : std::max(0, from - 1));
            return;
        case Qt::Key_Down:
            if (count > 0)
                SetHotRow(std::min(count - 1, from + 1));
            return;
        case Qt::Key_Home:
        case Qt::Key_PageUp:
            if (count > 0)
                SetHotRow(0);
            return;
        case Qt::Key_End:
        case Qt::Key_PageDown:
            if (count > 0)
                SetHotRow(count - 1);
            return;
        default:
            // Nothing else reaches the window below while the list is open.
            AEvent->accept();
            return;
        }
    });
}

// ---- THoldCombobox ----

THoldCombobox::THoldCombobox(QWidget* AParent, const QString& AName)
    : TCustomControl(AParent, AName), FPopup(std::make_unique<TComboPopup>()),
      FItems(std::make_unique<TComboItems>()) {
    // Strong focus takes focus from both Tab and clicks.
    setFocusPolicy(Qt::StrongFocus);
    // Hover makes the button style draw its mouse-over look; enterEvent and leaveEvent repaint to
    // change it.
    setAttribute(Qt::WA_Hover);
    resize(145, 25);
    // Both callbacks capture this, which the destructor clears again.
    FItems->OnChange = [this] { ItemsChanged(); };
    FPopup->OnClose = [this](TEventSender) { PopupClosed(); };
    // The list belongs to the box from the start, so that it can be read before it opens.
    FPopup->SetOwnerControl(this);
    // Like the line before, done once here so the list can be read before it first opens;
    // PreparePopup repeats it on each opening.
    FPopup->SetItems(FItems.get());
}

THoldCombobox::~THoldCombobox() {
    // Cleared so that neither the popup nor the collection can call into the box while its members
    // are being destroyed.
    FPopup->OnClose = nullptr;
    FItems->OnChange = nullptr;
}

void THoldCombobox::SetItems(const TComboItems& AValue) {
    // The Assign announces the change, so ItemsChanged drops a selection that no longer exists.
    FItems->Assign(AValue);
}

void THoldCombobox::SetImages(TImageList* AValue) {
    FImages = AValue;
    // The popup gets the pictures at once as well as on each opening.
    FPopup->SetImages(AValue);
    update();
}

void THoldCombobox::SetItemIndex(int AValue) {
    // An unchanged index raises no events; this is also what stops PopupClosed from raising
    // OnChange after a cancel.
    if (AValue == FItemIndex)
        return;
    // Valid values run from -1 to count - 1; for 3 items, 3 and -2 both throw before anything
    // changes.
    if (AValue >= GetItemCount() || AValue < -1)
        IndexOutOfBounds();
    FItemIndex = AValue;
    update();
    // Assistive technology hears of the change before the OnChange handler runs.
    HoldComboboxValueChanged(this);
    if (OnChange)
        OnChange(this);
}

void THoldCombobox::Clear() {
    FItems->Clear();
    SetItemIndex(-1);
}

QSize THoldCombobox::sizeHint() const {
    return QSize(145, 25);
}

void THoldCombobox::ItemsChanged() {
    // An index left past the last item by a deletion would point at nothing.
    if (FItemIndex >= GetItemCount())
        SetItemIndex(-1);
    update();
}

void THoldCombobox::PopupClosed() {
    // The range check guards against an index left stale by items removed while the list was open.
    const int index = FPopup->ItemIndex();
    if (index >= -1 && index < GetItemCount())
        SetItemIndex(index);
    // Reported for every close, whether an item was chosen or not.
    HoldComboboxExpandedChanged(this);
}

void THoldCombobox::Paint(QPainter& ACanvas, const QRect&) {
    PaintBox(ACanvas);
    // The focus frame sits 3 pixels inside the button edge.
    if (hasFocus())
        DrawFocusFrame(ACanvas, rect().adjusted(3, 3, -3, -3));
}

void THoldCombobox::PaintBox(QPainter& ACanvas) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.features = QStyleOptionButton::None;
    button.state |= QStyle::State_Raised;
    // Clears the hover look whenever the pointer is not over the box.
    if (!underMouse())
        button.state &= ~QStyle::State_MouseOver;
    style()->drawControl(QStyle::CE_PushButtonBevel, &button, &ACanvas, this);

    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor color = palette().color(group, QPalette::ButtonText);
    // Both arrows sit in the rightmost 14 pixels; with a height of 25 the up arrow covers rows 7
    // to 9 and the down arrow rows 13 to 15.
    const int arrowLeft = width() - 14;
    DrawArrow(ACanvas, arrowLeft, height() / 2 - 5, true, color);
    DrawArrow(ACanvas, arrowLeft, height() / 2 + 1, false, color);

    int pictureWidth = 0;
    // Room for a picture is kept whenever something is selected and a list is set, even if the
    // item has none, so captions stay aligned.
    if (FItemIndex >= 0 && FImages) {
        pictureWidth = FImages->Width();
        const int image = FItems->Items(FItemIndex)->ImageIndex();
        if (image >= 0)
            ACanvas.drawPixmap(4, 4, FImages->Pixmap(image));
    }
    const QString caption = FItemIndex >= 0 ? FItems->Items(FItemIndex)->Caption() : QString();
    // The caption runs from just past the picture to just left of the arrows; for a 145-pixel box
    // with no pictures that is x 5 to 130.
    const QRect textRect(QPoint(pictureWidth + 5, 0), QPoint(width() - 14 - 1, height() - 1));
    ACanvas.setPen(color);
    ACanvas.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width()));
}

void THoldCombobox::PreparePopup() {
    // Repeated on each opening because the items, selection or pictures may have changed since the
    // last one.
    FPopup->SetOwnerControl(this);
    FPopup->SetItems(FItems.get());
    FPopup->SetItemIndex(FItemIndex);
    FPopup->SetImages(FImages);
}

void THoldCombobox::mousePressEvent(QMouseEvent* AEvent) {
    HandleExceptions([&] {
        TCustomControl::mousePressEvent(AEvent);
        setFocus(Qt::MouseFocusReason);
        // Kept as the screen position of this press.
        FMousePos = AEvent->globalPosition().toPoint();
        PreparePopup();
        // Opened by the mouse, so the row under the pointer, which is over the box, starts
        // highlighted.
        FPopup->Popup();
        HoldComboboxExpandedChanged(this);
    });
}

void THoldCombobox::DropDown() {
    // An open list is left as it is, with no new event.
    if (DroppedDown())
        return;
    PreparePopup();
    FPopup->Popup(true);
    HoldComboboxExpandedChanged(this);
}

void THoldCombobox::keyPressEvent(QKeyEvent* AEvent) {
    HandleExceptions([&] {
        if (IsDropDownKey(AEvent)) {
            DropDown();
            return;
        }
        // Any real modifier other than Alt with a drop-down key goes to the base class.
        if (AEvent->modifiers() & ~Qt::KeypadModifier) {
            TCustomControl::keyPressEvent(AEvent);
            return;
        }
        // With no items, last is -1, so Down, Home and End do nothing.
        const int last = GetItemCount() - 1;
        switch (AEvent->key()) {
        case Qt::Key_Space:
            DropDown();
            return;
        case Qt::Key_Up:
            // With no selection or at the first item, Up does nothing.
            if (FItemIndex > 0)
                SetItemIndex(FItemIndex - 1);
            return;
        case Qt::Key_Down:
            // With no selection (-1) and at least one item, Down selects the first.
            if (FItemIndex < last)
                SetItemIndex(FItemIndex + 1);
            return;
        case Qt::Key_Home:
            if (last >= 0)
                SetItemIndex(0);
            return;
        case Qt::Key_End:
            if (last >= 0)
                SetItemIndex(last);
            return;
        default:
            TCustomControl::keyPressEvent(AEvent);
        }
    });
}

void THoldCombobox::focusInEvent(QFocusEvent* AEvent) {
    HandleExceptions([&] {
        TCustomControl::focusInEvent(AEvent);
        // Repaints to show or hide the focus frame.
        update();
    });
}

void THoldCombobox::focusOutEvent(QFocusEvent* AEvent) {
    HandleExceptions([&] {
        TCustomControl::focusOutEvent(AEvent);
        // Repaints to remove the focus frame.
        update();
    });
}

void THoldCombobox::wheelEvent(QWheelEvent* AEvent) {
    HandleExceptions([&] {
        // Down selects the next item, up the previous one, as far as there is one.
        for (int steps = TakeWheelSteps(AEvent); steps != 0; steps += steps < 0 ? 1 : -1) {
            if (steps < 0 && FItemIndex < GetItemCount() - 1)
                SetItemIndex(FItemIndex + 1);
            else if (steps > 0 && FItemIndex > 0)
                SetItemIndex(FItemIndex - 1);
        }
        // Accepted even when nothing moved, so the wheel does not reach the parent.
        AEvent->accept();
    });
}

void THoldCombobox::enterEvent(QEnterEvent* AEvent) {
    HandleExceptions([&] {
        TCustomControl::enterEvent(AEvent);
        // Repaints so the hover look appears.
        update();
    });
}

void THoldCombobox::leaveEvent(QEvent* AEvent) {
    HandleExceptions([&] {
        TCustomControl::leaveEvent(AEvent);
        // Repaints so the hover look goes away.
        update();
    });
}
