#pragma once
// The strip of page tabs: a light grey band with one text tab per page; the active tab is
// filled orange and carries a small white notch pointing up from the page below. Each tab is a
// control of its own, aligned to the left of the tab control, that draws nothing; the tab
// control draws the band and all tabs in one pass through its painter.
//
// Keyboard: Ctrl+Tab and Ctrl+Page Down activate the next tab, Ctrl+Shift+Tab and Ctrl+Page Up
// the previous one (both wrap around) from anywhere in the window; with the focus on the tab
// control, Left, Right, Home and End move between the tabs. The active tab wears the focus
// frame while the control has the focus.
#include "uCustomControl.h"

#include <QFont>
#include <QList>
#include <memory>

class QPainter;
class TOvTabControl;
class TOvTabPainter;

class TOvTab : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    // Placed on ATabControl (and registered with it) when it is one.
    explicit TOvTab(QWidget* AParent = nullptr, const QString& AName = {});
    ~TOvTab() override;

    bool Active() const { return FActive; }
    // True activates the tab (the others become inactive, OnTabActivate is raised); false only
    // clears the flag.
    void SetActive(bool AValue);
    QString Caption() const { return FCaption; }
    // A new caption resizes the tab to the caption's width plus 20 pixels.
    void SetCaption(const QString& AValue);

    // The tab control the tab is placed on, or none.
    TOvTabControl* TabControl() const { return FTabControl; }
    TOvTabPainter* Painter() const { return FPainter; }

    // The caption font: Trebuchet MS, 14 points (or what the system substitutes).
    static QFont CaptionFont();

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

private:
    friend class TOvTabControl;
    void PlacedOn(QWidget* AParent);
    void RepaintParent();

    QString FCaption;
    TOvTabPainter* FPainter = nullptr;    // the painter of the control the tab is on; not owned
    TOvTabControl* FTabControl = nullptr; // the control the tab is registered with; not owned
    bool FActive = false;
};

// The event raised when a tab becomes active, with that tab.
using TTabActivateEvent = std::function<void(TOvTab* Tab)>;

// Draws a tab control: the band, the bottom line, the tabs with their captions, the active
// tab's gradient and notch, and the separators between two inactive tabs.
class TOvTabPainter {
public:
    explicit TOvTabPainter(TOvTabControl* ATabControl) : FTabControl(ATabControl) {}

    void DrawTabControl(QPainter& AGraphics);
    void DrawTab(TOvTab* ATab, QPainter& AGraphics);
    void DrawPointer(TOvTab* ATab, QPainter& AGraphics);
    // The x positions of the separators DrawTabControl draws, for the tabs in their order.
    static QList<int> SeparatorPositions(const QList<TOvTab*>& ATabs);

private:
    TOvTabControl* FTabControl; // not owned
};

// Orders tabs by their left position.
struct TOvTabPositionComparer {
    static int Compare(const TOvTab* ALeft, const TOvTab* ARight) {
        return ALeft->Left() - ARight->Left();
    }
    bool operator()(const TOvTab* ALeft, const TOvTab* ARight) const {
        return Compare(ALeft, ARight) < 0;
    }
};

class TOvTabControl : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(bool AllowTabActivation READ AllowTabActivation WRITE SetAllowTabActivation)

public:
    explicit TOvTabControl(QWidget* AParent = nullptr, const QString& AName = {});
    ~TOvTabControl() override;

    // Creates a tab on the control, to the right of all existing tabs, and returns it.
    TOvTab* NewTab(const QString& AName = {});
    // The registered tabs, in registration order.
    const QList<TOvTab*>& Tabs() const { return FTabs; }
    // The tabs placed on the control, ordered by their left position.
    QList<TOvTab*> SortedTabs() const;
    TOvTab* ActiveTab() const;
    TOvTabPainter* Painter() const { return FPainter.get(); }

    bool AllowTabActivation() const { return FAllowTabActivation; }
    void SetAllowTabActivation(bool AValue) { FAllowTabActivation = AValue; }

    // Activates the tab ASteps places from the active one, in their order on the control; with
    // AWrap past the last comes the first. Does nothing while AllowTabActivation is off.
    void StepTab(int ASteps, bool AWrap);

    TTabActivateEvent OnTabActivate;

protected:
    void Paint(QPainter& ACanvas, const QRect& AClipRect) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    friend class TOvTab;
    void RegisterTab(TOvTab* ATab);
    void UnregisterTab(TOvTab* ATab);
    void TabActivated(TOvTab* ATab);
    // Activates ATab as a click would (unless activation is off) and scrolls nothing.
    void ActivateByKey(TOvTab* ATab);
    void AddShortcut(const QList<QKeySequence>& AKeys, int ASteps);

    std::unique_ptr<TOvTabPainter> FPainter;
    QList<TOvTab*> FTabs; // not owned
    bool FAllowTabActivation = true;
};
