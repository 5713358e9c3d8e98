#pragma once
// GameOverLayer: the level-complete screen, shown over the play scene once a level is solved.
//
// It shows the result of the solve, read from the running play scene (Game::current): for
// classic levels the clear time and the best time, for senior levels the moves used against
// the solution length with a perfect stamp (and a "+2" coin tag on a first perfect solve), for
// the tutorial level a start message. Its buttons lead on: next level, replay, the level list,
// the skin shop, and below them one share button per platform the host offers (each
// shares a picture of the solved board, SharePicture). On every
// fifteenth level, when a reward video is ready, it shows only a gift box instead.
//
// It stores nothing: the play scene records the progress before it builds this screen, so
// the best time read here already includes the clear just made.
//
// Ownership: the play scene adds the layer (z-order 12) and owns it through the scene graph.
// The button menu is a child of the layer. The share panel is added to the running scene
// itself (above this layer) and is held here as well, so that it can be reached while the
// layer lives. Game thread only.

#include "platform/base/RefPtr.h"
#include "platform/scene/Layer.h"

namespace pf {
class Menu;
class Ref;
}  // namespace pf

class GameOverLayer : public pf::Layer {
public:
    // Tags of the buttons handled by onMenuClick.
    enum kMenuTag {
        kTagLevels = 1,
        kTagReplay = 2,
        kTagNext = 3,
        kTagSkin = 4,
    };

    // Autoreleased; null when there is no running play scene or the screen cannot be built.
    static GameOverLayer* create();
    ~GameOverLayer() override;
    bool init() override;

    // Acts on the pressed button's tag (kMenuTag).
    void onMenuClick(pf::Ref* sender);
    // A share button: its tag is the platform number (1..6).
    void onShareClick(pf::Ref* sender);
    // Plays the click sound and shares to platform (shareScreen).
    void shareTo(int platform);
    // Takes the share picture (the play layer with this screen and the skin's band) and,
    // once it is saved, shares it to platform with no text, and the game's web page as the
    // link on Facebook and Twitter. A failed save shares nothing.
    void shareScreen(int platform);

    // Level index + 1 is a multiple of 15 and a reward video is ready.
    static bool isGiftBoxReady();

    // The button menu (null on the gift-box path) and the share panel (null when none).
    pf::Menu* getMenu() const { return menu_; }
    pf::Node* getSharePanel() const { return sharePanel_.get(); }

    std::string getDescriptionKind() const override { return "GameOverLayer"; }

protected:
    GameOverLayer() = default;
    friend pf::CreateAccess;
    // Builds the screen: the gift box alone, or the result, the buttons and (after any level
    // but the tutorial) the share panel and the skin tip; then the whole layer fades in.
    void build(bool giftBox);

private:
    void createContent();
    void createMenu();
    void createSharePanel();
    void createShareTitle(pf::Node* panel);
    void createShareBtns(pf::Node* panel);
    void showGiftBox();
    void showSkinTipsIfNeed();

    pf::Menu* menu_ = nullptr;  // child of this layer
    pf::RefPtr<pf::Node> sharePanel_;
};
