// The item panel's looks at chosen pixels of a grabbed image, and the picture control.
#include "ControlsTestKit.h"
#include "OvImage.h"
#include "uItemPanel.h"

#include <QPainter>
#include <QPixmap>

namespace {

class ItemPanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ControlsApp(); }
};

// The panel size for every grab. The checks sample the middle column, the rows next to the edges,
// the edge midpoints and the corners.
constexpr int W = 200;
constexpr int H = 40;

QColor Blend(const QColor& ABelow, const QColor& AAbove, int AAlpha) {
    // For each channel, the above colour is weighted by alpha/255 and the below colour by the
    // rest, with integer division. White over 240 at 0x88 (136) gives (240·119 + 255·136)/255 =
    // 248.
    const auto mix = [&](int ABelowPart, int AAbovePart) {
        return (ABelowPart * (255 - AAlpha) + AAbovePart * AAlpha) / 255;
    };
    return QColor(mix(ABelow.red(), AAbove.red()), mix(ABelow.green(), AAbove.green()),
                  mix(ABelow.blue(), AAbove.blue()));
}

TEST_F(ItemPanelTest, EachLookShowsItsColoursAtTopBottomAndBorder) {
    // Custom colours as the property values give them: red in the lowest byte.
    const TColor border = 0x203040; // rgb(64, 48, 32)
    const TColor begin = 0xC08040;  // rgb(64, 128, 192)
    const TColor end = 0x40A0F0;    // rgb(240, 160, 64)
    struct Case {
        const char* Name;
        TItemPanelState State;
        TItemPanelStyle Style;
        QColor Top, Bottom, Border;
        int Tolerance; // gradients change by a few units per row
    };
    const QColor white(255, 255, 255);
    const Case cases[] = {
        {"normal", ipsNormal, istGradient, white, white, white, 0},
        {"hot", ipsHot, istGradient, white, QColor(0xF3, 0xF8, 0xFF), QColor(0xB9, 0xD7, 0xFC), 2},
        {"selected", ipsSelected, istGlass, QColor(0xEC, 0xF5, 0xFF), QColor(0xD0, 0xE5, 0xFF),
         QColor(0x84, 0xAC, 0xDD), 2},
        {"custom gradient", ipsCustom, istGradient, QColor(64, 128, 192), QColor(240, 160, 64),
         QColor(64, 48, 32), 8},
        // Glass: the end colour at the top under white at alpha 0x88, the begin colour at the
        // bottom.
        {"custom glass", ipsCustom, istGlass, Blend(QColor(240, 160, 64), white, 0x88),
         QColor(64, 128, 192), QColor(64, 48, 32), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TItemPanel panel;
        panel.resize(W, H);
        // State and Style are set by name as ints, so each must be a declared property. The three
        // colours are set in every case, but in these cases only the custom state shows them.
        ASSERT_TRUE(panel.setProperty("State", int(c.State)));
        ASSERT_TRUE(panel.setProperty("Style", int(c.Style)));
        panel.setProperty("BorderColor", border);
        panel.setProperty("GradientBegin", begin);
        panel.setProperty("GradientEnd", end);
        const QImage image = panel.grab().toImage();
        // The rows next to the top and bottom edges.
        EXPECT_TRUE(ColorNear(image.pixelColor(W / 2, 1), c.Top, c.Tolerance));
        EXPECT_TRUE(ColorNear(image.pixelColor(W / 2, H - 2), c.Bottom, c.Tolerance));
        // The four edge midpoints must hold the border colour exactly.
        for (QPoint edge :
             {QPoint(W / 2, 0), QPoint(W / 2, H - 1), QPoint(0, H / 2), QPoint(W - 1, H / 2)})
            EXPECT_TRUE(ColorNear(image.pixelColor(edge), c.Border, 0))
                << edge.x() << "," << edge.y();
        // The rounded corners leave the white background outside.
        for (QPoint corner :
             {QPoint(0, 0), QPoint(W - 1, 0), QPoint(0, H - 1), QPoint(W - 1, H - 1)})
            EXPECT_TRUE(ColorNear(image.pixelColor(corner), white, 0))
                << corner.x() << "," << corner.y();
    }
}

TEST_F(ItemPanelTest, GlassOverlayCoversOnlyTheTopHalf) {
    TItemPanel panel;
    panel.resize(W, H);
    panel.SetState(ipsCustom);
    panel.SetStyle(istGlass);
    // Black begin and end colours leave only the overlay to lighten the top half.
    panel.SetGradientBegin(0x000000);
    panel.SetGradientEnd(0x000000);
    const QImage image = panel.grab().toImage();
    // Black under the overlay: its alpha falls from 0x88 to 0x22 across the top half.
    const int top = image.pixelColor(W / 2, 1).red();
    const int middle = image.pixelColor(W / 2, H / 2 - 1).red();
    // 0x88 is 136 and the drop 0x88−0x22 is 102, spread over 20 rows. At row 1 this gives 136 −
    // 102·1.5/20 ≈ 128.4, and just below the middle no overlay remains.
    EXPECT_NEAR(top, 0x88 - (0x88 - 0x22) * 1.5 / (H / 2), 3);
    EXPECT_NEAR(middle, 0x22, 6);
    EXPECT_TRUE(ColorNear(image.pixelColor(W / 2, H / 2 + 1), Qt::black, 0));
}

TEST_F(ItemPanelTest, RoundedPathFollowsTheArcBoxes) {
    // The point (0.3, 0.3) lies outside the corner arc while (3, 1) is inside, and the path's
    // bounds are still the full rectangle.
    const QPainterPath path = TCustomItemPanel::RoundedRect(0, 0, 100, 30);
    EXPECT_EQ(path.fillRule(), Qt::OddEvenFill);
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 100, 30));
    EXPECT_TRUE(path.contains(QPointF(50, 15)));
    EXPECT_FALSE(path.contains(QPointF(0.3, 0.3)));
    EXPECT_TRUE(path.contains(QPointF(3, 1)));
    // The figure ends with the line up the left edge to where the first arc starts.
    EXPECT_EQ(path.currentPosition(), QPointF(0, 3));
}

