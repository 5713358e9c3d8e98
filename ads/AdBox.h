#pragma once
// AdBox: the floating treasure box of the reward box. A sprite of its shadow on the water
// ("ad_shadow.png") carrying the chest (`base`), its lid (`cover`, on the chest) and a band of
// water at its foot (`water`, on the chest). The chest and lid are gold while the host offers
// reward videos and blue otherwise ("iad_…"), as it stands when the box is built; the pressed
// frames follow the state at the moment of the touch. The box bobs forever (15 up and down,
// 1.5 s each way) and passes its opacity on to its children, so fading it fades it all.
//
// Touches are routed to it by its RewardAd: onTouchDown shows the pressed frames, onTouchUp
// the normal ones and, when the finger is still on the chest, open(): the lid lifts (0.2 s) and
// the reward video is asked for (or, with videos off, the interstitial that pays 1 coin).
// Owned by the scene graph; game thread only.

#include "platform/nodes/Sprite.h"

class AdBox : public pf::Sprite {
public:
    static AdBox* create();
    // The shadow, chest, lid and water, and the bobbing (a sprite's own init stays the plain one).
    bool initBox();

    // The lid back at its rest place (closed) and the box visible.
    void reset();
    // The world point lies inside the chest's bounding box.
    bool contains(const pf::Vec2& worldPoint) const;
    void onTouchDown(const pf::Vec2& worldPoint);
    void onTouchUp(const pf::Vec2& worldPoint);
    void open();

    pf::Sprite* getBase() const { return base_; }
    pf::Sprite* getCover() const { return cover_; }
    pf::Sprite* getWater() const { return water_; }
    // Where the lid rests on the chest.
    pf::Vec2 coverRestPosition() const;

    std::string getDescriptionKind() const override { return "AdBox"; }

protected:
    AdBox() = default;
    friend pf::CreateAccess;

private:
    void setPressed(bool pressed);

    pf::Sprite* base_ = nullptr;
    pf::Sprite* cover_ = nullptr;
    pf::Sprite* water_ = nullptr;
    bool opening_ = false;  // open() ran since the last reset(): a second tap does nothing
};
