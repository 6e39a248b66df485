#pragma once
// A container panel with a rounded background whose look follows a state: white, a light blue
// gradient when hot or selected, or a custom gradient or glass look. Painted through one
// reusable off-screen image, copied to the screen in one step.
#include "uCustomControl.h"

#include <QImage>
#include <QPainterPath>

enum TItemPanelState { ipsNormal, ipsHot, ipsSelected, ipsCustom };
enum TItemPanelStyle { istGradient, istGlass };

class TCustomItemPanel : public TCustomControl {
    Q_OBJECT

public:
    explicit TCustomItemPanel(QWidget* AParent = nullptr, const QString& AName = {});

    TItemPanelState State() const { return FState; }
    void SetState(TItemPanelState AValue);
    TItemPanelStyle Style() const { return FStyle; }
    void SetStyle(TItemPanelStyle AValue);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor AValue);
    TColor GradientBegin() const { return FGradientBegin; }
    void SetGradientBegin(TColor AValue);
    TColor GradientEnd() const { return FGradientEnd; }
    void SetGradientEnd(TColor AValue);

    // Draws the background of a panel of ASize in the given look onto ACanvas.
    static void DrawBackground(QPainter& ACanvas, const QSize& ASize, TItemPanelState AState,
                               TItemPanelStyle AStyle, TColor ABorder, TColor ABegin, TColor AEnd);
    // The rounded rectangle every look fills and outlines.
    static QPainterPath RoundedRect(qreal AX, qreal AY, qreal AWidth, qreal AHeight);

protected:
    void Paint(QPainter& ACanvas, const QRect& AClipRect) override;

private:
    QImage FBuf; // the off-screen image, kept at the panel's size
    int FPainting = 0;
    TItemPanelState FState = ipsNormal;
    TItemPanelStyle FStyle = istGradient;
    TColor FBorderColor = 0;
    TColor FGradientEnd = 0;
    TColor FGradientBegin = 0;
};

class TItemPanel : public TCustomItemPanel {
    Q_OBJECT
    Q_PROPERTY(int State READ StateValue WRITE SetStateValue)
    Q_PROPERTY(int Style READ StyleValue WRITE SetStyleValue)
    Q_PROPERTY(int BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int GradientBegin READ GradientBegin WRITE SetGradientBegin)
    Q_PROPERTY(int GradientEnd READ GradientEnd WRITE SetGradientEnd)

public:
    using TCustomItemPanel::TCustomItemPanel;

private:
    int StateValue() const { return State(); }
    void SetStateValue(int AValue) { SetState(TItemPanelState(AValue)); }
    int StyleValue() const { return Style(); }
    void SetStyleValue(int AValue) { SetStyle(TItemPanelStyle(AValue)); }
};
