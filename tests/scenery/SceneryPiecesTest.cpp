// The shipped sheets' trimmed frames, as the game draws them: every piece of scenery of every
// skin, and the block shadows and the water ring of the main sheet, give a render texture the
// same pixels drawn as their pieces as drawn whole (their stored rectangle as one quad); so the
// pieces the asset generator recorded hold every visible texel, where the trim put it.

#include <cstring>
#include <string>
#include <vector>

#include "platform/nodes/RenderTexture.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrame.h"
#include "platform/scene/Scene.h"
#include "scenery/SkinDecors.h"
#include "shop/SkinManager.h"
#include "tests/harness/SceneryTestEnv.h"

namespace {

class SceneryPieces : public SceneryTest, public ::testing::WithParamInterface<int> {};

// The picture of one sprite in a render texture just its size, drawn at its lower-left corner.
pf::Image pictureOf(pf::Sprite* sprite, const pf::Size& size) {
    pf::RenderTexture* target = pf::RenderTexture::create(int(size.width), int(size.height));
    target->beginWithClear(0.2f, 0.5f, 0.6f, 1);
    target->render(sprite);
    target->end();
    pf::Image out;
    target->readPixels(out);
    return out;
}

// Draws every sprite of `frames` both ways; answers how many of them have pieces.
int comparePiecesWithWhole(pf::Scene* scene, const std::vector<pf::SpriteFrame*>& frames) {
    int withPieces = 0;
    for (pf::SpriteFrame* frame : frames) {
        if (frame->getPieces().empty()) continue;
        ++withPieces;
        const pf::Size size = frame->getOriginalSize();
        pf::Sprite* pieces = pf::Sprite::createWithSpriteFrame(frame);
        pieces->setAnchorPoint(pf::Vec2::ZERO);
        scene->addChild(pieces);
        // The stored rectangle alone, as one quad where the frame puts it.
        const pf::Rect stored = frame->getRect();
        pf::Sprite* whole = pf::Sprite::createWithTexture(frame->getTexture(), stored, frame->isRotated());
        whole->setAnchorPoint(pf::Vec2::ZERO);
        whole->setPosition(size.width / 2 + frame->getOffset().x - stored.size.width / 2,
                           size.height / 2 + frame->getOffset().y - stored.size.height / 2);
        scene->addChild(whole);
        const pf::Image a = pictureOf(pieces, size), b = pictureOf(whole, size);
        int differing = 0;
        for (size_t i = 0; i < size_t(a.width()) * a.height(); ++i)
            differing += std::memcmp(a.data() + i * 4, b.data() + i * 4, 4) != 0;
        EXPECT_EQ(differing, 0) << frame->getName();
        pieces->removeFromParent();
        whole->removeFromParent();
    }
    return withPieces;
}

TEST_P(SceneryPieces, EveryPieceOfTheSkinsSceneryDrawsItsWholePicture) {
    start(GetParam());
    createSkinDecors(holder_);
    run();
    std::vector<pf::SpriteFrame*> frames;
    for (pf::Sprite* sprite : spritesInDrawingOrder(holder_))
        if (sprite->getSpriteFrame()) frames.push_back(sprite->getSpriteFrame());
    ASSERT_FALSE(frames.empty());
    EXPECT_GT(comparePiecesWithWhole(scene_, frames), 0) << "no piece of this skin's scenery has pieces";
}

INSTANTIATE_TEST_SUITE_P(Skins, SceneryPieces, ::testing::Range(0, SkinManager::kNumOfSkins));

class MainSheetPieces : public SceneryTest {};

TEST_F(MainSheetPieces, ShadowsAndTheRingDrawTheirWholePictures) {
    start(0);
    run();
    std::vector<pf::SpriteFrame*> frames;
    for (const char* name :
         {"shadow_1x2.png", "shadow_1x3.png", "shadow_2x1.png", "shadow_3x1.png", "r.png"}) {
        pf::Sprite* sprite = pf::Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(sprite, nullptr) << name;
        frames.push_back(sprite->getSpriteFrame());
    }
    EXPECT_GT(comparePiecesWithWhole(scene_, frames), 0);
}

}  // namespace
