#pragma once
// AboutLayer: the About page, a scene pushed over the running one from the settings panel.
// A white page with the maker's logo on a blue header band, an "OUR GAMES" bar, a list of the
// maker's other five games (icon, title, divider, a green download button that opens the
// game's store link through the host) and, in Chinese, a line with the maker's WeChat account
// and QQ group. "Q360" builds show, instead of the list, a line asking the player to visit the
// maker's web site and a link to it. The back button in the top left corner pops the page,
// back to the scene that pushed it (with its settings panel still open); so does the back key
// (Escape), once: a second press while the page leaves does not pop the scene below.
//
// Ownership: the scene graph owns the layer and everything on it; the menu is a child.
// Game thread only.

#include <string>

#include "platform/scene/LayerColor.h"

namespace pf {
class Menu;
class MenuItem;
class Ref;
class Scene;
}  // namespace pf

class AboutLayer : public pf::LayerColor {
public:
    enum kTag {
        kTagBack = 1,
        kTagWebSite = 2,
        kTagDownload = 10,  // 10..14: the download buttons of rows 0..4
    };
    static constexpr int kNumOfGames = 5;

    // A new scene holding one About page (null when it cannot be built).
    static pf::Scene* createScene();
    static AboutLayer* create();
    bool init() override;

    void onMenuClick(pf::Ref* sender);
    // Pops the page (the back button and the back key); once.
    void goBack();
    bool isLeaving() const { return leaving_; }

    void onEnter() override;
    void onExit() override;
    pf::Menu* getMenu() const { return menu_; }

    std::string getDescriptionKind() const override { return "AboutLayer"; }

protected:
    AboutLayer() = default;
    friend pf::CreateAccess;

    void createMenu();
    // Row index of the game list: icon, title, divider and download button (tag 10 + index).
    void createGameItem(int index);
    // A download button (its tag is set by the caller).
    pf::MenuItem* createMenuItem();
    // The web-site text and link of "Q360" builds.
    void createWebSiteLink();

private:
    pf::Menu* menu_ = nullptr;  // child
    bool leaving_ = false;
};
