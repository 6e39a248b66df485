#pragma once
// The base of every page: a frame that is translated, has a title and an icon index, and knows
// its controller through BaseC.
#include "uComponentLayer.h"
#include "uMVP.h"

class TLocalizerNotifier;

class TBaseFrame : public TFrame, public IBaseView {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)

public:
    explicit TBaseFrame(QWidget* AParent = nullptr, const QString& AName = {});
    // Detaches the controller attached through the frame's own BaseC, if any.
    ~TBaseFrame() override;

    QString Title() const { return FTitle; }
    void SetTitle(const QString& AValue) { FTitle = AValue; }
    // The attached controller (not owned); kept by the frame unless a page answers for itself.
    IBaseC* BaseC() const override { return FBaseC; }
    void SetBaseC(IBaseC* AValue) override { FBaseC = AValue; }
    virtual int ImageIndex() const { return -1; }
    // Hook for activating a page; nothing here.
    virtual void SwitchOn() {}

    TLocalizerNotifier* Localizer;

private:
    QString FTitle;
    IBaseC* FBaseC = nullptr; // not owned
};
