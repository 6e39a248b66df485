/*
 * Wraps Qt's tool bar, tab widget and tree widget as components. The tool bar holds the caption,
 * size and image settings and pushes them to every tool button through ApplyLook whenever one
 * changes or a button joins. Buttons take their icons from the bar's image list by index, and a
 * click goes to OnClick or the linked action. A tab sheet adds itself as a tab of its page control
 * when built and keeps that tab's text and tip in step through PageIndex. The list view rebuilds
 * its whole header each time its column collection emits Changed.
 */
#include "uComCtrls.h"

#include "uApplication.h"
#include "uExtCtrls.h"
#include "uFocus.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTabBar>

TToolBar::TToolBar(QWidget* AParent, const QString& AName) : QToolBar(AParent), TComponent(this) {
    setObjectName(AName);
    setMovable(false);
    setFloatable(false);
}

void TToolBar::SetShowCaptions(bool AValue) {
    FShowCaptions = AValue;
    for (TToolButton* button : Buttons())
        ApplyLook(button);
}

void TToolBar::SetButtonWidth(int AValue) {
    FButtonWidth = AValue;
    for (TToolButton* button : Buttons())
        ApplyLook(button);
}

void TToolBar::SetButtonHeight(int AValue) {
    FButtonHeight = AValue;
    for (TToolButton* button : Buttons())
        ApplyLook(button);
}

void TToolBar::SetImages(TImageList* AValue) {
    FImages = AValue;
    // A null list leaves the icon size as it was; the buttons refreshed below then show no icons.
    if (AValue)
        setIconSize(QSize(AValue->Width(), AValue->Height()));
    for (TToolButton* button : Buttons())
        button->UpdateImage();
}

// addWidget wraps each widget in an action, so buttons are found through the bar's actions, in
// their order; other widgets on the bar are skipped.
QList<TToolButton*> TToolBar::Buttons() const {
    QList<TToolButton*> result;
    for (QAction* action : actions())
        if (auto* button = qobject_cast<TToolButton*>(widgetForAction(action)))
            result.append(button);
    return result;
}

void TToolBar::AddButton(TToolButton* AButton) {
    addWidget(AButton);
    ApplyLook(AButton);
}

void TToolBar::ApplyLook(TToolButton* AButton) const {
    // A separator keeps the width SetStyle gave it.
    if (AButton->Style() == TToolButton::tbsSeparator)
        return;
    AButton->setToolButtonStyle(FShowCaptions ? Qt::ToolButtonTextBesideIcon
                                              : Qt::ToolButtonIconOnly);
    if (FShowCaptions) {
        // The design width is the least: a longer (translated) caption widens the button.
        AButton->setFixedHeight(FButtonHeight);
        AButton->setMinimumWidth(FButtonWidth);
        AButton->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        // Without captions each button is exactly the design size, 23 by 22 pixels unless changed.
        AButton->setFixedSize(FButtonWidth, FButtonHeight);
    }
}

TToolButton::TToolButton(TToolBar* AToolBar, const QString& AName, const QString& ACaption,
                         int AImageIndex)
    : QToolButton(AToolBar), TComponent(this), TActionClient(this), FToolBar(AToolBar),
      FImageIndex(AImageIndex) {
    setObjectName(AName);
    setText(ACaption);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [this] { HandleExceptions([this] { Clicked(); }); });
    if (AToolBar)
        AToolBar->AddButton(this);
    // Runs after joining the bar, since the icon comes from FToolBar's image list; with no bar the
    // icon stays empty.
    UpdateImage();
}

bool TToolButton::IsStored(const char* APropName) const {
    // A property the linked action supplies is not stored with the button; every property is
    // stored while no action is linked.
    return !(IsLinked() && IsActionProperty(APropName));
}

void TToolButton::SetImageIndex(int AValue) {
    FImageIndex = AValue;
    UpdateImage();
}

void TToolButton::SetStyle(TToolButtonStyle AValue, int ASeparatorWidth) {
    FStyle = AValue;
    setCheckable(AValue == tbsCheck);
    if (AValue == tbsSeparator) {
        // A separator is a disabled gap that takes no focus, so it neither clicks nor sits in the
        // tab order.
        setEnabled(false);
        setFocusPolicy(Qt::NoFocus);
        setFixedWidth(ASeparatorWidth);
    } else if (FToolBar) {
        FToolBar->ApplyLook(this);
    }
}

void TToolButton::ActionChanged(TAction& AAction) {
    setText(AAction.Caption());
    setToolTip(AAction.Hint());
    setEnabled(AAction.isEnabled());
    setVisible(AAction.isVisible());
    // An action without an image (negative index) leaves the button's own picture.
    if (AAction.ImageIndex() >= 0)
        SetImageIndex(AAction.ImageIndex());
}

void TToolButton::keyPressEvent(QKeyEvent* AEvent) {
    if (!ClickOnEnter(*this, *AEvent))
        QToolButton::keyPressEvent(AEvent);
}

