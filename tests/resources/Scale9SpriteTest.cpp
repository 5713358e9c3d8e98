// Nine-slice geometry: where the slice lines fall for a few cap insets and sizes.

#include <gtest/gtest.h>

#include <set>

#include "platform/nodes/Scale9Sprite.h"
#include "platform/resources/TextureCache.h"
#include "tests/resources/Fixtures.h"

using namespace pf;

namespace {

// Checks how a nine-slice sprite cuts itself up, by reading the quads it generates. Each case
// pairs cap insets and a target size with the expected slice lines and quad count, and edges
// recovers the lines from the quads. Further tests look at the texture coordinates of one corner
// slice and at a frame swapped under fixed insets. The sprites are cut from small white pictures
// that each test writes first.
struct Case {
    const char* name;
    Rect insets;
    Size size;
    std::set<float> xs, ys;  // expected slice lines in node space
    size_t quads;
};

// Corners 0 and 3 lie diagonally opposite, so they hold both bounds of a quad on either axis.
// Neighbouring quads share lines and the set merges them: nine quads give 18 values but only four
// lines.
std::set<float> edges(const TexturedQuads& q, bool x) {
    std::set<float> out;
    for (size_t i = 0; i < q.quadCount(); ++i) {
        const Vertex* v = q.quad(i);
        out.insert(x ? v[0].x : v[0].y);
        out.insert(x ? v[3].x : v[3].y);
    }
    return out;
}

TEST(Scale9SpriteTest, SliceLinesForInsetsAndSizes) {
    restest::Fixture fx;
    fx.writePng("panel.png", 30, 30, Color4B::WHITE);
    // The far cap is what the 30-pixel picture has left. For the uneven case that is 30 - 5 - 10 =
    // 15 on the right, so the line falls at 40 - 15 = 25. At size 15 two caps of 10 don't fit;
    // each shrinks to 7.5 and the middle disappears, leaving 2 × 2 quads.
    const Case cases[] = {
        {"even caps stretched", Rect(10, 10, 10, 10), Size(100, 60), {0, 10, 90, 100}, {0, 10, 50, 60}, 9},
        // left 5, right 15; top 8, bottom 18 (insets have a top-left origin)
        {"uneven caps", Rect(5, 8, 10, 4), Size(40, 50), {0, 5, 25, 40}, {0, 18, 42, 50}, 9},
        {"zero insets use thirds", Rect::ZERO, Size(60, 60), {0, 10, 50, 60}, {0, 10, 50, 60}, 9},
        {"smaller than the caps", Rect(10, 10, 10, 10), Size(15, 15), {0, 7.5f, 15}, {0, 7.5f, 15}, 4},
        {"original size", Rect(10, 10, 10, 10), Size(30, 30), {0, 10, 20, 30}, {0, 10, 20, 30}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scale9Sprite* s = Scale9Sprite::create("panel.png", c.insets);
        ASSERT_NE(s, nullptr);
        s->setPreferredSize(c.size);
        EXPECT_EQ(s->getContentSize(), c.size);
        EXPECT_EQ(s->getQuads().quadCount(), c.quads);
        EXPECT_EQ(edges(s->getQuads(), true), c.xs);
        EXPECT_EQ(edges(s->getQuads(), false), c.ys);
    }
    TextureCache::getInstance()->removeAllTextures();
}

TEST(Scale9SpriteTest, CornerSlicesSampleThePictureCorners) {
    restest::Fixture fx;
    fx.writePng("panel.png", 30, 30, Color4B::WHITE);
    Scale9Sprite* s = Scale9Sprite::create("panel.png", Rect(10, 10, 10, 10));
    s->setPreferredSize(Size(100, 100));
    // The top-left slice is the quad whose top-left corner is at (0, 100).
    bool found = false;
    for (size_t i = 0; i < s->getQuads().quadCount(); ++i) {
        const Vertex* v = s->getQuads().quad(i);
        // Node y grows upwards while v grows downwards, so the corner at the top, y = 100, samples
        // v = 0.
        if (v[2].x == 0 && v[2].y == 100) {
            found = true;
            EXPECT_FLOAT_EQ(v[2].u, 0);
            EXPECT_FLOAT_EQ(v[2].v, 0);
            EXPECT_NEAR(v[1].u, 10.0f / 30, 1e-6);
            EXPECT_NEAR(v[1].v, 10.0f / 30, 1e-6);
            EXPECT_FLOAT_EQ(v[1].x, 10);
            EXPECT_FLOAT_EQ(v[1].y, 90);
        }
    }
    // Without this the test would pass even if no quad had matched.
    EXPECT_TRUE(found);
    TextureCache::getInstance()->removeAllTextures();
}

TEST(Scale9SpriteTest, NewFrameKeepsInsetsAndSize) {
    restest::Fixture fx;
    fx.writePng("a.png", 30, 30, Color4B::WHITE);
    fx.writePng("b.png", 20, 20, Color4B::WHITE);
    Scale9Sprite* s = Scale9Sprite::create("a.png", Rect(5, 5, 10, 10));
    s->setPreferredSize(Size(80, 40));
    Texture2D* b = TextureCache::getInstance()->addImage("b.png");
    s->setSpriteFrame(SpriteFrame::createWithTexture(b, Rect(0, 0, 20, 20)));
    EXPECT_EQ(s->getContentSize(), Size(80, 40));
    EXPECT_EQ(s->getCapInsets(), Rect(5, 5, 10, 10));
    // The right cap follows the new 20-pixel frame: 20 - 5 - 10 = 5, so the line is at 75. The old
    // 30-pixel frame would have put it at 65.
    EXPECT_EQ(edges(s->getQuads(), true), (std::set<float>{0, 5, 75, 80}));
    TextureCache::getInstance()->removeAllTextures();
}

}  // namespace
