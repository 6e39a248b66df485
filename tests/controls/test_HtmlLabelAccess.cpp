// The HTML label by keyboard and as assistive technology sees it: its links reached with Tab,
// followed with Return or Space or their Alt letter, the focus frame, and the label as static
// text with its links, or as the link it is.
#include "ActiveWindow.h"
#include "ControlsTestKit.h"
#include "HtmlLabel.h"

#include <QAccessible>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace {

// An & marks the next character and is dropped, && gives one &, and a trailing & is dropped.
// "&&&x": the first pair gives &, and the third & marks x and disappears, leaving "&x".
TEST(StripMnemonic, DropsTheMarksAndKeepsADoubledAmpersand) {
    const std::pair<const char*, const char*> cases[] = {
        {"&Help", "Help"}, {"Ai&de", "Aide"}, {"Tom && Jerry", "Tom & Jerry"},
        {"end&", "end"},   {"&&&x", "&x"},    {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StripMnemonic(text), expected) << text;
}

// Fixture with a button, the label and a button in a vertical layout inside a shown, active
// window, so the Tab order runs Before, Label, After.
class HtmlLabelAccessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ControlsApp(); }

    // A shown window: a button, a label with two links and a link without href, a button.
    QWidget Window;
    QPushButton* Before = nullptr;
    THtmlLabel* Label = nullptr;
    QPushButton* After = nullptr;
    // Hrefs raised by OnLinkClick, in the order raised.
    QStringList Clicked;

    void SetUp() override {
        auto* layout = new QVBoxLayout(&Window);
        Before = new QPushButton("before", &Window);
        Label = new THtmlLabel(&Window, "lbText");
        After = new QPushButton("after", &Window);
        for (QWidget* widget : {static_cast<QWidget*>(Before), static_cast<QWidget*>(Label),
                                static_cast<QWidget*>(After)})
            layout->addWidget(widget);
        Label->setMinimumSize(300, 40);
        // Three links: "terms", the bold "privacy" link marked with the Alt letter P, and one
        // without href.
        Label->SetCaption(R"(Read the <a href="terms">terms</a> and the <b><a href="privacy">)"
                          R"(&privacy notice</a></b>, <a>not a target</a>.)");
        Label->OnLinkClick = [this](auto*, const QString& ALink) { Clicked << ALink; };
        ASSERT_TRUE(ShowActive(Window));
    }

    QAccessibleInterface* Interface() const { return QAccessible::queryAccessibleInterface(Label); }
};

TEST_F(HtmlLabelAccessTest, TheLinksAreFoundWithTheirTextsAndPlaces) {
    // Links keep their raw text, & included, and an empty Href for the bare link; their rectangles
    // are in label coordinates and run left to right.
    const auto& links = Label->Links();
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].Href, "terms");
    EXPECT_EQ(links[0].Text, "terms");
    EXPECT_EQ(links[1].Href, "privacy");
    EXPECT_EQ(links[1].Text, "&privacy notice");
    EXPECT_EQ(links[2].Href, "");
    EXPECT_LT(links[0].Rect.right(), links[1].Rect.left());
    EXPECT_EQ(Label->PlainText(), "Read the terms and the privacy notice, not a target.");
    // A followable link makes the label reachable by Tab only.
    EXPECT_EQ(Label->focusPolicy(), Qt::TabFocus);

    // A label without links, or with links that lead nowhere, takes no focus.
    Label->SetCaption("<a>nowhere</a> and plain text");
    // A caption whose only link has no href takes no focus and has no focused link (-1).
    EXPECT_EQ(Label->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Label->FocusedLink(), -1);
}

TEST_F(HtmlLabelAccessTest, TabVisitsEachLinkThenLeavesAndReturnOrSpaceFollowsIt) {
    Before->setFocus();
    // Tabbing into the label focuses its first followable link.
    QTest::keyClick(Before, Qt::Key_Tab);
    ASSERT_TRUE(Label->hasFocus());
    EXPECT_EQ(Label->FocusedLink(), 0);
    // Return follows link 0, and the next Tab moves to link 1 inside the label before any leaving.
    QTest::keyClick(Label, Qt::Key_Return);
    QTest::keyClick(Label, Qt::Key_Tab);
    EXPECT_TRUE(Label->hasFocus());
    EXPECT_EQ(Label->FocusedLink(), 1);
    QTest::keyClick(Label, Qt::Key_Space);
    // From the last followable link, Tab leaves the label, skipping the bare link.
    QTest::keyClick(Label, Qt::Key_Tab); // the link without href is skipped
    EXPECT_EQ(QApplication::focusWidget(), After);
    EXPECT_EQ(Clicked, QStringList({"terms", "privacy"}));

    // Backtab enters at the last followable link and steps back through the links before leaving
    // to Before.
    QTest::keyClick(After, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Label->hasFocus());
    EXPECT_EQ(Label->FocusedLink(), 1);
    QTest::keyClick(Label, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Label->FocusedLink(), 0);
    QTest::keyClick(Label, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Before);
}