void TToolButton::paintEvent(QPaintEvent* AEvent) {
    QToolButton::paintEvent(AEvent);
    PaintFocusFrame(*this);
}

void TToolButton::UpdateImage() {
    TImageList* images = FToolBar ? FToolBar->Images() : nullptr;
    // No bar, no image list or a negative index gives an empty icon; index 3 with a list set shows
    // the list's icon 3.
    setIcon(images && FImageIndex >= 0 ? images->Icon(FImageIndex) : QIcon());
}

void TToolButton::Clicked() {
    // OnClick takes precedence: with both set, the linked action is not executed.
    if (OnClick)
        OnClick(this);
    else
        ExecuteAction();
}

namespace {

// The tabs of a page control; the current one wears the focus frame while the bar has the
// focus (the style's own mark is too faint to see).
class TPageTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void paintEvent(QPaintEvent* AEvent) override {
        QTabBar::paintEvent(AEvent);
        // currentIndex() is -1 while there are no tabs, and then there is nothing to frame.
        if (hasFocus() && currentIndex() >= 0) {
            QPainter painter(this);
            DrawFocusFrame(painter, tabRect(currentIndex()));
        }
    }
};

} // namespace

TPageControl::TPageControl(QWidget* AParent, const QString& AName)
    : QTabWidget(AParent), TComponent(this) {
    setObjectName(AName);
    // Replaced in the constructor, before any sheet can add its tab.
    setTabBar(new TPageTabBar(this));
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (OnChange)
            HandleExceptions([this] { OnChange(this); });
    });
}

TTabSheet* TPageControl::Pages(int AIndex) const {
    // Null for an index out of range or a page that is not a TTabSheet.
    return qobject_cast<TTabSheet*>(widget(AIndex));
}

TTabSheet* TPageControl::ActivePage() const {
    return qobject_cast<TTabSheet*>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet* APage) {
    setCurrentWidget(APage);
}

TTabSheet::TTabSheet(TPageControl* APageControl, const QString& AName, const QString& ACaption)
    : QWidget(APageControl), TComponent(this), FPageControl(APageControl), FCaption(ACaption) {
    setObjectName(AName);
    if (APageControl)
        APageControl->addTab(this, ACaption);
}

void TTabSheet::SetCaption(const QString& AValue) {
    FCaption = AValue;
    // The caption is kept even when the sheet is not, or no longer, a page, where the index is -1.
    if (int index = PageIndex(); index >= 0)
        FPageControl->setTabText(index, AValue);
}

void TTabSheet::SetHint(const QString& AValue) {
    setToolTip(AValue);
    if (int index = PageIndex(); index >= 0)
        FPageControl->setTabToolTip(index, AValue);
}

int TTabSheet::PageIndex() const {
    // indexOf takes a non-const pointer; the result is -1 when there is no control or the control
    // no longer holds the sheet.
    return FPageControl ? FPageControl->indexOf(const_cast<TTabSheet*>(this)) : -1;
}

void TListColumn::SetCaption(const QString& AValue) {
    FCaption = AValue;
    // Each change tells the owning collection, whose Changed signal makes the list view rebuild
    // its header.
    emit FCollection.Changed();
}

void TListColumn::SetWidth(int AValue) {
    FWidth = AValue;
    emit FCollection.Changed();
}

TListColumn* TListColumns::Items(int AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? FItems[size_t(AIndex)].get() : nullptr;
}

TListColumn* TListColumns::Add(const QString& ACaption, int AWidth) {
    // Each column lives in its own heap block, so the pointer returned stays valid as the vector
    // grows, until Clear destroys it.
    FItems.push_back(std::make_unique<TListColumn>(*this, ACaption, AWidth));
    emit Changed();
    return FItems.back().get();
}

void TListColumns::Clear() {
    FItems.clear();
    emit Changed();
}

TListView::TListView(QWidget* AParent, const QString& AName)
    : QTreeWidget(AParent), TComponent(this), FColumns(new TListColumns(this)) {
    setObjectName(AName);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    connect(FColumns, &TListColumns::Changed, this, &TListView::ColumnsChanged);
    // Sets the header from the still empty collection, so the view starts with no columns.
    ColumnsChanged();
}

QTreeWidgetItem* TListView::AddItem(const QStringList& ATexts) {
    return new QTreeWidgetItem(this, ATexts);
}

void TListView::ColumnsChanged() {
    QStringList captions;
    for (int i = 0; i < FColumns->Count(); ++i)
        captions.append(FColumns->Items(i)->Caption());
    // The whole header is rebuilt each time: columns "Name" of width 120 and "Size" of width 50
    // give two columns with those labels and widths.
    setColumnCount(int(captions.size()));
    setHeaderLabels(captions);
    for (int i = 0; i < FColumns->Count(); ++i)
        setColumnWidth(i, FColumns->Items(i)->Width());
}
