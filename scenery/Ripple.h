#pragma once
// Ripple: a burst of three expanding rings on the water, now and then, on every screen that
// shows a skin's background (all skins but the rain skin, whose rain rings take that role).
//
// Every 8 to 10 seconds (a new random wait after each burst) the three "r.png" rings start
// from one random point at least 150 units inside the visible area, 0.6 s apart; each grows
// from 0.1 to 5 times its size and fades out over 3 s, and the start sound plays. While a
// level-complete panel covers the middle of the screen, the rings start at (cx + 258, cy)
// instead: the play scene installs the question that tells (setPanelQuery).
//
// Owns its three ring sprites (children). The wait counts down in the per-frame update while
// the node is on stage. Game thread only.

#include <functional>

#include "platform/scene/Node.h"

namespace pf {
class Sprite;
}

class Ripple : public pf::Node {
public:
    static constexpr int kRings = 3;
    static constexpr float kMinWait = 8;
    static constexpr float kMaxWait = 10;
    static constexpr float kRingDelay = 0.6f;
    static constexpr float kGrowSeconds = 3;
    static constexpr float kStartScale = 0.1f;
    static constexpr float kEndScale = 5.0f;

    // Answers whether a level-complete panel is showing, asked at every burst; none (the
    // default) answers no. Process-wide, like the one running play scene it asks about.
    static void setPanelQuery(std::function<bool()> query);

    // A new autoreleased ripple, prepared and counting down; null when "r.png" is missing.
    static Ripple* create();
    bool init() override;

    void update(float dt) override;

    // Hides the rings at a new centre, scale 0.1, opaque.
    void prepare();
    // Prepares, starts the three rings and plays the start sound.
    void burst();

    float getSecondsLeft() const { return secondsLeft_; }
    pf::Sprite* getRing(int i) const;

    std::string getDescriptionKind() const override { return "Ripple"; }

private:
    Ripple() = default;
    friend pf::CreateAccess;
    pf::Vec2 chooseCentre() const;

    pf::Sprite* rings_[kRings] = {nullptr, nullptr, nullptr};  // children
    float secondsLeft_ = 0;
};