TEST_F(HtmlLabelAccessTest, AnAltLetterFollowsItsLinkFromAnywhereInTheWindow) {
    After->setFocus();
    // Alt+P works while After has focus: it follows the privacy link and moves focus to the label,
    // with that link focused.
    QTest::keyClick(After, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(Clicked, QStringList({"privacy"}));
    EXPECT_TRUE(Label->hasFocus());
    EXPECT_EQ(Label->FocusedLink(), 1);
    // A new caption brings its own letters.
    Label->SetCaption(R"(<a href="help">&Help</a>)");
    QTest::keyClick(After, Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(After, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(Clicked, QStringList({"privacy", "help"}));
}

TEST_F(HtmlLabelAccessTest, TheFocusedLinkWearsAFrameInTheTextColour) {
    // A distinct green for WindowText, so the frame colour can be told from anything else.
    QPalette palette = Label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
    Label->setPalette(palette);
    const QRect link = Label->Links()[1].Rect;
    // Reads link 1's top-left pixel, where the focus frame is drawn.
    const auto pixel = [this, link] { return Label->grab().toImage().pixelColor(link.topLeft()); };
    Before->setFocus();
    EXPECT_FALSE(ColorNear(pixel(), QColor(0, 128, 0), 10));
    // Focus by Tab lands on link 0, and one more Tab moves to link 1.
    Label->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Label, Qt::Key_Tab);
    ASSERT_EQ(Label->FocusedLink(), 1);
    // An exact match: the frame is drawn in the WindowText colour.
    EXPECT_TRUE(ColorNear(pixel(), QColor(0, 128, 0), 0));
}

TEST_F(HtmlLabelAccessTest, StaticTextWithItsLinksAsChildren) {
    QAccessibleInterface* label = Interface();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    // The name is the plain text, with markup and & removed.
    EXPECT_EQ(label->text(QAccessible::Name),
              "Read the terms and the privacy notice, not a target.");
    ASSERT_EQ(label->childCount(), 3);
    // Link names are the shown text, without &.
    const QStringList names = {"terms", "privacy notice", "not a target"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* link = label->child(i);
        EXPECT_EQ(link->role(), QAccessible::Link);
        EXPECT_EQ(link->text(QAccessible::Name), names[i]);
        EXPECT_EQ(link->parent(), label);
        EXPECT_EQ(label->indexOfChild(link), i);
        EXPECT_TRUE(link->state().linked);
        // Only links with an href are focusable.
        EXPECT_EQ(link->state().focusable, i < 2);
        const QRect place = Label->Links()[i].Rect;
        // Link rectangles are in screen coordinates: the label-relative rectangle moved through
        // mapToGlobal.
        EXPECT_EQ(link->rect(), QRect(Label->mapToGlobal(place.topLeft()), place.size()));
    }
    QAccessibleActionInterface* privacy = label->child(1)->actionInterface();
    ASSERT_NE(privacy, nullptr);
    // The press key binding is Alt+P in native text, taken from the & in the caption.
    EXPECT_EQ(privacy->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList({QKeySequence(Qt::ALT | Qt::Key_P).toString(QKeySequence::NativeText)}));
    privacy->doAction(QAccessibleActionInterface::pressAction());
    // The bare link offers no actions.
    EXPECT_TRUE(label->child(2)->actionInterface()->actionNames().isEmpty());
    EXPECT_EQ(Clicked, QStringList({"privacy"}));

    // Focus by Backtab lands on the last followable link, index 1, which is also the accessible
    // focus child.
    Label->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(label->focusChild(), label->child(1));
    EXPECT_TRUE(label->child(1)->state().focused);
}

TEST_F(HtmlLabelAccessTest, ALabelThatIsOneLinkIsThatLink) {
    // When the whole caption is one link, the label itself takes the Link role with no children:
    // its name is the shown text, and its press action follows the href.
    Label->SetCaption(R"(<a href="link"><font color="$5196ff">&Help</font></a>)");
    QAccessibleInterface* label = Interface();
    EXPECT_EQ(label->role(), QAccessible::Link);
    EXPECT_EQ(label->text(QAccessible::Name), "Help");
    EXPECT_EQ(label->childCount(), 0);
    EXPECT_TRUE(label->state().focusable && label->state().linked);
    QAccessibleActionInterface* actions = label->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList({QKeySequence(Qt::ALT | Qt::Key_H).toString(QKeySequence::NativeText)}));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Clicked, QStringList({"link"}));
}

} // namespace
