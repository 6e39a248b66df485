#include "uBaseFrame.h"

#include "uLocalizerNotifier.h"

TBaseFrame::TBaseFrame(QWidget* AParent, const QString& AName) : TFrame(AParent, AName) {
    Localizer = new TLocalizerNotifier(this);
}

TBaseFrame::~TBaseFrame() {
    // A page that overrides BaseC keeps nothing here, so nothing is called for it.
    if (IBaseC* controller = TBaseFrame::BaseC()) {
        controller->SetView(nullptr);
        TBaseFrame::SetBaseC(nullptr);
    }
}
