/*
 * Runs a block's move as a small state machine over held_, gliding_, snapping_ and leaving_. A
 * drag and a key's push differ only in how they set velocity_; both then schedule
 * deaccelerateMoving, which ends in onMoveEnded and either the swim-off or the snap. Drag and
 * glide steps go through checkCollision, which moves the sprite first and takes the step back if
 * the play scene objects. startPosition_ survives an interrupted glide or snap, so the final
 * report spans the whole move. Game::current is tested at each use, as a block can act without a
 * running scene.
 */
#include "game/BlockSprite.h"

#include <algorithm>
#include <cmath>

#include <json/json.h>

#include "ads/RewardAd.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "game/BlockPictures.h"
#include "game/BoardGeometry.h"
#include "game/Game.h"
#include "game/model/BlockRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/Sequence.h"
#include "platform/base/Log.h"
#include "platform/core/Touch.h"
#include "platform/nodes/DrawNode.h"
#include "platform/resources/SpriteFrameCache.h"

namespace {

// Scheduling and unscheduling must use this same key, or cancelMove could not stop a glide.
const char* const kGlideKey = "deaccelerateMoving";
const int kSnapActionTag = 0xB10C;
// The fish's swim-off has a tag of its own: cancelMove (a new grab, a reset) stops glides and
// snaps, never the swim-off, whose end shows the level-complete screen.
const int kLeaveActionTag = 0xB10D;
// These offsets are subtracted from the block's position: a block at (100, 100) has its shadow at
// (80, 76) at rest and at (88, 84) while held.
const pf::Vec2 kShadowRest(20, 24);
const pf::Vec2 kShadowHeld(12, 16);

}  // namespace

BlockSprite* BlockSprite::create(const Block& block) {
    return pf::create<BlockSprite>(block);
}

BlockSprite::~BlockSprite() = default;

bool BlockSprite::init(const Block& block) {
    type_ = block.type;
    if (type_ == kBlockGoal) {
        const std::string file = getBlockNormalRes(kBlockGoal);
        if (!initWithFile(file)) {
            pf::log("BlockSprite: cannot load the fish \"%s\"", file.c_str());
            return false;
        }
        water_ = pf::Sprite::createWithSpriteFrameName("T_water_nor.png");
        if (water_) {
            addChild(water_);
            placeWater();
        }
        pressed_ = pf::Sprite::create("res/T_click.png");
        if (pressed_) {
            pressed_->setPosition(getCenter(this));
            addChild(pressed_);
        }
    } else {
        pf::SpriteFrame* frame =
            pf::SpriteFrameCache::getInstance()->getSpriteFrameByName(getBlockNormalRes(type_));
        if (!initWithSpriteFrame(frame)) {
            pf::log("BlockSprite: no picture for block type %d", static_cast<int>(type_));
            return false;
        }
    }
    shadow_ = pf::Sprite::createWithSpriteFrameName(getBlockShadowRes(type_));
    shadowOffset_ = kShadowRest;
    // This comes after the shadow and its offset are set, because setPosition places the shadow
    // too.
    setPosition(cellPosition(ILocation(block.x, block.y)) + getHalfSize());
    return true;
}

void BlockSprite::placeWater() {
    // The height is read from the current frame, so this must run again after each frame change to
    // keep the water's lower edge 3 units above the picture's.
    if (water_) water_->setPosition(getContentSize().width / 2, water_->getContentSize().height / 2 + 3);
}

void BlockSprite::setPosition(const pf::Vec2& position) {
    pf::Sprite::setPosition(position);
    // shadow_ is null until init has created it; a call before that moves the picture alone.
    if (shadow_) shadow_->setPosition(position - shadowOffset_);
}

void BlockSprite::setOpacity(uint8_t opacity) {
    pf::Sprite::setOpacity(opacity);
    if (shadow_) shadow_->setOpacity(opacity);
}

pf::Vec2 BlockSprite::getHalfSize() const {
    return pf::Vec2(getContentSize().width / 2, getContentSize().height / 2);
}

ILocation BlockSprite::getLocation() const {
    return locationAt(getPosition() - getHalfSize());
}

bool BlockSprite::containsPoint(const pf::Vec2& point) const {
    return getBoundingBox().containsPoint(point);
}

// A 112 x 224 block tests as 104 x 216, which leaves 8 units between neighbours on the grid, so
// blocks resting side by side do not count as touching.
pf::Rect BlockSprite::getCollisionBox() const {
    pf::Rect box = getBoundingBox();
    return pf::Rect(box.origin.x + kCollisionInset, box.origin.y + kCollisionInset,
                    box.size.width - 2 * kCollisionInset, box.size.height - 2 * kCollisionInset);
}

bool BlockSprite::canMoveHorizontally() const {
    return getContentSize().width > getContentSize().height;
}

