/*
 * Implements the complex list: the list owns its rows as items in a vector, and each row caches
 * its top and height in content coordinates, laid out by LayoutFrom from OnGetItemHeight. The
 * scroll bar's position becomes FTopPos through ScrollHandler. Paint renders each normal or hot
 * row's editor into an image and places the selected row's editor live as a child, taken from its
 * home parent (FEditorHome) and handed back by CloseEditor. Changes to the rows reset the hot
 * index and lay the list out again unless BeginUpdate is pending, and they tell assistive
 * technology through the ComplexList* notifications.
 */
#include "ComplexList.h"

#include "ComplexList.Accessible.h"
#include "uApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace {

// A frame drawn over the list and its live editor: the rest of it lets what is below show, and
// the mouse goes through it.
class TFocusFrameOverlay : public QWidget {
public:
    // Starts hidden; UpdateFocusFrame gives it its geometry and shows it.
    explicit TFocusFrameOverlay(QWidget* AParent) : QWidget(AParent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    // Only the frame is drawn, over the overlay's own rectangle, which UpdateFocusFrame sets to
    // the selected row's rectangle.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        DrawFocusFrame(painter, rect(), FocusFrameColor(), TCustomComplexList::FocusFrameWidth);
    }
};

} // namespace

// ---- TComplexItem ----

int TComplexItem::Index() const {
    // A linear search through the owning list.
    return FList->IndexOf(this);
}

void TComplexItem::SetIndex(int AValue) {
    // MoveItem clamps the index and ignores a row no longer in the list.
    FList->MoveItem(this, AValue);
}

bool TComplexItem::Selected() const {
    return FList->Selected() == this;
}

// False clears the selection only when this row holds it; deselecting any other row changes
// nothing.
void TComplexItem::SetSelected(bool AValue) {
    if (AValue)
        FList->SetSelected(this);
    else if (Selected())
        FList->SetSelected(nullptr);
}

void TComplexItem::Update() {
    // RefreshItem does nothing while the list is updating; EndUpdate lays every row out then.
    FList->RefreshItem(this);
}

// ---- TControlScrollBar ----

TControlScrollBar::TControlScrollBar(QWidget* AControl, TKind AKind)
    : TComponent(this), FControl(AControl), FKind(AKind),
      FBar(new QScrollBar(AKind == sbVertical ? Qt::Vertical : Qt::Horizontal, AControl)) {
    // Stays hidden until UpdateRange finds the range larger than the page.
    FBar->hide();
    FBar->setFocusPolicy(Qt::NoFocus);
    // FSetting is true while SetPos or UpdateRange move the bar, so only the user's moves come
    // back into SetPos.
    QObject::connect(FBar, &QScrollBar::valueChanged, this, [this](int AValue) {
        if (!FSetting)
            HandleExceptions([&] { SetPos(AValue); });
    });
    // With the defaults (Min 0, Max 0, page 1) the range is 0 to 0 and the bar is not shown.
    UpdateRange();
}

void TControlScrollBar::SetMax(int AValue) {
    FMax = AValue;
    UpdateRange();
}

void TControlScrollBar::SetMin(int AValue) {
    FMin = AValue;
    UpdateRange();
}

void TControlScrollBar::SetPageSize(int AValue) {
    // A negative page is taken as 0.
    FPageSize = std::max(0, AValue);
    UpdateRange();
}

void TControlScrollBar::SetLineSize(int AValue) {
    // The arrow step is at least one unit.
    FLineSize = std::max(1, AValue);
    FBar->setSingleStep(FLineSize);
}

void TControlScrollBar::SetPos(int AValue) {
    // The upper limit is applied first and Min last, so Min wins when the page is larger than the
    // range. Example: Max 500, page 200 gives a limit of 301, so SetPos(400) gives 301 and
    // SetPos(-5) gives 0. OnChangePosition is raised even when the position is unchanged.
    FPos = std::max(std::min(AValue, FMax - FPageSize + 1), FMin);
    FSetting = true;
    FBar->setValue(FPos);
    FSetting = false;
    if (OnChangePosition)
        OnChangePosition(this);
}

