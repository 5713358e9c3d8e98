// Fewer pixels for the same picture: a frame drawn as its pieces, a sprite that leaves out what
// the opaque parts of its covers hide, and a label drawn as its inked bands give a render
// texture the very pixels that drawing everything whole gives, also once a cover moves; covers
// that do not hide (faded,
// hidden, off stage, turned, outside the tree being pictured) leave nothing out; the cover
// lists hold their sprites weakly both ways.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/nodes/CoverList.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/RenderTexture.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrame.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "tests/resources/Fixtures.h"

using namespace pf;

namespace {

constexpr int kSize = 160;  // the render texture, design units = pixels
constexpr float kBackgroundScale = 2.6f;

// A 96 × 80 picture: a disc of radius 30 at (48, 40), opaque inside radius 26 and fading to
// nothing at 30, and a dot at (6..10, 2..5) near the top-left corner (so that a piece placed
// mirrored shows), their colour changing from texel to texel so that any shift of the texture
// coordinates shows; transparent around them.
Image discPicture() {
    Image image = restest::solidImage(96, 80, Color4B(0, 0, 0, 0));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 96; ++x) {
            const float d = std::hypot(x + 0.5f - 48, y + 0.5f - 40);
            uint8_t* p = image.data() + (size_t(y) * 96 + x) * 4;
            const bool dot = x >= 6 && x < 10 && y >= 2 && y < 5;
            const float a = dot || d <= 26 ? 1 : d >= 30 ? 0 : (30 - d) / 4;
            p[0] = uint8_t(x * 2);
            p[1] = uint8_t(y * 3);
            p[2] = uint8_t((x * 7 + y * 5) % 256);
            p[3] = uint8_t(std::lround(a * 255));
        }
    return image;
}

// Pieces of the disc picture holding every pixel that is not transparent: the dot, and bands of
// 8 rows, each from the first to the last column it holds, a column wider either side.
std::vector<Rect> discPieces() {
    std::vector<Rect> pieces{Rect(5, 1, 6, 5)};
    for (int y = 8; y < 72; y += 8) {
        const float dy = std::max(0.0f, std::min(std::fabs(y - 40.0f), std::fabs(y + 8 - 40.0f)));
        const float half = std::ceil(std::sqrt(std::max(0.0f, 31 * 31 - dy * dy))) + 1;
        pieces.emplace_back(48 - half, float(y), 2 * half, 8.0f);
    }
    return pieces;
}

// A 64 × 64 opaque picture (a texture without alpha) with a colour per texel.
Texture2D* opaqueTexture() {
    Image image = restest::solidImage(64, 64, Color4B(0, 0, 0, 255));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = image.data() + (size_t(y) * 64 + x) * 4;
            p[0] = uint8_t(x * 4);
            p[1] = uint8_t(255 - y * 4);
            p[2] = uint8_t((x ^ y) * 4);
        }
    return Texture2D::createWithImage(image, Texture2D::PixelFormat::RGB888);
}

// What a render texture holds after drawing the nodes in order over a dark blue clear.
Image picture(const std::vector<Node*>& nodes) {
    RenderTexture* target = RenderTexture::create(kSize, kSize);
    target->beginWithClear(0.1f, 0.2f, 0.4f, 1);
    for (Node* node : nodes) target->render(node);
    target->end();
    Image out;
    target->readPixels(out);
    return out;
}

int differingPixels(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int n = 0;
    for (size_t i = 0; i < size_t(a.width()) * a.height(); ++i)
        if (std::memcmp(a.data() + i * 4, b.data() + i * 4, 4) != 0) {
            ++n;
        }
    return n;
}

class CoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        fx_.harness().runScene(scene_);
        fx_.harness().step();
        disc_ = Texture2D::createWithImage(discPicture());
        ASSERT_NE(disc_, nullptr);
    }
    // A sprite of the disc picture's frame, with or without its pieces, and its opaque
    // rectangle (a square inside the opaque disc) when asked.
    Sprite* discSprite(bool pieces, bool opaque = false) {
        SpriteFrame* frame = SpriteFrame::createWithTexture(disc_.get(), Rect(0, 0, 96, 80));
        frame->setShape(pieces ? discPieces() : std::vector<Rect>{},
                        opaque ? std::vector<Rect>{Rect(30, 22, 36, 36)} : std::vector<Rect>{});
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        scene_->addChild(sprite);
        return sprite;
    }
    // The opaque picture over the whole render texture, at a scale that puts no pixel centre
    // on a texel's edge (there, the same point sampled through other triangles may round to
    // the texel beside it).
    Sprite* background() {
        Sprite* sprite = Sprite::createWithTexture(opaqueTexture());
        sprite->setScale(kBackgroundScale);
        sprite->setPosition(80, 80);
        scene_->addChild(sprite);
        return sprite;
    }

    restest::Fixture fx_{Size(kSize, kSize)};
    Scene* scene_ = nullptr;
    // Held here: a test that steps the frame empties the autorelease pool.
    RefPtr<Texture2D> disc_;
};

TEST_F(CoverTest, PiecesDrawThePictureOfTheWholeFrame) {
    // The scales put no pixel centre on a texel's edge (where sampling the same point
    // through other triangles may round to the texel beside it).
    struct Case {
        const char* what;
        std::function<void(Sprite*)> place;
    };
    const Case cases[] = {
        {"as it is", [](Sprite* s) { s->setPosition(70, 60); }},
        {"scaled", [](Sprite* s) { s->setPosition(81, 77), s->setScale(1.6f, 1.37f); }},
        {"flipped both ways",
         [](Sprite* s) { s->setPosition(75, 70), s->setFlippedX(true), s->setFlippedY(true); }},
        {"stretched to another size",
         [](Sprite* s) { s->setPosition(80, 80), s->setContentSize(Size(133, 69)); }},
    };
    for (const Case& c : cases) {
        Sprite* whole = discSprite(false);
        Sprite* pieces = discSprite(true);
        c.place(whole);
        c.place(pieces);
        EXPECT_EQ(pieces->getPieces().quadCount(), discPieces().size()) << c.what;
        const Image expected = picture({whole});
        EXPECT_EQ(differingPixels(picture({pieces}), expected), 0) << c.what;
        whole->removeFromParent();
        pieces->removeFromParent();
    }
}

TEST_F(CoverTest, CoversHideOnlyWhileTheyDrawOpaqueOverTheSprite) {
    struct Case {
        const char* what;
        std::function<void(Sprite*)> change;
        bool hides;
    };
    const Case cases[] = {
        {"shown in full", [](Sprite*) {}, true},
        {"scaled", [](Sprite* c) { c->setScale(1.5f); }, true},
        {"faded", [](Sprite* c) { c->setOpacity(200); }, false},
        {"hidden", [](Sprite* c) { c->setVisible(false); }, false},
        {"off stage", [](Sprite* c) { c->removeFromParent(); }, false},
        {"turned", [](Sprite* c) { c->setRotation(30); }, false},
        {"drawn added", [](Sprite* c) { c->setBlendMode(BlendMode::Additive); }, false},
    };
    for (const Case& c : cases) {
        Sprite* under = background();
        Sprite* cover = discSprite(false, true);
        cover->setPosition(72, 88);
        c.change(cover);
        const Image expected = picture({scene_});
        under->getCovers().add(cover);
        std::vector<Rect> hidden;
        under->getCovers().collect(*under, under->getDrawnRect(), hidden);
        EXPECT_EQ(!hidden.empty(), c.hides) << c.what;
        // The scene holds both: the cover counts in its picture.
        EXPECT_EQ(differingPixels(picture({scene_}), expected), 0) << c.what;
        under->removeFromParent();
        cover->removeFromParent();
    }
}

