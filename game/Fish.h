#pragma once
// Fish: the pair of small animated fish that swim across the water of the play screen, the
// title screen and the level chooser. Decoration only: it does not react to touches.
//
// Each pass follows one of three fixed paths of cubic Bézier segments in design coordinates
// (every segment of a path takes an equal share of the path's duration); at the end of a
// path the pair takes a new random colour and a new random path and starts again. The node
// turns to face the way it moves: every position set after the first rotates it so that the
// picture, which points up at rotation 0, points along the movement.
//
// The node's own picture is the first fish's shadow; the two fish ("surface" sprites) and the
// second shadow are children, all animated through three frames forever. The caller adds the
// pair to its scene, which owns it. Game thread only.

#include <vector>

#include "platform/actions/BezierConfig.h"
#include "platform/nodes/Sprite.h"

class Fish : public pf::Sprite {
public:
    enum kFishType {
        kFishPlain = 0,   // "fish_%d.png"
        kFishBlue = 1,    // "fish_blue_%d.png"
        kFishGolden = 2,  // "fish_golden_%d.png"
    };

    // One swim path: where it starts, how long it takes, its segments in order.
    struct SwimPath {
        pf::Vec2 start;
        float duration;
        std::vector<pf::BezierConfig> segments;
    };
    static constexpr int kNumOfPaths = 3;
    static constexpr float kFrameSeconds = 0.15f;
    static const SwimPath& getSwimPath(int index);

    // A new autoreleased pair on a random path; null when a frame it needs is missing.
    static Fish* create();
    bool init() override;

    // Sets the colour of both fish and restarts their animation with its frames.
    void setType(kFishType type);
    kFishType getType() const { return type_; }

    // Moves the node and, except for the first position ever set, turns it to face the way
    // it moved: rotation = 90 - atan2(dy, dx) in degrees.
    void setPosition(const pf::Vec2& position) override;
    void setPosition(float x, float y) { setPosition(pf::Vec2(x, y)); }

    // Endless three-frame animations of a shadow / of a fish of the current type.
    void runShadowAnimation(pf::Sprite* sprite);
    void runSurfaceAnimation(pf::Sprite* sprite);

    // Starts a new pass: a random type, then a random path.
    void reset();
    // Starts path `index` (0..2) from its start point; at its end reset() runs.
    void swim(int index);
    int getPathIndex() const { return path_; }

    pf::Sprite* getSurface1() const { return surface1_; }
    pf::Sprite* getSurface2() const { return surface2_; }

    std::string getDescriptionKind() const override { return "Fish"; }

private:
    Fish() = default;
    friend pf::CreateAccess;

    pf::Vec2 previous_;  // the last position set; (0, 0) before the first
    kFishType type_ = kFishPlain;
    int path_ = 0;
    pf::Sprite* surface1_ = nullptr;  // children
    pf::Sprite* surface2_ = nullptr;
};