bool TControlScrollBar::IsShown() const {
    // Example: Max 500, page 200: 301 > 0, so the bar is shown.
    return FMax - FPageSize + 1 > FMin;
}

int TControlScrollBar::Extent() const {
    // ClientRect subtracts this from the width, so the rows narrow while the bar is shown.
    return IsShown() ? FControl->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FBar)
                     : 0;
}

// The bar runs the full length of its edge; a zero extent hides it.
void TControlScrollBar::UpdatePlacement() {
    const int extent = Extent();
    if (FKind == sbVertical)
        FBar->setGeometry(FControl->width() - extent, 0, extent, FControl->height());
    else
        FBar->setGeometry(0, FControl->height() - extent, FControl->width(), extent);
    FBar->setVisible(extent > 0);
}

void TControlScrollBar::UpdateRange() {
    // As the system bar does, a new range keeps the position inside it (without an event).
    const int top = std::max(FMin, FMax - FPageSize + 1);
    FPos = std::clamp(FPos, FMin, top);
    FSetting = true;
    // Qt clamps the bar's value inside the new range; FSetting keeps that from reaching SetPos.
    FBar->setRange(FMin, top);
    FBar->setPageStep(std::max(1, FPageSize));
    FBar->setSingleStep(FLineSize);
    FBar->setValue(FPos);
    FSetting = false;
    // Placement is redone only when the bar's visibility must change.
    if (FBar->isVisibleTo(FControl) != IsShown())
        UpdatePlacement();
}

// ---- TCustomComplexList ----

TCustomComplexList::TCustomComplexList(QWidget* AParent, const QString& AName)
    : TBaseComplexList(AParent, AName),
      FVScrollBar(std::make_unique<TControlScrollBar>(this, TControlScrollBar::sbVertical)),
      FFocusFrame(new TFocusFrameOverlay(this)) {
    // Mouse tracking lets mouseMoveEvent follow the hot row with no button held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Paint fills its whole clip rectangle first, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // An arrow click scrolls 10 pixels.
    FVScrollBar->SetLineSize(10);
    // Every position change, whether from the user or from code, goes through ScrollHandler.
    FVScrollBar->OnChangePosition = [this](TEventSender ASender) { ScrollHandler(ASender); };
    // The focus frame follows the focus into the live editor and out of it.
    connect(qApp, &QApplication::focusChanged, this, &TCustomComplexList::FocusChanged);
}

TCustomComplexList::~TCustomComplexList() {
    // Detached first, so nothing reaches ScrollHandler once the list is being taken down.
    FVScrollBar->OnChangePosition = nullptr;
    // The live editor belongs to the list's owner: give it back before the list's children go.
    if (FSelectEditor && FSelectEditor->parentWidget() == this) {
        FSelectEditor->removeEventFilter(this);
        // Hidden before it is reparented, so it does not appear in its home parent.
        FSelectEditor->hide();
        FSelectEditor->setParent(FEditorHome);
    }
}

TComplexItem* TCustomComplexList::Items(int AIndex) const {
    // Out of range gives none, so Delete(-1) does nothing and SetItemIndex(-1) clears the
    // selection.
    return AIndex >= 0 && AIndex < Count() ? FList[AIndex].get() : nullptr;
}

int TCustomComplexList::IndexOf(const TComplexItem* AItem) const {
    // Gives -1 for none or for a row of another list.
    for (int i = 0; i < Count(); ++i)
        if (FList[i].get() == AItem)
            return i;
    return -1;
}

TComplexItem* TCustomComplexList::Add(void* AData) {
    // Appending shifts no index, so the hot row stays. The new row's height of -1 makes
    // RefreshItem lay it out, unless the list is updating.
    FList.push_back(std::make_unique<TComplexItem>(this));
    TComplexItem* item = FList.back().get();
    item->FData = AData;
    RefreshItem(item);
    ComplexListRowsChanged(this);
    return item;
}

