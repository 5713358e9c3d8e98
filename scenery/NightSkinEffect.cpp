/*
 * Decorates a play scene with sprites, a stretched mask and particles, all added as children of
 * the node passed in. Positions are worked out once from the visible area, and the lamps are then
 * set bobbing through flutter. The lower lamps and their shadows are also kept as plain pointers,
 * which the game-over step uses to fade and remove them. That step therefore has to run while the
 * play scene still holds those children.
 */
#include "scenery/NightSkinEffect.h"

#include "app/Utils.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/RemoveSelf.h"
#include "platform/actions/Sequence.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "scenery/MaskAndMotion.h"

namespace {

constexpr int kTreeZ = 0;
constexpr int kShadowZ = 1;
constexpr int kVignetteZ = 12;
constexpr int kFirefliesZ = 10;

// A sprite of frame name added to game at z; null (logged by the cache) when missing.
pf::Sprite* add(pf::Node* game, const char* name, int z) {
    pf::Sprite* s = pf::Sprite::createWithSpriteFrameName(name);
    if (s != nullptr) game->addChild(s, z);
    return s;
}

// Content size ignores scale, so for the doubled trees this is half the drawn width.
float w(const pf::Node* n) {
    return n->getContentSize().width;
}
float h(const pf::Node* n) {
    return n->getContentSize().height;
}

}  // namespace

NightSkinEffect* NightSkinEffect::create() {
    NightSkinEffect* effect = new NightSkinEffect();
    effect->autorelease();
    return effect;
}

void NightSkinEffect::create(pf::Node* playLayer) {
    addTo(playLayer);
}

void NightSkinEffect::addTo(pf::Node* game) {
    if (game == nullptr) {
        pf::log("NightSkinEffect: no play scene");
        return;
    }
    // Offsets from a screen edge need the visible origin o added, while c is used as an absolute
    // point.
    const pf::Vec2 o = pf::Director::getInstance()->getVisibleOrigin();
    const pf::Vec2 c = getCenter();
    const float W = getVisibleWidth();
    const float H = getVisibleHeight();
    // On iPhone X the lamps share the vignette's z of 12; elsewhere they lie below it at 10.
    const int lampZ = isIPhoneX() ? 12 : 10;

    // Trees, doubled in size: the first with its lower-left corner at the screen's, the
    // second hanging in from the right edge.
    if (pf::Sprite* t = add(game, "tree_1.png", kTreeZ)) {
        t->setScale(2);
        // With the sprite's centre as anchor, a 100 x 200 picture is drawn 200 x 400, so a centre
        // at (100, 200) from the origin puts its corner exactly on the screen's.
        t->setPosition(o + pf::Vec2(w(t), h(t)));
    }
    if (pf::Sprite* t = add(game, "tree_2.png", kTreeZ)) {
        t->setScale(2);
        // The drawn width is 2w, so a centre w / 2 inside the edge leaves a quarter of the tree
        // off screen; its bottom edge sits 540 below the top of the visible area.
        t->setPosition(o + pf::Vec2(W - w(t) / 2, H - 540 + h(t)));
    }

    // Lamps over their still shadows on the water.
    pf::Sprite* big = add(game, "light_big.png", lampZ);
    // Adding or taking half the size makes the constants edge distances: this lamp's right edge is
    // 186 left of centre and its bottom 190 above the screen's.
    if (big) big->setPosition(c.x - 186 - w(big) / 2, o.y + 190 + h(big) / 2);
    pf::Sprite* bigShadow = add(game, "shadow_light_big.png", kShadowZ);
    if (bigShadow) bigShadow->setPosition(c.x - 225 - w(bigShadow) / 2, o.y + 194 + h(bigShadow) / 2);

    pf::Sprite* a = add(game, "light_small.png", lampZ);
    if (a) a->setPosition(c.x - 92 - w(a) / 2, o.y + 216 + h(a) / 2);
    pf::Sprite* aShadow = add(game, "shadow_light_small.png", kShadowZ);
    // A small lamp's shadow copies the lamp's x, so the lamp must be placed first.
    if (aShadow && a) aShadow->setPosition(a->getPositionX(), o.y + 210 + h(aShadow) / 2);

    pf::Sprite* b = add(game, "light_small.png", lampZ);
    if (b) b->setPosition(c.x + 178 + w(b) / 2, o.y + 210 + h(b) / 2);
    pf::Sprite* bShadow = add(game, "shadow_light_small.png", kShadowZ);
    if (bShadow && b) bShadow->setPosition(b->getPositionX(), o.y + 210 + h(bShadow) / 2);

    pf::Sprite* top = add(game, "light_small.png", lampZ);
    if (top) top->setPosition(c.x - 140 - w(top) / 2, o.y + H - 140 - h(top) / 2);
    pf::Sprite* topShadow = add(game, "shadow_light_small.png", kShadowZ);
    if (topShadow && top) topShadow->setPosition(top->getPositionX(), o.y + H - 246 - h(topShadow) / 2);

    // The big lamp sinks 15 units in 3 s and rises again in 3 s; flutter skips a lamp whose
    // picture is missing.
    flutter(big, pf::Vec2(0, 15), kBobSeconds);
    flutter(a, pf::Vec2(0, 14), kBobSeconds);
    flutter(b, pf::Vec2(0, 12), kBobSeconds);
    flutter(top, pf::Vec2(0, 12), kBobSeconds);

    // The dark vignette over the whole visible area, and the fireflies.
    if (pf::Scale9Sprite* mask = pf::Scale9Sprite::create("res/night_mask.png", pf::Rect(130, 140, 1, 3))) {
        mask->setContentSize(pf::Size(W, H));
        mask->setPosition(c);
        game->addChild(mask, kVignetteZ);
    }
    if (pf::ParticleSystem* bugs = pf::ParticleSystem::create("res/starbugs.plist")) {
        bugs->setPosition(c);
        game->addChild(bugs, kFirefliesZ);
    }

    // Starting from an empty list means a repeated call tracks just the newest nodes.
    fading_.clear();
    for (pf::Node* n : {static_cast<pf::Node*>(big), static_cast<pf::Node*>(a), static_cast<pf::Node*>(b),
                        static_cast<pf::Node*>(bigShadow), static_cast<pf::Node*>(aShadow),
                        static_cast<pf::Node*>(bShadow)}) {
        // Leaving nulls out here lets onGameOver use each entry unchecked.
        if (n != nullptr) fading_.push_back(n);
    }
}

void NightSkinEffect::onGameOver() {
    // Each node gets its own action sequence, and the bobbing is not stopped, so the lamps keep
    // moving as they fade.
    for (pf::Node* n : fading_)
        n->runAction(pf::Sequence::create(pf::FadeOut::create(kFadeOutSeconds), pf::RemoveSelf::create()));
    // The nodes remove themselves; a later call must not reach them.
    fading_.clear();
}
