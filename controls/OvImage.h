#pragma once
// A control that draws one picture of an image list, at its top left corner or centred.
#include "uCustomControl.h"

#include <QPointer>

#include "uExtCtrls.h"

class TOvCustomImage : public TCustomControl {
    Q_OBJECT

public:
    explicit TOvCustomImage(QWidget* AParent = nullptr, const QString& AName = {});

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AValue);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    // On: the control takes the size of the image list's pictures.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool AValue);
    bool Center() const { return FCenter; }
    void SetCenter(bool AValue);

protected:
    void Paint(QPainter& ACanvas, const QRect& AClipRect) override;

private:
    void ApplyAutoSize();

    QPointer<TImageList> FImages; // not owned
    int FImageIndex = -1;
    bool FAutoSize = false;
    bool FCenter = true;
};

class TOvImage : public TOvCustomImage {
    Q_OBJECT
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)

public:
    using TOvCustomImage::TOvCustomImage;
};
