// The tab control: tab layout and registration, activation, separators, and its look at chosen
// pixels of a grabbed image.
#include "ControlsTestKit.h"
#include "OvTabControl.h"

#include <QPointer>
#include <QtTest/QTest>

namespace {

class TabControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ControlsApp(); }

    // A window with a tab control of three tabs.
    QWidget Window;
    TOvTabControl* Tabs = nullptr;
    QList<TOvTab*> Tab;
    QList<TOvTab*> Activated;

    void SetUp() override {
        Window.resize(400, 100);
        Tabs = new TOvTabControl(&Window, "TabControl");
        for (const char* caption : {"Profiles", "Preferences", "About"}) {
            TOvTab* tab = new TOvTab(Tabs, QString("tab") + caption);
            tab->SetCaption(caption);
            Tab.append(tab);
        }
        Tabs->OnTabActivate = [this](TOvTab* ATab) { Activated.append(ATab); };
    }

    QImage Shot() { return Tabs->grab().toImage(); }
};

TEST_F(TabControlTest, BandSitsOnTopAndTabsLineUpLeftToRight) {
    EXPECT_EQ(Tabs->geometry(), QRect(0, 0, 400, 35));
    int left = 0;
    for (TOvTab* tab : Tab) {
        EXPECT_EQ(tab->geometry(), QRect(left, 0, tab->width(), 35))
            << tab->Caption().toStdString();
        left += tab->width();
    }
    EXPECT_EQ(Tabs->SortedTabs(), Tab);
    EXPECT_EQ(Tabs->Tabs(), Tab);
    EXPECT_EQ(Tab[0]->Painter(), Tabs->Painter());
}

TEST_F(TabControlTest, TabIsTwentyPixelsWiderThanItsCaption) {
    const QFontMetrics metrics(TOvTab::CaptionFont());
    EXPECT_EQ(TOvTab::CaptionFont().pointSize(), 14);
    for (TOvTab* tab : Tab)
        EXPECT_EQ(tab->width(), metrics.horizontalAdvance(tab->Caption()) + 20);
    // A translated caption, written by name as translation writes it, resizes the tab and
    // moves the ones to its right.
    ASSERT_TRUE(Tab[0]->setProperty("Caption", "Profile"));
    EXPECT_EQ(Tab[0]->width(), metrics.horizontalAdvance("Profile") + 20);
    EXPECT_EQ(Tab[1]->x(), Tab[0]->width());
}

TEST_F(TabControlTest, ActivationDeactivatesTheOthersAndRaisesTheEventOnce) {
    Tab[0]->SetActive(true);
    EXPECT_EQ(Activated, QList<TOvTab*>({Tab[0]}));
    QTest::mouseClick(Tab[2], Qt::LeftButton);
    EXPECT_EQ(Activated, QList<TOvTab*>({Tab[0], Tab[2]}));
    EXPECT_FALSE(Tab[0]->Active());
    EXPECT_EQ(Tabs->ActiveTab(), Tab[2]);
    // The active tab clicked again: no event.
    QTest::mouseClick(Tab[2], Qt::LeftButton);
    EXPECT_EQ(Activated.size(), 2);
    QTest::mouseClick(Tab[1], Qt::RightButton);
    EXPECT_EQ(Tabs->ActiveTab(), Tab[2]);
    // Deactivating from code leaves no tab active and raises nothing.
    Tab[2]->SetActive(false);
    EXPECT_EQ(Tabs->ActiveTab(), nullptr);
    EXPECT_EQ(Activated.size(), 2);
}

TEST_F(TabControlTest, WithoutTabActivationOnlyCodeActivates) {
    Tab[0]->SetActive(true);
    ASSERT_TRUE(Tabs->setProperty("AllowTabActivation", false));
    QTest::mouseClick(Tab[1], Qt::LeftButton);
    EXPECT_EQ(Tabs->ActiveTab(), Tab[0]);
    Tab[1]->SetActive(true);
    EXPECT_EQ(Tabs->ActiveTab(), Tab[1]);
    EXPECT_EQ(Activated, QList<TOvTab*>({Tab[0], Tab[1]}));
}

