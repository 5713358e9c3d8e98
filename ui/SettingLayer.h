#pragma once
// SettingLayer: the settings panel that the title screen, the level chooser and the play
// scene open over themselves. A dim layer (black, alpha 102) over a panel titled "SETTING"
// with up to six items in rows of three — how to play (the tutorial level), About (a pushed
// page; not on "VIVO" builds), contact by e-mail, sound on/off, music on/off, rate the app —
// and a close bar along the panel's bottom. A short last row is centred.
//
// The only state it changes is the sound and music switches of the plain settings store; the
// sound and music items show the switch's current state. Its menu claims every touch, so the
// screen below cannot be touched while it is open.
//
// Only one panel exists at a time: show() adds it to the running scene at z 13 with tag 100
// and refuses (logged) while one is there. It drops in from one screen height above (0.15 s)
// while the dim fades in, and goes back up when closed. About pushes its page over the running
// scene; popping that page finds the panel still open. The back key (Escape) closes it as the
// close bar does; neither the key nor the mouse wheel reaches the screen below while it is
// open. Owned by the scene graph; game thread.

#include <string>
#include <vector>

#include "platform/scene/LayerColor.h"
#include "ui/Strings.h"

namespace pf {
class Menu;
class MenuItem;
class Node;
class Ref;
}  // namespace pf

class SettingLayer : public pf::LayerColor {
public:
    // One item of the panel: its tag, caption and the name part of its sprite frames
    // "setting_<name>_nor.png" / "setting_<name>_click.png".
    struct MenuInfo {
        int tag;
        kString text;
        std::string name;
    };

    enum kTag {
        kTagClose = 1,
        kTagHelp = 2,
        kTagAbout = 3,
        kTagSound = 4,
        kTagMusic = 5,
        kTagRate = 6,
        kTagMail = 7,
    };
    static constexpr int kTagLayer = 100;
    static constexpr int kZOrder = 13;

    // Opens the panel over the running scene unless one is already there.
    static void show();
    static SettingLayer* create();
    bool init() override;

    // The items in their order on the panel for the current channel.
    static std::vector<MenuInfo> menuInfos();
    // Where item index of count items stands, relative to the screen centre.
    static pf::Vec2 itemPosition(int index, int count);

    void onMenuClick(pf::Ref* sender);
    // Closes with the way-out animation and removes the panel; runs once.
    void dismissSelf();

    void onEnter() override;
    void onExit() override;

    pf::Node* getContainer() const { return container_; }
    pf::Menu* getMenu() const { return menu_; }
    bool isDismissing() const { return dismissing_; }

    std::string getDescriptionKind() const override { return "SettingLayer"; }

protected:
    SettingLayer() = default;
    friend pf::CreateAccess;

    void createBg();
    void createMenu();
    pf::MenuItem* createMenuItem(const MenuInfo& info);
    // Shows the frames of name on a settings item.
    void setItemImages(pf::MenuItem* item, const std::string& name);

private:
    pf::Node* container_ = nullptr;  // child: the panel and the menu
    pf::Menu* menu_ = nullptr;       // child of the container
    bool dismissing_ = false;
};
