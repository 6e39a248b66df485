/*
 * Loads every skin picture once, when the manager's instance starts. Each file is read from the
 * picture root, checked whole as PNG and kept in FGraphics. Sections in FSections map elements to
 * these pictures, and FDict maps section types to sections. A pixmap is decoded only on the first
 * GetGraphic for it. A failed load tears everything down and rethrows.
 */
#include "SkinManager.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <zlib.h>

// The picture resources are compiled into this library; a static library's resources
// register only when asked to (from the global namespace).
static void RegisterSkinResources() {
    Q_INIT_RESOURCE(skin);
}

namespace {

QString& PictureRootValue() {
    // A function-local static is built on first use, and SetPictureRoot and PictureRoot share this
    // one value.
    static QString root = QStringLiteral(":/OV_PICTURES/");
    return root;
}

struct TSuffix {
    const char* suffix;
    TSkinElementType element;
};

// The nine parts of a framed picture, in the order they are loaded.
constexpr TSuffix kFrameParts[] = {
    {"TOPLEFT", seCornerTopLeft},
    {"TOP", seBorderTop},
    {"TOPRIGHT", seCornerTopRight},
    {"RIGHT", seBorderRight},
    {"BOTTOMRIGHT", seCornerBottomRight},
    {"BOTTOM", seBorderBottom},
    {"BOTTOMLEFT", seCornerBottomLeft},
    {"LEFT", seBorderLeft},
    {"CENTER", seBackground},
};

// Whether AData is a PNG file from its signature to its last chunk with every chunk's checksum
// right: what a truncated or corrupted copy fails, without decoding the picture.
bool IsWholePng(const QByteArray& AData) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (!AData.startsWith(QByteArray::fromRawData(kSignature, 8)))
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(AData.constData());
    // Chunks start after the eight signature bytes; each is a 4-byte big-endian length, a 4-byte
    // type, the data and a 4-byte CRC over the type and the data.
    qsizetype at = 8;
    for (bool first = true;; first = false) {
        if (AData.size() - at < 12) // length, type and checksum
            return false;
        const quint32 length = qFromBigEndian<quint32>(bytes + at);
        // A length running past the end of the data, as in a truncated file, fails here before any
        // byte beyond the end is read.
        if (length > quint32(AData.size() - at - 12))
            return false;
        const QByteArray type = AData.mid(at + 4, 4);
        if (first && type != "IHDR")
            return false;
        if (crc32(0, bytes + at + 4, 4 + length) !=
            qFromBigEndian<quint32>(bytes + at + 8 + length))
            return false;
        // A chunk with 13 data bytes moves at forward by 25, to the next chunk's length field.
        at += 12 + length;
        // Reaching IEND ends the check as whole; bytes after it are not examined.
        if (type == "IEND")
            return true;
    }
}

struct TNamedPicture {
    const char* name;
    TSkinElementType element;
};

} // namespace

TSkinPicture::TSkinPicture(const QString& AName, QByteArray AData)
    : FName(AName), FData(std::move(AData)) {
    // The reader parses only the header to get the size, so nothing is decoded here; the
    // whole-file check runs first and short-circuits.
    QBuffer buffer(&FData);
    QImageReader header(&buffer, "PNG");
    if (!IsWholePng(FData) || !header.size().isValid())
        throw ESkinResourceError(
            QStringLiteral("Resource %1 is not a picture in PNG format").arg(AName));
}

const QPixmap* TSkinPicture::Pixmap() const {
    if (!FPixmap) {
        // The optional is filled before decoding, so a picture that fails to decode stays an empty
        // pixmap, warns once and is not decoded again.
        FPixmap.emplace();
        if (!FPixmap->loadFromData(FData, "PNG"))
            qWarning("Resource %s does not decode as a picture", qPrintable(FName));
    }
    return FPixmap->isNull() ? nullptr : &*FPixmap;
}

const QPixmap* TSkinSection::GetGraphic(TSkinElementType AElement) const {
    const TSkinPicture* picture = FGraphicDict.value(AElement, nullptr);
    return picture ? picture->Pixmap() : nullptr;
}

void TSkinSection::SetGraphic(TSkinElementType AElement, const TSkinPicture* AGraphic) {
    FGraphicDict.insert(AElement, AGraphic);
}

void TSkinSection::SetColor(TSkinElementType AElement, const QColor& AColor) {
    FColorDict.insert(AElement, AColor);
}

