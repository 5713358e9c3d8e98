// The night skin's play-scene effect: what it adds where, the bobbing lamps, and which six
// nodes go when the level is solved.

#include <string>

#include "app/Utils.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "scenery/NightSkinEffect.h"
#include "scenery/SkinDecors.h"
#include "shop/SkinManager.h"
#include "tests/harness/SceneryTestEnv.h"

namespace {

// Fixture that puts the effect of skin 1 on a fresh layer. Tests call build() first, since the
// members stay null until then; a taller visible size can be passed to test the layout on other
// screens.
class NightSkinEffectTest : public SceneryTest {
protected:
    // The play layer stand-in: a layer in the running scene, holding the effect's nodes.
    void build(pf::Size visible = pf::Size(750, 1334)) {
        start(1, visible);
        // Registration has to come before getSkinEffect, which returns null while no factory is
        // set.
        registerSkinEffects();
        layer_ = pf::Layer::create();
        scene_->addChild(layer_);
        // The RefPtr holds a reference for the whole test, and night_ is a plain pointer to the
        // same object, valid only as long as effect_ keeps it.
        effect_ = pf::RefPtr<SkinEffect>(SkinManager::getInstance()->getSkinEffect());
        ASSERT_NE(effect_.get(), nullptr);
        night_ = dynamic_cast<NightSkinEffect*>(effect_.get());
        ASSERT_NE(night_, nullptr);
        // The nodes are added before the scene runs.
        night_->addTo(layer_);
        run();
    }
    int count(const char* frame) const { return static_cast<int>(spritesWithFrame(layer_, frame).size()); }

