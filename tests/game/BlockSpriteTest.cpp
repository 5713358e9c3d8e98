// The block's own rules: the one-cell clamp of a drag event, the axis, the collision insets
// against the board's edges and the other blocks, the glide and the snap to the nearer cell.
// The block is driven directly with touches (no view in between), so distances are exact.
#include <gtest/gtest.h>

#include "game/BlockSprite.h"
#include "game/BoardGeometry.h"
#include "game/Game.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Touch.h"
#include "tests/harness/GameTestEnv.h"

namespace {

struct Finger {
    // The constructor's release() drops the reference that came with new, so the RefPtr alone
    // keeps the touch alive for as long as the Finger lives.
    pf::RefPtr<pf::Touch> touch;
    explicit Finger(const pf::Vec2& at) : touch(new pf::Touch(0, at)) { touch->release(); }
    // Moves relative to where the finger is now, so calls add up; (0, 0) gives a move event that
    // covers no distance.
    pf::Touch* moveBy(float dx, float dy) {
        touch->moveTo(touch->getLocation() + pf::Vec2(dx, dy));
        return touch.get();
    }
};

}  // namespace

using BlockSpriteTest = GameTest;

TEST_F(BlockSpriteTest, PicturesShadowAndPlace) {
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    BlockSprite* fish = game->getBlocks().at(0);
    BlockSprite* wide = game->getBlocks().at(1);  // 2x1 at (1, 0)
    BlockSprite* tall = game->getBlocks().at(2);  // 1x2 at (5, 1)
    EXPECT_EQ(fish->getContentSize(), pf::Size(224, 112));
    EXPECT_EQ(tall->getContentSize(), pf::Size(112, 224));
    // A block's position is the centre of its picture: the corner of cell (1, 0) plus half of 224
    // x 112, which is (112, 56).
    EXPECT_EQ(wide->getPosition(), cellPosition(ILocation(1, 0)) + pf::Vec2(112, 56));
    EXPECT_TRUE(wide->canMoveHorizontally());
    EXPECT_FALSE(wide->canMoveVertically());
    EXPECT_TRUE(tall->canMoveVertically());
    ASSERT_NE(wide->getShadow(), nullptr);
    EXPECT_EQ(wide->getShadow()->getPosition(), wide->getPosition() - pf::Vec2(20, 24));
    EXPECT_EQ(wide->getShadow()->getParent(), wide->getParent()) << "the shadow is a sibling";

    Finger finger(centreOf(wide));
    wide->onTouchBegan(finger.touch.get());
    EXPECT_EQ(wide->getShadow()->getPosition(), wide->getPosition() - pf::Vec2(12, 16))
        << "held: the shadow lifts";
    // No touch is passed on release, so what happens next can depend only on what the block kept
    // from the earlier events.
    wide->onTouchEnded(nullptr);
    EXPECT_EQ(wide->getShadow()->getPosition(), wide->getPosition() - pf::Vec2(20, 24));
    // The shadow is a sibling and not a child, so it inherits no opacity from the block; the block
    // has to hand the value on.
    wide->setOpacity(40);
    EXPECT_EQ(wide->getShadow()->getOpacity(), 40);

    ASSERT_NE(fish->getPressedOverlay(), nullptr);
    EXPECT_TRUE(fish->getPressedOverlay()->isVisible())
        << "the fish shows its held look until first released";
    Finger fishFinger(centreOf(fish));
    fish->onTouchBegan(fishFinger.touch.get());
    fish->onTouchEnded(nullptr);
    EXPECT_FALSE(fish->getPressedOverlay()->isVisible());
}

