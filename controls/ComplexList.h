#pragma once
// A vertically scrolling list of variable-height rows that owns no row controls. For each row
// and state it asks its owner for an editor widget: normal and hot rows are rendered from that
// widget into the row's rectangle, and the selected row's editor is placed, live, over its row,
// so only the selected row takes input. Three editors serve any number of rows.
//
// Keyboard: Tab reaches the list and then the selected row's editor; Up, Down, Home, End,
// Page Up and Page Down move the selection and scroll it into view; Return raises
// OnActivateItem. While the focus is in the list, the selected row wears a focus frame.
#include "uCustomControl.h"

#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QScrollBar;
class TCustomComplexList;

enum TComplexListItemState { isNormal, isHot, isSelected };
// The texts that tell assistive technology what a row is.
enum TComplexItemText { ictName, ictDescription };

// One row. Data and DataIntf are the caller's; the row does not own what Data points to.
class TComplexItem {
public:
    explicit TComplexItem(TCustomComplexList* AList) : FList(AList) {}

    TCustomComplexList* List() const { return FList; }
    void* Data() const { return FData; }
    void SetData(void* AValue) { FData = AValue; }
    const std::shared_ptr<void>& DataIntf() const { return FDataIntf; }
    void SetDataIntf(std::shared_ptr<void> AValue) { FDataIntf = std::move(AValue); }
    // The row's position in its list; writing moves it there (clamped to the list).
    int Index() const;
    void SetIndex(int AValue);
    // The row is the list's selected row; writing true selects it, false clears the selection.
    bool Selected() const;
    void SetSelected(bool AValue);
    // Refreshes the row: asks its height anew and repaints it.
    void Update();

    // The row's cached geometry in content coordinates.
    int OldTop() const { return FOldTop; }
    int OldHeight() const { return FOldHeight; }

private:
    friend class TCustomComplexList;
    TCustomComplexList* FList; // the owning list; not owned
    void* FData = nullptr;     // not owned
    std::shared_ptr<void> FDataIntf;
    int FOldHeight = -1; // none yet: the first refresh lays the row out
    int FOldTop = 0;
};

// The scroll bar of a control, driven as the system bar of a window: range Min to Max, a page,
// and a position kept within Min and Max - PageSize + 1. It is shown at the control's right
// (vertical) or bottom edge only while there is something to scroll.
class TControlScrollBar : public QObject, public TComponent {
    Q_OBJECT

public:
    enum TKind { sbHorizontal, sbVertical };

    TControlScrollBar(QWidget* AControl, TKind AKind);

    TKind Kind() const { return FKind; }
    int Max() const { return FMax; }
    void SetMax(int AValue);
    int Min() const { return FMin; }
    void SetMin(int AValue);
    int Pos() const { return FPos; }
    // Applies the position rule, moves the bar and raises OnChangePosition.
    void SetPos(int AValue);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int AValue);
    int LineSize() const { return FLineSize; }
    void SetLineSize(int AValue);
    // Shown now: the range is larger than the page.
    bool IsShown() const;
    // The width (vertical) or height (horizontal) the bar takes from the control while shown.
    int Extent() const;
    // Places the bar along its edge of the control (run when the control is resized).
    void UpdatePlacement();
    QScrollBar* Bar() const { return FBar; }

    TNotifyEvent OnChangePosition;

private:
    void UpdateRange();

    QWidget* FControl; // not owned
    TKind FKind;
    QScrollBar* FBar; // owned by FControl through the QObject tree
    int FMax = 0;
    int FMin = 0;
    int FPos = 0;
    int FPageSize = 1;
    int FLineSize = 1;
    bool FSetting = false;
};

// Event types; the first argument is the list.
using TOnGetEditor =
    std::function<QWidget*(TEventSender Sender, TComplexItem* AItem, TComplexListItemState AState)>;
using TOnCloseEditor =
    std::function<void(TEventSender Sender, TComplexItem* AItem, QWidget* AEditor)>;
using TOnGetItemHeight =
    std::function<int(TEventSender Sender, TComplexItem* AItem, TComplexListItemState AState)>;
// AItem none asks for the texts of the list itself.
using TOnGetItemText =
    std::function<QString(TEventSender Sender, TComplexItem* AItem, TComplexItemText AText)>;
// Orders two rows: negative, zero or positive.
using TComplexItemComparer = std::function<int(TComplexItem* ALeft, TComplexItem* ARight)>;

class TBaseComplexList : public TCustomControl {
    Q_OBJECT

public:
    using TCustomControl::TCustomControl;
};

class TCustomComplexList : public TBaseComplexList {
    Q_OBJECT

public:
    static constexpr int DefaultItemHeight = 24;
    static constexpr int WheelStep = 24;
    // The width of the focus frame around the selected row, drawn over its editor's edge.
    static constexpr int FocusFrameWidth = 2;

    explicit TCustomComplexList(QWidget* AParent = nullptr, const QString& AName = {});
    ~TCustomComplexList() override;

    int Count() const { return int(FList.size()); }
    TComplexItem* Items(int AIndex) const;
    int IndexOf(const TComplexItem* AItem) const;

