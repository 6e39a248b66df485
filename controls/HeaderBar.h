#pragma once
// The dark strip with the orange lower edge across the top of the main window. Its height is
// its picture's: 20 pixels small, 40 medium.
#include "PicPanel.h"

class TCustomHeaderBar : public TPicPanel {
    Q_OBJECT

public:
    enum THeaderSize { hsSmall, hsMedium };
    Q_ENUM(THeaderSize)

    explicit TCustomHeaderBar(QWidget* AParent = nullptr, const QString& AName = {});

    THeaderSize HeaderSize() const { return FHeaderSize; }
    // Stores the size and repaints at once.
    void SetHeaderSize(THeaderSize AValue);
    // Copies HeaderSize from another header bar.
    void Assign(const TCustomHeaderBar& ASource) { SetHeaderSize(ASource.HeaderSize()); }

protected:
    TSkinElementType GetElementType() const override;

private:
    THeaderSize FHeaderSize = hsSmall;
};

class THeaderBar : public TCustomHeaderBar {
    Q_OBJECT
    Q_PROPERTY(TCustomHeaderBar::THeaderSize HeaderSize READ HeaderSize WRITE SetHeaderSize)

public:
    using TCustomHeaderBar::TCustomHeaderBar;
};

using THeaderSize = TCustomHeaderBar::THeaderSize;
