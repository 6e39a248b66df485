#pragma once
// The window chrome's pictures: loaded once per process from the resources under
// /OV_PICTURES/, sorted into sections by purpose and, within a section, by the part of the
// picture they form. Each is checked whole when loaded and decoded when first drawn. Panels share
// the one manager through the singleton pool; it goes with the last of them.
#include "uExceptions.h"
#include "uSingleton.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QByteArray>
#include <memory>
#include <optional>
#include <vector>

enum TSkinSectionType {
    ssNone,
    ssPanelRaised,
    ssPanelLowered,
    ssDriveItem,
    ssDriveItemHover,
    ssDriveItemSelected,
    ssWatermark,
    ssTabbedHeader,
    ssFooter,
    ssHeaderBar,
    ssFooterBar
};

enum TSkinElementType {
    seNone,
    seBackground,
    seBackground2,
    seCornerTopLeft,
    seCornerTopRight,
    seCornerBottomLeft,
    seCornerBottomRight,
    seBorderLeft,
    seBorderTop,
    seBorderRight,
    seBorderBottom,
    sePadding
};

// A picture resource that is missing, or that is not a whole PNG picture.
class ESkinResourceError : public Exception {
    using Exception::Exception;
};

// One picture: its file is checked whole (every PNG chunk and its checksum, and a header Qt
// reads) when the skin loads, so a damaged installation fails at start naming the picture;
// it is decoded when first drawn, since the first window draws three of the pictures.
class TSkinPicture {
public:
    // Raises ESkinResourceError naming AName when AData is not a whole PNG picture.
    TSkinPicture(const QString& AName, QByteArray AData);
    // The decoded picture; none only when data that passed the check does not decode.
    const QPixmap* Pixmap() const;

private:
    QString FName;
    QByteArray FData;
    mutable std::optional<QPixmap> FPixmap;
};

class TSkinSection {
public:
    // The picture of AElement, or none. Pictures belong to the manager.
    const QPixmap* GetGraphic(TSkinElementType AElement) const;
    void SetGraphic(TSkinElementType AElement, const TSkinPicture* AGraphic);
    void SetColor(TSkinElementType AElement, const QColor& AColor);
    // The colour of AElement, or an invalid colour.
    QColor GetColor(TSkinElementType AElement) const { return FColorDict.value(AElement); }

private:
    QHash<TSkinElementType, const TSkinPicture*> FGraphicDict; // not owned
    QHash<TSkinElementType, QColor> FColorDict;
};

class ISkinManager {
public:
    virtual ~ISkinManager() = default;
    // The section of AType, or none.
    virtual TSkinSection* GetSection(TSkinSectionType AType) const = 0;
    virtual void SetSection(TSkinSectionType AType, TSkinSection* ASection) = 0;
};

class TSkinManager : public TSingleton, public ISkinManager {
public:
    TSkinSection* GetSection(TSkinSectionType AType) const override;
    void SetSection(TSkinSectionType AType, TSkinSection* ASection) override;

    // Where the pictures are read from: the resources (":/OV_PICTURES/") unless a test points
    // it at a folder of its own. Takes effect at the next load.
    static void SetPictureRoot(const QString& ARoot);
    static QString PictureRoot();

protected:
    // Loads and checks every picture; a missing or damaged one raises ESkinResourceError.
    void InitInstance() override;
    void DoneInstance() override;

private:
    TSkinSection* AddSection(TSkinSectionType AType);
    const TSkinPicture* LoadPicture(const QString& AName);

    std::unique_ptr<QHash<TSkinSectionType, TSkinSection*>> FDict;
    std::unique_ptr<std::vector<std::unique_ptr<TSkinPicture>>> FGraphics;
    std::unique_ptr<std::vector<std::unique_ptr<TSkinSection>>> FSections;
};

// The shared manager, loaded by the first call while none is alive.
std::shared_ptr<ISkinManager> SkinManagerInstance();
