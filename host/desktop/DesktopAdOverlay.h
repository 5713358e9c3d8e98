#pragma once
// DesktopAdOverlay: how the desktop host shows an ad — a full-window overlay that the host
// adds above the running scene (never part of the game's own screens), swallowing every touch
// while it is up.
//
// The launch ad (unit 0) and the interstitial (unit 1) show a title and "closes in N" and
// close by themselves when the time has run out, or at the first click. The reward video
// (unit 2) counts down visibly; a click on its close button before the end closes it early
// (only onClose is called); at the end onFinish is called and the overlay waits, "tap to
// close", for a click, or closes by itself 2 s later (then onClose). A video configured not
// to complete closes itself early, halfway through. An overlay whose scene goes away before
// it closed reports onClose as a closed one would, so the game never waits for a close.
// The back key (Escape) closes any of them at once, an unfinished video without its reward.
//
// Owned by the scene graph; game thread only.

#include <functional>

#include "platform/scene/LayerColor.h"

namespace pf {
class Label;
}

class DesktopAdOverlay : public pf::LayerColor {
public:
    static constexpr int kZOrder = 10000;  // above every overlay of the game
    static constexpr float kRewardLinger = 2.0f;

    // Adds an overlay for unit lasting `seconds` to the running (or entering) scene; null when
    // there is no scene. completes: a reward video plays to its end (else it closes early).
    static DesktopAdOverlay* show(int unit, float seconds, bool completes, std::function<void()> onFinish,
                                  std::function<void()> onClose);

    bool init(int unit, float seconds, bool completes);
    using pf::LayerColor::init;

    int getUnit() const { return unit_; }
    // Seconds left of the ad (0 once it has run out).
    float getRemaining() const { return remaining_; }
    // The reward video has been watched to the end.
    bool isFinished() const { return finished_; }
    bool isClosed() const { return closed_; }
    pf::Label* getCountdownLabel() const { return countdown_; }
    // The reward video's close button (null for the other units).
    pf::Node* getCloseButton() const { return closeButton_; }
    // A click at a world point: closes the launch ad, the interstitial and a finished video;
    // an unfinished video only through its close button.
    void click(const pf::Vec2& worldPoint);
    // Closes now, reporting onClose (the reward video's finish is not reported here).
    void close();
    // Clicks every open overlay of the running (or entering) scene where a player closes it:
    // an unfinished reward video on its close button, the others anywhere. True when none
    // was open.
    static bool closeAll();

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    std::string getDescriptionKind() const override { return "DesktopAdOverlay"; }

protected:
    DesktopAdOverlay() = default;
    friend pf::CreateAccess;

private:
    void finish();
    void updateCountdown();

    int unit_ = 0;
    float remaining_ = 0;
    float linger_ = kRewardLinger;
    float closeEarlyAt_ = -1;  // remaining time at which an incomplete video closes itself
    bool finished_ = false;
    bool closed_ = false;
    pf::Label* countdown_ = nullptr;
    pf::Node* closeButton_ = nullptr;
    std::function<void()> onFinish_;
    std::function<void()> onClose_;
};
