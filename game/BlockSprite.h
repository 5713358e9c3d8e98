#pragma once
// BlockSprite: the on-screen piece of one block of the board, the fish (the goal block)
// included. It follows the finger along the block's own axis in steps of at most one cell,
// refusing every step that would overlap another block or leave the board, glides on after
// the release with a per-frame deceleration, snaps to the nearest cell and reports the move to
// the running play scene (Game::current->onBlockStopped). The fish, once its right edge has
// reached the board's right edge, swims off the screen instead and the play scene shows the
// level end.
//
// Geometry: the anchor is the picture's centre, so the position is the picture's centre; the
// block's cell is the cell of the picture's lower-left corner. Pictures measure 112 units per
// cell (a 1 x 2 block is 112 x 224, the fish 224 x 112).
//
// A move: touch began (held) -> moves -> touch ended (gliding) -> hit, exit or slow enough
// (snapping, 0.1 s) -> report (idle). Grabbing the block again while it glides or snaps
// cancels the rest of that glide or snap and continues the same move: the report covers the
// whole way from the cell where the block rested before. The fish swimming off takes no touch.
//
// A key's push (slide) is the end of a drag without the finger: the block glides, with the
// same deceleration, far enough to pass one cell further along its axis, snaps to that cell
// and reports like any drag (the fish at the exit swims off). A push while the block still
// glides or snaps from an earlier one aims one cell further and continues the same move, so
// quick presses make one move of several cells, as one long drag does.
//
// Ownership: the play scene adds the block and its shadow (a sibling, see getShadow) to the
// board. The block retains its shadow and releases it when destroyed; the shadow follows the
// block's position and opacity. Game thread only.

#include <string>

#include "game/model/Block.h"
#include "game/model/ILocation.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/Sprite.h"

namespace pf {
class Touch;
}

class BlockSprite : public pf::Sprite {
public:
    // Inset of the collision box on every side, in design units.
    static constexpr float kCollisionInset = 4;
    // The largest step of one drag event along the axis: one cell.
    static constexpr float kMaxDragStep = 112;
    // The glide's velocity is multiplied by this every frame.
    static constexpr float kDeceleration = 0.95f;
    // Duration of the snap to the cell and of the fish's swim off the screen.
    static constexpr float kSnapDuration = 0.1f;
    // How far past its cell a key's push aims the glide (less than half a cell minus the
    // glide's shortfall, so the snap always lands on the cell).
    static constexpr float kSlideOvershoot = 30;

    // A new autoreleased block at the block's cell; null when its picture cannot be loaded.
    static BlockSprite* create(const Block& block);
    bool init(const Block& block);
    ~BlockSprite() override;

    kBlockType getType() const { return type_; }
    bool isGoal() const { return type_ == kBlockGoal; }
    // The shadow sprite; the caller adds it to the block's parent (below the blocks).
    pf::Sprite* getShadow() const { return shadow_.get(); }
    // Goal block only: the water over the fish and the overlay shown while it is held.
    pf::Sprite* getWaterOverlay() const { return water_; }
    pf::Sprite* getPressedOverlay() const { return pressed_; }

    // The position also places the shadow; the opacity also fades it.
    using pf::Sprite::setPosition;
    void setPosition(const pf::Vec2& position) override;
    void setOpacity(uint8_t opacity) override;

    // The point (in the parent's space) lies inside the bounding box.
    bool containsPoint(const pf::Vec2& point) const;
    // The bounding box shrunk by kCollisionInset on each side.
    pf::Rect getCollisionBox() const;
    // The picture is wider than tall / taller than wide.
    bool canMoveHorizontally() const;
    bool canMoveVertically() const;

    // Moves the block to point and asks the play scene's collision test about it there. On a
    // collision the block goes back to where it was and the answer is true.
    bool checkCollision(const pf::Vec2& point);

    // The held look (true) or the resting look (false); the shadow lifts while held.
    void onPressed(bool pressed);

    // The drag. The play scene forwards the touch it routed to this block; onTouchEnded
    // ignores its argument (null is fine).
    void onTouchBegan(pf::Touch* touch);
    void onTouchMoved(pf::Touch* touch);
    void onTouchEnded(pf::Touch* touch);

    // Goal block only: the right edge of the bounding box is at or past the board's right edge.
    bool isResolved() const;

    // One frame of the glide (the elapsed time is not used: the glide is per frame).
    void deaccelerateMoving(float dt);
    // The glide is over: the fish at the exit swims off, any other block snaps.
    void onMoveEnded();
    // Snaps to the nearest cell in kSnapDuration, then reports the move to the play scene.
    void alignToGridAnimated();
    // Stops a glide or snap without reporting it (the play scene's reset takes over).
    void cancelMove();
    // A key's push by one cell: (dx, dy) is a unit step along the block's axis. False, and
    // nothing moves, across the axis, while held or leaving, or when that cell is taken or off
    // the board (the fish may go out by the exit).
    bool slide(int dx, int dy);
    // The cell a push in progress is heading for (valid while hasSlideTarget()).
    bool hasSlideTarget() const { return slideTarget_; }

    // The keyboard's selection: an outline (dark outside, light inside) just within the
    // picture, shown on one block at a time by the play scene.
    void setSelected(bool selected);
    bool isSelected() const { return selection_ != nullptr && selection_->isVisible(); }

    // Between the release and the end of the snap (or the swim off the screen).
    bool isGliding() const { return gliding_; }
    bool isSnapping() const { return snapping_; }
    bool isHeld() const { return held_; }
    // The fish is swimming off the screen (it takes no more touches).
    bool isLeaving() const { return leaving_; }
    const pf::Vec2& getVelocity() const { return velocity_; }
    const pf::Vec2& getStartPosition() const { return startPosition_; }
    // Half the picture's size: position - half = the picture's lower-left corner.
    pf::Vec2 getHalfSize() const;
    // The cell of the picture's lower-left corner.
    ILocation getLocation() const;

    std::string getDescriptionKind() const override { return "BlockSprite"; }
    void addDescriptionFields(Json::Value& fields) const override;

protected:
    BlockSprite() = default;
    friend pf::CreateAccess;

private:
    void placeWater();

    kBlockType type_ = kBlock1x2;
    pf::Sprite* water_ = nullptr;    // child, goal block only
    pf::Sprite* pressed_ = nullptr;  // child, goal block only
    pf::Node* selection_ = nullptr;  // child, made on first selection
    ILocation slideCell_;            // the cell a push is heading for
    bool slideTarget_ = false;
    pf::RefPtr<pf::Sprite> shadow_;
    pf::Vec2 shadowOffset_{20, 24};
    pf::Vec2 lastTouch_;
    pf::Vec2 velocity_;
    pf::Vec2 startPosition_;
    bool held_ = false;
    bool gliding_ = false;
    bool snapping_ = false;
    bool leaving_ = false;
};
