// The water surface: its grid, the ripple list, the three wave shapes, clamping and drawing.
// Ripples are advanced by calling update directly with a fixed dt, so every running time is
// exact.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "platform/base/Color.h"
#include "platform/nodes/RenderTexture.h"
#include "platform/nodes/Sprite.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Scene.h"
#include "scenery/RippleSprite.h"
#include "tests/harness/TestHarness.h"

namespace {

// 640 x 320 points: the 32 x 16 grid has square cells of 20 points.
constexpr float kW = 640;
constexpr float kH = 320;
constexpr float kCell = 20;
// Exact in binary, so running times add up exactly.
constexpr float kDt = 0.0625f;
// Wavelength: radius x cycle / lifespan.
constexpr double kLambda = 600.0 * 0.25 / 1.8;

class RippleSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        texture_ = pf::Texture2D::createBlank(int(kW), int(kH), pf::Color4B(20, 90, 140, 255));
        ASSERT_NE(texture_, nullptr);
        sprite_ = RippleSprite::create(texture_);
        ASSERT_NE(sprite_, nullptr);
        sprite_->retain();
    }
    void TearDown() override {
        if (sprite_) sprite_->release();
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) sprite_->update(kDt);
    }
    // Index of the first vertex at p (grid points appear twice where rows meet).
    int indexAt(const pf::Vec2& p) const {
        const auto& v = sprite_->getVertice();
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i].fuzzyEquals(p, 1e-3f)) return int(i);
        }
        return -1;
    }

    pftest::TestHarness harness_;
    pf::Texture2D* texture_ = nullptr;
    RippleSprite* sprite_ = nullptr;
};

TEST_F(RippleSpriteTest, GridCoversThePictureInRowStripsWithItsTopRowAtTheTop) {
    EXPECT_EQ(sprite_->getQuadCountX(), 32);
    EXPECT_EQ(sprite_->getQuadCountY(), 16);
    EXPECT_EQ(sprite_->getVerticesPrStrip(), 66);
    EXPECT_EQ(sprite_->getBuffSize(), 1056);
    EXPECT_EQ(sprite_->getContentSize().width, kW);
    EXPECT_EQ(sprite_->getContentSize().height, kH);
    EXPECT_EQ(sprite_->getAnchorPoint().x, 0.0f);
    EXPECT_EQ(sprite_->getAnchorPoint().y, 0.0f);

    const auto& v = sprite_->getVertice();
    const auto& t = sprite_->getTextureCoordinate();
    const auto& edge = sprite_->getEdgeVertice();
    ASSERT_EQ(v.size(), 1056u);
    ASSERT_EQ(t.size(), 1056u);
    ASSERT_EQ(edge.size(), 1056u);
    int edges = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const int row = int(i) / 66;
        const int col = (int(i) % 66) / 2;
        const int k = int(i) % 2;
        EXPECT_FLOAT_EQ(v[i].x, col * kCell) << i;
        EXPECT_FLOAT_EQ(v[i].y, (row + k) * kCell) << i;
        // Texture rows run downwards: the node's top edge shows the picture's top row (v = 0).
        EXPECT_FLOAT_EQ(t[i].x, v[i].x / kW) << i;
        EXPECT_FLOAT_EQ(t[i].y, 1.0f - v[i].y / kH) << i;
        // Exactly the vertices on the picture's outline are border vertices; the lines that
        // neighbouring rows share inside the picture are not.
        const bool onOutline = v[i].x == 0 || v[i].x == kW || v[i].y == 0 || v[i].y == kH;
        EXPECT_EQ(edge[i] != 0, onOutline) << i;
        edges += edge[i] != 0;
    }
    // Two columns of 32 strips x 2, plus the bottom and top lines without their corners.
    EXPECT_EQ(edges, 2 * 16 * 2 + 2 * 31);
}

TEST_F(RippleSpriteTest, RetesselatingFollowsNewQuadCounts) {
    sprite_->setQuadCountX(4);
    sprite_->setQuadCountY(2);
    EXPECT_EQ(sprite_->getBuffSize(), 1056);  // setters store only
    sprite_->tesselate();
    EXPECT_EQ(sprite_->getVerticesPrStrip(), 10);
    EXPECT_EQ(sprite_->getBuffSize(), 20);
    EXPECT_EQ(sprite_->getVertice().size(), 20u);
    EXPECT_FLOAT_EQ(sprite_->getVertice()[19].x, kW);
    EXPECT_FLOAT_EQ(sprite_->getVertice()[19].y, kH);
}