bool BlockSprite::canMoveVertically() const {
    return getContentSize().height > getContentSize().width;
}

// The block really moves before the test, since the scene examines the sprite itself. A refused
// step is undone whole, not shortened to the point of contact. An accepted one leaves the block at
// the new point, so a caller that only probes must restore the position itself. With no current
// scene every step is accepted.
bool BlockSprite::checkCollision(const pf::Vec2& point) {
    const pf::Vec2 old = getPosition();
    setPosition(point);
    if (Game::current && Game::current->checkCollsion(this)) {
        setPosition(old);
        return true;
    }
    return false;
}

void BlockSprite::onPressed(bool pressed) {
    if (water_) {
        water_->setSpriteFrame(pressed ? "T_water_click.png" : "T_water_nor.png");
        placeWater();
    }
    if (pressed_) {
        // The type check below keeps a fish without its overlay from going on to setSpriteFrame:
        // its resting picture is an image file, not a frame name.
        pressed_->setVisible(pressed);
    } else if (type_ != kBlockGoal) {
        const std::string frame = pressed ? getBlockPressRes(type_) : getBlockNormalRes(type_);
        if (!frame.empty()) setSpriteFrame(frame);
    }
    shadowOffset_ = pressed ? kShadowHeld : kShadowRest;
    // Setting the unchanged position again moves the shadow to its new offset.
    setPosition(getPosition());
}

void BlockSprite::onTouchBegan(pf::Touch* touch) {
    if (leaving_) return;  // the fish is on its way out
    // Caught again while gliding or snapping: the move goes on from where it began.
    const bool continuing = gliding_ || snapping_;
    cancelMove();
    held_ = true;
    onPressed(true);
    if (touch) lastTouch_ = touch->getLocation();
    velocity_ = pf::Vec2::ZERO;
    if (!continuing) startPosition_ = getPosition();
}

void BlockSprite::onTouchMoved(pf::Touch* touch) {
    if (!touch || !held_) return;
    const pf::Vec2 p = touch->getLocation();
    pf::Vec2 delta = p - lastTouch_;
    lastTouch_ = p;
    // Only the end point of a step is tested, so a step is held to one cell to keep a block from
    // jumping over another. A jump of 300 units moves it 112; the rest is dropped, because
    // lastTouch_ already holds the full new point.
    delta.x = std::max(-kMaxDragStep, std::min(kMaxDragStep, delta.x));
    delta.y = std::max(-kMaxDragStep, std::min(kMaxDragStep, delta.y));
    // The last drag step is kept as the glide's starting velocity, in units per frame.
    velocity_ = canMoveHorizontally() ? pf::Vec2(delta.x, 0) : pf::Vec2(0, delta.y);
    checkCollision(getPosition() + velocity_);
}

void BlockSprite::onTouchEnded(pf::Touch*) {
    if (!held_) return;
    held_ = false;
    onPressed(false);
    gliding_ = true;
    // A tap without movement takes this path too: velocity is zero, the first frame ends the
    // glide, and the snap reports a move whose two cells are the same.
    schedule([this](float dt) { deaccelerateMoving(dt); }, kGlideKey);
    Sounds::playEffect(Sounds::kEffectMove);
}

bool BlockSprite::isResolved() const {
    return type_ == kBlockGoal && getBoundingBox().getMaxX() >= getTopRight().x;
}

void BlockSprite::deaccelerateMoving(float) {
    // The step is taken first, so isResolved judges the new position and the fish is caught in the
    // very frame it reaches the edge.
    if (checkCollision(getPosition() + velocity_) || isResolved()) {
        onMoveEnded();
        return;
    }
    velocity_ = velocity_ * kDeceleration;
    if (std::fabs(velocity_.x) <= 1 && std::fabs(velocity_.y) <= 1) onMoveEnded();
}

void BlockSprite::onMoveEnded() {
    unschedule(kGlideKey);
    gliding_ = false;
    if (isResolved()) {
        // From here on touches and pushes are refused, so nothing can start a second move during
        // the swim-off.
        leaving_ = true;
        // Half the picture's width beyond the visible width puts the fish's left edge at that
        // limit: a 224-wide fish ends with its centre 112 past it.
        const pf::Vec2 off(getVisibleWidth() + getContentSize().width / 2, getPositionY());
        pf::Action* leave =
            pf::Sequence::create(pf::MoveTo::create(kSnapDuration, off), pf::CallFunc::create([this] {
                                     if (Game::current) Game::current->showGameOver();
                                 }));
        leave->setTag(kLeaveActionTag);
        runAction(leave);
        RewardAd::dismissIfShowing();
        return;
    }
    alignToGridAnimated();
}

