// Labels: wrapping at a width, alignment, measured sizes, CJK glyphs, character maps.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <algorithm>
#include <cmath>

#include "platform/core/Director.h"
#include "platform/core/View.h"
#include "platform/nodes/Label.h"
#include "platform/resources/TextureCache.h"
#include "platform/text/FontEngine.h"
#include "tests/resources/Fixtures.h"

using namespace pf;

namespace {

class LabelTest : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so a machine without a usable font
    // reports skipped tests and not failed ones.
    void SetUp() override {
        FontEngine::getInstance()->setFontFile("");
        if (!FontEngine::getInstance()->isAvailable()) GTEST_SKIP() << "no system font";
    }
    restest::Fixture fx;
};

// Columns of the picture that have ink.
void inkColumns(const Image& image, int& first, int& last) {
    first = image.width();
    last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.data()[(size_t(y) * image.width() + x) * 4 + 3] > 64) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
}

TEST_F(LabelTest, LatinWrapsAtSpacesWithinTheWidth) {
    FontEngine* fe = FontEngine::getInstance();
    // Two units of slack let "hello world" fit while " foo" does not. The expected lines also show
    // that the space at the break belongs to neither of them.
    float width = fe->measureLine("hello world", 32) + 2;
    auto lay = fe->layout("hello world foo bar", 32, width);
    ASSERT_EQ(lay.lines.size(), 2u);
    EXPECT_EQ(lay.lines[0].text, "hello world");
    EXPECT_EQ(lay.lines[1].text, "foo bar");
    for (const auto& line : lay.lines) EXPECT_LE(line.width, width);
}

TEST_F(LabelTest, WordWiderThanTheWidthIsCutBetweenLetters) {
    FontEngine* fe = FontEngine::getInstance();
    // Room for four letters, so ten letters need three lines or more; the exact number depends on
    // the font's letter widths. Joining the lines again shows that no letter was lost or doubled
    // at a cut.
    float width = fe->measureLine("abcd", 32) + 1;
    auto lay = fe->layout("abcdefghij", 32, width);
    ASSERT_GE(lay.lines.size(), 3u);
    std::string joined;
    for (const auto& line : lay.lines) {
        EXPECT_LE(line.width, width);
        joined += line.text;
    }
    EXPECT_EQ(joined, "abcdefghij");
}

TEST_F(LabelTest, ChineseWrapsBetweenAnyCharactersAndHasRealGlyphs) {
    FontEngine* fe = FontEngine::getInstance();
    const std::string text = "绚丽主题五彩鱼衣";
    for (uint32_t cp : FontEngine::decodeUtf8(text)) EXPECT_TRUE(fe->isGlyphProvided(cp)) << cp;
    // There are no spaces to break at. With room for three characters and one unit more, the eight
    // characters fall into lines of 3, 3 and 2.
    float three = fe->measureLine("绚丽主", 40);
    auto lay = fe->layout(text, 40, three + 1);
    ASSERT_EQ(lay.lines.size(), 3u);
    EXPECT_EQ(lay.lines[0].text, "绚丽主");
    EXPECT_EQ(lay.lines[1].text, "题五彩");
    EXPECT_EQ(lay.lines[2].text, "鱼衣");
}

TEST_F(LabelTest, TheInkOfALineFillsItsMeasuredWidth) {
    // Glyphs that reach left of their pen (j), kerned pairs (AV, To), wide and CJK glyphs, and
    // a trailing space that takes width but no ink.
    const struct {
        const char* text;
        // False for the text with a trailing space, whose ink must stop short of the right edge.
        bool endsInInk;
    } cases[] = {{"jig", true}, {"AVAVA To", true}, {"Wg,", true}, {"绚丽主", true}, {"LOGIN ", false}};
    FontEngine* fe = FontEngine::getInstance();
    for (float size : {24.0f, 40.0f}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(int(size)));
            Image image;
            // The two zeros set no box, so the picture takes its size from the text, as the checks
            // below confirm: a measured width of 87.2 would give 88 pixels.
            ASSERT_TRUE(fe->render(c.text, size, 0, 0, TextHAlignment::LEFT, TextVAlignment::TOP, image));
            const float width = fe->measureLine(c.text, size);
            EXPECT_EQ(image.width(), int(std::ceil(width)));
            EXPECT_EQ(image.height(), int(fe->lineHeight(size)));
            int first = 0, last = 0;
            inkColumns(image, first, last);
            // Within a side bearing of the edges (at most an eighth of the size here).
            const int bearing = int(size / 8);
            EXPECT_LE(first, bearing) << "the ink starts at the left edge";
            if (c.endsInInk)
                EXPECT_GE(last, image.width() - 1 - bearing) << "the ink reaches the right edge";
            else
                EXPECT_LT(last, image.width() - 1 - bearing) << "a trailing space is room without ink";
            // The baseline sits at the ascent: capitals and ascenders start in the upper third,
            // and "jig" hangs its descenders into the lowest fifth.
            int top = image.height(), bottom = -1;
            // Finds the first and last rows with ink, using the same alpha limit as inkColumns. In
            // a picture 50 pixels high, ink has to start above row 16, and the descenders of "jig"
            // have to reach row 40 or lower.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.data()[(size_t(y) * image.width() + x) * 4 + 3] > 64) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            EXPECT_LT(top, image.height() / 3);
            if (std::string(c.text) == "jig") {
                EXPECT_GE(bottom, image.height() * 4 / 5);
            }
        }
    }
}