// The pieces a covered sprite keeps from one frame to the next follow its covers: after a
// cover moves, off the sprite and back over it elsewhere, the picture is the uncovered one.
TEST_F(CoverTest, KeptPiecesFollowAMovingCover) {
    Sprite* under = background();
    Sprite* cover = discSprite(false, true);
    under->getCovers().add(cover);
    for (const Vec2& at : {Vec2(72, 88), Vec2(300, 300), Vec2(95, 61), Vec2(95, 61)}) {
        cover->setPosition(at);
        const Image covered = picture({scene_});  // the tree holding both: the cover counts
        under->getCovers().remove(cover);
        const Image whole = picture({scene_});
        under->getCovers().add(cover);
        EXPECT_EQ(differingPixels(covered, whole), 0) << at.x << ", " << at.y;
    }
}

TEST_F(CoverTest, APictureOfOneTreeIgnoresCoversOutsideIt) {
    Sprite* under = background();
    Sprite* cover = discSprite(false, true);
    cover->setPosition(80, 80);
    under->getCovers().add(cover);
    // The cover is on stage but not drawn into this picture: the background stays whole.
    Node* tree = Node::create();
    scene_->addChild(tree);
    under->removeFromParent();
    tree->addChild(under);
    Sprite* plain = Sprite::createWithTexture(under->getTexture());
    plain->setScale(kBackgroundScale);
    plain->setPosition(80, 80);
    tree->addChild(plain);
    const Image expected = picture({plain});
    plain->setVisible(false);
    EXPECT_EQ(differingPixels(picture({tree}), expected), 0);
}

TEST_F(CoverTest, CoverListsHoldTheirSpritesWeaklyBothWays) {
    Sprite* under = background();
    RefPtr<Sprite> cover(Sprite::createWithTexture(disc_.get()));
    under->getCovers().add(cover.get());
    under->getCovers().add(cover.get());
    EXPECT_EQ(under->getCovers().covers().size(), 1u);
    cover = nullptr;
    fx_.harness().step();  // the autorelease pool lets go: destroyed, it leaves the list
    EXPECT_TRUE(under->getCovers().empty());

    RefPtr<Sprite> lasting(Sprite::createWithTexture(disc_.get()));
    {
        CoverList list;
        list.add(lasting.get());
        RefPtr<Sprite> covered(Sprite::createWithTexture(disc_.get()));
        covered->getCovers().add(lasting.get());
    }  // both lists are gone before the cover: destroying it later touches neither
    lasting = nullptr;
}

TEST_F(CoverTest, ALabelDrawsItsInkedBandsWithThePixelsOfItsWholeBox) {
    Label* label = Label::createWithSystemFont("A long first line\nab\n\nend", "", 18);
    ASSERT_NE(label, nullptr);
    if (label->getTexture() == nullptr) GTEST_SKIP() << "no font face on this machine";
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(6, 20);
    scene_->addChild(label);
    ASSERT_FALSE(label->getInkedQuads().empty());
    float inked = 0, whole = 0;
    for (size_t i = 0; i < label->getInkedQuads().quadCount(); ++i) {
        const Vertex* q = label->getInkedQuads().quad(i);
        inked += (q[1].x - q[0].x) * (q[2].y - q[0].y);
    }
    const Vertex* q = label->getQuads().quad(0);
    whole = (q[1].x - q[0].x) * (q[2].y - q[0].y);
    EXPECT_LT(inked, whole * 0.9f);
    // The whole box: the label's picture as a sprite in the same place.
    Sprite* box = Sprite::createWithTexture(label->getTexture());
    box->setAnchorPoint(Vec2::ZERO);
    box->setPosition(6, 20);
    box->setColor(Color3B::WHITE);
    scene_->addChild(box);
    EXPECT_EQ(differingPixels(picture({label}), picture({box})), 0);
}

}  // namespace