TComplexItem* TCustomComplexList::Insert(int AIndex) {
    // Example: Insert(-3) inserts first; an index beyond Count() appends.
    AIndex = std::clamp(AIndex, 0, Count());
    // Rows from AIndex on shift down one index, so the hot index no longer names the same row.
    FHotItem = -1;
    auto it = FList.insert(FList.begin() + AIndex, std::make_unique<TComplexItem>(this));
    TComplexItem* item = it->get();
    RefreshItem(item);
    ComplexListRowsChanged(this);
    return item;
}

// A row that is none or not in this list is ignored.
void TCustomComplexList::Remove(TComplexItem* AItem) {
    const int index = IndexOf(AItem);
    if (index < 0)
        return;
    // The editor is closed while the row still exists, so OnCloseEditor gets a live row. The
    // selection is cleared directly: OnSelectItem is not raised.
    if (AItem == FSelItem) {
        CloseEditor(AItem);
        FSelItem = nullptr;
    }
    FHotItem = -1;
    // Erasing destroys the row; any pointer kept to it dangles.
    FList.erase(FList.begin() + index);
    // While updating, EndUpdate lays the list out once at the end.
    if (!IsUpdating())
        FullRelayout();
    ComplexListRowsChanged(this);
}

void TCustomComplexList::Delete(int AIndex) {
    if (TComplexItem* item = Items(AIndex))
        Remove(item);
}

void TCustomComplexList::Clear() {
    if (FSelItem) {
        CloseEditor(FSelItem);
        FSelItem = nullptr;
    }
    FHotItem = -1;
    FList.clear();
    if (!IsUpdating())
        FullRelayout();
    ComplexListRowsChanged(this);
}

void TCustomComplexList::BeginUpdate() {
    ++FUpdateCount;
}

void TCustomComplexList::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (FUpdateCount == 0)
        return;
    // Only the outermost EndUpdate lays the list out.
    if (--FUpdateCount == 0)
        FullRelayout();
}

// Between BeginUpdate and EndUpdate the sort causes a single relayout (none if an outer update is
// pending). A stable sort keeps rows that compare equal in their old order.
void TCustomComplexList::Sort(const TComplexItemComparer& AComparer) {
    BeginUpdate();
    FHotItem = -1;
    std::stable_sort(FList.begin(), FList.end(), [&](const auto& ALeft, const auto& ARight) {
        return AComparer(ALeft.get(), ARight.get()) < 0;
    });
    EndUpdate();
    ComplexListRowsChanged(this);
}

// The first match wins; Find(nullptr) finds the first row with no data.
TComplexItem* TCustomComplexList::Find(const void* AData) const {
    for (const auto& item : FList)
        if (item->FData == AData)
            return item.get();
    return nullptr;
}

// Compares the pointers held, so an empty pointer finds the first row with no DataIntf.
TComplexItem* TCustomComplexList::Find(const std::shared_ptr<void>& ADataIntf) const {
    for (const auto& item : FList)
        if (item->FDataIntf == ADataIntf)
            return item.get();
    return nullptr;
}

int TCustomComplexList::ItemIndex() const {
    return FSelItem ? IndexOf(FSelItem) : -1;
}

void TCustomComplexList::SetItemIndex(int AValue) {
    // Items gives none out of range, which clears the selection.
    SetSelected(Items(AValue));
}

void TCustomComplexList::SetSelected(TComplexItem* AValue) {
    // Reselecting the same row raises nothing; a row of another list is ignored.
    if (AValue == FSelItem || (AValue && AValue->FList != this))
        return;
    SelectItem(AValue);
}

// Selected wins over hot. FHotItem is checked against Count() in case it names no row.
TComplexListItemState TCustomComplexList::ItemState(const TComplexItem* AItem) const {
    if (AItem == FSelItem)
        return isSelected;
    if (FHotItem >= 0 && FHotItem < Count() && FList[FHotItem].get() == AItem)
        return isHot;
    return isNormal;
}

