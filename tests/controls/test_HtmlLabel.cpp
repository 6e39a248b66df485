// The HTML label: tokens, layout, painting and links.
#include "ControlsTestKit.h"
#include "HtmlLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <set>

namespace {

// A link whose caption sets its colour with a $-prefixed hex value; several tests below use it.
const QString kHelpCaption = R"(<a href="link"><font color="$5196ff">Help</font></a>)";
// The colour the tests require the label to paint for that $ value.
const QColor kHelpColor(255, 150, 81);

struct TokenCase {
    QString text;
    QStringList tokens;
};

TEST(HtmlTokens, EndAfterTheFirstCharacterThatIsNoLetterOrDigit) {
    // Each token ends just after its first character that is not a letter or digit, so a separator
    // stays with the word before it: "Hello, world" gives "Hello,", " ", "world", and "1.5%" gives
    // "1." and "5%". \r and \n each form their own token, and the last two cases check that
    // multi-byte UTF-8 text is not split inside a character.
    const TokenCase cases[] = {
        {"", {}},
        {"word", {"word"}},
        {"Hello, world", {"Hello,", " ", "world"}},
        {"a  b", {"a ", " ", "b"}},
        {"1.5%", {"1.", "5%"}},
        {" | ", {" ", "|", " "}},
        {"x\r\ny\rz\n", {"x", "\r", "\n", "y", "\r", "z", "\n"}},
        {QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xF0\x9D\x90\x80x!"),
         {QString::fromUtf8("\xC3\xA9t\xC3\xA9 "), QString::fromUtf8("\xF0\x9D\x90\x80x!")}},
        {QString::fromUtf8("a\xF0\x9F\x98\x80"
                           "b"),
         {QString::fromUtf8("a\xF0\x9F\x98\x80"), "b"}},
    };
    for (const auto& c : cases) {
        QStringList tokens;
        // CutTokens returns views into c.text, which lives for the whole loop; each view is copied
        // to a QString for the comparison.
        for (const QStringView token : CutTokens(c.text))
            tokens << token.toString();
        EXPECT_EQ(tokens, c.tokens) << c.text.toStdString();
    }
}

// Fixture with a 200x30 label on a form that is never shown; tests inspect the renderer's chunks
// directly.
class HtmlLabelTest : public ::testing::Test {
protected:
    HtmlLabelTest() {
        label_ = new THtmlLabel(&form_, "lbHelp");
        label_->SetBounds(0, 0, 200, 30);
        form_.resize(400, 300);
    }
    // Refers to the renderer's current layout, which caption, width and font changes rebuild, so
    // it is read again after each change.
    const std::vector<THtmlRenderChunk>& Chunks() const { return label_->Renderer().Chunks(); }
    // Joins all chunk texts, giving the laid-out text without markup.
    QString Text() const {
        QString text;
        for (const auto& chunk : Chunks())
            text += chunk.FText;
        return text;
    }
    // The distinct chunk Y positions, one per laid-out line.
    std::set<int> Lines() const {
        std::set<int> lines;
        for (const auto& chunk : Chunks())
            lines.insert(chunk.FPosY);
        return lines;
    }
    // Sends a synthetic mouse event straight to the label. A move carries no button; a press or
    // release carries AButton as both the button and the held buttons.
    void Send(QEvent::Type AType, QPoint APos, Qt::MouseButton AButton = Qt::LeftButton) {
        QMouseEvent event(AType, APos, label_->mapToGlobal(APos),
                          AType == QEvent::MouseMove ? Qt::NoButton : AButton,
                          AType == QEvent::MouseMove ? Qt::NoButton : AButton, {});
        QApplication::sendEvent(label_, &event);
    }
    // Integer centre of a chunk in label coordinates, for aiming mouse events at it.
    QPoint CenterOf(const THtmlRenderChunk& AChunk) const {
        return {AChunk.FPosX + AChunk.FWidth / 2, AChunk.FPosY + AChunk.FHeight / 2};
    }
    // The largest number of pixels of AColor in one row of the label's picture.
    int LongestRunRow(const QColor& AColor) {
        const QImage image = label_->grab().toImage();
        int best = 0;
        for (int y = 0; y < image.height(); ++y) {
            int count = 0;
            for (int x = 0; x < image.width(); ++x)
                count += ColorNear(image.pixelColor(x, y), AColor, 8) ? 1 : 0;
            best = std::max(best, count);
        }
        return best;
    }

