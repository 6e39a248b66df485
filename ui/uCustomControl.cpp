/*
 * Gives custom controls their geometry, colour, wheel and focus handling and arranges aligned
 * siblings. Every setter that moves, sizes or aligns a control calls Realign, which attaches one
 * TAlignWatcher to the parent when the control is aligned and then runs AlignControls over the
 * parent's aligned, visible children. AlignControls fills the parent's contents rectangle edge by
 * edge: top, bottom, left, right, then client. gAligning keeps the geometry changes of a pass from
 * starting a nested pass over the same parent.
 */
#include "uCustomControl.h"

#include "uApplication.h"

#include <QEvent>
#include <QLayout>
#include <QPaintEvent>
#include <QWheelEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int MaxCoordinate = QWIDGETSIZE_MAX;

int ClampCoordinate(int AValue) {
    // Positions are held within plus or minus QWIDGETSIZE_MAX before they reach move or
    // setGeometry.
    return std::clamp(AValue, -MaxCoordinate, MaxCoordinate);
}

// Watches a parent with aligned controls and arranges them again when it is resized or a child
// is taken off it.
class TAlignWatcher : public QObject {
public:
    explicit TAlignWatcher(QWidget* AParent) : QObject(AParent) {
        // The watcher is the parent's child, so it is destroyed with the parent.
        AParent->installEventFilter(this);
    }

    static void Attach(QWidget* AParent) {
        const QObjectList& children = AParent->children();
        // At most one watcher per parent, however many aligned controls it holds.
        if (std::none_of(children.begin(), children.end(), [](QObject* AChild) {
                return dynamic_cast<TAlignWatcher*>(AChild) != nullptr;
            }))
            new TAlignWatcher(AParent);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        // A resize changes the space to share, and a removed child leaves a gap; returning false
        // lets the parent still receive every event.
        if (AEvent->type() == QEvent::Resize || AEvent->type() == QEvent::ChildRemoved)
            HandleExceptions(
                [&] { TCustomControl::AlignControls(static_cast<QWidget*>(AWatched)); });
        return false;
    }
};

// Whether ALayout or one of its nested layouts holds AWidget.
bool InLayout(const QLayout* ALayout, const QWidget* AWidget) {
    if (!ALayout)
        return false;
    for (int i = 0; i < ALayout->count(); ++i) {
        QLayoutItem* item = ALayout->itemAt(i);
        // Recurses into nested layouts; a control that a Qt layout manages is left to that layout.
        if (item->widget() == AWidget || InLayout(item->layout(), AWidget))
            return true;
    }
    return false;
}

// Parents being arranged now: the geometry changes made meanwhile must not start another pass.
QList<QWidget*> gAligning;

} // namespace

QColor ColorOf(TColor AColor) {
    // Red sits in the low byte: 0x0000FF gives pure red and 0xFF0000 pure blue; ToTColor packs the
    // same way and ignores alpha.
    return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
}

TColor ToTColor(const QColor& AColor) {
    return AColor.red() | (AColor.green() << 8) | (AColor.blue() << 16);
}

TCustomControl::TCustomControl(QWidget* AParent, const QString& AName)
    : QWidget(AParent), TComponent(this) {
    setObjectName(AName);
}

TCustomControl::~TCustomControl() {
    // Whatever was aligned beside this control takes its place.
    if (FAlign != alNone && parentWidget() && !isWindow()) {
        FAlign = alNone;
        AlignControls(parentWidget());
    }
}

void TCustomControl::SetLeft(int AValue) {
    move(ClampCoordinate(AValue), y());
    Realign();
}

void TCustomControl::SetTop(int AValue) {
    move(x(), ClampCoordinate(AValue));
    Realign();
}

// Hidden widgets get their resize events only when shown, so aligning cannot wait for them.
void TCustomControl::SetWidth(int AValue) {
    resize(std::max(0, AValue), height());
    Realign();
}

void TCustomControl::SetHeight(int AValue) {
    resize(width(), std::max(0, AValue));
    Realign();
}

void TCustomControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Negative sizes become 0 and positions are clamped, as in the single setters.
    setGeometry(ClampCoordinate(ALeft), ClampCoordinate(ATop), std::max(0, AWidth),
                std::max(0, AHeight));
    Realign();
}

void TCustomControl::SetAlign(TAlign AValue) {
    if (FAlign == AValue)
        return;
    FAlign = AValue;
    Realign();
}

void TCustomControl::SetAlignWithMargins(bool AValue) {
    FAlignWithMargins = AValue;
    Realign();
}

void TCustomControl::SetMargins(const QMargins& AValue) {
    FMargins = AValue;
    Realign();
}

QColor TCustomControl::Color() const {
    // An invalid colour, as when none was set, falls back to the palette's window colour.
    return FColor.isValid() ? FColor : palette().color(QPalette::Window);
}

void TCustomControl::SetColor(const QColor& AValue) {
    FColor = AValue;
    update();
}

void TCustomControl::Paint(QPainter&, const QRect&) {}

int TCustomControl::TakeWheelSteps(const QWheelEvent* AEvent) {
    // Partial wheel deltas add up: two events of 60 give one step on the second and leave 0; -50
    // gives no step yet and keeps -50 for later.
    FWheelRest += AEvent->angleDelta().y();
    const int steps = FWheelRest / QWheelEvent::DefaultDeltasPerStep;
    FWheelRest -= steps * QWheelEvent::DefaultDeltasPerStep;
    return steps;
}

void TCustomControl::DoEnter() {
    if (OnEnter)
        OnEnter(this);
}

void TCustomControl::DoExit() {
    if (OnExit)
        OnExit(this);
}

