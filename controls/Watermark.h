#pragma once
// A white panel with the pale watermark picture in its bottom-right corner (cropped on the
// left and top when the panel is smaller). Controls placed on it let it show through.
#include "SkinManager.h"
#include "uCustomControl.h"

#include <memory>

class TWatermark : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(QFont Font READ font WRITE setFont)

public:
    // Loads the skin when no panel holds it yet; fails as the loading fails.
    explicit TWatermark(QWidget* AParent = nullptr, const QString& AName = {});

    const std::shared_ptr<ISkinManager>& SkinManager() const { return FSkinMan; }

protected:
    void Paint(QPainter& ACanvas, const QRect& AClipRect) override;
    bool event(QEvent* AEvent) override;

private:
    std::shared_ptr<ISkinManager> FSkinMan;
};