TEST_F(RippleSpriteTest, CreationNeedsAPicture) {
    EXPECT_EQ(RippleSprite::create(static_cast<pf::Texture2D*>(nullptr)), nullptr);
    EXPECT_EQ(RippleSprite::create(std::string("res/no_such_background.png")), nullptr);
}

TEST_F(RippleSpriteTest, BorderVerticesNeverMove) {
    // Strong ripples of every shape, near corners and edges as well as inside.
    const pf::Vec2 centres[] = {{5, 5},     {635, 315}, {320, 0},   {0, 160},  {320, 160},
                                {100, 300}, {600, 40},  {320, 320}, {640, 10}, {200, 200}};
    for (int i = 0; i < 10; ++i) sprite_->addRipple(centres[i], RippleType(i % 3), 8.0f);
    const auto& edge = sprite_->getEdgeVertice();
    const auto& rest = sprite_->getTextureCoordinate();
    int moved = 0;
    for (int frame = 0; frame < 40 && !sprite_->getRippleList().empty(); ++frame) {
        sprite_->update(kDt);
        const auto& now = sprite_->getRippleCoordinate();
        for (size_t i = 0; i < now.size(); ++i) {
            if (edge[i]) {
                ASSERT_EQ(now[i].x, rest[i].x) << "vertex " << i << " frame " << frame;
                ASSERT_EQ(now[i].y, rest[i].y) << "vertex " << i << " frame " << frame;
            } else if (!now[i].fuzzyEquals(rest[i], 1e-6f)) {
                ++moved;
            }
        }
    }
    EXPECT_GT(moved, 0);  // the inside did ripple
}

TEST_F(RippleSpriteTest, AnEleventhRippleIsDroppedUntilOneDies) {
    for (int i = 0; i < 10; ++i) sprite_->addRipple(pf::Vec2(320, 160), DampedWave, 1.0f);
    sprite_->addRipple(pf::Vec2(100, 100), Pulse, 50.0f);
    ASSERT_EQ(sprite_->getRippleList().size(), 10u);
    for (const RippleData& r : sprite_->getRippleList()) {
        EXPECT_EQ(r.rippleType, DampedWave);
        EXPECT_EQ(r.strength, 1.0f);
    }

    // Ten ripples without the eleventh give the same coordinates as the same ten alone.
    RippleSprite* alone = RippleSprite::create(texture_);
    ASSERT_NE(alone, nullptr);
    for (int i = 0; i < 10; ++i) alone->addRipple(pf::Vec2(320, 160), DampedWave, 1.0f);
    steps(6);
    for (int i = 0; i < 6; ++i) alone->update(kDt);
    const auto& a = sprite_->getRippleCoordinate();
    const auto& b = alone->getRippleCoordinate();
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].x, b[i].x) << i;
        ASSERT_EQ(a[i].y, b[i].y) << i;
    }

    // Once the first ripple has died there is room again.
    sprite_->clearRipples();
    sprite_->addRipple(pf::Vec2(320, 160), Wave, 1.0f);
    steps(10);
    for (int i = 0; i < 9; ++i) sprite_->addRipple(pf::Vec2(320, 160), Wave, 1.0f);
    sprite_->addRipple(pf::Vec2(320, 160), Wave, 1.0f);
    EXPECT_EQ(sprite_->getRippleList().size(), 10u);
    steps(19);  // the oldest is 29 frames old now: 29 x 0.0625 s >= 1.8 s
    EXPECT_EQ(sprite_->getRippleList().size(), 9u);
    sprite_->addRipple(pf::Vec2(320, 160), Pulse, 1.0f);
    EXPECT_EQ(sprite_->getRippleList().size(), 10u);
    EXPECT_EQ(sprite_->getRippleList().back().rippleType, Pulse);
}