// Example: FOldTop 49, FTopPos 30, client width 300 and margins 1: the row spans x 1 to 298 wide,
// from y 19 down.
QRect TCustomComplexList::ItemRect(const TComplexItem* AItem) const {
    const int right = ClientRect().width() - FRightMargin;
    return QRect(FLeftMargin, AItem->FOldTop - FTopPos, right - FLeftMargin, AItem->FOldHeight);
}

// FirstRowBelow finds the first row whose bottom lies below the point. A row that starts below the
// point means a gap, which is only the top margin above the first row. Example: y 0 at FTopPos 0
// finds row 0 at top 1, so none. The x coordinate is not checked.
TComplexItem* TCustomComplexList::ItemAt(const QPoint& APos) const {
    const int index = FirstRowBelow(APos.y() + FTopPos);
    if (index >= Count() || FList[index]->FOldTop > APos.y() + FTopPos)
        return nullptr;
    return FList[index].get();
}

QRect TCustomComplexList::ClientRect() const {
    return QRect(0, 0, width() - FVScrollBar->Extent(), height());
}

// Skipped while updating, since the cached tops may be stale.
void TCustomComplexList::MakeVisible(const TComplexItem* AItem) {
    if (!AItem || AItem->FList != this || IsUpdating())
        return;
    // For the first row the top margin is included, so showing it scrolls back to 0.
    const int top = AItem->FOldTop - (IndexOf(AItem) == 0 ? FTopMargin : 0);
    const int bottom = AItem->FOldTop + AItem->FOldHeight;
    const int page = ClientRect().height();
    // Example: page 200, FTopPos 0, row top 190 and height 24: the bottom 214 lies beyond 200, so
    // the list scrolls to 14.
    if (top < FTopPos || bottom - top > page)
        FVScrollBar->SetPos(top);
    else if (bottom > FTopPos + page)
        FVScrollBar->SetPos(bottom - page);
}

// The live editor is a child of the list, so focus inside it counts.
bool TCustomComplexList::FocusWithin() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

QString TCustomComplexList::ItemText(TComplexItem* AItem, TComplexItemText AText) const {
    if (!OnGetItemText)
        return {};
    // The callback takes a non-const sender.
    return OnGetItemText(const_cast<TCustomComplexList*>(this), AItem, AText);
}

void TCustomComplexList::ActivateSelected() {
    if (FSelItem && OnActivateItem)
        OnActivateItem(this);
}

// An empty list is only its top margin high; there is no bottom margin.
int TCustomComplexList::ContentHeight() const {
    if (FList.empty())
        return FTopMargin;
    const TComplexItem& last = *FList.back();
    return last.FOldTop + last.FOldHeight;
}

// The state is passed so that a selected or hot row may be taller; a negative answer counts as 0.
int TCustomComplexList::ItemHeight(const TComplexItem* AItem) const {
    if (!OnGetItemHeight)
        return DefaultItemHeight;
    const auto self = const_cast<TCustomComplexList*>(this);
    return std::max(0, OnGetItemHeight(self, const_cast<TComplexItem*>(AItem), ItemState(AItem)));
}

// Out of range (such as IndexOf's -1) does nothing. The rows before AIndex must already be laid
// out.
void TCustomComplexList::LayoutFrom(int AIndex) {
    if (AIndex < 0 || AIndex >= Count())
        return;
    // Example: a previous row at top 25 with height 24 puts this row at 49.
    int top = AIndex == 0 ? FTopMargin : FList[AIndex - 1]->FOldTop + FList[AIndex - 1]->FOldHeight;
    for (int i = AIndex; i < Count(); ++i) {
        TComplexItem& item = *FList[i];
        item.FOldTop = top;
        item.FOldHeight = ItemHeight(&item);
        top += item.FOldHeight;
    }
}

