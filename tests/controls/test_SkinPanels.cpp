// The skin manager and the panels drawn from it, checked at chosen pixels of grabbed images.
#include "ControlsTestKit.h"
#include "FooterBar.h"
#include "HeaderBar.h"
#include "Watermark.h"
#include "uStdCtrls.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QFile>
#include <QTemporaryDir>

namespace {

// ControlsApp comes first so an application object exists before the skin manager is made;
// converting to Format_ARGB32 makes pixelColor results from pictures of different stored formats
// comparable with grabbed widget images.
QImage Resource(const QString& AName) {
    ControlsApp();
    SkinManagerInstance(); // registers the resources
    return QImage(":/OV_PICTURES/" + AName).convertToFormat(QImage::Format_ARGB32);
}

// Returns only the second grab, converted to ARGB32 like Resource, so the size compared by the
// tests is the one the widget has after its first paint, e.g. a bar given 584x75 is checked at its
// picture's height.
QImage Grab(QWidget& AWidget) {
    AWidget.grab(); // the first paint fits the bars' height
    return AWidget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// One expected picture: its resource name and its exact width and height in pixels.
struct PictureCase {
    std::string name;
    int width, height;
};

// Builds the expected list in code, checks every picture's size, then checks the folder holds
// nothing more: 7 named pictures + 4 tab steps + 3 drive-item states x 9 frame pieces + 8
// lowered-panel pieces = 46.
TEST(SkinPictures, AllPicturesHaveTheirSizes) {
    std::vector<PictureCase> cases = {
        {"HEADERBAR_SMALL", 68, 20},
        {"HEADERBAR_MEDIUM", 68, 40},
        {"FOOTERBAR_BACKGROUND", 68, 20},
        {"FOOTER", 132, 31},
        {"WATERMARK", 510, 331},
        {"TABBEDHEADER_PADDING", 204, 45},
        {"TABBEDHEADER_FILERECOVERY", 184, 19},
    };
    // Adds TABBEDHEADER_STEP1 to TABBEDHEADER_STEP4, each 245x45.
    for (const char* step : {"1", "2", "3", "4"})
        cases.push_back({std::string("TABBEDHEADER_STEP") + step, 245, 45});
    // The first eight pieces go round the frame in the order corner, edge, corner, edge, which the
    // lowered-panel loop below relies on; CENTER is last so that loop can leave it out.
    const std::pair<const char*, QSize> frame[] = {
        {"TOPLEFT", {4, 4}},    {"TOP", {449, 4}},       {"TOPRIGHT", {4, 4}},
        {"RIGHT", {4, 73}},     {"BOTTOMRIGHT", {4, 4}}, {"BOTTOM", {449, 4}},
        {"BOTTOMLEFT", {4, 4}}, {"LEFT", {4, 73}},       {"CENTER", {449, 73}},
    };
    // Every state prefix combined with every frame suffix, 27 cases, e.g. DRVITEM_HOVER_TOP at
    // 449x4.
    for (const char* state : {"DRVITEM_", "DRVITEM_HOVER_", "DRVITEM_SELECTED_"})
        for (const auto& [suffix, size] : frame)
            cases.push_back({std::string(state) + suffix, size.width(), size.height()});
    // Only the first eight frame entries, so the lowered panel has no CENTER picture; even indices
    // are corners at 6x6 and odd ones edges at 3x3, e.g. i = 3 gives PNLBRDLWR_RIGHT at 3x3.
    for (int i = 0; i < 8; ++i) {
        const bool corner = i % 2 == 0; // TOPLEFT, TOP, TOPRIGHT, RIGHT ... alternate
        cases.push_back(
            {std::string("PNLBRDLWR_") + frame[i].first, corner ? 6 : 3, corner ? 6 : 3});
    }
    // Checks the arithmetic above, so a miscounted list fails before the per-picture checks run.
    ASSERT_EQ(cases.size(), 46u);
    for (const auto& c : cases) {
        const QImage image = Resource(QString::fromStdString(c.name));
        EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.name;
        // Only the lowered-panel pieces are checked for a translucent top-left pixel; the other
        // pictures are tested for size alone.
        if (c.name.starts_with("PNLBRDLWR_")) {
            EXPECT_LT(image.pixelColor(0, 0).alpha(), 255) << c.name;
        }
    }
    // Counts the folder itself, so a picture added to the resources without a case here also
    // fails.
    EXPECT_EQ(QDir(":/OV_PICTURES").entryList().size(), 46);
}

// Samples the left edge, middle and right edge of the 68-pixel-wide strips: both header strips end
// in two exactly orange rows and the footer strip starts with them, while the greys may differ by
// up to 6.
TEST(SkinPictures, StripsHaveTheirGreysAndOrangeEdges) {
    const QColor orange(244, 70, 1);
    const QImage small = Resource("HEADERBAR_SMALL");
    const QImage medium = Resource("HEADERBAR_MEDIUM");
    const QImage footer = Resource("FOOTERBAR_BACKGROUND");
    for (int x : {0, 33, 67}) {
        EXPECT_TRUE(ColorNear(small.pixelColor(x, 0), QColor(73, 73, 73), 6));
        EXPECT_TRUE(ColorNear(small.pixelColor(x, 17), QColor(21, 21, 21), 6));
        EXPECT_TRUE(ColorNear(medium.pixelColor(x, 37), QColor(21, 21, 21), 6));
        for (int y : {18, 19})
            EXPECT_EQ(small.pixelColor(x, y), orange);
        for (int y : {38, 39})
            EXPECT_EQ(medium.pixelColor(x, y), orange);
        for (int y : {0, 1})
            EXPECT_EQ(footer.pixelColor(x, y), orange);
        EXPECT_TRUE(ColorNear(footer.pixelColor(x, 19), QColor(16, 16, 16), 6));
    }
    const QImage watermark = Resource("WATERMARK");
    // A point near the top-left must be pure white, and a point inside the picture fully opaque.
    EXPECT_EQ(watermark.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(watermark.pixelColor(400, 200).alpha(), 255); // opaque
}

// Which section and element of the skin manager should hold which resource picture.
struct SectionCase {
    TSkinSectionType section;
    TSkinElementType element;
    const char* resource;
};

// Each picture must be found under its section and element with the same pixels as the resource;
// the four tab-header steps are stored under the four border elements.
TEST(SkinManager, SortsThePicturesIntoSectionsAndElements) {
    ControlsApp();
    const auto manager = SkinManagerInstance();
    const SectionCase cases[] = {
        {ssPanelLowered, seCornerTopLeft, "PNLBRDLWR_TOPLEFT"},
        {ssPanelLowered, seBorderBottom, "PNLBRDLWR_BOTTOM"},
        {ssDriveItem, seBorderRight, "DRVITEM_RIGHT"},
        {ssDriveItem, seBackground, "DRVITEM_CENTER"},
        {ssDriveItemHover, seCornerBottomLeft, "DRVITEM_HOVER_BOTTOMLEFT"},
        {ssDriveItemSelected, seCornerTopRight, "DRVITEM_SELECTED_TOPRIGHT"},
        {ssWatermark, seBackground, "WATERMARK"},
        {ssTabbedHeader, seBorderLeft, "TABBEDHEADER_STEP1"},
        {ssTabbedHeader, seBorderTop, "TABBEDHEADER_STEP2"},
        {ssTabbedHeader, seBorderRight, "TABBEDHEADER_STEP3"},
        {ssTabbedHeader, seBorderBottom, "TABBEDHEADER_STEP4"},
        {ssTabbedHeader, sePadding, "TABBEDHEADER_PADDING"},
        {ssTabbedHeader, seBackground, "TABBEDHEADER_FILERECOVERY"},
        {ssFooter, seBackground, "FOOTER"},
        {ssHeaderBar, seBackground, "HEADERBAR_SMALL"},
        {ssHeaderBar, seBackground2, "HEADERBAR_MEDIUM"},
        {ssFooterBar, seBackground, "FOOTERBAR_BACKGROUND"},
    };
    for (const auto& c : cases) {
        const TSkinSection* section = manager->GetSection(c.section);
        // ASSERT ends the test on the first missing section, because the next line dereferences
        // it.
        ASSERT_NE(section, nullptr) << c.resource;
        const QPixmap* picture = section->GetGraphic(c.element);
        ASSERT_NE(picture, nullptr) << c.resource;
        // Premultiplied: transparent pixels compare equal whatever colour they carry.
        const auto format = QImage::Format_ARGB32_Premultiplied;
        EXPECT_TRUE(picture->toImage().convertToFormat(format) ==
                    Resource(c.resource).convertToFormat(format))
            << c.resource;
    }
    // Sections without pictures are null; the lowered panel has no background picture yet still
    // reports white as its background colour.
    EXPECT_EQ(manager->GetSection(ssNone), nullptr);
    EXPECT_EQ(manager->GetSection(ssPanelRaised), nullptr);
    EXPECT_EQ(manager->GetSection(ssPanelLowered)->GetGraphic(seBackground), nullptr);
    EXPECT_EQ(manager->GetSection(ssPanelLowered)->GetColor(seBackground), QColor(Qt::white));
}

// The bar keeps the 584 width but takes the picture's height for each size in turn, shrinking
// again when set back to small; every column must match the 68-pixel strip tiled from x = 0, so
// column 583 reads strip column 583 - 8*68 = 39.
TEST(HeaderBar, A584PixelBarTilesNineCopiesAndIsAsHighAsItsSize) {
    ControlsApp();
    QWidget form;
    auto* bar = new THeaderBar(&form, "HeaderBar1");
    bar->SetBounds(0, 0, 584, 75);
    const std::pair<THeaderSize, const char*> sizes[] = {
        {THeaderSize::hsSmall, "HEADERBAR_SMALL"},
        {THeaderSize::hsMedium, "HEADERBAR_MEDIUM"},
        {THeaderSize::hsSmall, "HEADERBAR_SMALL"}};
    for (const auto& [size, name] : sizes) {
        bar->SetHeaderSize(size);
        const QImage picture = Resource(name);
        const QImage image = Grab(*bar);
        // ASSERT stops before the pixel loop can read rows the image does not have.
        ASSERT_EQ(image.size(), QSize(584, picture.height())) << name;
        for (int x = 0; x < 584; ++x) // the ninth copy starts at 544 and is cut at 584
            for (int y : {0, picture.height() / 2, picture.height() - 1})
                ASSERT_EQ(image.pixelColor(x, y), picture.pixelColor(x % 68, y))
                    << name << " at " << x << "," << y;
    }
}

// Assign must carry the header size over, and the value must also read back through the HeaderSize
// property as its integer.
TEST(HeaderBar, AssignCopiesTheSize) {
    ControlsApp();
    THeaderBar source, target;
    source.SetHeaderSize(THeaderSize::hsMedium);
    target.Assign(source);
    EXPECT_EQ(target.HeaderSize(), THeaderSize::hsMedium);
    EXPECT_EQ(target.property("HeaderSize").toInt(), int(THeaderSize::hsMedium));
}

// Bounds of 150x60 must give a 150x20 image; the sampled columns are a tile's last column (67),
// the starts of the second (68) and third (136) tiles, and the right edge, where 149 % 68 = 13.
TEST(FooterBar, TilesItsPictureAndIsTwentyPixelsHigh) {
    ControlsApp();
    TFooterBar bar;
    bar.SetBounds(0, 0, 150, 60);
    const QImage picture = Resource("FOOTERBAR_BACKGROUND");
    const QImage image = Grab(bar);
    ASSERT_EQ(image.size(), QSize(150, 20));
    for (int x : {0, 67, 68, 136, 149})
        for (int y : {0, 1, 10, 19})
            EXPECT_EQ(image.pixelColor(x, y), picture.pixelColor(x % 68, y)) << x << "," << y;
}

// For a panel smaller than, equal to and larger than the 510x331 picture, the picture's
// bottom-right corner meets the panel's; at 300x200 the offset is (-210, -131), so panel pixel (0,
// 0) must show picture pixel (210, 131).
TEST(Watermark, ShowsThePictureInItsBottomRightCorner) {
    ControlsApp();
    const QImage picture = Resource("WATERMARK");
    const QSize sizes[] = {{300, 200}, {510, 331}, {600, 400}};
    for (const QSize size : sizes) {
        TWatermark panel;
        panel.resize(size);
        const QImage image = Grab(panel);
        const QPoint offset(size.width() - 510, size.height() - 331);
        // Steps of 7 and 5 check a grid of samples rather than every pixel.
        for (int x = 0; x < size.width(); x += 7)
            for (int y = 0; y < size.height(); y += 5) {
                // Maps the panel pixel back into picture coordinates; points outside the 510x331
                // rectangle must be white.
                const QPoint in = QPoint(x, y) - offset;
                const QColor expected =
                    QRect(0, 0, 510, 331).contains(in) ? picture.pixelColor(in) : QColor(Qt::white);
                ASSERT_EQ(image.pixelColor(x, y), expected)
                    << size.width() << ": " << x << "," << y;
            }
    }
}

// The check box asks for a red, auto-filled background, yet at row 160, inside its 300..499 by
// 150..173 rectangle, the grab must show the watermark's own pixels.
TEST(Watermark, CheckBoxesOnItLetThePictureShowThrough) {
    ControlsApp();
    const QImage picture = Resource("WATERMARK");
    TWatermark panel;
    panel.resize(510, 331);
    auto* box = new TCheckBox(&panel, "chAutoLoad");
    QPalette red = box->palette();
    red.setColor(QPalette::Window, Qt::red);
    box->setPalette(red);
    box->setAutoFillBackground(true);
    box->setGeometry(300, 150, 200, 24);
    const QImage image = Grab(panel);
    for (int x : {450, 480, 495})
        EXPECT_EQ(image.pixelColor(x, 160), picture.pixelColor(x, 160)) << x;
}

// Three panels on two forms must share one skin manager, watched through a weak pointer:
// destroying the first form leaves the skin and the singleton pool alive, the end of the block
// destroys both, and a later panel loads a fresh skin.
TEST(SkinManager, PanelsShareOneSkinThatGoesWithTheLastOfThem) {
    ControlsApp();
    std::weak_ptr<ISkinManager> skin;
    {
        auto form1 = std::make_unique<QWidget>();
        auto form2 = std::make_unique<QWidget>();
        auto* header = new THeaderBar(form1.get());
        auto* footer = new TFooterBar(form1.get());
        auto* watermark = new TWatermark(form2.get());
        skin = header->SkinManager();
        EXPECT_EQ(footer->SkinManager(), header->SkinManager());
        EXPECT_EQ(watermark->SkinManager(), header->SkinManager());
        // Exactly three shared owners at this point, matching the three panels.
        EXPECT_EQ(skin.use_count(), 3);
        // Destroys the header and footer with their form; the watermark on the second form still
        // holds the skin.
        form1.reset();
        EXPECT_FALSE(skin.expired());
        EXPECT_TRUE(TSingletonsPool::Exists());
    }
    EXPECT_TRUE(skin.expired());
    EXPECT_FALSE(TSingletonsPool::Exists());
    // Construction after the pool has gone must load the pictures again rather than fail.
    TWatermark again; // loads anew
    EXPECT_NE(again.SkinManager()->GetSection(ssWatermark), nullptr);
}

// How a copied picture is damaged: gone, replaced, or damaged past a header that reads fine.
enum class Damage { Missing, NotPng, CutShort, PixelsChanged };

// A resource name and the damage applied to its copy.
struct BrokenCase {
    const char* name;
    Damage damage;
};

// The picture's bytes damaged as AValue says; Missing gives none.
QByteArray Damaged(const QByteArray& APicture, Damage AValue) {
    // Works on a copy; pixels is the offset just past the four bytes of the first IDAT chunk type,
    // the point from which CutShort and PixelsChanged damage the data.
    QByteArray bytes = APicture;
    const qsizetype pixels = bytes.indexOf("IDAT") + 4; // the first byte of the compressed pixels
    switch (AValue) {
    case Damage::Missing:
        return {};
    case Damage::NotPng:
        // Only the eight-byte PNG signature followed by text, so there is no chunk to read.
        return "\x89PNG\r\n\x1a\n truncated";
    case Damage::CutShort:
        // Keeps 16 bytes of compressed data, so the header and size still read but the pixels are
        // incomplete.
        return bytes.left(pixels + 16);
    case Damage::PixelsChanged:
        // XOR with 0x55 flips four bits of one byte eight bytes into the compressed data, leaving
        // the length unchanged.
        bytes[pixels + 8] = char(bytes[pixels + 8] ^ 0x55);
        return bytes;
    }
    // Reached only for a value outside the enumerators; returns the copy unchanged.
    return bytes;
}

// Each case copies every picture except the named one to a temporary folder, writes the damaged
// bytes under that name unless it is Missing, points the skin manager at the folder and builds a
// footer bar, which must throw ESkinResourceError whose message names the picture.
TEST(SkinManager, AMissingOrDamagedPictureFailsTheFirstPanelNamingIt) {
    ControlsApp();
    // Pictures the first panel does not draw are checked as well; a header that reads fine is
    // not enough.
    const BrokenCase cases[] = {{"PNLBRDLWR_TOPLEFT", Damage::Missing},
                                {"FOOTERBAR_BACKGROUND", Damage::Missing},
                                {"WATERMARK", Damage::NotPng},
                                {"DRVITEM_HOVER_CENTER", Damage::NotPng},
                                {"WATERMARK", Damage::CutShort},
                                {"HEADERBAR_MEDIUM", Damage::PixelsChanged},
                                {"TABBEDHEADER_PADDING", Damage::PixelsChanged}};
    for (const auto& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        SkinManagerInstance(); // registers the resources
        for (const QString& name : QDir(":/OV_PICTURES").entryList())
            if (name != c.name) {
                ASSERT_TRUE(QFile::copy(":/OV_PICTURES/" + name, folder.filePath(name)));
            }
        if (c.damage != Damage::Missing) {
            QFile original(QStringLiteral(":/OV_PICTURES/") + c.name);
            ASSERT_TRUE(original.open(QIODevice::ReadOnly));
            const QByteArray damaged = Damaged(original.readAll(), c.damage);
            if (c.damage != Damage::NotPng) { // the damage is past a header that Qt reads
                QBuffer buffer;
                buffer.setData(damaged);
                // QImageReader::size reads only the header, so a valid size shows the damage lies
                // past it.
                EXPECT_TRUE(QImageReader(&buffer, "PNG").size().isValid()) << c.name;
            }
            QFile broken(folder.filePath(c.name));
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
            broken.write(damaged);
        }
        // From here every picture load reads from the copied folder, until the root is set back at
        // the end of the iteration.
        TSkinManager::SetPictureRoot(folder.path() + "/");
        QWidget form;
        try {
            new TFooterBar(&form);
            // Any return from the constructor fails the case.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ESkinResourceError& error) {
            EXPECT_TRUE(error.Message().contains(c.name)) << error.what();
        }
        // The failed construction must leave no child on the form and, on the next line, no
        // singleton pool behind.
        EXPECT_TRUE(form.findChildren<QWidget*>().isEmpty());
        EXPECT_FALSE(TSingletonsPool::Exists()) << c.name;
        // Restores the resource root so the next case and the panel below load the embedded
        // pictures.
        TSkinManager::SetPictureRoot(":/OV_PICTURES/");
    }
    TFooterBar loads; // the resources themselves load
    EXPECT_NE(loads.SkinManager()->GetSection(ssFooterBar), nullptr);
}

} // namespace
