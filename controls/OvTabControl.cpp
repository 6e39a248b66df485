/*
 * Implements a tab strip built from child TOvTab widgets. Each tab registers with its parent
 * TOvTabControl when it is placed, and deregisters when it moves or is destroyed. Display order
 * comes from SortedTabs, which sorts the children by position. Activating a tab deactivates the
 * others and sends accessibility events and OnTabActivate. Painting goes through one TOvTabPainter
 * per control, which draws the background band, each tab, the pointer under the active tab and
 * separators between inactive tabs. Arrow keys, Home, End and window shortcuts move the active
 * tab, all subject to AllowTabActivation.
 */
#include "OvTabControl.h"

#include "OvTabControl.Accessible.h"
#include "uApplication.h"

#include <QEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <limits>

namespace {

constexpr int CaptionPadding = 20;

const QColor BandTop(230, 230, 230);
const QColor BandBottom(239, 239, 239);
const QColor Grey(128, 128, 128);
const QColor SeparatorMiddle(160, 160, 160);
const QColor ActiveTop(255, 114, 0);
const QColor ActiveBottom(225, 75, 2);

void FillVertical(QPainter& AGraphics, const QRect& ARect, const QColor& ATop,
                  const QColor& ABottom) {
    if (ARect.isEmpty())
        return;
    QLinearGradient gradient(0, ARect.top(), 0, ARect.top() + ARect.height());
    gradient.setColorAt(0, ATop);
    gradient.setColorAt(1, ABottom);
    AGraphics.fillRect(ARect, gradient);
}

QRect TabRect(const TOvTab* ATab) {
    // The drawing rectangle is one pixel shorter than the tab.
    return QRect(ATab->Left(), ATab->Top(), ATab->Width(), ATab->Height() - 1);
}

} // namespace

// ---- TOvTab ----

TOvTab::TOvTab(QWidget* AParent, const QString& AName) : TCustomControl(AParent, AName) {
    setFont(CaptionFont());
    // Sets the width for an empty caption: padding only.
    SetWidth(CaptionPadding);
    // A tab created on a control comes after the tabs already there.
    SetLeft(std::numeric_limits<int>::max());
    SetAlign(alLeft);
    // Registers with the parent if the parent is a tab control.
    PlacedOn(AParent);
}

TOvTab::~TOvTab() {
    if (FTabControl)
        FTabControl->UnregisterTab(this);
}

QFont TOvTab::CaptionFont() {
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setPointSize(14);
    return font;
}

void TOvTab::SetActive(bool AValue) {
    if (AValue == FActive)
        return;
    FActive = AValue;
    // Without a parent, only the flag changes: nothing is notified or repainted.
    if (!parentWidget())
        return;
    // Only activation notifies the control. Deactivation just repaints, which keeps TabActivated's
    // SetActive(false) calls from coming back here.
    if (AValue && FTabControl)
        FTabControl->TabActivated(this);
    RepaintParent();
}

void TOvTab::SetCaption(const QString& AValue) {
    if (AValue == FCaption)
        return;
    FCaption = AValue;
    // The width follows the caption's advance in the caption font. For example, a 60-pixel caption
    // gives a tab 80 pixels wide.
    SetWidth(QFontMetrics(CaptionFont()).horizontalAdvance(AValue) + CaptionPadding);
    RepaintParent();
}

void TOvTab::mousePressEvent(QMouseEvent* AEvent) {
    HandleExceptions([&] {
        TCustomControl::mousePressEvent(AEvent);
        if (AEvent->button() == Qt::LeftButton &&
            (!FTabControl || FTabControl->AllowTabActivation()))
            SetActive(true);
    });
}

bool TOvTab::event(QEvent* AEvent) {
    const bool result = TCustomControl::event(AEvent);
    // Reparenting moves the registration to the new parent.
    if (AEvent->type() == QEvent::ParentChange)
        PlacedOn(parentWidget());
    return result;
}

void TOvTab::PlacedOn(QWidget* AParent) {
    auto* control = qobject_cast<TOvTabControl*>(AParent);
    // Leaves the old control first, so one tab is never registered with two controls.
    if (FTabControl && FTabControl != control)
        FTabControl->UnregisterTab(this);
    FTabControl = control;
    FPainter = control ? control->Painter() : nullptr;
    if (control)
        control->RegisterTab(this);
}

void TOvTab::RepaintParent() {
    if (QWidget* parent = parentWidget())
        parent->update();
}

// ---- TOvTabPainter ----