// The page is the full widget height.
void TCustomComplexList::UpdateScrollRange() {
    const bool wasShown = FVScrollBar->IsShown();
    FVScrollBar->SetMax(ContentHeight());
    FVScrollBar->SetPageSize(height());
    if (FVScrollBar->IsShown() != wasShown)
        update(); // the rows change width with the bar
}

void TCustomComplexList::FullRelayout() {
    LayoutFrom(0);
    UpdateScrollRange();
    // Takes up the position the new range clamped and recomputes FTopItem; the null sender reaches
    // OnScrollList.
    ScrollHandler(nullptr);
    update();
}

void TCustomComplexList::RefreshItem(TComplexItem* AItem) {
    if (!AItem || IsUpdating())
        return;
    const int height = ItemHeight(AItem);
    // A negative old height marks a row never laid out.
    if (height != AItem->FOldHeight || AItem->FOldHeight < 0) {
        // A height change moves every row below it.
        LayoutFrom(IndexOf(AItem));
        UpdateScrollRange();
        // A row that starts below the window moves only rows that are below it as well, so no
        // visible pixel changes.
        if (AItem->FOldTop - FTopPos < ClientRect().height()) {
            ScrollHandler(nullptr);
            update();
        }
        return;
    }
    // Same height: only the row's own rectangle is repainted, and only when visible.
    const QRect rect = ItemRect(AItem);
    if (IsVisible(rect))
        update(rect);
}

void TCustomComplexList::RefreshIndex(int AIndex) {
    if (TComplexItem* item = Items(AIndex))
        RefreshItem(item);
}

void TCustomComplexList::ScrollHandler(TEventSender ASender) {
    const int oldTop = FTopPos;
    FTopPos = FVScrollBar->Pos();
    const int first = FirstRowBelow(FTopPos);
    // When the position lies beyond every row, FirstRowBelow gives Count() and the top row falls
    // back to 0.
    FTopItem = first < Count() ? first : 0;
    // Positive when scrolling up; scroll shifts only the client area's pixels, not the bar's.
    const int delta = oldTop - FTopPos;
    if (delta != 0) {
        scroll(0, delta, ClientRect());
        if (FSelectEditor && FSelectEditor->parentWidget() == this) {
            // The scroll moved the editor's pixels but not the editor, so moving it copies
            // what now lies under it: it is painted afresh at its new place.
            FSelectEditor->move(FSelectEditor->x(), FSelectEditor->y() + delta);
            update(FSelectEditor->geometry());
        }
        UpdateFocusFrame(); // the same for the frame round it
    }
    if (OnScrollList)
        OnScrollList(ASender);
}

int TCustomComplexList::FirstRowBelow(int APos) const {
    // Rows lie in content order, so their bottoms grow with the index.
    auto it = std::upper_bound(FList.begin(), FList.end(), APos, [](int APos, const auto& AItem) {
        // Example: bottoms 25, 49 and 73 with APos 30 give index 1; APos 25 also gives 1, as a
        // bottom at 25 is not below it.
        return APos < AItem->FOldTop + AItem->FOldHeight;
    });
    return int(it - FList.begin());
}

void TCustomComplexList::SelectItem(TComplexItem* AItem) {
    // FSelItem changes before OnSelectItem, so the handler sees the new selection; the old editor
    // is closed only afterwards. The new row's editor is placed by the next Paint.
    TComplexItem* previous = FSelItem;
    FSelItem = AItem;
    if (!IsUpdating() && OnSelectItem)
        OnSelectItem(this);
    CloseEditor(previous);
    // Both rows are refreshed, as their height may depend on the state; none is ignored.
    RefreshItem(previous);
    RefreshItem(AItem);
    ComplexListSelectionChanged(this, IndexOf(previous), IndexOf(AItem));
}

