#pragma once
// The common base of the custom controls: a widget that is a component, publishes the
// properties every control shares and paints itself through one hook.
//
// Align places a control along an edge of its parent (or over what is left), in the order
// top, bottom, left, right, client; controls with the same alignment line up by their position,
// ties by creation order. It arranges controls that no Qt layout manages.
#include "uComponents.h"
#include "uFocus.h"

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <functional>

class QPainter;
class QWheelEvent;

// The sender argument of the controls' events.
using TEventSender = TObject*;

// A colour as the control properties give it: red in the lowest byte, then green, then blue.
using TColor = int;
// The opaque colour ABGR holds (its red, green and blue bytes).
QColor ColorOf(TColor AColor);
// The value of AColor as a TColor (alpha is dropped).
TColor ToTColor(const QColor& AColor);

class TCustomControl : public QWidget, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(bool AlignWithMargins READ AlignWithMargins WRITE SetAlignWithMargins)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

public:
    enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
    Q_ENUM(TAlign)

    explicit TCustomControl(QWidget* AParent = nullptr, const QString& AName = {});
    ~TCustomControl() override;

    int Left() const { return x(); }
    // Positions are kept within what a widget can take, so the largest integer means "after
    // everything" for aligned controls.
    void SetLeft(int AValue);
    int Top() const { return y(); }
    void SetTop(int AValue);
    int Width() const { return width(); }
    void SetWidth(int AValue);
    int Height() const { return height(); }
    void SetHeight(int AValue);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // The control's own flag, whether or not its parent is shown.
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool AValue) { setVisible(AValue); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool AValue) { setEnabled(AValue); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign AValue);
    // Keeps Margins around the control when it is aligned.
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool AValue);
    QMargins Margins() const { return FMargins; }
    void SetMargins(const QMargins& AValue);
    // The background colour the control paints (the palette's window colour until set).
    QColor Color() const;
    void SetColor(const QColor& AValue);

    // Redraws the control at once (not deferred to the event loop).
    void Repaint() { repaint(); }
    // The area the control paints its content in.
    virtual QRect ClientRect() const { return rect(); }

    // Raised when the control receives and loses the keyboard focus.
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    // Raised when the mouse pointer enters and leaves the control.
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // Arranges the aligned controls on AParent (run on their changes and the parent's resize).
    static void AlignControls(QWidget* AParent);

protected:
    // Paints the control; AClipRect bounds the area that needs painting. Does nothing here.
    virtual void Paint(QPainter& ACanvas, const QRect& AClipRect);
    // Whole wheel steps in AEvent and the turns left over from earlier events, positive away
    // from the user (up); what is less than a step is kept for the next event.
    int TakeWheelSteps(const QWheelEvent* AEvent);
    // The steps that raise OnEnter and OnExit.
    virtual void DoEnter();
    virtual void DoExit();

    void paintEvent(QPaintEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

private:
    void Realign();

    TAlign FAlign = alNone;
    bool FAlignWithMargins = false;
    QMargins FMargins{3, 3, 3, 3};
    QColor FColor;
    int FWheelRest = 0;
};

using TAlign = TCustomControl::TAlign;