TEST_F(LabelTest, ContentSizeFollowsDimensionsAndIsStable) {
    Label* single = Label::createWithSystemFont("LOGIN", "", 30);
    Label* again = Label::createWithSystemFont("LOGIN", "Arial", 30);
    // Asking for a font by name gives the same size as asking for none.
    EXPECT_EQ(single->getContentSize(), again->getContentSize());
    EXPECT_GT(single->getContentSize().width, 0);
    EXPECT_EQ(single->getContentSize().height, FontEngine::getInstance()->lineHeight(30));
    EXPECT_EQ(single->getStringNumLines(), 1);

    // A box with both sides set is taken as the content size just as it is, whatever the text
    // measures.
    Label* boxed = Label::createWithSystemFont("LOGIN", "", 30, Size(300, 30));
    EXPECT_EQ(boxed->getContentSize(), Size(300, 30));

    // A height of 0 leaves the height open: the width stays as given, and the height follows the
    // two wrapped lines.
    float w = FontEngine::getInstance()->measureLine("one two", 30) + 2;
    Label* wrapped = Label::createWithSystemFont("one two one two", "", 30, Size(w, 0));
    EXPECT_EQ(wrapped->getContentSize().width, w);
    EXPECT_EQ(wrapped->getStringNumLines(), 2);
    EXPECT_EQ(wrapped->getContentSize().height, 2 * FontEngine::getInstance()->lineHeight(30));

    // Line breaks in the text count even when no width is set.
    Label* lines = Label::createWithSystemFont("a\nb\nc", "", 30);
    EXPECT_EQ(lines->getStringNumLines(), 3);
}

TEST_F(LabelTest, SetStringLaysOutAgainAtOnce) {
    Label* l = Label::createWithSystemFont("1", "", 40);
    float narrow = l->getContentSize().width;
    l->setString("12345");
    // Nothing is drawn in between, so the new size must come from setString itself. Five digits
    // against one leaves a wide margin over the factor of 3.
    EXPECT_GT(l->getContentSize().width, narrow * 3);
    EXPECT_EQ(l->getString(), "12345");
    // Empty text has no picture, so callers must expect a null texture here.
    l->setString("");
    EXPECT_EQ(l->getTexture(), nullptr);
}

TEST_F(LabelTest, HorizontalAlignmentMovesTheInk) {
    const Size box(400, 60);
    int firstL, lastL, firstC, lastC, firstR, lastR;
    Label* left = Label::createWithSystemFont("MM", "", 40, box, TextHAlignment::LEFT);
    Label* centre = Label::createWithSystemFont("MM", "", 40, box, TextHAlignment::CENTER);
    Label* right = Label::createWithSystemFont("MM", "", 40, box, TextHAlignment::RIGHT);
    inkColumns(left->getTexture()->getImage(), firstL, lastL);
    inkColumns(centre->getTexture()->getImage(), firstC, lastC);
    inkColumns(right->getTexture()->getImage(), firstR, lastR);
    EXPECT_LT(firstL, 10);
    EXPECT_GT(lastR, 390);
    // The middle of the ink should be at half of the 400-wide box, with some room for the letters'
    // side bearings.
    EXPECT_NEAR((firstC + lastC) / 2.0, 200, 6);
    // The ink is equally wide in both labels: alignment moves the text and doesn't stretch it.
    EXPECT_EQ(lastL - firstL, lastC - firstC);
}

TEST_F(LabelTest, TextColourTintsTheQuadNotThePicture) {
    Label* l = Label::createWithSystemFont("A", "", 20);
    l->setTextColor(Color4B(0x3A, 0x89, 0x90, 255));
    EXPECT_EQ(l->getTextColor(), Color4B(0x3A, 0x89, 0x90, 255));
    // Read after the colour was set: a tint baked into the picture would show up as 0x3A in this
    // red byte.
    const Image& img = l->getTexture()->getImage();
    EXPECT_EQ(img.data()[0], 255);  // glyphs are white; colour comes at draw time
}