    // Declared before form_, so it is initialised first; the application must exist before any
    // widget is built.
    QApplication& app_ = ControlsApp(); // before any widget
    QWidget form_;
    THtmlLabel* label_;
};

TEST_F(HtmlLabelTest, StartsWithArialAndTheDocumentedDefaults) {
    EXPECT_EQ(label_->font().family(), "Arial");
    EXPECT_FALSE(label_->AutoHeight());
    EXPECT_FALSE(label_->AutoWidth());
    EXPECT_FALSE(label_->WordBreak());
    EXPECT_TRUE(label_->LinkUnderline());
    EXPECT_EQ(label_->LinkCursor(), Qt::PointingHandCursor);
    EXPECT_TRUE(Chunks().empty());
}

TEST_F(HtmlLabelTest, TheHelpCaptionIsOneUnderlinedChunkInItsColour) {
    label_->SetCaption(kHelpCaption);
    ASSERT_EQ(Chunks().size(), 1u);
    const auto& chunk = Chunks().front();
    EXPECT_EQ(chunk.FText, "Help");
    EXPECT_EQ(ColorOf(chunk.FFont.FColor), kHelpColor);
    EXPECT_TRUE(chunk.FFont.FStyle & fsUnderline);
    EXPECT_EQ(label_->Renderer().ParsedWidth(), chunk.FWidth);
    // The parsed height is one chunk height plus 2; the same 2 pixels are the empty-caption
    // AutoHeight size below.
    EXPECT_EQ(label_->Renderer().ParsedHeight(), chunk.FHeight + 2);
}

TEST_F(HtmlLabelTest, TheHelpCaptionPaintsInRed255Green150Blue81AndIsUnderlined) {
    label_->SetCaption(kHelpCaption);
    const int width = Chunks().front().FWidth;
    // The underline is one unbroken row of the link colour under the word.
    EXPECT_GE(LongestRunRow(kHelpColor), width - 2);
    // The colour with its red and blue swapped must not appear at all, so the hex value cannot
    // pass in the wrong byte order.
    EXPECT_EQ(LongestRunRow(QColor(81, 150, 255)), 0); // not with the bytes swapped
    label_->SetLinkUnderline(false);
    // Without the underline the word still shows the colour, but no row of it is nearly as wide as
    // the word.
    EXPECT_GT(LongestRunRow(kHelpColor), 0);
    EXPECT_LT(LongestRunRow(kHelpColor), width - 2);
}

TEST_F(HtmlLabelTest, AClickOnTheLinkRaisesItsHrefOnButtonDown) {
    QStringList clicks;
    // Checks that the sender is the label and records each link id raised.
    label_->OnLinkClick = [&](auto* Sender, const QString& LinkId) {
        EXPECT_EQ(Sender, label_);
        clicks << LinkId;
    };
    label_->SetCaption(kHelpCaption + " more <a>bare</a>");
    const auto& chunks = Chunks();
    ASSERT_EQ(chunks.size(), 4u); // Help, " ", "more ", ... "bare"
    // The href is raised on the press, before any release.
    Send(QEvent::MouseButtonPress, CenterOf(chunks[0]));
    EXPECT_EQ(clicks, QStringList{"link"});
    Send(QEvent::MouseButtonRelease, CenterOf(chunks[0]));
    // A right-button press, plain text, a link without href and an empty spot must all leave the
    // list at the single first click.
    Send(QEvent::MouseButtonPress, CenterOf(chunks[0]), Qt::RightButton);
    Send(QEvent::MouseButtonPress, CenterOf(chunks[2])); // plain text
    Send(QEvent::MouseButtonPress, CenterOf(chunks[3])); // a link without href
    Send(QEvent::MouseButtonPress, QPoint(199, 29));     // nothing there
    EXPECT_EQ(clicks, QStringList{"link"});
}

TEST_F(HtmlLabelTest, TheCursorShowsLinksWithOrWithoutHref) {
    label_->SetCaption("text <a>bare</a>");
    // The last chunk is the href-less link, which still gets the link cursor; plain text gets the
    // arrow.
    Send(QEvent::MouseMove, CenterOf(Chunks().back()));
    EXPECT_EQ(label_->cursor().shape(), Qt::PointingHandCursor);
    Send(QEvent::MouseMove, CenterOf(Chunks().front()));
    EXPECT_EQ(label_->cursor().shape(), Qt::ArrowCursor);
    // A new LinkCursor shape takes effect on the next move over a link.
    label_->SetLinkCursor(Qt::CrossCursor);
    Send(QEvent::MouseMove, CenterOf(Chunks().back()));
    EXPECT_EQ(label_->cursor().shape(), Qt::CrossCursor);
}

TEST_F(HtmlLabelTest, ADivSeparatesOnOneLineInSilver) {
    // A div becomes " | " on the same line, and the bar chunk is coloured silver.
    label_->SetCaption("one<div>two");
    EXPECT_EQ(Text(), "one | two");
    EXPECT_EQ(Lines().size(), 1u);
    for (const auto& chunk : Chunks())
        if (chunk.FText == "|") {
            EXPECT_EQ(chunk.FFont.FColor, clSilver);
        }
}

TEST_F(HtmlLabelTest, LineBreaksStartNewLinesAtTheLeft) {
    // <br>, CRLF and a lone LF each start a new line at x 0; the break characters themselves
    // produce no text.
    label_->SetCaption("one<br>two\r\nthree\nfour");
    EXPECT_EQ(Text(), "onetwothreefour");
    ASSERT_EQ(Chunks().size(), 4u);
    // Lines stack at multiples of one line height: line i sits at i * lineHeight.
    const int lineHeight = Chunks().front().FHeight;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Chunks()[i].FPosX, 0);
        EXPECT_EQ(Chunks()[i].FPosY, i * lineHeight);
    }
}