    // Not an owning pointer: the layer lives as a child of the scene.
    pf::Layer* layer_ = nullptr;
    pf::RefPtr<SkinEffect> effect_;
    NightSkinEffect* night_ = nullptr;
};

TEST_F(NightSkinEffectTest, OnlyTheNightSkinHasAnEffect) {
    // SkinManager is a singleton, so a factory registered by an earlier test would still be there;
    // clearing it gives a known start.
    SkinManager::getInstance()->setSkinEffectFactory(nullptr);
    start(1);
    EXPECT_EQ(SkinManager::getInstance()->getSkinEffect(), nullptr) << "no effect before scenery registers";
    // Each start is paired with a TearDown by hand, because one test body goes through several
    // skins. The framework calls TearDown once more after the body, so it has to tolerate a
    // repeated call.
    TearDown();
    registerSkinEffects();
    for (int skin = 0; skin < SkinManager::kNumOfSkins; ++skin) {
        SCOPED_TRACE(skin);
        start(skin);
        SkinEffect* e = SkinManager::getInstance()->getSkinEffect();
        EXPECT_EQ(e != nullptr, skin == 1);
        EXPECT_EQ(dynamic_cast<NightSkinEffect*>(e) != nullptr, skin == 1);
        TearDown();
    }
}

TEST_F(NightSkinEffectTest, AddsTreesLampsShadowsVignetteAndFireflies) {
    build();
    // Two trees, one big and three small lamps, a shadow for each of the four lamps, the vignette
    // and the fireflies make 12.
    EXPECT_EQ(layer_->getChildrenCount(), 12u);
    EXPECT_EQ(count("tree_1.png"), 1);
    EXPECT_EQ(count("tree_2.png"), 1);
    EXPECT_EQ(count("light_big.png"), 1);
    EXPECT_EQ(count("shadow_light_big.png"), 1);
    EXPECT_EQ(count("light_small.png"), 3);
    EXPECT_EQ(count("shadow_light_small.png"), 3);

    // Half of the 750 width; the lamp positions are measured from the middle of the screen. The
    // big lamp's right edge is at 375 - 186 = 189, its shadow's at 375 - 225 = 150.
    const float cx = 375;
    pf::Sprite* tree1 = spriteWithFrame(layer_, "tree_1.png");
    EXPECT_FLOAT_EQ(tree1->getScale(), 2);
    EXPECT_NEAR(tree1->getBoundingBox().origin.x, 0, 1e-3);
    EXPECT_NEAR(tree1->getBoundingBox().origin.y, 0, 1e-3);
    EXPECT_EQ(tree1->getLocalZOrder(), 0);

    pf::Sprite* big = spriteWithFrame(layer_, "light_big.png");
    EXPECT_NEAR(getRight(big), cx - 186, 1e-3);
    EXPECT_NEAR(getBottom(big), 190, 1e-3);
    EXPECT_EQ(big->getLocalZOrder(), 10);  // 1334 high: not a tall screen
    pf::Sprite* bigShadow = spriteWithFrame(layer_, "shadow_light_big.png");
    EXPECT_NEAR(getRight(bigShadow), cx - 225, 1e-3);
    EXPECT_NEAR(getBottom(bigShadow), 194, 1e-3);
    EXPECT_EQ(bigShadow->getLocalZOrder(), 1);

    // The vignette and the fireflies are looked up by node type rather than by frame name.
    pf::Scale9Sprite* mask = nullptr;
    pf::ParticleSystem* bugs = nullptr;
    for (pf::Node* child : layer_->getChildren()) {
        if (auto* m = dynamic_cast<pf::Scale9Sprite*>(child)) mask = m;
        if (auto* p = dynamic_cast<pf::ParticleSystem*>(child)) bugs = p;
    }
    ASSERT_NE(mask, nullptr);
    // On this screen the vignette at 12 covers the lamps at 10 and the shadows at 1.
    EXPECT_EQ(mask->getLocalZOrder(), 12);
    EXPECT_FLOAT_EQ(mask->getContentSize().width, 750);
    EXPECT_FLOAT_EQ(mask->getContentSize().height, 1334);
    // The centre of the 750 × 1334 area, so the vignette spans the whole screen.
    EXPECT_EQ(mask->getPosition(), pf::Vec2(375, 667));
    EXPECT_EQ(mask->getCapInsets(), pf::Rect(130, 140, 1, 3));
    ASSERT_NE(bugs, nullptr);
    EXPECT_EQ(bugs->getFile(), "res/starbugs.plist");
    EXPECT_EQ(bugs->getLocalZOrder(), 10);
}

// At 1624 high the lamps move from order 10 to 12; the test above pins the lower value at 1334.
TEST_F(NightSkinEffectTest, LampsRiseOverTallScreens) {
    build(pf::Size(750, 1624));
    EXPECT_EQ(spriteWithFrame(layer_, "light_big.png")->getLocalZOrder(), 12);
    for (pf::Sprite* s : spritesWithFrame(layer_, "light_small.png")) EXPECT_EQ(s->getLocalZOrder(), 12);
}

TEST_F(NightSkinEffectTest, LampsBobAndShadowsStay) {
    build();
    pf::Sprite* big = spriteWithFrame(layer_, "light_big.png");
    pf::Sprite* shadow = spriteWithFrame(layer_, "shadow_light_big.png");
    // Positions are copied before time advances, so the checks compare against the starting point.
    const pf::Vec2 lamp0 = big->getPosition(), shadow0 = shadow->getPosition();
    // One leg of the bobbing lasts 3 seconds and goes down 15; the second leg brings the lamp back
    // up.
    advance(3.0f);
    EXPECT_NEAR(big->getPositionY(), lamp0.y - 15, 1e-3);
    EXPECT_EQ(shadow->getPosition(), shadow0);
    advance(3.0f);
    EXPECT_NEAR(big->getPositionY(), lamp0.y, 1e-3);
}

TEST_F(NightSkinEffectTest, GameOverRemovesTheThreeLowerLampsAndTheirShadows) {
    build();
    const auto& fading = night_->getFadingNodes();
    ASSERT_EQ(fading.size(), 6u);
    // The order is part of the check: the three lamps first, then their shadows in the same
    // sequence.
    const char* order[] = {"light_big.png",        "light_small.png",        "light_small.png",
                           "shadow_light_big.png", "shadow_light_small.png", "shadow_light_small.png"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<pf::Sprite*>(fading[i])->getSpriteFrame()->getName(), order[i]) << i;

    night_->onGameOver();
    // The list is emptied at once, while the nodes themselves stay on the layer until their fade
    // is over.
    EXPECT_TRUE(night_->getFadingNodes().empty());
    advance(0.15f);
    EXPECT_EQ(layer_->getChildrenCount(), 12u);  // still fading
    // 0.35 seconds have now passed since the call, enough for the fade to end; the extra step
    // gives the removal a frame to take effect.
    advance(0.2f);
    harness_->step();
    // Left: both trees, the top lamp and its shadow, the vignette and the fireflies.
    EXPECT_EQ(layer_->getChildrenCount(), 6u);
    EXPECT_EQ(count("tree_1.png"), 1);
    EXPECT_EQ(count("tree_2.png"), 1);
    EXPECT_EQ(count("light_big.png"), 0);
    EXPECT_EQ(count("shadow_light_big.png"), 0);
    ASSERT_EQ(count("light_small.png"), 1);
    ASSERT_EQ(count("shadow_light_small.png"), 1);
    // The lamp swings 15 below its resting place, so its top may be anywhere from 1194 down to
    // 1179 and a tolerance of 20 covers it. Its shadow does not move and is checked tightly at
    // 1088.
    EXPECT_NEAR(getTop(spriteWithFrame(layer_, "light_small.png")), 1334 - 140, 20);  // bobbing
    EXPECT_NEAR(getTop(spriteWithFrame(layer_, "shadow_light_small.png")), 1334 - 246, 1e-3);
    // A second solve (or a stray call) reaches nothing.
    night_->onGameOver();
    // The list is already empty, so the count stays at 6 and the remaining lamp and shadow
    // survive.
    harness_->step();
    EXPECT_EQ(layer_->getChildrenCount(), 6u);
}

}  // namespace