TEST(LabelCharMapTest, EachCharacterTakesItsCell) {
    restest::Fixture fx;
    // Eleven cells of 26 pixels make a strip 286 wide and one cell high.
    fx.writePng("res/digits.png", 26 * 11, 48, Color4B::WHITE);  // '/' then 0..9
    Label* l = Label::createWithCharMap("res/digits.png", 26, 48, '/');
    ASSERT_NE(l, nullptr);
    l->setString("3/15");
    EXPECT_EQ(l->getContentSize(), Size(4 * 26, 48));
    ASSERT_EQ(l->getQuads().quadCount(), 4u);
    // '3' is cell 4 ('/' = 0, '0' = 1): u from 104/286.
    EXPECT_FLOAT_EQ(l->getQuads().quad(0)[0].u, 104.0f / 286);
    // The second character is '/', the first one of the map, so its cell starts at the left edge.
    EXPECT_FLOAT_EQ(l->getQuads().quad(1)[0].u, 0);
    // The blank cell still takes its 26 units of width but adds no quad, so later characters would
    // keep their places.
    l->setString("7x");  // 'x' is not in the map: a blank cell
    EXPECT_EQ(l->getContentSize(), Size(2 * 26, 48));
    EXPECT_EQ(l->getQuads().quadCount(), 1u);
    // The cache outlives this fixture and its folder, so it is emptied here to keep the picture
    // from reaching later tests.
    TextureCache::getInstance()->removeAllTextures();
}

}  // namespace

namespace {

// A label's text picture and the box its quad covers (own space).
struct Drawn {
    int pixelsWide = 0, pixelsHigh = 0;
    float quadWidth = 0, quadHeight = 0;
};
// Draws first, because a label whose text scale has changed makes its picture again only when
// drawn; reading the texture before that would give the old one. The quad's size stays 0 unless
// the label has exactly one quad.
Drawn drawnOf(Label* label, Renderer& renderer) {
    label->draw(renderer, AffineTransform::IDENTITY);
    Drawn d;
    if (Texture2D* t = label->getTexture()) {
        d.pixelsWide = t->getPixelsWide();
        d.pixelsHigh = t->getPixelsHigh();
    }
    if (label->getQuads().quadCount() == 1) {
        const Vertex* v = label->getQuads().quad(0);
        // Takes the extremes of all four corners, so the result doesn't depend on the order they
        // are stored in.
        float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
            minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
        }
        d.quadWidth = maxX - minX;
        d.quadHeight = maxY - minY;
    }
    return d;
}

}  // namespace

TEST_F(LabelTest, SharpTextIsRasterisedAtTheViewsDensityWithTheSameLayout) {
    // The fixture's 1080 × 1920 frame shows a 540 × 960 design: two pixels a unit.
    View* view = Director::getInstance()->getView();
    ASSERT_NE(view, nullptr);
    // 1080 / 540 and 1920 / 960 are both 2, so the design fills the frame with nothing cropped and
    // the scale is the same both ways.
    view->setDesignResolutionSize(540, 960, ResolutionPolicy::Cover);
    Renderer& renderer = fx.harness().renderer();
    Label* label = Label::createWithSystemFont("SETTING and a longer line that wraps", "", 40, Size(300, 0));
    ASSERT_NE(label, nullptr);
    const Size box = label->getContentSize();
    const int lines = label->getStringNumLines();
    ASSERT_GE(lines, 2);
    // The reference, drawn before sharp text is switched on: one pixel for each unit, so 300
    // pixels wide.
    const Drawn plain = drawnOf(label, renderer);
    EXPECT_EQ(plain.pixelsWide, int(std::ceil(box.width)));

    view->setSharpText(true);
    ASSERT_FLOAT_EQ(view->getTextScale(), 2);
    const Drawn sharp = drawnOf(label, renderer);  // made again at its next draw
    EXPECT_EQ(sharp.pixelsWide, 2 * plain.pixelsWide);
    // The height may be a pixel off, as rounding at twice the size need not give exactly twice the
    // rounded height.
    EXPECT_NEAR(sharp.pixelsHigh, 2 * plain.pixelsHigh, 1);
    EXPECT_NEAR(sharp.quadWidth, plain.quadWidth, 0.5f) << "the same box on screen";
    EXPECT_NEAR(sharp.quadHeight, plain.quadHeight, 0.5f);
    EXPECT_EQ(label->getContentSize(), box) << "the layout does not change";
    EXPECT_EQ(label->getStringNumLines(), lines);
    // Ink in both halves: the lines were not cut or wrapped again at the larger size.
    int first = 0, last = 0;
    inkColumns(label->getTexture()->getImage(), first, last);
    // The sharp picture is 600 pixels wide, so the ink must start before 150 and reach beyond 300.
    EXPECT_LT(first, sharp.pixelsWide / 4);
    EXPECT_GT(last, sharp.pixelsWide / 2);

    // Switching back must bring the old picture size at the next draw, so the change works in both
    // directions on the same label.
    view->setSharpText(false);
    EXPECT_EQ(drawnOf(label, renderer).pixelsWide, plain.pixelsWide);
}
