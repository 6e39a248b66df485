#pragma once
// The window chrome's pictures: loaded once per process from the resources under
// /OV_PICTURES/, sorted into sections by purpose and, within a section, by the part of the
// picture they form. Panels share the one manager through the singleton pool; it goes with
// the last of them.
#include "uExceptions.h"
#include "uSingleton.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <memory>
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

// A picture resource that is missing, or that does not decode as PNG.
class ESkinResourceError : public Exception {
    using Exception::Exception;
};

class TSkinSection {
public:
    // The picture of AElement, or none. Pictures belong to the manager.
    const QPixmap* GetGraphic(TSkinElementType AElement) const;
    void SetGraphic(TSkinElementType AElement, const QPixmap* AGraphic);
    void SetColor(TSkinElementType AElement, const QColor& AColor);
    // The colour of AElement, or an invalid colour.
    QColor GetColor(TSkinElementType AElement) const { return FColorDict.value(AElement); }

private:
    QHash<TSkinElementType, const QPixmap*> FGraphicDict; // not owned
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
    // Loads every picture; a missing or undecodable one raises ESkinResourceError.
    void InitInstance() override;
    void DoneInstance() override;

private:
    TSkinSection* AddSection(TSkinSectionType AType);
    const QPixmap* LoadPicture(const QString& AName);

    std::unique_ptr<QHash<TSkinSectionType, TSkinSection*>> FDict;
    std::unique_ptr<std::vector<std::unique_ptr<QPixmap>>> FGraphics;
    std::unique_ptr<std::vector<std::unique_ptr<TSkinSection>>> FSections;
};

// The shared manager, loaded by the first call while none is alive.
std::shared_ptr<ISkinManager> SkinManagerInstance();