TEST_F(RippleSpriteTest, ARippleStartsWithItsFixedWaveAndDiesAtTheEndOfItsLife) {
    sprite_->addRipple(pf::Vec2(160, 80), Wave, 2.0f);
    ASSERT_EQ(sprite_->getRippleList().size(), 1u);
    const RippleData& r = sprite_->getRippleList().front();
    EXPECT_EQ(r.center.x, 160.0f);
    EXPECT_EQ(r.center.y, 80.0f);
    EXPECT_FLOAT_EQ(r.centerCoordinate.x, 0.25f);
    EXPECT_FLOAT_EQ(r.centerCoordinate.y, 0.75f);
    EXPECT_EQ(r.radius, 600.0f);
    EXPECT_EQ(r.rippleCycle, 0.25f);
    EXPECT_EQ(r.lifespan, 1.8f);
    EXPECT_EQ(r.runningTime, 0.0f);
    EXPECT_EQ(r.currentRadius, 0.0f);

    steps(1);
    // The front is computed from the age before the frame: still 0 after the first update.
    EXPECT_EQ(sprite_->getRippleList().front().currentRadius, 0.0f);
    EXPECT_EQ(sprite_->getRippleList().front().runningTime, kDt);
    steps(1);
    EXPECT_FLOAT_EQ(sprite_->getRippleList().front().currentRadius, 600.0f * kDt / 1.8f);

    steps(26);  // 28 x 0.0625 = 1.75 s
    EXPECT_EQ(sprite_->getRippleList().size(), 1u);
    steps(1);  // 1.8125 s
    EXPECT_TRUE(sprite_->getRippleList().empty());
}

TEST_F(RippleSpriteTest, NothingMovesBeyondTheFrontNorForAZeroStrength) {
    const pf::Vec2 centre(320, 160);
    sprite_->addRipple(centre, DampedWave, 3.0f);
    steps(4);  // the fourth pass used a front of 600 x 0.125 / 1.8 = 41.7 points
    const float front = 600.0f * 2 * kDt / 1.8f;
    const auto& v = sprite_->getVertice();
    const auto& now = sprite_->getRippleCoordinate();
    const auto& rest = sprite_->getTextureCoordinate();
    int inside = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (centre.distance(v[i]) > front) {
            ASSERT_EQ(now[i].x, rest[i].x) << i;
            ASSERT_EQ(now[i].y, rest[i].y) << i;
        } else {
            ++inside;
        }
    }
    EXPECT_GT(inside, 0);

    // A ripple of strength 0 changes nothing but holds its place in the list until it dies.
    sprite_->clearRipples();
    for (int i = 0; i < 10; ++i) sprite_->addRipple(pf::Vec2(300 + i, 150), RippleType(i % 3), 0.0f);
    sprite_->addRipple(centre, DampedWave, 3.0f);
    EXPECT_EQ(sprite_->getRippleList().size(), 10u);
    steps(10);
    for (size_t i = 0; i < now.size(); ++i) {
        ASSERT_EQ(now[i].x, rest[i].x) << i;
        ASSERT_EQ(now[i].y, rest[i].y) << i;
    }
}

TEST_F(RippleSpriteTest, DisplacedCoordinatesStayOnThePicture) {
    // Huge strengths push coordinates far outside 0..1 before clamping.
    const pf::Vec2 centres[] = {{320, 160}, {20, 20}, {620, 300}, {320, 300}, {40, 160}};
    for (int i = 0; i < 10; ++i) {
        sprite_->addRipple(centres[i % 5], RippleType(i % 3), (i % 2 ? 1 : -1) * 400.0f);
    }
    bool atLow = false, atHigh = false;
    for (int frame = 0; frame < 30; ++frame) {
        sprite_->update(kDt);
        for (const pf::Vec2& p : sprite_->getRippleCoordinate()) {
            ASSERT_GE(p.x, 0.0f);
            ASSERT_LE(p.x, texture_->getMaxS());
            ASSERT_GE(p.y, 0.0f);
            ASSERT_LE(p.y, texture_->getMaxT());
            ASSERT_FALSE(std::isnan(p.x) || std::isnan(p.y));
            atLow = atLow || p.x == 0.0f || p.y == 0.0f;
            atHigh = atHigh || p.x == 1.0f || p.y == 1.0f;
        }
    }
    EXPECT_TRUE(atLow);
    EXPECT_TRUE(atHigh);
}

TEST_F(RippleSpriteTest, AVertexOnTheCentreStaysPut) {
    // The vertex at the centre has no direction to move in (its coordinate is the centre's).
    const pf::Vec2 centre(320, 160);
    const int at = indexAt(centre);
    ASSERT_GE(at, 0);
    sprite_->addRipple(centre, Pulse, 5.0f);
    for (int frame = 0; frame < 20; ++frame) {
        sprite_->update(kDt);
        const pf::Vec2 p = sprite_->getRippleCoordinate()[size_t(at)];
        ASSERT_FLOAT_EQ(p.x, 0.5f);
        ASSERT_FLOAT_EQ(p.y, 0.5f);
    }
}

