#pragma once
// ShopStore: the shop, a full scene with three tabs over the current skin's background and
// scenery: free coins (a reward video that pays 8 coins, shown only while the host offers
// videos), the ten skins as cards in two columns (ThemeWidget: try, buy for 160 coins, use)
// and the 24 fish as rows (FishSkinWidget: buy for 80 coins, use). The tab bar at the top
// takes the current skin's colours; the back button and the coin box sit at the bottom, the
// coin box following every change of the balance while the shop is on the stage.
//
// Leaving (the back button, the back key, choosing a fish) returns to the play scene the shop
// was opened from, at its pack's current level, or to the title screen. Trying or choosing a
// skin rebuilds the shop (recreateScene) so that its colours and scenery follow the new skin;
// buying changes only the affected card or rows.
//
// Once the shop has asked for a switch of scenes, and while the celebration of a purchase
// runs, further purchases and choices are ignored, so double taps act once. A purchase whose
// save fails keeps the coins and says so in a toast.
//
// Ownership: the scene graph owns the scene and its nodes; the members are children. Game
// thread only.

#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/scene/Scene.h"
#include "shop/CoinsListener.h"

namespace pf {
class Label;
class ListView;
class Node;
class Ref;
class Scale9Sprite;
class Sprite;
}  // namespace pf

class FishSkinWidget;
class MenuItemColor;

class ShopStore : public pf::Scene, public CoinsListener {
public:
    enum kTabIndex { kTabCoins = 0, kTabSkins = 1, kTabFish = 2 };
    static constexpr int kNumOfTabs = 3;
    // The back button's tag in the menu (the tab buttons have their tab's index).
    static constexpr int kTagBack = 10;
    static constexpr float kSwitchDuration = 0.8f;

    // A new shop opened on tab; it returns to the play scene when one is current now
    // (Game::current), else to the title screen. Null when it cannot be built.
    static ShopStore* createScene(kTabIndex tab);
    static ShopStore* create(kTabIndex tab);
    bool init(kTabIndex tab, bool fromPlay, bool senior);
    using pf::Scene::init;

    // A new shop on the current tab with the same way back, its list scrolled as this one's.
    ShopStore* recreateScene();
    // Focuses tab's button and shows its list only.
    void changeTab(int tab);
    // Leaves for the play scene (its pack's current level) or the title screen.
    void back();
    // The menu's handler: tabs 0..2 and back, after the click sound.
    void onMenuClick(pf::Ref* sender);
    // A fish row's button: an owned fish is chosen (useFish); a locked one is bought with 80
    // coins, celebrated and chosen, the shop staying open; without the coins a dialog says so.
    void onFishClick(int fish);
    // Chooses an owned fish and leaves.
    void useFish(int fish);
    // The coin box shows coins, icon and number centred as a group.
    void onCoinsChanged(int coins) override;

    // Switches to scene once: later calls (and purchases) are ignored from then on.
    void switchTo(pf::Scene* scene);
    // A switch has been asked for, or the celebration of a purchase is on screen.
    bool isBusy() const;
    // The celebration of a purchase (NewSkinAnimation / NewFishAnimation) now on screen.
    void setCelebration(pf::Node* animation);
    // Tells the player that a purchase could not be saved (its coins are kept).
    static void showSaveFailed();

    int getCurrentTab() const { return currentTab_; }
    bool isFromPlay() const { return fromPlay_; }
    bool isSenior() const { return senior_; }
    pf::ListView* getList(int tab) const;
    MenuItemColor* getTabItem(int tab) const;
    FishSkinWidget* getFishRow(int fish) const;
    pf::Scale9Sprite* getCoinBox() const { return coinBox_; }
    pf::Label* getCoinLabel() const { return coinLabel_; }

    void onEnter() override;
    void onExit() override;
    ~ShopStore() override;

    std::string getDescriptionKind() const override { return "ShopStore"; }

protected:
    ShopStore() = default;
    friend pf::CreateAccess;

    void createLists();
    void createCoinsList(pf::ListView* list);
    void createSkinsList(pf::ListView* list);
    void createFishList(pf::ListView* list);
    void createMenu();
    void createCoinBox();
    void onFreeCoins();

private:
    bool fromPlay_ = false;
    bool senior_ = false;
    int currentTab_ = kTabSkins;
    bool leaving_ = false;
    pf::ListView* lists_[kNumOfTabs] = {};   // children
    MenuItemColor* tabs_[kNumOfTabs] = {};   // children of the menu
    std::vector<FishSkinWidget*> fishRows_;  // items of the fish list
    pf::Scale9Sprite* coinBox_ = nullptr;    // child
    pf::Sprite* coinIcon_ = nullptr;         // child of the coin box
    pf::Label* coinLabel_ = nullptr;         // child of the coin box
    pf::RefPtr<pf::Node> celebration_;       // held while it may be on screen
};
