#pragma once
// RewardAd: the layer that carries the floating reward box (AdBox) across the water of the
// play scene and routes touches to it. At most one per play scene: its child with tag 101,
// above the scenery (z 9 for the skins 2 to 8, whose decorations stand above the water, else
// 11).
//
// show() starts the box just outside the left edge and drifts it to the right in 30 s along
// a track getOffsetY() above the bottom; once past the right edge it no longer counts as
// showing, the layer stays, and the next show() starts a new drift. dismissSelf() fades the
// box out (1 s) and removes the layer. The ad policy shows the box and dismisses it when any
// reward video starts; the play scene dismisses it when the level is solved or skipped and
// when a hint is used.
//
// While on stage it claims (and swallows) only the touches that begin on the chest; every
// other touch passes on to the play scene. Owned by the scene graph; game thread only.

#include "platform/scene/Layer.h"

class AdBox;

class RewardAd : public pf::Layer {
public:
    static constexpr int kTag = 101;
    static constexpr float kDriftSeconds = 30.0f;
    static constexpr float kFadeSeconds = 1.0f;

    // Shows the box in the current play scene; nothing without one or while a box drifts.
    static void show();
    // The current play scene has a RewardAd whose box is on screen.
    static bool isShowing();
    // The current play scene's RewardAd, if any, dismisses itself.
    static void dismissIfShowing();
    // The RewardAd of the current play scene, or null.
    static RewardAd* current();
    // Height of the box's track above the bottom: by skin and screen height.
    static float getOffsetY();

    static RewardAd* create();
    bool init() override;

    // The box is visible and has not yet passed visible width + half its width.
    bool isBoxVisible() const;
    void dismissSelf();
    AdBox* getBox() const { return box_; }

    void onEnter() override;
    void onExit() override;
    std::string getDescriptionKind() const override { return "RewardAd"; }

protected:
    RewardAd() = default;
    friend pf::CreateAccess;

private:
    void onShow();

    AdBox* box_ = nullptr;
    bool dismissing_ = false;
};