QList<int> TOvTabPainter::SeparatorPositions(const QList<TOvTab*>& ATabs) {
    QList<int> result;
    // Starts as true, so the first tab never gets a separator.
    bool previousActive = true;
    for (const TOvTab* tab : ATabs) {
        // A separator goes at the left edge of a tab only when neither that tab nor the one before
        // it is active. For example, with A active followed by B and C, only C gets one.
        if (!previousActive && !tab->Active())
            result.append(tab->Left());
        previousActive = tab->Active();
    }
    return result;
}

void TOvTabPainter::DrawTabControl(QPainter& AGraphics) {
    const QRect client = FTabControl->rect();
    FillVertical(AGraphics, client, BandTop, BandBottom);
    AGraphics.fillRect(QRect(client.left(), client.bottom(), client.width(), 1), Grey);
    const QList<TOvTab*> tabs = FTabControl->SortedTabs();
    for (TOvTab* tab : tabs)
        DrawTab(tab, AGraphics);
    for (int x : SeparatorPositions(tabs)) {
        // The x positions come from these same tabs, so a matching tab is always found.
        const TOvTab* tab = *std::find_if(tabs.begin(), tabs.end(),
                                          [x](const TOvTab* ATab) { return ATab->Left() == x; });
        const QRect rect = TabRect(tab);
        // Two 1-pixel gradient strokes meet in the middle and leave 4 pixels free at each end. For
        // example, a rectangle 34 high gives strokes 13 pixels long starting at top+4 and top+17.
        const int half = rect.height() / 2;
        FillVertical(AGraphics, QRect(x, rect.top() + 4, 1, half - 4), BandTop, SeparatorMiddle);
        FillVertical(AGraphics, QRect(x, rect.top() + half, 1, half - 4), SeparatorMiddle,
                     BandBottom);
    }
}

void TOvTabPainter::DrawTab(TOvTab* ATab, QPainter& AGraphics) {
    const QRect rect = TabRect(ATab);
    if (ATab->Active()) {
        FillVertical(AGraphics, rect, ActiveTop, ActiveBottom);
        DrawPointer(ATab, AGraphics);
    }
    AGraphics.setFont(TOvTab::CaptionFont());
    AGraphics.setPen(ATab->Active() ? QColor(Qt::black) : Grey);
    AGraphics.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, ATab->Caption());
}

void TOvTabPainter::DrawPointer(TOvTab* ATab, QPainter& AGraphics) {
    const int x = ATab->Left();
    const int b = ATab->Top() + ATab->Height();
    AGraphics.save();
    AGraphics.setRenderHint(QPainter::Antialiasing, false);
    AGraphics.setPen(QPen(Grey, 1));
    AGraphics.setBrush(Qt::NoBrush);
    // A triangle whose apex is 10 pixels above the tab's bottom edge and whose 24-pixel base lies
    // 2 pixels below it.
    const QPoint outline[] = {{x + 15, b - 10}, {x + 3, b + 2}, {x + 27, b + 2}};
    AGraphics.drawPolygon(outline, 3);
    AGraphics.setPen(Qt::NoPen);
    AGraphics.setBrush(Qt::white);
    // Filled as the classic 2D API fills, sampling each pixel at its corner rather than at its
    // centre, so that the grey outline stays visible on both flanks.
    const QPointF fill[] = {{x + 15.5, b - 9.5}, {x + 4.5, b + 2.5}, {x + 26.5, b + 2.5}};
    AGraphics.drawPolygon(fill, 3);
    AGraphics.restore();
}

// ---- TOvTabControl ----

