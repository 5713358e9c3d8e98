#pragma once
// SplashLayer: the title screen, the first scene after launch and the home that other screens
// return to. The game's title over the current skin's rippling water with the skin's scenery
// and the swimming fish pair, the play button, the skin button (the shop's skin tab), the
// settings button and, on channels that allow them, two icons promoting the maker's other
// games.
//
// Play leads a player who has not yet solved the tutorial (classic level 0) straight into it;
// afterwards it slides the title and itself out to the left while two mode buttons (classic
// and senior pack) slide in from the right, each opening the current level of its pack. There
// is no way back to the start state but building a new title screen. A touch on the water makes
// a ripple there; the back key opens the quit dialog ("VIVO" builds leave at once).
//
// The first title screen of a process also loads the sprite sheets every screen uses: the
// skin's background picture into the texture cache without alpha; "res/main.plist" and
// "res/splash.plist" with their pictures deferred (decoded when a screen first draws from
// them); the skin's sheet and the title screen's own small sheet ("res/titlescreen_cn.plist"
// for Chinese, else "res/titlescreen_en.plist"), which the title draws from: it holds copies
// of the frames of main and splash the title shows, under their names, and replaces those
// frames; then, deferred, "res/shop.plist" and the language sheet ("res/cn.plist" for
// Simplified Chinese, "res/tw.plist" for Traditional Chinese, else "res/en.plist"; see
// languageSheet). Later title screens do not repeat it.
// Building the title also starts the house ad (KovAd::showIfReady): the first title of a run
// asks the maker's ad server, and an ad may open over the screen.
//
// Ownership: the scene graph owns the layer and everything on it; the members below are
// children (the menu at z 11, the scenery node at z 10). Game thread only.

#include <string>

#include "platform/core/KeyCode.h"
#include "platform/scene/Layer.h"

namespace pf {
class Event;
class Menu;
class MenuItem;
class Node;
class Ref;
class Scene;
class Touch;
}  // namespace pf

class RippleSprite;

class SplashLayer : public pf::Layer {
public:
    // Tags of the menu items (all handled by onMenuClick) and of the title image (on the layer).
    enum kTag {
        kTagPlay = 1,
        kTagSetting = 3,
        kTagSkin = 4,
        kTagKovGame1 = 5,
        kTagKovGame2 = 6,
        kTagClassic = 7,
        kTagSenior = 8,
        kTagTitle = 9,
    };

    // A new scene holding one title screen (null when it cannot be built).
    static pf::Scene* createScene();
    static SplashLayer* create();
    bool init() override;

    // Whether this process has loaded the shared sprite sheets.
    static bool isSheetsLoaded();
    // Forgets that the sheets were loaded, as a new process would (tests).
    static void resetSheetsLoaded();
    // Starts decoding the title screen's pictures (the skin's background, the textures of the
    // sheets it draws from and the title) on worker threads and returns at once; the title's loading then
    // takes them. A host calls it before it creates the window, so the two overlap. Nothing when the sheets
    // are loaded already.
    static void prefetchSheets();

    void onEnter() override;
    void onExit() override;

    void onMenuClick(pf::Ref* sender);
    // Slides the title and the play button out and the two mode buttons in; once.
    void showModes();
    // A nine-slice mode button with the text picture (a sprite frame) on it; null when a
    // picture is missing.
    pf::MenuItem* createModeButton(const std::string& textImage);
    // Kept for the skin tip of the title screen, which is not shown.
    void showSkinTipsIfNeed() {}

    RippleSprite* getWater() const { return water_; }
    pf::Node* getDecors() const { return decors_; }
    pf::Menu* getMenu() const { return menu_; }
    bool isShowingModes() const { return showingModes_; }

    std::string getDescriptionKind() const override { return "SplashLayer"; }

protected:
    SplashLayer() = default;
    friend pf::CreateAccess;

    void loadSheets();
    void createMenu();
    void createContent();
    void createKovIcons(pf::Menu* menu);

    bool onTouchBegan(pf::Touch* touch, pf::Event* event);
    void onKeyReleased(pf::KeyCode key, pf::Event* event);

private:
    RippleSprite* water_ = nullptr;  // child, or none when the picture is missing
    pf::Node* decors_ = nullptr;     // child
    pf::Menu* menu_ = nullptr;       // child
    bool showingModes_ = false;
};