void TCustomComplexList::CloseEditor(TComplexItem* AItem) {
    // A QPointer, so an editor that was deleted reads as none here.
    QWidget* editor = FSelectEditor;
    if (!editor)
        return;
    // Cleared before OnCloseEditor, so the handler sees a list with no live editor.
    FSelectEditor = nullptr;
    editor->removeEventFilter(this);
    editor->hide();
    // An editor moved to another parent meanwhile is left there.
    if (editor->parentWidget() == this)
        editor->setParent(FEditorHome);
    FEditorHome = nullptr;
    if (OnCloseEditor)
        OnCloseEditor(this, AItem, editor);
}

// Both the old and the new hot rows repaint; -1 names no row and is skipped.
void TCustomComplexList::SetHotItem(int AIndex) {
    if (AIndex == FHotItem)
        return;
    const int old = FHotItem;
    FHotItem = AIndex;
    RefreshIndex(old);
    RefreshIndex(AIndex);
}

void TCustomComplexList::MoveItem(TComplexItem* AItem, int AIndex) {
    const int from = IndexOf(AItem);
    // A row found means Count() is at least 1, so the clamp below has a valid range.
    if (from < 0)
        return;
    // Example: with 5 rows, SetIndex(9) moves the row to 4.
    AIndex = std::clamp(AIndex, 0, Count() - 1);
    if (AIndex == from)
        return;
    auto moved = std::move(FList[from]);
    FList.erase(FList.begin() + from);
    FList.insert(FList.begin() + AIndex, std::move(moved));
    // The editor stays with the rectangle, not the row, so it is closed; Paint places it again.
    if (AItem == FSelItem)
        CloseEditor(AItem);
    FHotItem = -1;
    if (!IsUpdating())
        FullRelayout();
    ComplexListRowsChanged(this);
}

// Vertical only; a rectangle touching either edge counts as visible.
bool TCustomComplexList::IsVisible(const QRect& ARect) const {
    return ARect.top() + ARect.height() >= 0 && ARect.top() <= ClientRect().height();
}

void TCustomComplexList::Paint(QPainter& ACanvas, const QRect& AClipRect) {
    ACanvas.fillRect(AClipRect, Color());
    const int clientHeight = ClientRect().height();
    // Paints from the top row down to the first row that starts below the window.
    int last = FTopItem;
    while (last < Count() && FList[last]->FOldTop - FTopPos <= clientHeight)
        ++last;
    // Paint touches only the rows in view, so an editor whose row scrolled away would otherwise
    // stay at its old place.
    if (FSelItem && FSelectEditor && FSelectEditor->parentWidget() == this &&
        !IsVisible(ItemRect(FSelItem)))
        FSelectEditor->hide();
    for (int i = FTopItem; i < last; ++i) {
        TComplexItem* item = FList[i].get();
        const QRect rect = ItemRect(item);
        // Rows outside the clip and rows of height 0 are skipped.
        if (!rect.intersects(AClipRect) || rect.isEmpty())
            continue;
        const TComplexListItemState state = ItemState(item);
        QWidget* editor = OnGetEditor ? OnGetEditor(this, item, state) : nullptr;
        // A row with no editor shows only the background.
        if (!editor)
            continue;
        if (state != isSelected) {
            RenderEditor(ACanvas, editor, rect);
            continue;
        }
        // The owner gave a different editor for the selected row: the old one is closed first.
        if (FSelectEditor && FSelectEditor != editor)
            CloseEditor(item);
        FSelectEditor = editor;
        // Placed only the first time; after that only its geometry follows the row.
        if (editor->parentWidget() != this)
            PlaceEditor(editor);
        if (editor->geometry() != rect)
            editor->setGeometry(rect);
        if (editor->isHidden())
            editor->show();
    }
    // Both run after the editor is placed, so the frame lands above it and the range matches the
    // current layout.
    UpdateFocusFrame();
    UpdateScrollRange();
}

void TCustomComplexList::UpdateFocusFrame() {
    QRect around;
    if (FocusWithin())
        around = FSelItem ? ItemRect(FSelItem) : ClientRect();
    if (around.isEmpty() || !IsVisible(around)) {
        FFocusFrame->hide();
        return;
    }
    if (FFocusFrame->geometry() != around)
        FFocusFrame->setGeometry(around);
    // Raised each time so it stays above an editor placed after it.
    FFocusFrame->raise();
    FFocusFrame->show();
}