TEST_F(BlockSpriteTest, ADragEventMovesAtMostOneCellAlongTheAxis) {
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    BlockSprite* wide = game->getBlocks().at(1);  // 2x1 at (1, 0), free to x = 0 .. 4
    const struct {
        const char* what;
        float dx, dy;
        float expectedDx;
    } cases[] = {
        {"a small step follows the finger", 30, 0, 30},   {"a fast step right is one cell", 300, 0, 112},
        {"a fast step left is one cell", -300, 0, -112},  {"the vertical part is dropped", 20, 90, 20},
        {"a vertical drag does not move it", 0, -200, 0},
    };
    for (const auto& c : cases) {
        // Cell 2 leaves two free cells on either side, so a 300 unit drag that ends after 112 was
        // stopped by the clamp and not by an edge.
        const pf::Vec2 start = cellPosition(ILocation(2, 0)) + pf::Vec2(112, 56);
        wide->setPosition(start);
        Finger finger(centreOf(wide));
        wide->onTouchBegan(finger.touch.get());
        wide->onTouchMoved(finger.moveBy(c.dx, c.dy));
        EXPECT_FLOAT_EQ(wide->getPositionX() - start.x, c.expectedDx) << c.what;
        EXPECT_FLOAT_EQ(wide->getPositionY(), start.y) << c.what;
        // Ends the hold without a release, so no glide or snap runs on into the next case.
        wide->cancelMove();
    }
}

TEST_F(BlockSpriteTest, CollisionBoxesAreInsetByFourUnits) {
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    BlockSprite* fish = game->getBlocks().at(0);  // (0, 3)
    BlockSprite* wide = game->getBlocks().at(1);  // 2x1 at (1, 0)
    BlockSprite* tall = game->getBlocks().at(2);  // 1x2 at (5, 1)
    const pf::Rect box = wide->getCollisionBox();
    // The picture is 224 x 112; 4 units off each side leave 216 x 104, starting 4 up and 4 in from
    // its corner.
    EXPECT_EQ(box, pf::Rect(wide->getBoundingBox().origin + pf::Vec2(4, 4), pf::Size(216, 104)));

    const pf::Vec2 o = getOriginPosition();
    const pf::Vec2 tr = getTopRight();
    // Edges and blocks differ at exact contact. A picture 4 past an edge has its box on the edge
    // line, which is allowed. For the tall block in column 5, the wide picture at x = 336 has its
    // box end at 556 while the other box begins at 564; shifted by 8 both lie at 564, and that
    // counts as a hit.
    const struct {
        const char* what;
        BlockSprite* block;
        pf::Vec2 lowerLeft;  // where the picture's lower-left corner is put
        bool collides;
    } cases[] = {
        {"in its cell", wide, o + pf::Vec2(112, 0), false},
        {"4 past the left edge", wide, o + pf::Vec2(-4, 0), false},
        {"4.5 past the left edge", wide, o + pf::Vec2(-4.5f, 0), true},
        {"4 below the bottom", wide, o + pf::Vec2(112, -4), false},
        {"5 below the bottom", wide, o + pf::Vec2(112, -5), true},
        {"4 past the right edge", wide, pf::Vec2(tr.x - 224 + 4, o.y), false},
        {"5 past the right edge", wide, pf::Vec2(tr.x - 224 + 5, o.y), true},
        {"5 past the top", tall, pf::Vec2(o.x + 5 * 112, tr.y - 224 + 5), true},
        {"the fish may leave on the right", fish, pf::Vec2(tr.x + 50, o.y + 336), false},
        {"next to the tall block (8 apart)", wide, o + pf::Vec2(3 * 112, 112), false},
        {"one unit into the tall block's cell", wide, o + pf::Vec2(3 * 112 + 1, 112), false},
        {"boxes that touch collide", wide, o + pf::Vec2(3 * 112 + 8, 112), true},
    };
    for (const auto& c : cases) {
        const pf::Vec2 before = c.block->getPosition();
        // checkCollision() takes the centre of the picture, so half the size is added to the
        // corner given in the table.
        const bool hit = c.block->checkCollision(c.lowerLeft + c.block->getHalfSize());
        EXPECT_EQ(hit, c.collides) << c.what;
        if (hit) {
            EXPECT_EQ(c.block->getPosition(), before) << c.what << ": a refused step puts the block back";
        }
        // Only a hit is required to restore the position; nothing is said of where a free step
        // leaves the block, so each case puts it back itself.
        c.block->setPosition(before);
    }
}