// One ripple, one vertex: the vertex at (320, 160) with the ripple's centre `distance` points
// to its left. After `updates` updates the vertex's texture coordinate has moved along x (away
// from the centre when positive) by strength x s x (1 - d / front) x (1 - age / life) x 0.1,
// where the last pass saw age (updates - 1) x dt and front 600 x (updates - 2) x dt / 1.8.
struct WaveCase {
    const char* name;
    int type;
    int updates;
    double distance;
    double s;  // the wave value expected at that vertex
};

void PrintTo(const WaveCase& c, std::ostream* os) {
    *os << c.name;
}

class RippleWaveShape : public RippleSpriteTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(RippleWaveShape, MovesTheVertexByTheWaveValue) {
    const WaveCase& c = GetParam();
    const pf::Vec2 vertex(320, 160);
    const int at = indexAt(vertex);
    ASSERT_GE(at, 0);
    const float strength = 0.05f;
    sprite_->addRipple(pf::Vec2(vertex.x - float(c.distance), vertex.y), RippleType(c.type), strength);
    steps(c.updates);

    const double age = (c.updates - 1) * double(kDt);
    const double front = 600.0 * (c.updates - 2) * double(kDt) / 1.8;
    ASSERT_LE(c.distance, front) << "the vertex must lie inside the front";
    const double expected = strength * c.s * (1 - c.distance / front) * (1 - age / 1.8) * 0.1;
    const pf::Vec2 p = sprite_->getRippleCoordinate()[size_t(at)];
    EXPECT_NEAR(p.x - 0.5, expected, 2e-6) << c.name;
    EXPECT_NEAR(p.y, 0.5, 1e-6) << c.name;
}

// Pulse phases: age 0.1875 s = 3/4 cycle, 0.3125 s = 5/4 cycle, 0.125 s = 1/2 cycle.
// Wave / damped wave after 8 updates: front 125 points; e = front - d in wavelengths.
const WaveCase kWaveCases[] = {
    {"pulse trough", Pulse, 4, 20, -1.0},
    {"pulse crest", Pulse, 6, 40, 1.0},
    {"pulse node", Pulse, 3, 10, 0.0},
    {"wave crest a quarter wavelength behind the front", Wave, 8, 125 - kLambda / 4, 1.0},
    {"wave trough three quarters behind", Wave, 8, 125 - 3 * kLambda / 4, -1.0},
    {"wave node half a wavelength behind", Wave, 8, 125 - kLambda / 2, 0.0},
    {"damped crest within one wavelength", DampedWave, 8, 125 - kLambda / 4, 1.0},
    {"damped trough within one wavelength", DampedWave, 8, 125 - 3 * kLambda / 4, -1.0},
    {"damped crest 1.25 wavelengths behind: (1 / 1.25)^2", DampedWave, 8, 125 - 1.25 * kLambda, 0.64},
    {"another type value acts as the damped wave", 7, 8, 125 - 1.25 * kLambda, 0.64},
};

INSTANTIATE_TEST_SUITE_P(Shapes, RippleWaveShape, ::testing::ValuesIn(kWaveCases));

// Records the strips a draw submits.
class StripRecorder : public pf::Renderer {
public:
    struct Strip {
        const pf::Texture2D* tex;
        std::vector<float> xyuv;
        float opacity;
    };
    std::vector<Strip> strips;
    double triangleArea = 0;  // of every triangle submission, world units