    TComplexItem* Add(void* AData = nullptr);
    TComplexItem* Insert(int AIndex);
    void Remove(TComplexItem* AItem);
    void Delete(int AIndex);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }
    void Sort(const TComplexItemComparer& AComparer);
    TComplexItem* Find(const void* AData) const;
    TComplexItem* Find(const std::shared_ptr<void>& ADataIntf) const;
    bool CanFocus() const { return true; }

    int ItemIndex() const;
    void SetItemIndex(int AValue);
    TComplexItem* Selected() const { return FSelItem; }
    void SetSelected(TComplexItem* AValue);
    int HotItem() const { return FHotItem; }
    int TopItem() const { return FTopItem; }
    int TopPos() const { return FTopPos; }
    // The live editor placed over the selected row, or none.
    QWidget* SelectEditor() const { return FSelectEditor; }
    TControlScrollBar* VScrollBar() const { return FVScrollBar.get(); }

    // The state a row is painted in and the rectangle it takes in the window.
    TComplexListItemState ItemState(const TComplexItem* AItem) const;
    QRect ItemRect(const TComplexItem* AItem) const;
    // The row under the window point APos, or none.
    TComplexItem* ItemAt(const QPoint& APos) const;
    // The client area: the window without the scroll bar.
    QRect ClientRect() const override;
    int ContentHeight() const;
    // Scrolls as little as needed to show the whole of AItem (its top when it is higher than
    // the window).
    void MakeVisible(const TComplexItem* AItem);
    // The keyboard focus is on the list or inside the selected row's editor.
    bool FocusWithin() const;
    // What OnGetItemText answers for AItem (none: for the list itself), or nothing.
    QString ItemText(TComplexItem* AItem, TComplexItemText AText) const;
    // Raises OnActivateItem for the selected row, if there is one.
    void ActivateSelected();

    TOnGetEditor OnGetEditor;
    TOnCloseEditor OnCloseEditor;
    TOnGetItemHeight OnGetItemHeight;
    TNotifyEvent OnSelectItem;
    TNotifyEvent OnScrollList;
    // Return on the list (or the accessible press action of a row): do what a double click
    // on the selected row does.
    TNotifyEvent OnActivateItem;
    TOnGetItemText OnGetItemText;

protected:
    void Paint(QPainter& ACanvas, const QRect& AClipRect) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    friend class TComplexItem;

    int ItemHeight(const TComplexItem* AItem) const;
    void LayoutFrom(int AIndex);
    void UpdateScrollRange();
    void FullRelayout();
    void RefreshItem(TComplexItem* AItem);
    void RefreshIndex(int AIndex);
    void ScrollHandler(TEventSender ASender);
    // The first row whose bottom lies below the content coordinate APos (Count() when none).
    int FirstRowBelow(int APos) const;
    void SelectItem(TComplexItem* AItem);
    void CloseEditor(TComplexItem* AItem);
    void SetHotItem(int AIndex);
    void MoveItem(TComplexItem* AItem, int AIndex);
    bool IsVisible(const QRect& ARect) const;
    void RenderEditor(QPainter& ACanvas, QWidget* AEditor, const QRect& ARect);
    void PlaceEditor(QWidget* AEditor);
    // Puts the editor's focusable controls right after the list in the window's tab order.
    void PlaceEditorInTabOrder(QWidget* AEditor);
    // Selects row AIndex (clamped to the list) and scrolls it into view.
    void SelectByKey(int AIndex);
    // The row a page up (ADirection -1) or down (+1) from the selected one.
    int PageTarget(int ADirection) const;
    void FocusChanged(QWidget* AOld, QWidget* ANew);
    // Puts the focus frame round the selected row (round the list when nothing is selected)
    // while the focus is in the list, and takes it away otherwise.
    void UpdateFocusFrame();

    int FTopPos = 0;
    int FTopItem = 0;
    int FHotItem = -1;
    TComplexItem* FSelItem = nullptr; // one of FList, or none
    QPointer<QWidget> FSelectEditor;  // the live editor; not owned
    QPointer<QWidget> FEditorHome;    // the live editor's parent before it was placed here
    std::vector<std::unique_ptr<TComplexItem>> FList;
    int FLeftMargin = 1;
    int FTopMargin = 1;
    int FRightMargin = 1;
    std::unique_ptr<TControlScrollBar> FVScrollBar;
    int FUpdateCount = 0;
    QImage FRowImage; // reused to render normal and hot rows from their editors
    // Draws the focus frame above the live editor, which fills its row; owned through the
    // QObject tree.
    QWidget* FFocusFrame;
};

class TOvComplexList : public TCustomComplexList {
    Q_OBJECT
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)

public:
    explicit TOvComplexList(QWidget* AParent = nullptr, const QString& AName = {});

    bool TabStop() const { return focusPolicy() == Qt::StrongFocus; }
    void SetTabStop(bool AValue) { setFocusPolicy(AValue ? Qt::StrongFocus : Qt::ClickFocus); }
};