TOvTabControl::TOvTabControl(QWidget* AParent, const QString& AName)
    : TCustomControl(AParent, AName), FPainter(std::make_unique<TOvTabPainter>(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // As a stock tab bar: reached with Tab, not taken by a click.
    setFocusPolicy(Qt::TabFocus);
    SetHeight(35);
    SetAlign(alTop);
    // X11 reports Ctrl+Shift+Tab as Backtab.
    AddShortcut({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
                1);
    AddShortcut({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                 QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
                -1);
}

void TOvTabControl::AddShortcut(const QList<QKeySequence>& AKeys, int ASteps) {
    for (const QKeySequence& key : AKeys) {
        auto* shortcut = new QShortcut(key, this);
        // Window context makes the shortcuts fire wherever the focus is within the window, not
        // only on the control.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, ASteps] { HandleExceptions([&] { StepTab(ASteps, true); }); });
    }
}

TOvTabControl::~TOvTabControl() {
    // The tabs go with the control's children; they must not reach back into it meanwhile.
    for (TOvTab* tab : std::as_const(FTabs)) {
        tab->FTabControl = nullptr;
        tab->FPainter = nullptr;
    }
    FTabs.clear();
}

TOvTab* TOvTabControl::NewTab(const QString& AName) {
    auto* tab = new TOvTab(this, AName);
    tab->SetLeft(std::numeric_limits<int>::max());
    return tab;
}

QList<TOvTab*> TOvTabControl::SortedTabs() const {
    QList<TOvTab*> tabs;
    for (QObject* child : children())
        if (auto* tab = qobject_cast<TOvTab*>(child))
            tabs.append(tab);
    // Stable, so tabs that compare equal keep their order among the children.
    std::stable_sort(tabs.begin(), tabs.end(), TOvTabPositionComparer());
    return tabs;
}

TOvTab* TOvTabControl::ActiveTab() const {
    for (TOvTab* tab : SortedTabs())
        if (tab->Active())
            return tab;
    return nullptr;
}

void TOvTabControl::Paint(QPainter& ACanvas, const QRect&) {
    FPainter->DrawTabControl(ACanvas);
    if (hasFocus())
        if (const TOvTab* tab = ActiveTab())
            DrawFocusFrame(ACanvas, TabRect(tab));
}

void TOvTabControl::StepTab(int ASteps, bool AWrap) {
    const QList<TOvTab*> tabs = SortedTabs();
    if (tabs.isEmpty())
        return;
    const int count = int(tabs.size());
    // −1 when no tab is active. The step then starts from the first tab going forward or the last
    // going backward.
    const int current = int(tabs.indexOf(ActiveTab()));
    int target = current < 0 ? (ASteps > 0 ? 0 : count - 1) : current + ASteps;
    // Shortcuts wrap and arrow keys clamp. For example, with 3 tabs and the first one active, a
    // step of −1 gives (−1 % 3 + 3) % 3 = 2 when wrapping, and 0 when clamped.
    target = AWrap ? (target % count + count) % count : std::clamp(target, 0, count - 1);
    ActivateByKey(tabs[target]);
}

void TOvTabControl::ActivateByKey(TOvTab* ATab) {
    // Every key-driven activation goes through this gate.
    if (!FAllowTabActivation || !ATab)
        return;
    ATab->SetActive(true);
}

void TOvTabControl::keyPressEvent(QKeyEvent* AEvent) {
    HandleExceptions([&] {
        // Any modifier other than the keypad flag sends the key to the base class, which leaves
        // Ctrl+Tab and similar keys to the shortcuts.
        if (AEvent->modifiers() & ~Qt::KeypadModifier) {
            TCustomControl::keyPressEvent(AEvent);
            return;
        }
        const QList<TOvTab*> tabs = SortedTabs();
        switch (AEvent->key()) {
        case Qt::Key_Left:
            StepTab(-1, false);
            break;
        case Qt::Key_Right:
            StepTab(1, false);
            break;
        case Qt::Key_Home:
            // value(0) is nullptr for an empty list, which ActivateByKey ignores.
            ActivateByKey(tabs.value(0));
            break;
        case Qt::Key_End:
            ActivateByKey(tabs.isEmpty() ? nullptr : tabs.last());
            break;
        default:
            TCustomControl::keyPressEvent(AEvent);
            return;
        }
        // Only keys handled here are accepted.
        AEvent->accept();
    });
}

void TOvTabControl::focusInEvent(QFocusEvent* AEvent) {
    HandleExceptions([&] {
        TCustomControl::focusInEvent(AEvent);
        update();
        TabControlFocusTab(this);
    });
}

void TOvTabControl::focusOutEvent(QFocusEvent* AEvent) {
    HandleExceptions([&] {
        TCustomControl::focusOutEvent(AEvent);
        update();
    });
}

void TOvTabControl::RegisterTab(TOvTab* ATab) {
    // Registration is idempotent, so a repeated registration adds no duplicate.
    if (!FTabs.contains(ATab))
        FTabs.append(ATab);
    update();
}

void TOvTabControl::UnregisterTab(TOvTab* ATab) {
    FTabs.removeAll(ATab);
    update();
}

void TOvTabControl::TabActivated(TOvTab* ATab) {
    // SetActive(false) does not call back into TabActivated, so this loop ends after one pass.
    for (TOvTab* tab : std::as_const(FTabs))
        if (tab != ATab)
            tab->SetActive(false);
    TabControlTabActivated(this, ATab);
    if (OnTabActivate)
        OnTabActivate(ATab);
}