TEST_F(TabControlTest, SeparatorsOnlyBetweenTwoInactiveTabs) {
    struct Case {
        int Active; // -1: none
        QList<int> Separators;
    };
    const int l1 = Tab[1]->x();
    const int l2 = Tab[2]->x();
    const Case cases[] = {
        {1, {}},
        {0, {l2}},
        {2, {l1}},
        {-1, {l1, l2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Active);
        for (int i = 0; i < 3; ++i)
            Tab[i]->SetActive(i == c.Active);
        EXPECT_EQ(TOvTabPainter::SeparatorPositions(Tabs->SortedTabs()), c.Separators);
        // Drawn: darker than the band halfway down the upper part, at that x only.
        const QImage image = Shot();
        for (int x : {l1, l2}) {
            const QColor pixel = image.pixelColor(x, 10);
            if (c.Separators.contains(x)) {
                EXPECT_LT(pixel.red(), 215) << x;
            } else if (c.Active < 0 || Tab[c.Active]->x() != x) {
                EXPECT_GT(pixel.red(), 225) << x;
            }
        }
    }
}

TEST_F(TabControlTest, LookAtChosenPixels) {
    Tab[1]->SetActive(true);
    const QImage image = Shot();
    const int free = 390; // band right of every tab
    EXPECT_TRUE(ColorNear(image.pixelColor(free, 0), QColor(230, 230, 230), 1));
    EXPECT_TRUE(ColorNear(image.pixelColor(free, 33), QColor(239, 239, 239), 1));
    EXPECT_TRUE(ColorNear(image.pixelColor(free, 34), QColor(128, 128, 128), 0));
    EXPECT_TRUE(ColorNear(image.pixelColor(0, 34), QColor(128, 128, 128), 0));
    // The active tab: orange gradient over its rectangle (height 34), right of the caption.
    const int x = Tab[1]->x();
    const int right = x + Tab[1]->width() - 3;
    EXPECT_TRUE(ColorNear(image.pixelColor(right, 0), QColor(255, 114, 0), 2));
    EXPECT_TRUE(ColorNear(image.pixelColor(right, 33), QColor(225, 75, 2), 2));
    // The notch: white, 10 pixels up from the bottom, centred 15 pixels from the tab's left,
    // with grey flanks; the bottom line stays outside it.
    for (int y : {28, 31, 34})
        EXPECT_TRUE(ColorNear(image.pixelColor(x + 15, y), Qt::white, 0)) << y;
    EXPECT_TRUE(ColorNear(image.pixelColor(x + 15, 24), QColor(255, 114, 0), 40));
    EXPECT_TRUE(ColorNear(image.pixelColor(x + 10, 34), Qt::white, 0));
    EXPECT_TRUE(ColorNear(image.pixelColor(x + 2, 33), QColor(225, 75, 2), 3));
    bool flank = false;
    for (int dx = 4; dx <= 9; ++dx)
        flank = flank || ColorNear(image.pixelColor(x + dx, 32), QColor(128, 128, 128), 0);
    EXPECT_TRUE(flank);
    // Captions: black on the active tab, grey on the others.
    const auto darkest = [&](const TOvTab* ATab) {
        QColor result(Qt::white);
        for (int py = 0; py < 34; ++py)
            for (int px = ATab->x() + 1; px < ATab->x() + ATab->width() - 1; ++px)
                if (image.pixelColor(px, py).lightness() < result.lightness())
                    result = image.pixelColor(px, py);
        return result;
    };
    EXPECT_TRUE(ColorNear(darkest(Tab[1]), Qt::black, 0));
    EXPECT_TRUE(ColorNear(darkest(Tab[0]), QColor(128, 128, 128), 0));
}

TEST_F(TabControlTest, NewTabAppendsAndDestroyedTabsLeaveNoTrace) {
    TOvTab* added = Tabs->NewTab("tabExtra");
    added->SetCaption("Extra");
    EXPECT_EQ(Tabs->SortedTabs().last(), added);
    EXPECT_EQ(added->x(), Tab[2]->x() + Tab[2]->width());
    EXPECT_EQ(Tabs->Tabs().count(added), 1);
    added->SetActive(true);
    delete Tab[1];
    Tab.removeAt(1);
    EXPECT_EQ(Tabs->Tabs(), QList<TOvTab*>({Tab[0], Tab[1], added}));
    EXPECT_EQ(Tabs->SortedTabs(), QList<TOvTab*>({Tab[0], Tab[1], added}));
    EXPECT_EQ(Tab[1]->x(), Tab[0]->width()); // the gap closes
    delete added;
    EXPECT_EQ(Tabs->Tabs(), QList<TOvTab*>({Tab[0], Tab[1]}));
    EXPECT_EQ(Tabs->ActiveTab(), nullptr);
    Shot(); // paints without the destroyed tabs
}

TEST_F(TabControlTest, TabMovedToAnotherParentIsUnregistered) {
    QWidget other;
    Tab[0]->setParent(&other);
    EXPECT_EQ(Tab[0]->TabControl(), nullptr);
    EXPECT_EQ(Tab[0]->Painter(), nullptr);
    EXPECT_FALSE(Tabs->Tabs().contains(Tab[0]));
    Tab[0]->setParent(Tabs);
    EXPECT_EQ(Tabs->Tabs().count(Tab[0]), 1);
}

TEST_F(TabControlTest, DestroyingTheControlTakesItsTabsAlong) {
    QPointer<TOvTab> tab = Tab[0];
    Tab[2]->SetActive(true);
    delete Tabs;
    EXPECT_TRUE(tab.isNull());
}

} // namespace
