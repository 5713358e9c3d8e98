/*
 * Shows a pair of fish that swims across the screen in endless passes. The node itself is the
 * first shadow, and its surface picture and the whole second fish are children, so moving or
 * turning the node carries them all. Each pass is a chain of curves whose last step calls reset,
 * which draws a new colour and path and starts the next pass. Heading is not stored in the paths:
 * setPosition works it out from successive positions.
 */
#include "game/Fish.h"

#include <cmath>
#include <string>

#include "app/Utils.h"
#include "platform/actions/Animate.h"
#include "platform/actions/BezierTo.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/resources/Animation.h"
#include "platform/resources/SpriteFrameCache.h"

namespace {

constexpr int kSwimTag = 0x5157;  // the running pass
constexpr const char* kShadowFormat = "fish_shadow_%d.png";
// Indexed by type_, so the order must follow the values of kFishType, and the random draws of 0 to
// 2 must match the number of entries.
constexpr const char* kSurfaceFormats[] = {"fish_%d.png", "fish_blue_%d.png", "fish_golden_%d.png"};

// The end point comes first here, before the two control points, so the table below reads in that
// order.
pf::BezierConfig seg(pf::Vec2 end, pf::Vec2 c1, pf::Vec2 c2) {
    pf::BezierConfig c;
    c.controlPoint1 = c1;
    c.controlPoint2 = c2;
    c.endPosition = end;
    return c;
}

// Each entry holds a start, a duration in seconds and its curves; a curve begins where the one
// before it ended.
const Fish::SwimPath kPaths[Fish::kNumOfPaths] = {
    {pf::Vec2(853, 1439),
     30,
     {seg({289, 982}, {891, 1004}, {570, 992}), seg({901, 1234}, {324, 1289}, {721, 1251}),
      seg({861, 601}, {976, 1005}, {910, 774}), seg({204, 209}, {720, 448}, {519, 355}),
      seg({445, 709}, {-11, 478}, {323, 647}), seg({829, 171}, {768, 674}, {795, 451}),
      seg({-77, 62}, {37, -32}, {-3, 1})}},
    {pf::Vec2(649, 1400),
     15,
     {seg({208, 744}, {377, 1265}, {324, 1102}), seg({-196, 814}, {59, 744}, {-126, 795})}},
    {pf::Vec2(1102, 609),
     15,
     {seg({549, 277}, {1043, 379}, {835, 336}), seg({50, -49}, {359, 176}, {226, 79}),
      seg({-37, -230}, {9, -111}, {-9, -158})}},
};

// An endless animation of the three frames of `format`; null when one is missing.
pf::Action* loopFrames(const char* format) {
    pf::SpriteFrameCache* cache = pf::SpriteFrameCache::getInstance();
    std::vector<pf::SpriteFrame*> frames;
    for (int i = 1; i <= 3; ++i) {
        pf::SpriteFrame* f = cache->getSpriteFrameByName(to_string(format, i));
        // One missing frame gives up the whole loop; the callers then leave the sprite on its
        // still picture.
        if (f == nullptr) return nullptr;
        frames.push_back(f);
    }
    pf::Animate* animate =
        pf::Animate::create(pf::Animation::createWithSpriteFrames(frames, Fish::kFrameSeconds));
    return animate ? pf::RepeatForever::create(animate) : nullptr;
}

}  // namespace

const Fish::SwimPath& Fish::getSwimPath(int index) {
    return kPaths[index >= 0 && index < kNumOfPaths ? index : 0];
}

Fish* Fish::create() {
    return pf::create<Fish>();
}