void TCustomControl::paintEvent(QPaintEvent* AEvent) {
    // No box from inside a paint: the message waits for the event loop.
    HandleExceptionsLater([&] {
        QPainter painter(this);
        // Clipped to the damaged region, so Paint, which gets only its bounding rectangle, cannot
        // draw outside it.
        painter.setClipRegion(AEvent->region());
        Paint(painter, AEvent->rect());
    });
}

void TCustomControl::focusInEvent(QFocusEvent* AEvent) {
    QWidget::focusInEvent(AEvent);
    HandleExceptions([this] { DoEnter(); });
}

void TCustomControl::focusOutEvent(QFocusEvent* AEvent) {
    QWidget::focusOutEvent(AEvent);
    HandleExceptions([this] { DoExit(); });
}

void TCustomControl::enterEvent(QEnterEvent* AEvent) {
    QWidget::enterEvent(AEvent);
    HandleExceptions([this] {
        if (OnMouseEnter)
            OnMouseEnter(this);
    });
}

void TCustomControl::leaveEvent(QEvent* AEvent) {
    QWidget::leaveEvent(AEvent);
    HandleExceptions([this] {
        if (OnMouseLeave)
            OnMouseLeave(this);
    });
}

void TCustomControl::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    HandleExceptions([this] { Realign(); });
}

void TCustomControl::changeEvent(QEvent* AEvent) {
    QWidget::changeEvent(AEvent);
}

bool TCustomControl::event(QEvent* AEvent) {
    // Qt handles the event first, so realigning sees the new parent or visibility.
    const bool result = QWidget::event(AEvent);
    switch (AEvent->type()) {
    case QEvent::ParentChange:
    // Hidden controls are skipped when aligning, so showing or hiding one, or moving it to another
    // parent, changes the arrangement.
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        HandleExceptions([this] { Realign(); });
        break;
    default:
        break;
    }
    return result;
}

void TCustomControl::Realign() {
    QWidget* parent = parentWidget();
    if (!parent || isWindow())
        return;
    // An unaligned control still realigns the parent, so one that just dropped its alignment frees
    // its place.
    if (FAlign != alNone)
        TAlignWatcher::Attach(parent);
    AlignControls(parent);
}

void TCustomControl::AlignControls(QWidget* AParent) {
    // A parent already being arranged is left alone: the setGeometry calls below raise resize
    // events that lead back here.
    if (!AParent || gAligning.contains(AParent))
        return;
    QList<TCustomControl*> controls;
    for (QObject* child : AParent->children())
        if (auto* control = qobject_cast<TCustomControl*>(child);
            control && control->FAlign != alNone && !control->isHidden() && !control->isWindow() &&
            !InLayout(AParent->layout(), control))
            controls.append(control);
    if (controls.isEmpty())
        return;
    gAligning.append(AParent);
    QRect area = AParent->contentsRect();
    const auto place = [](TCustomControl* AControl, QRect ABounds) {
        if (AControl->FAlignWithMargins)
            ABounds = ABounds.marginsRemoved(AControl->FMargins);
        ABounds.setWidth(std::max(0, ABounds.width()));
        ABounds.setHeight(std::max(0, ABounds.height()));
        // Setting only changed geometry spares controls already in place a resize and a repaint.
        if (AControl->geometry() != ABounds)
            AControl->setGeometry(ABounds);
    };
    const auto outer = [](const TCustomControl* AControl, int ASize, bool AVertical) {
        if (!AControl->FAlignWithMargins)
            return ASize;
        const QMargins& m = AControl->FMargins;
        // The slot a control takes includes its margins: height 20 with top and bottom margins of
        // 2 takes 24 pixels of the area.
        return ASize + (AVertical ? m.top() + m.bottom() : m.left() + m.right());
    };
    const auto ofKind = [&](TAlign AKind, auto AOrder) {
        QList<TCustomControl*> result;
        for (TCustomControl* control : controls)
            if (control->FAlign == AKind)
                result.append(control);
        std::stable_sort(result.begin(), result.end(), AOrder);
        return result;
    };
    // Controls of one kind stack along their edge in their current order, ties keeping child
    // order; top ones are taken highest first.
    for (TCustomControl* c : ofKind(alTop, [](auto*A, auto*B) { return A->y() < B->y(); })) {
        const int h = outer(c, c->height(), true);
        place(c, QRect(area.left(), area.top(), area.width(), h));
        area.setTop(area.top() + h);
    }
    // Bottom ones are taken lowest first, each placed against the bottom edge of what remains.
    for (TCustomControl* c : ofKind(alBottom, [](auto*A, auto*B) { return A->y() > B->y(); })) {
        const int h = outer(c, c->height(), true);
        // QRect's bottom is inclusive, hence the +1: with the area's bottom at 99 and h 20 the
        // slot starts at 80.
        place(c, QRect(area.left(), area.bottom() + 1 - h, area.width(), h));
        area.setBottom(area.bottom() - h);
    }
    for (TCustomControl* c : ofKind(alLeft, [](auto*A, auto*B) { return A->x() < B->x(); })) {
        const int w = outer(c, c->width(), false);
        place(c, QRect(area.left(), area.top(), w, area.height()));
        area.setLeft(area.left() + w);
    }
    for (TCustomControl* c : ofKind(alRight, [](auto*A, auto*B) { return A->x() > B->x(); })) {
        const int w = outer(c, c->width(), false);
        place(c, QRect(area.right() + 1 - w, area.top(), w, area.height()));
        area.setRight(area.right() - w);
    }
    // Client controls keep the parent's child order, and each gets all of the area left over.
    for (TCustomControl* c : ofKind(alClient, [](auto*, auto*) { return false; }))
        place(c, area);
    gAligning.removeOne(AParent);
}