void TCustomComplexList::PlaceEditor(QWidget* AEditor) {
    // Hidden first, so reparenting does not show it before Paint gives it its row rectangle.
    AEditor->hide();
    // CloseEditor and the destructor give the editor back to this parent.
    FEditorHome = AEditor->parentWidget();
    AEditor->setParent(this);
    AEditor->installEventFilter(this);
    PlaceEditorInTabOrder(AEditor);
    // Comes after the reparenting, so a new interface finds the editor under the list.
    ComplexListEditorPlaced(this, AEditor);
}

void TCustomComplexList::PlaceEditorInTabOrder(QWidget* AEditor) {
    // Reparenting appended the editor and its children to the window's chain, in their own
    // order; they follow the list instead.
    QList<QWidget*> controls;
    // Collects the editor's descendants in chain order from the one after it, stopping at the
    // first widget outside the editor; only those reached by Tab are kept, and the editor itself
    // is not.
    for (QWidget* w = AEditor->nextInFocusChain(); w != AEditor && AEditor->isAncestorOf(w);
         w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            controls.append(w);
    // The chain becomes list, then each control in turn.
    QWidget* previous = this;
    for (QWidget* control : controls) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void TCustomComplexList::RenderEditor(QPainter& ACanvas, QWidget* AEditor, const QRect& ARect) {
    // Through an image of our own: rendering a widget straight onto a painter that is itself
    // redirected to a window's backing store places it wrongly.
    AEditor->resize(ARect.size());
    const qreal ratio = devicePixelRatioF();
    // Example: a 298 by 24 row at ratio 2 needs a 596 by 48 image.
    const QSize pixels = (QSizeF(ARect.size()) * ratio).toSize();
    // The image is reused and reallocated only when the size changes.
    if (FRowImage.size() != pixels) {
        FRowImage = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        FRowImage.setDevicePixelRatio(ratio);
    }
    // Cleared so the previous row's pixels do not show through; Paint has already filled the
    // background.
    FRowImage.fill(Qt::transparent);
    {
        // The painter ends at the closing brace, before the image is drawn.
        QPainter painter(&FRowImage);
        AEditor->render(&painter);
    }
    ACanvas.drawImage(ARect.topLeft(), FRowImage);
}

bool TCustomComplexList::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The pointer on the live editor is on no hot row.
    if (AWatched == FSelectEditor && AEvent->type() == QEvent::Enter)
        HandleExceptions([this] { SetHotItem(-1); });
    // Every event still goes on to the base, so the editor gets it.
    return TBaseComplexList::eventFilter(AWatched, AEvent);
}

void TCustomComplexList::SelectByKey(int AIndex) {
    // Keys on an empty list do nothing.
    if (Count() == 0)
        return;
    // Example: Down on the last row selects the last row again and keeps it in view.
    TComplexItem* item = Items(std::clamp(AIndex, 0, Count() - 1));
    SetSelected(item);
    MakeVisible(item);
}

int TCustomComplexList::PageTarget(int ADirection) const {
    const int current = ItemIndex();
    // With nothing selected, a page key selects the first row.
    if (current < 0)
        return 0;
    const TComplexItem& item = *FList[current];
    // Example: client height 200 and a row at top 49 with height 24 give a page of 176, so Page
    // Down looks at FirstRowBelow(225).
    const int page = std::max(1, ClientRect().height() - item.FOldHeight);
    const int target =
        FirstRowBelow(ADirection > 0 ? item.FOldTop + page : std::max(0, item.FOldTop - page));
    const int clamped = std::clamp(target, 0, Count() - 1);
    // A row taller than the page would find itself, so the key steps one row instead; SelectByKey
    // clamps a step past either end.
    return clamped == current ? current + ADirection : clamped;
}

void TCustomComplexList::keyPressEvent(QKeyEvent* AEvent) {
    HandleExceptions([&] {
        // Any modifier other than the keypad one sends the key to the base, so Shift+Down is not
        // handled here.
        if (AEvent->modifiers() & ~Qt::KeypadModifier) {
            TBaseComplexList::keyPressEvent(AEvent);
            return;
        }
        const int current = ItemIndex();
        switch (AEvent->key()) {
        case Qt::Key_Up:
            // With nothing selected, both Up and Down select the first row.
            SelectByKey(current < 0 ? 0 : current - 1);
            break;
        case Qt::Key_Down:
            SelectByKey(current < 0 ? 0 : current + 1);
            break;
        case Qt::Key_Home:
            SelectByKey(0);
            break;
        case Qt::Key_End:
            // On an empty list this is -1, and SelectByKey returns early.
            SelectByKey(Count() - 1);
            break;
        case Qt::Key_PageUp:
            SelectByKey(PageTarget(-1));
            break;
        case Qt::Key_PageDown:
            SelectByKey(PageTarget(1));
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ActivateSelected();
            break;
        default:
            // Keys not handled are passed on without being accepted here.
            TBaseComplexList::keyPressEvent(AEvent);
            return;
        }
        AEvent->accept();
    });
}

void TCustomComplexList::focusInEvent(QFocusEvent* AEvent) {
    HandleExceptions([&] {
        TBaseComplexList::focusInEvent(AEvent);
        ComplexListFocusRow(this);
    });
}

void TCustomComplexList::FocusChanged(QWidget* AOld, QWidget* ANew) {
    const auto within = [this](QWidget* AWidget) {
        return AWidget && (AWidget == this || isAncestorOf(AWidget));
    };
    // Only a move across the list's boundary matters; the frame's place is the same whether the
    // list or its editor has the focus.
    if (within(AOld) != within(ANew))
        UpdateFocusFrame();
}

void TCustomComplexList::mousePressEvent(QMouseEvent* AEvent) {
    HandleExceptions([&] {
        // Focus comes first so FocusWithin holds when the selection repaints. A left click on
        // empty space clears the selection; other buttons only focus.
        setFocus(Qt::MouseFocusReason);
        if (AEvent->button() == Qt::LeftButton)
            SetSelected(ItemAt(AEvent->position().toPoint()));
        TBaseComplexList::mousePressEvent(AEvent);
    });
}

void TCustomComplexList::mouseMoveEvent(QMouseEvent* AEvent) {
    HandleExceptions([&] {
        TComplexItem* item = ItemAt(AEvent->position().toPoint());
        // The pointer over the live editor reaches the list only as the editor's Enter, handled in
        // eventFilter.
        SetHotItem(item ? IndexOf(item) : -1);
        TBaseComplexList::mouseMoveEvent(AEvent);
    });
}

void TCustomComplexList::leaveEvent(QEvent* AEvent) {
    HandleExceptions([&] {
        SetHotItem(-1);
        TBaseComplexList::leaveEvent(AEvent);
    });
}

void TCustomComplexList::wheelEvent(QWheelEvent* AEvent) {
    HandleExceptions([&] {
        const int steps = TakeWheelSteps(AEvent);
        if (steps != 0)
            FVScrollBar->SetPos(FVScrollBar->Pos() - steps * WheelStep);
        AEvent->accept();
    });
}

void TCustomComplexList::resizeEvent(QResizeEvent* AEvent) {
    HandleExceptions([&] {
        TBaseComplexList::resizeEvent(AEvent);
        FVScrollBar->UpdatePlacement();
        UpdateScrollRange();
        // UpdateRange clamps the position without an event; SetPos raises it, so ScrollHandler's
        // FTopPos follows the clamped position.
        FVScrollBar->SetPos(FVScrollBar->Pos());
    });
}

// ---- TOvComplexList ----

TOvComplexList::TOvComplexList(QWidget* AParent, const QString& AName)
    : TCustomComplexList(AParent, AName) {}