TEST_F(BlockSpriteTest, TheReleaseSnapsToTheNearerCell) {
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    BlockSprite* wide = game->getBlocks().at(1);  // 2x1 at (1, 0)
    // The corner starts at 112. A drag of 56 puts it at 168, or 1.5 cells, which rounds to 2; a
    // drag of -56 gives 0.5, which rounds to 1; -56.1 gives just under 0.5 and so 0. All the drags
    // are shorter than the 112 unit clamp.
    const struct {
        float dx;
        int cell;
    } cases[] = {{55.9f, 1}, {56, 2}, {-55.9f, 1}, {-56, 1}, {-56.1f, 0}, {0, 1}};
    // The nearest cell of the picture's lower-left corner, halves rounding to the right.
    for (const auto& c : cases) {
        wide->setPosition(cellPosition(ILocation(1, 0)) + wide->getHalfSize());
        Finger finger(centreOf(wide));
        wide->onTouchBegan(finger.touch.get());
        wide->onTouchMoved(finger.moveBy(c.dx, 0));
        // The glide starts with the distance of the last move event. Without this empty one, the
        // release would throw the block on by up to 56 units per frame and the snap would start
        // from another place.
        wide->onTouchMoved(finger.moveBy(0, 0));  // stands still: nothing to glide
        wide->onTouchEnded(nullptr);
        // The snap takes several frames; the last check of the case confirms that 12 were enough.
        harness_->step(12);
        EXPECT_EQ(wide->getLocation(), ILocation(c.cell, 0)) << c.dx;
        EXPECT_EQ(wide->getPosition(), cellPosition(ILocation(c.cell, 0)) + wide->getHalfSize()) << c.dx;
        EXPECT_FALSE(wide->isGliding() || wide->isSnapping());
    }
}

TEST_F(BlockSpriteTest, TheGlideDeceleratesAndStopsAtObstacles) {
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    BlockSprite* wide = game->getBlocks().at(1);  // 2x1 at (1, 0)
    // Emptied first, so that a sound found after the release belongs to this drag.
    harness_->audio().clear();
    Finger finger(centreOf(wide));
    wide->onTouchBegan(finger.touch.get());
    wide->onTouchMoved(finger.moveBy(10, 0));
    // Taken after the 10 unit drag, so the glide is measured apart from the drag itself.
    const float x = wide->getPositionX();
    wide->onTouchEnded(nullptr);
    EXPECT_TRUE(wide->isGliding());
    ASSERT_FALSE(harness_->audio().plays().empty());
    EXPECT_NE(harness_->audio().plays().back().path.find("move"), std::string::npos) << "the move sound";
    harness_->step();
    EXPECT_FLOAT_EQ(wide->getPositionX(), x + 10) << "the first glide frame moves by the last step";
    EXPECT_FLOAT_EQ(wide->getVelocity().x, 9.5f) << "then the velocity decays by 0.95";
    harness_->step(120);
    // 10 x (1 + 0.95 + ... ) while above 1 unit per frame: 10 + 9.5 + ... ~ 180 units, then the
    // snap to the nearest cell.
    EXPECT_FALSE(wide->isGliding());
    // The corner starts at 112, the drag brings it to 122 and the glide to about 302, which is 2.7
    // cells and snaps to 3.
    EXPECT_EQ(wide->getLocation(), ILocation(3, 0));

    // A hard push right ends at the right edge: the glide stops where the next step collides.
    Finger push(centreOf(wide));
    wide->onTouchBegan(push.touch.get());
    // The corner goes from 336 to 436, under the clamp. Another 100 would pass the last cell,
    // which begins at 448, so the glide stops at once and the snap covers the remaining 12 units
    // to cell 4.
    wide->onTouchMoved(push.moveBy(100, 0));
    wide->onTouchEnded(nullptr);
    harness_->step(60);
    EXPECT_EQ(wide->getLocation(), ILocation(4, 0));
    // The inset would let the picture hang 4 units over the edge; after the snap it must not.
    EXPECT_LE(wide->getBoundingBox().getMaxX(), getTopRight().x);
}
