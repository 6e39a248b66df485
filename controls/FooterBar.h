#pragma once
// The strip with the orange upper edge across the bottom of the main window, as high as its
// picture (20 pixels).
#include "PicPanel.h"

class TFooterBar : public TPicPanel {
    Q_OBJECT

public:
    explicit TFooterBar(QWidget* AParent = nullptr, const QString& AName = {});
};