TEST_F(HtmlLabelTest, WordBreakWrapsBetweenTokensWithinTheWidth) {
    const QString sentence = "A long sentence, with commas, wraps between its words nicely.";
    // Without WordBreak the sentence stays on one line even though 90 pixels is far too narrow.
    label_->SetWidth(90);
    label_->SetCaption(sentence);
    EXPECT_EQ(Lines().size(), 1u);
    label_->SetWordBreak(true);
    EXPECT_EQ(Text(), sentence);
    EXPECT_GT(Lines().size(), 2u);
    // Each chunk either starts a line at x 0 or ends within 90 pixels, so only a chunk that begins
    // a line may reach past the width.
    for (const auto& chunk : Chunks())
        EXPECT_TRUE(chunk.FPosX == 0 || chunk.FPosX + chunk.FWidth <= 90)
            << chunk.FText.toStdString();
    // A new width lays the text out again when painted.
    const std::size_t narrow = Lines().size();
    // Widening the label and then painting it with grab lays the text out again, so fewer lines
    // are needed.
    label_->SetWidth(400);
    label_->grab();
    EXPECT_LT(Lines().size(), narrow);
}

TEST_F(HtmlLabelTest, AutoWidthGrowsToTheLongestLineAndNeverWraps) {
    label_->SetWordBreak(true);
    // AutoWidth and WordBreak exclude each other: turning on either one turns the other off.
    label_->SetAutoWidth(true);
    EXPECT_FALSE(label_->WordBreak());
    label_->SetCaption("short<br>a much longer second line");
    EXPECT_EQ(Lines().size(), 2u);
    // The label takes the parsed width, which equals the right edge of the last chunk, on the
    // longer second line.
    EXPECT_EQ(label_->Width(), label_->Renderer().ParsedWidth());
    EXPECT_EQ(label_->Width(), Chunks().back().FPosX + Chunks().back().FWidth);
    label_->SetWordBreak(true);
    EXPECT_FALSE(label_->AutoWidth());
}

