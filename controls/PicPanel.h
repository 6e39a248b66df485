#pragma once
// A panel that tiles one picture of a skin section across its width, from the left, on white.
#include "SkinManager.h"
#include "uCustomControl.h"

#include <memory>

class TPicPanel : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(QFont Font READ font WRITE setFont)

public:
    // Loads the skin when no panel holds it yet; fails as the loading fails.
    explicit TPicPanel(QWidget* AParent = nullptr, const QString& AName = {},
                       TSkinSectionType ASection = ssNone);

    TSkinSectionType Section() const { return FSection; }
    void SetSection(TSkinSectionType AValue);
    const std::shared_ptr<ISkinManager>& SkinManager() const { return FSkinMan; }

protected:
    // The element of the section that the panel tiles.
    virtual TSkinElementType GetElementType() const { return seBackground; }
    // The picture the panel tiles, or none.
    const QPixmap* Picture() const;
    // Paints; first makes the panel as high as its picture when FitHeight is set.
    void Paint(QPainter& ACanvas, const QRect& AClipRect) override;
    // Makes the panel as high as its picture (when it has one).
    void FitHeightToPicture();
    // Set by bars whose height is their picture's.
    bool FFitHeight = false;

private:
    std::shared_ptr<ISkinManager> FSkinMan;
    TSkinSectionType FSection;
};