TSkinSection* TSkinManager::GetSection(TSkinSectionType AType) const {
    // FDict is null before InitInstance and after DoneInstance; then every lookup yields null.
    return FDict ? FDict->value(AType, nullptr) : nullptr;
}

void TSkinManager::SetSection(TSkinSectionType AType, TSkinSection* ASection) {
    FDict->insert(AType, ASection);
}

void TSkinManager::SetPictureRoot(const QString& ARoot) {
    PictureRootValue() = ARoot;
}

QString TSkinManager::PictureRoot() {
    return PictureRootValue();
}

TSkinSection* TSkinManager::AddSection(TSkinSectionType AType) {
    // The manager owns the section through FSections; FDict only maps the type to it.
    FSections->push_back(std::make_unique<TSkinSection>());
    SetSection(AType, FSections->back().get());
    return FSections->back().get();
}

const TSkinPicture* TSkinManager::LoadPicture(const QString& AName) {
    // Under the default root, for example, the frame part DRVITEM_TOPLEFT is read from
    // ":/OV_PICTURES/DRVITEM_TOPLEFT".
    QFile file(PictureRoot() + AName);
    if (!file.open(QIODevice::ReadOnly))
        throw ESkinResourceError(QStringLiteral("Resource %1 not found").arg(AName));
    // When the picture check throws, make_unique fails before push_back, so FGraphics gains
    // nothing.
    FGraphics->push_back(std::make_unique<TSkinPicture>(AName, file.readAll()));
    return FGraphics->back().get();
}

void TSkinManager::InitInstance() {
    RegisterSkinResources();
    FDict = std::make_unique<QHash<TSkinSectionType, TSkinSection*>>();
    FSections = std::make_unique<std::vector<std::unique_ptr<TSkinSection>>>();
    FGraphics = std::make_unique<std::vector<std::unique_ptr<TSkinPicture>>>();
    try {
        // A frame section takes the first AParts entries of kFrameParts: 8 loads the corners and
        // borders only, and 9 adds CENTER as the background.
        const auto frame = [this](TSkinSectionType AType, const QString& APrefix, int AParts) {
            TSkinSection* section = AddSection(AType);
            for (int i = 0; i < AParts; ++i)
                section->SetGraphic(kFrameParts[i].element,
                                    LoadPicture(APrefix + kFrameParts[i].suffix));
        };
        const auto pictures = [this](TSkinSectionType AType,
                                     std::initializer_list<TNamedPicture> AList) {
            TSkinSection* section = AddSection(AType);
            for (const auto& picture : AList)
                section->SetGraphic(picture.element, LoadPicture(picture.name));
        };
        // With 8 parts the lowered panel has no background picture; its background is the white
        // colour set at the end.
        frame(ssPanelLowered, QStringLiteral("PNLBRDLWR_"), 8);
        frame(ssDriveItem, QStringLiteral("DRVITEM_"), 9);
        frame(ssDriveItemHover, QStringLiteral("DRVITEM_HOVER_"), 9);
        frame(ssDriveItemSelected, QStringLiteral("DRVITEM_SELECTED_"), 9);
        pictures(ssWatermark, {{"WATERMARK", seBackground}});
        pictures(ssTabbedHeader, {{"TABBEDHEADER_STEP1", seBorderLeft},
                                  {"TABBEDHEADER_STEP2", seBorderTop},
                                  {"TABBEDHEADER_STEP3", seBorderRight},
                                  {"TABBEDHEADER_STEP4", seBorderBottom},
                                  {"TABBEDHEADER_PADDING", sePadding},
                                  {"TABBEDHEADER_FILERECOVERY", seBackground}});
        pictures(ssFooter, {{"FOOTER", seBackground}});
        pictures(ssHeaderBar,
                 {{"HEADERBAR_SMALL", seBackground}, {"HEADERBAR_MEDIUM", seBackground2}});
        pictures(ssFooterBar, {{"FOOTERBAR_BACKGROUND", seBackground}});
        GetSection(ssPanelLowered)->SetColor(seBackground, QColor(0xFF, 0xFF, 0xFF));
    } catch (...) {
        // Resetting everything leaves no half-filled section behind, so GetSection returns null
        // after a failed load while the error still reaches the caller.
        DoneInstance();
        throw;
    }
}

void TSkinManager::DoneInstance() {
    // Freed in dependency order: the map points into the sections, and the sections point into the
    // pictures.
    FDict.reset();
    FSections.reset();
    FGraphics.reset();
}

std::shared_ptr<ISkinManager> SkinManagerInstance() {
    return SingletonInstance<TSkinManager>();
}