bool Fish::init() {
    // The base sprite is set up empty and then given its frame: the sprite's own
    // initWithSpriteFrame would call this init again.
    if (!Sprite::init()) return false;
    pf::SpriteFrameCache* cache = pf::SpriteFrameCache::getInstance();
    pf::SpriteFrame* shadow = cache->getSpriteFrameByName(to_string(kShadowFormat, 1));
    if (shadow == nullptr) {
        pf::log("Fish: no frame \"fish_shadow_1.png\"");
        return false;
    }
    setSpriteFrame(shadow);

    // A provisional type, needed to pick the first surface frames; reset at the end of init draws
    // it again.
    type_ = static_cast<kFishType>(pf::randomInt(0, 2));
    surface1_ = pf::Sprite::createWithSpriteFrameName(to_string(kSurfaceFormats[type_], 1));
    pf::Sprite* shadow2 = pf::Sprite::createWithSpriteFrame(shadow);
    surface2_ = pf::Sprite::createWithSpriteFrameName(to_string(kSurfaceFormats[type_], 1));
    if (surface1_ == nullptr || shadow2 == nullptr || surface2_ == nullptr) {
        pf::log("Fish: missing fish frames");
        return false;
    }
    surface1_->setPosition(getCenter(this) + pf::Vec2(12, 16));
    addChild(surface1_);
    shadow2->setPosition(-4, 16);
    addChild(shadow2);
    surface2_->setPosition(shadow2->getPosition() + pf::Vec2(12, 16));
    addChild(surface2_);

    runShadowAnimation(this);
    runShadowAnimation(shadow2);
    runSurfaceAnimation(surface1_);
    runSurfaceAnimation(surface2_);

    // Zero stands for no previous position, so the jump to the first path's start does not turn
    // the fish.
    previous_ = pf::Vec2::ZERO;
    reset();
    return true;
}

void Fish::setType(kFishType type) {
    if (type < kFishPlain || type > kFishGolden) type = kFishPlain;
    type_ = type;
    for (pf::Sprite* s : {surface1_, surface2_}) {
        if (s == nullptr) continue;
        // The old loop must stop first, or it would go on putting back frames of the former colour
        // beside the new one.
        s->stopAllActions();
        s->setSpriteFrame(to_string(kSurfaceFormats[type_], 1));
        runSurfaceAnimation(s);
    }
}

void Fish::setPosition(const pf::Vec2& position) {
    Sprite::setPosition(position);
    const float dx = position.x - previous_.x;
    const float dy = position.y - previous_.y;
    // Without a previous position or a movement there is no heading: keep the rotation.
    const bool first = previous_.x == 0 && previous_.y == 0;
    // The angle is turned into degrees and measured from upward: swimming up gives 0, right 90 and
    // left -90.
    if (!first && (dx != 0 || dy != 0)) setRotation(90 - std::atan2(dy, dx) * 57.2958f);
    previous_ = position;
}

void Fish::runShadowAnimation(pf::Sprite* sprite) {
    if (sprite == nullptr) return;
    if (pf::Action* a = loopFrames(kShadowFormat)) sprite->runAction(a);
}

void Fish::runSurfaceAnimation(pf::Sprite* sprite) {
    if (sprite == nullptr) return;
    if (pf::Action* a = loopFrames(kSurfaceFormats[type_])) sprite->runAction(a);
}

void Fish::reset() {
    setType(static_cast<kFishType>(pf::randomInt(0, 2)));
    swim(pf::randomInt(0, kNumOfPaths - 1));
}

void Fish::swim(int index) {
    if (index < 0 || index >= kNumOfPaths) index = 0;
    path_ = index;
    const SwimPath& path = kPaths[index];
    // Stopped by tag because the node also runs the first shadow's frame loop, which stopping all
    // actions would freeze. Without the stop, a call during a pass would leave two passes moving
    // the same fish.
    stopActionByTag(kSwimTag);
    setPosition(path.start);
    // Time is shared equally whatever a curve's length, so speed varies along the path: 30 seconds
    // over 7 curves is about 4.3 each, 15 over 2 is 7.5.
    const float each = path.duration / static_cast<float>(path.segments.size());
    std::vector<pf::FiniteTimeAction*> parts;
    for (const pf::BezierConfig& c : path.segments) parts.push_back(pf::BezierTo::create(each, c));
    // This closes the cycle: reset calls swim again, which replaces the pass that has just ended.
    parts.push_back(pf::CallFunc::create([this] { reset(); }));
    pf::Action* pass = pf::Sequence::createWithVector(parts);
    pass->setTag(kSwimTag);
    runAction(pass);
}