TEST_F(ItemPanelTest, SettersRepaintWithTheNewLook) {
    TItemPanel panel;
    panel.resize(W, H);
    // The normal look is white at the bottom, and the grab after SetState must already show the
    // selected colour without any explicit repaint.
    const QColor before = panel.grab().toImage().pixelColor(W / 2, H - 2);
    panel.SetState(ipsSelected);
    const QColor after = panel.grab().toImage().pixelColor(W / 2, H - 2);
    EXPECT_TRUE(ColorNear(before, Qt::white, 0));
    EXPECT_TRUE(ColorNear(after, QColor(0xD0, 0xE5, 0xFF), 6));
}

TEST_F(ItemPanelTest, ImageDrawsOnePictureCentredOrAtTheCorner) {
    TImageList images(nullptr, "il", 8, 8);
    QPixmap red(8, 8);
    red.fill(Qt::red);
    images.Add(QIcon(red));
    struct Case {
        TImageList* Images;
        int Index;
        bool Center;
        QRect Picture; // empty: nothing drawn
    };
    // An index below zero, an index past the list's single image, or no list at all draws nothing.
    const Case cases[] = {
        {&images, 0, true, QRect(6, 3, 8, 8)}, // (21 - 8) div 2, (15 - 8) div 2
        {&images, 0, false, QRect(0, 0, 8, 8)},
        {&images, -1, true, QRect()},
        {&images, 5, true, QRect()},
        {nullptr, 0, true, QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Index << " " << c.Center);
        // The picture control sits on a white, auto-filled parent, so every pixel it leaves
        // unpainted stays white.
        QWidget back;
        back.setAutoFillBackground(true);
        back.setPalette(QPalette(Qt::white));
        back.resize(21, 15);
        TOvImage image(&back);
        image.resize(21, 15);
        image.SetImages(c.Images);
        image.SetImageIndex(c.Index);
        image.SetCenter(c.Center);
        const QImage shot = back.grab().toImage();
        // Every pixel is checked: exactly the picture rectangle is red and everything else is
        // white.
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 21; ++x)
                ASSERT_EQ(shot.pixelColor(x, y), c.Picture.contains(x, y) ? Qt::red : Qt::white)
                    << x << "," << y;
    }
}

TEST_F(ItemPanelTest, ImageAutoSizeTakesThePictureSize) {
    TImageList images(nullptr, "il", 24, 16);
    TOvImage image;
    image.resize(50, 50);
    image.SetImages(&images);
    // With AutoSize off, the size set on the control stays.
    EXPECT_EQ(image.size(), QSize(50, 50));
    image.SetAutoSize(true);
    // Turning AutoSize on takes the list's picture size at once, and giving it another list
    // resizes the control again.
    EXPECT_EQ(image.size(), QSize(24, 16));
    TImageList other(nullptr, "il2", 32, 32);
    image.SetImages(&other);
    EXPECT_EQ(image.size(), QSize(32, 32));
}

} // namespace