TEST_F(HtmlLabelTest, AnAmpersandMarkingALetterTakesNoRoom) {
    // Painted with the mnemonic-prefix convention, so measured as painted: no gap before the
    // marked word, and a label sized to its text as wide as the letters shown.
    label_->SetAutoWidth(true);
    label_->SetCaption(R"(<a href="link">&Help</a> me)");
    const QFontMetrics metrics(label_->font());
    QString shown;
    for (const auto& chunk : Chunks()) {
        if (chunk.FText == "Help") {
            // The marked word starts at x 0, with no room left for the undrawn &.
            EXPECT_EQ(chunk.FPosX, 0) << "a gap where the ampersand is not drawn";
        }
        // Chunk text keeps the &; StripMnemonic yields the text as shown.
        shown += StripMnemonic(chunk.FText);
    }
    EXPECT_EQ(shown, "Help me");
    // Within 2 pixels of the font's advance for the shown text, so the & adds no width.
    EXPECT_NEAR(label_->Renderer().ParsedWidth(), metrics.horizontalAdvance("Help me"), 2);
}

TEST_F(HtmlLabelTest, AnEmptyCaptionWithAutoHeightIsTwoPixelsHigh) {
    // An empty caption with AutoHeight is 2 pixels high; two lines are twice the line height plus
    // the same 2.
    label_->SetAutoHeight(true);
    EXPECT_EQ(label_->Height(), 2);
    label_->SetCaption("x<br>y");
    EXPECT_EQ(label_->Height(), 2 * Chunks().front().FHeight + 2);
}

TEST_F(HtmlLabelTest, AFontChangeLaysTheCaptionOutAgain) {
    label_->SetCaption("Help");
    const int before = Chunks().front().FHeight;
    QFont bigger = label_->font();
    // Triples the point size; setFont alone must trigger a new layout, without a new caption.
    bigger.setPointSize(bigger.pointSize() * 3);
    label_->setFont(bigger);
    EXPECT_GT(Chunks().front().FHeight, before);
}

// A paint draws what its clip rectangle shows, not every chunk of the caption.
TEST_F(HtmlLabelTest, APaintDrawsOnlyTheChunksInsideItsClip) {
    label_->SetAutoHeight(true);
    // 2000 lines plus "last", each line cut into several tokens, giving well over 5000 chunks.
    label_->SetCaption(QStringLiteral("line of text<br>").repeated(2000) + "last");
    ASSERT_GT(Chunks().size(), 5000u);
    const THtmlRenderChunk& middle = Chunks()[Chunks().size() / 2];
    QImage image(label_->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // A clip one line high, across the middle chunk's line.
    const QRect clip(0, middle.FPosY, label_->width(), middle.FHeight);
    // PaintTo returns how many chunks it drew.
    const int drawn = label_->Renderer().PaintTo(painter, label_->rect(), clip);
    int inClip = 0;
    for (const auto& chunk : Chunks())
        inClip += QRect(chunk.FPosX, chunk.FPosY, chunk.FWidth, chunk.FHeight).intersects(clip);
    EXPECT_GT(drawn, 0);
    // A margin of 10 allows a few neighbours beyond the chunks that strictly meet the clip, far
    // below the full count.
    EXPECT_LE(drawn, inClip + 10) << "chunks outside the clip were drawn";
    // Nothing is lost: the whole label still paints every chunk.
    const QRect all(0, 0, label_->width(), label_->Renderer().ParsedHeight());
    // With the full parsed area as both rectangle and clip, every chunk is drawn.
    EXPECT_EQ(label_->Renderer().PaintTo(painter, all, all), int(Chunks().size()));
}

TEST_F(HtmlLabelTest, HugeOrDeepCaptionsLayOutAndPaint) {
    // A huge font size and 100000 nested, unclosed <b> tags must still lay out to "xdeep" and
    // paint.
    label_->SetCaption("<font size=99999999>x</font><b>" + QStringLiteral("<b>").repeated(100000) +
                       "deep");
    EXPECT_EQ(Text(), "xdeep");
    label_->grab();
}

} // namespace