    void beginFrame(const pf::Color4F&, const pf::Rect&) override {}
    void endFrame() override {}
    void drawTriangles(const pf::Texture2D*, const pf::Vertex* v, size_t, const uint16_t* idx, size_t ni,
                       pf::BlendMode) override {
        for (size_t i = 0; idx && i + 2 < ni; i += 3) {
            const pf::Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
            triangleArea += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
    }
    void drawTexturedStrip(const pf::Texture2D* tex, const float* xyuv, size_t n, float opacity) override {
        strips.push_back({tex, std::vector<float>(xyuv, xyuv + 4 * n), opacity});
    }
    void beginClip(float) override {}
    void beginClipContent(bool) override {}
    void endClip() override {}
    void beginRenderTarget(pf::Texture2D*, const pf::Color4F&) override {}
    void endRenderTarget() override {}
    bool readRenderTarget(pf::Texture2D*, pf::Image&) override { return false; }
    void releaseTexture(pf::Texture2D*) override {}
};

TEST_F(RippleSpriteTest, DrawsOneStripPerRowInWorldSpace) {
    sprite_->setPosition(55, 300);
    sprite_->setOpacity(128);
    StripRecorder rec;
    sprite_->visit(rec, pf::AffineTransform::translation(10, 20));
    ASSERT_EQ(rec.strips.size(), 16u);
    const auto& v = sprite_->getVertice();
    const auto& t = sprite_->getTextureCoordinate();
    for (size_t row = 0; row < 16; ++row) {
        const auto& s = rec.strips[row];
        EXPECT_EQ(s.tex, texture_);
        EXPECT_FLOAT_EQ(s.opacity, 128 / 255.0f);
        ASSERT_EQ(s.xyuv.size(), 66u * 4);
        for (size_t j = 0; j < 66; ++j) {
            const size_t i = row * 66 + j;
            ASSERT_FLOAT_EQ(s.xyuv[4 * j], v[i].x + 65);
            ASSERT_FLOAT_EQ(s.xyuv[4 * j + 1], v[i].y + 320);
            ASSERT_EQ(s.xyuv[4 * j + 2], t[i].x);
            ASSERT_EQ(s.xyuv[4 * j + 3], t[i].y);
        }
    }

    // With a live ripple the displaced coordinates are drawn; after it died, the rest ones.
    sprite_->addRipple(pf::Vec2(320, 160), DampedWave, 2.0f);
    steps(8);
    rec.strips.clear();
    sprite_->visit(rec, pf::AffineTransform::IDENTITY);
    ASSERT_EQ(rec.strips.size(), 16u);
    const auto& r = sprite_->getRippleCoordinate();
    bool differs = false;
    for (size_t row = 0; row < 16; ++row) {
        for (size_t j = 0; j < 66; ++j) {
            const size_t i = row * 66 + j;
            ASSERT_EQ(rec.strips[row].xyuv[4 * j + 2], r[i].x);
            ASSERT_EQ(rec.strips[row].xyuv[4 * j + 3], r[i].y);
            differs = differs || r[i].x != t[i].x;
        }
    }
    EXPECT_TRUE(differs);
    steps(30);
    ASSERT_TRUE(sprite_->getRippleList().empty());
    rec.strips.clear();
    sprite_->visit(rec, pf::AffineTransform::IDENTITY);
    ASSERT_EQ(rec.strips.size(), 16u);
    EXPECT_EQ(rec.strips[5].xyuv[4 * 20 + 2], t[5 * 66 + 20].x);
}

TEST_F(RippleSpriteTest, RipplesRunOnStageWithTheFrameLoop) {
    pf::Scene* scene = pf::Scene::create();
    scene->addChild(sprite_);
    harness_.runScene(scene);
    sprite_->addRipple(pf::Vec2(320, 160), DampedWave, 2.0f);
    harness_.step(3);
    ASSERT_EQ(sprite_->getRippleList().size(), 1u);
    EXPECT_NEAR(sprite_->getRippleList().front().runningTime, 3 * pftest::TestHarness::kFrameDt, 1e-6);
    EXPECT_GE(harness_.renderer().lastFrame().stripSubmissions, 16u);
    harness_.stepSeconds(2.0);
    EXPECT_TRUE(sprite_->getRippleList().empty());
}

TEST_F(RippleSpriteTest, ArraysOfOtherLengthsFromTheSettersAreNeverOverrun) {
    // The setters store without re-tesselating; update and draw must stay inside every array.
    std::vector<pf::Vec2> longer(sprite_->getVertice());
    longer.resize(2000, pf::Vec2(320, 160));
    sprite_->setVertice(longer);
    sprite_->setTextureCoordinate(std::vector<pf::Vec2>(100, pf::Vec2(0.5f, 0.5f)));
    sprite_->setRippleCoordinate(std::vector<pf::Vec2>(7));
    sprite_->addRipple(pf::Vec2(320, 160), DampedWave, 2.0f);
    steps(5);
    EXPECT_EQ(sprite_->getRippleCoordinate().size(), 100u);
    sprite_->setBuffSize(5000);
    StripRecorder rec;
    sprite_->visit(rec, pf::AffineTransform::IDENTITY);
    EXPECT_TRUE(rec.strips.empty());  // the arrays are shorter than the grid says: nothing drawn
}

// An opaque picture with a colour per texel (so that any shift of coordinates shows).
pf::Texture2D* patterned(int w, int h, int seed) {
    pf::Image image;
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = rgba.data() + (size_t(y) * w + x) * 4;
            p[0] = uint8_t(x * 3 + seed);
            p[1] = uint8_t(y * 5 + seed * 2);
            p[2] = uint8_t((x * y + seed) % 251);
        }
    image.initWithRGBA(w, h, std::move(rgba), false);
    return pf::Texture2D::createWithImage(image, pf::Texture2D::PixelFormat::RGB888);
}

