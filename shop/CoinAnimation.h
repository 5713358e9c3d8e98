#pragma once
// CoinAnimation: the short celebration of coins granted with animation. A full-screen layer
// dimmed black at alpha 136 over the running scene (z-order 16) with a rotating light
// ("res/hint_light.png", x2, 60 degrees per second) behind the coin picture
// ("res/get_coins.png") that carries "+<n>". The light fades in over 0.1 s; the coin picture
// pops to x1.5 and back in 0.2 s; the reward sound plays. After 2 s the coin picture and the
// layer fade out over 0.3 s and the layer removes itself; leaving the scene it drops the two
// textures from the texture cache. It takes no touches, and two grants in a row stack two
// layers. Owned by the scene graph; game thread only.

#include <string>

#include "platform/scene/LayerColor.h"

namespace pf {
class Label;
class Sprite;
}  // namespace pf

class CoinAnimation : public pf::LayerColor {
public:
    // Adds an animation of n coins to the running scene (the incoming one during a
    // transition) and plays the reward sound; returns it, or null without a scene or when
    // the pictures are missing.
    static CoinAnimation* show(int coins);
    static CoinAnimation* create(int coins);
    bool init(int coins);
    using pf::LayerColor::init;

    // Loads / drops the textures of the light and the coin picture (a reward video that may
    // grant coins loads them before it starts, and drops them when it paid nothing).
    static void preloadImages();
    static void removeImages();

    pf::Sprite* getLight() const { return light_; }
    pf::Sprite* getCoinPicture() const { return coins_; }
    pf::Label* getCoinsLabel() const { return label_; }

    void onExit() override;
    std::string getDescriptionKind() const override { return "CoinAnimation"; }

    static constexpr int kZOrder = 16;
    static constexpr uint8_t kDimOpacity = 136;
    static const char* const kLightFile;  // "res/hint_light.png"
    static const char* const kCoinsFile;  // "res/get_coins.png"

protected:
    CoinAnimation() = default;
    friend pf::CreateAccess;

    pf::Sprite* light_ = nullptr;  // children
    pf::Sprite* coins_ = nullptr;
    pf::Label* label_ = nullptr;  // child of coins_
};
