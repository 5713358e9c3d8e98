#pragma once
// CameraLayer: the camera bar of the play scene, where the player asks friends for help with
// the level. A white band (alpha 128) vw x 224 at the bottom of the screen, edged on top by a
// white line 4 high, slides up in 0.3 s. It holds one button per share platform the host
// offers (Rovav::getSharePlatforms, in the host's order, tag = platform number) and a close
// button (tag 100, scaled 1.34) after them, 118 wide each, spread with equal gaps along the
// bar, 106 above the bottom edge; with no platforms the close button stands alone in the
// middle. Its menu claims every touch (MenuShollowTouches), so the board cannot be touched
// while the bar is up.
//
// A platform button takes the share picture (SharePicture: the play layer with the skin's
// band); the bar stays up while it is saved and takes no more presses, then slides away
// (dismissSelf) and the picture is shared with the plea for help (and the game's web page on
// Facebook and Twitter). A save that fails shares nothing and leaves the bar up for another
// try. Closing it, or sharing, shows the play scene's button bar again (Game::showMenu).
//
// Owned by the scene graph (the running scene, z-order 12); the save's completion holds the
// bar until it has run. Game thread only.

#include <functional>
#include <string>

#include "platform/scene/LayerColor.h"

namespace pf {
class Menu;
class Ref;
}  // namespace pf

class CameraLayer : public pf::LayerColor {
public:
    static constexpr int kTagClose = 100;
    static constexpr int kZOrder = 12;
    static constexpr float kHeight = 224;
    static const char* const kNameMenu;  // "menu"

    // Creates the bar and adds it to the running scene; null when there is none.
    static CameraLayer* show();
    static CameraLayer* create();
    bool init() override;

    // The click sound; a platform's tag shares to it, the close tag dismisses the bar.
    void onMenuItemClick(pf::Ref* sender);
    // Takes the share picture and, once it is saved, dismisses the bar and shares it.
    void share(int platform);
    // Slides the bar down (0.3 s), shows the play scene's button bar, runs callback (may be
    // empty), then removes the bar. Runs once.
    void dismissSelf(const std::function<void()>& callback);

    pf::Menu* getMenu() const;
    // The base name of a platform's button pictures ("hint/btn_qq"); null for an unknown one.
    static const char* buttonBase(int platform);

    std::string getDescriptionKind() const override { return "CameraLayer"; }

protected:
    CameraLayer() = default;
    friend pf::CreateAccess;
};
