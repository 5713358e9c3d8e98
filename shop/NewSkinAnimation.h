#pragma once
// NewSkinAnimation: the celebration of a skin just bought in the shop. A full-screen layer
// dimmed black at alpha 136 over the running scene (z-order 16). Its content node (cascading
// opacity) holds the rotating light ("res/hint_light.png", x2, 60 degrees per second), the
// skin's preview ("shop/skin_<index + 1>.png"), which flies in 0.2 s from the bought card to
// the centre while growing to x2, and the banner "YOU GOT IT!" 40 below the enlarged preview.
// Light and banner fade in over 0.2 s after 0.2 s; the reward sound plays. After 2 s the
// content and the layer fade out over 0.3 s and the layer removes itself. No touches.
// Owned by the scene graph; game thread only.

#include <string>

#include "platform/base/Vec2.h"
#include "platform/scene/LayerColor.h"

namespace pf {
class Node;
class Scale9Sprite;
class Sprite;
}  // namespace pf

class NewSkinAnimation : public pf::LayerColor {
public:
    // Adds the animation of skin index to the running scene, the preview starting at from
    // (world coordinates: the card's centre), and plays the reward sound; returns it, or null
    // without a scene or when the pictures are missing.
    static NewSkinAnimation* show(int skin, const pf::Vec2& from);
    static NewSkinAnimation* create(int skin, const pf::Vec2& from);
    bool init(int skin, const pf::Vec2& from);
    using pf::LayerColor::init;

    int getSkin() const { return skin_; }
    pf::Node* getContent() const { return content_; }
    pf::Sprite* getLight() const { return light_; }
    pf::Sprite* getPreview() const { return preview_; }
    pf::Scale9Sprite* getBanner() const { return banner_; }

    std::string getDescriptionKind() const override { return "NewSkinAnimation"; }

    static constexpr int kZOrder = 16;
    static constexpr uint8_t kDimOpacity = 136;

protected:
    NewSkinAnimation() = default;
    friend pf::CreateAccess;

    int skin_ = 0;
    pf::Node* content_ = nullptr;  // child; the rest are its children
    pf::Sprite* light_ = nullptr;
    pf::Sprite* preview_ = nullptr;
    pf::Scale9Sprite* banner_ = nullptr;
};
