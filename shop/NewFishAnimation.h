#pragma once
// NewFishAnimation: the celebration of a fish just bought in the shop. A full-screen layer
// dimmed black at alpha 136 over the running scene (z-order 16). Its content node (cascading
// opacity) holds the rotating light ("res/hint_light.png", x2, 60 degrees per second), the
// fish's picture at the centre and, 40 below the picture, the banner "YOU GOT IT!". The
// content fades in over 0.3 s with the reward sound; after 2 s the content and the layer fade
// out over 0.3 s and the layer removes itself. It takes no touches.
// Owned by the scene graph; game thread only.

#include <string>

#include "platform/scene/LayerColor.h"

namespace pf {
class Label;
class Node;
class Scale9Sprite;
class Sprite;
}  // namespace pf

class NewFishAnimation : public pf::LayerColor {
public:
    // Adds the animation of fish index to the running scene and plays the reward sound;
    // returns it, or null without a scene or when the pictures are missing.
    static NewFishAnimation* show(int fish);
    static NewFishAnimation* create(int fish);
    bool init(int fish);
    using pf::LayerColor::init;

    // The banner of both "new" animations: "getfish_bg.png" cut at (38, 30, 2, 6), as wide as
    // the localised "YOU GOT IT!" (system font 28) plus 112 and 66 high, the text at its
    // centre, cascading opacity. Null when the frame is missing.
    static pf::Scale9Sprite* createBanner();

    pf::Node* getContent() const { return content_; }
    pf::Sprite* getLight() const { return light_; }
    pf::Sprite* getFishPicture() const { return fish_; }
    pf::Scale9Sprite* getBanner() const { return banner_; }

    std::string getDescriptionKind() const override { return "NewFishAnimation"; }

    static constexpr int kZOrder = 16;
    static constexpr uint8_t kDimOpacity = 136;
    // Time on screen before the fade-out, and the fade-out.
    static constexpr float kShowTime = 2.0f;
    static constexpr float kFadeOutTime = 0.3f;

protected:
    NewFishAnimation() = default;
    friend pf::CreateAccess;

    pf::Node* content_ = nullptr;  // child; the rest are its children
    pf::Sprite* light_ = nullptr;
    pf::Sprite* fish_ = nullptr;
    pf::Scale9Sprite* banner_ = nullptr;
};