// The water with opaque sprites over it: the picture is the same whether the water leaves out
// what they hide or not, at rest (one quad cut around them) and while ripples displace the grid
// (its cells cut along their edges and diagonals), for covers that cross cells, cut their
// diagonals, hold whole cells and reach past the surface; while they hide, no strip is drawn
// and the triangles drawn cover the surface less exactly what they hide. The cut kept between
// frames follows the covers and the waves.
TEST_F(RippleSpriteTest, CoveredWaterLeavesOutWhatItsCoversHideWithThePictureUnchanged) {
    pf::Scene* scene = pf::Scene::create();
    RippleSprite* water = RippleSprite::create(patterned(int(kW), int(kH), 1));
    scene->addChild(water);
    const pf::Rect covers[] = {
        {33, 47, 61, 38}, {205, 90, 140, 115}, {400, 10, 17, 290}, {590, 250, 90, 120}};
    std::vector<pf::Sprite*> sprites;
    for (const pf::Rect& r : covers) {
        pf::Sprite* s = pf::Sprite::createWithTexture(patterned(16, 16, 7));
        s->setAnchorPoint(pf::Vec2::ZERO);
        s->setPosition(r.origin);
        s->setScale(r.size.width / 16, r.size.height / 16);
        scene->addChild(s);
        sprites.push_back(s);
    }
    harness_.runScene(scene);
    harness_.step();
    auto picture = [&] {
        pf::RenderTexture* target = pf::RenderTexture::create(int(kW), int(kH));
        target->beginWithClear(1, 0, 1, 1);
        target->render(scene);
        target->end();
        pf::Image out;
        target->readPixels(out);
        return out;
    };
    auto differing = [](const pf::Image& a, const pf::Image& b) {
        int n = 0;
        for (size_t i = 0; i < size_t(a.width()) * a.height(); ++i)
            if (std::memcmp(a.data() + i * 4, b.data() + i * 4, 3) != 0) ++n;
        return n;
    };
    for (bool rippling : {false, true}) {
        if (rippling) {
            water->addRipple(pf::Vec2(300, 150), DampedWave, 3.0f);
            water->addRipple(pf::Vec2(100, 60), Wave, 2.0f);
            for (int i = 0; i < 12; ++i) water->update(kDt);
        }
        water->getCovers().clear();
        const pf::Image whole = picture();
        for (pf::Sprite* s : sprites) water->getCovers().add(s);
        EXPECT_EQ(differing(whole, picture()), 0) << (rippling ? "rippling" : "at rest");
        StripRecorder rec;
        water->visit(rec, pf::AffineTransform::IDENTITY);
        EXPECT_TRUE(rec.strips.empty()) << (rippling ? "rippling" : "at rest");
        const double hidden = 61 * 38 + 140 * 115 + 17 * 290 + 50 * 70;  // the last one reaches out
        EXPECT_NEAR(rec.triangleArea, kW * kH - hidden, 0.5) << (rippling ? "rippling" : "at rest");
    }
    // The cut kept from the frame before follows the covers and the waves: a cover moved, then
    // the ripples moved on under still covers.
    for (const char* change : {"a cover moved", "the waves moved on"}) {
        picture();  // the cut of the covers as they stand
        if (change[2] == 'c') {
            sprites[1]->setPosition(sprites[1]->getPosition() + pf::Vec2(23, -17));
        } else {
            for (int i = 0; i < 3; ++i) water->update(kDt);
        }
        const pf::Image covered = picture();
        water->getCovers().clear();
        const pf::Image whole = picture();
        for (pf::Sprite* s : sprites) water->getCovers().add(s);
        EXPECT_EQ(differing(whole, covered), 0) << change;
    }
}

}  // namespace