void BlockSprite::alignToGridAnimated() {
    const pf::Vec2 half = getHalfSize();
    // Both cells are fixed now and copied into the callback, so the report does not depend on
    // startPosition_ or the position when the snap ends.
    const ILocation from = locationAt(startPosition_ - half);
    const ILocation to = locationAt(getPosition() - half);
    snapping_ = true;
    pf::Action* snap = pf::Sequence::create(pf::MoveTo::create(kSnapDuration, cellPosition(to) + half),
                                            pf::CallFunc::create([this, from, to] {
                                                // Cleared before the report, so the scene finds the
                                                // block idle when it handles the stop.
                                                snapping_ = false;
                                                if (Game::current)
                                                    Game::current->onBlockStopped(this, from, to);
                                            }));
    snap->setTag(kSnapActionTag);
    runAction(snap);
}

// held_, leaving_, velocity_ and startPosition_ are left alone; onTouchBegan and slide rely on the
// last to continue an interrupted move.
void BlockSprite::cancelMove() {
    unschedule(kGlideKey);
    stopAllActionsByTag(kSnapActionTag);
    gliding_ = false;
    snapping_ = false;
    slideTarget_ = false;
}

bool BlockSprite::slide(int dx, int dy) {
    if (held_ || leaving_ || std::abs(dx) + std::abs(dy) != 1) return false;
    if ((dx != 0 && !canMoveHorizontally()) || (dy != 0 && !canMoveVertically())) return false;
    const bool continuing = gliding_ || snapping_;
    const pf::Vec2 half = getHalfSize();
    // A block in motion may round to either neighbouring cell, so a further push counts from the
    // cell already aimed at: heading for column 2, another push right aims at 3. slideTarget_
    // stays set after a finished snap, hence the test of continuing as well.
    const ILocation from = continuing && slideTarget_ ? slideCell_ : locationAt(getPosition() - half);
    const ILocation to(from.x + dx, from.y + dy);
    // The cell must be free: the block is tried there (and put back), as a drag tries each step.
    const pf::Vec2 here = getPosition();
    const pf::Vec2 target = cellPosition(to) + half;
    const bool blocked = checkCollision(target);
    setPosition(here);
    if (blocked) return false;

    // Must precede the two slide assignments below, since it clears slideTarget_.
    cancelMove();
    if (!continuing) startPosition_ = here;
    slideCell_ = to;
    slideTarget_ = true;
    // A glide from speed v covers just under 20 v (v shrinks by 5% a frame and stops at 1 or
    // less): aimed kSlideOvershoot past the cell, it ends between the cell and half a cell
    // beyond, or against the next block, and snaps back onto the cell. The fish passes the
    // board's edge on its way and swims off.
    const pf::Vec2 way = target - here;
    const float distance = std::fabs(way.x) + std::fabs(way.y);
    // For one cell, (112 + 30) * 0.05 gives 7.1 units per frame. The glide stops after 39 frames
    // and about 123 units, 11 past the cell and well within the 56 that still round back to it.
    const float speed = (distance + kSlideOvershoot) * (1 - kDeceleration);
    velocity_ = pf::Vec2(dx * speed, dy * speed);
    gliding_ = true;
    schedule([this](float dt) { deaccelerateMoving(dt); }, kGlideKey);
    Sounds::playEffect(Sounds::kEffectMove);
    return true;
}

void BlockSprite::setSelected(bool selected) {
    if (!selection_) {
        // Deselecting a block that was never selected creates no outline.
        if (!selected) return;
        pf::DrawNode* ring = pf::DrawNode::create(2);
        const pf::Size size = getContentSize();
        const float inset = 7;
        const pf::Vec2 corners[4] = {pf::Vec2(inset, inset), pf::Vec2(size.width - inset, inset),
                                     pf::Vec2(size.width - inset, size.height - inset),
                                     pf::Vec2(inset, size.height - inset)};
        // Dark under light: one of the two stands out on every wood and every water.
        for (int i = 0; i < 4; ++i)
            ring->drawSegment(corners[i], corners[(i + 1) % 4], 6.f, pf::Color4F(0.f, 0.f, 0.f, 0.65f));
        for (int i = 0; i < 4; ++i)
            ring->drawSegment(corners[i], corners[(i + 1) % 4], 3.f, pf::Color4F(1.f, 0.9f, 0.3f, 1.f));
        ring->setName("selection");
        addChild(ring, 100);
        selection_ = ring;
    }
    selection_->setVisible(selected);
}

void BlockSprite::addDescriptionFields(Json::Value& fields) const {
    pf::Sprite::addDescriptionFields(fields);
    fields["blockType"] = static_cast<int>(type_);
    const ILocation cell = getLocation();
    fields["cell"] = Json::Value(Json::arrayValue);
    fields["cell"].append(cell.x);
    fields["cell"].append(cell.y);
}
