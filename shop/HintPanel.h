#pragma once
// HintPanel: the sheet behind the play scene's hint button. A white sheet, 358 high and as
// wide as the screen, slides up from the bottom (0.2 s) over a light dim (black, alpha 51). It
// shows the balance ("YOU HAVE %d COINS" beside the big coin) and offers:
//   - the hint (tag 1) for 8 coins: Game::useHint on the running play scene, which puts the
//     board back to its start and replays the stored solution; the panel then closes. The
//     button is grey and takes no press while the balance is below 8. When the coins cannot
//     be saved nothing is charged, the play scene says so in a toast and the panel stays;
//   - a reward video (tag 2), only when the host offers reward videos at all (the two
//     buttons then share the width); grey while no video is ready. The panel stays open; a
//     video watched to the end pays 8 coins (the ad policy), and the balance and the buttons
//     follow at once, so the hint can be bought without reopening the panel. A video closed
//     early pays nothing.
// When shares are rewarded (isShareRewardEnabled; off in this build) the sheet is 558 high and
// adds "Ask for help" with today's paid shares left (AdManager::getLeftHelpToday) and a row
// of share buttons: QZone, WeChat Moments, WeChat and QQ in Simplified Chinese, Facebook and
// Twitter otherwise. shareScreen takes the share picture (the play layer: this panel is not
// in it); the panel stays and takes no presses while it is saved, then slides away and fades
// out (0.2 s), the picture is shared with the plea for help, and the panel goes. A failed
// save shares nothing and leaves the panel open. The reward comes with the host's report of
// a finished share (AdManager::onShareSucc), not here.
//
// While open it swallows every touch; a touch that ends above the sheet closes it, but only
// after it has been open for more than 1 s (so the tap that opened it cannot close it). The
// back key closes it and goes no further. After the first press that closes it, presses do
// nothing (a double tap buys once).
//
// Listens to the balance (a CoinsListener of IapManager) from onEnter to onExit. Owned by the
// scene graph (the running scene, z-order 14); game thread only.

#include <string>

#include "platform/core/KeyCode.h"
#include "platform/scene/LayerColor.h"
#include "platform/ui/MenuItem.h"
#include "shop/CoinsListener.h"

namespace pf {
class Event;
class Label;
class LayerColor;
class MenuItem;
class Ref;
class Touch;
}  // namespace pf

class HintPanel : public pf::LayerColor, public CoinsListener {
public:
    enum kTag {
        kTagHint = 1,
        kTagVideo = 2,
        kTagQZone = 5,  // 5..10: the share buttons
        kTagMoments = 6,
        kTagWeChat = 7,
        kTagQQ = 8,
        kTagFacebook = 9,
        kTagTwitter = 10,
    };
    static constexpr int kPrice = 8;
    static constexpr float kHeight = 358;
    static constexpr float kShareHeight = 558;  // with the share section
    static constexpr int kZOrder = 14;

    // Creates a panel for the level and adds it to the running scene.
    static HintPanel* show(int level);
    static HintPanel* create(int level);

    bool init(int level);
    using pf::LayerColor::init;
    ~HintPanel() override;

    // The balance label and the buttons follow the balance (and the host's video).
    void onCoinsChanged(int coins) override;
    // Slides the sheet down while the dim fades out, then removes the panel; runs once.
    void dismissSelf();
    void onMenuItemClick(pf::Ref* sender);
    // Shares the play scene's picture to platform, then the panel goes (see above).
    void shareScreen(int platform);
    void share(int platform);
    // The platform a share button's tag stands for; 0 for another tag.
    static int platformOfTag(int tag);

    int getLevel() const { return level_; }
    float getShownTime() const { return shownTime_; }
    bool isDismissing() const { return dismissing_; }
    // A share picture is being saved.
    bool isSharing() const { return sharing_; }
    float getPanelHeight() const { return height_; }
    pf::LayerColor* getSheet() const { return sheet_; }
    pf::Label* getBalanceLabel() const { return balance_; }
    pf::MenuItem* getHintButton() const { return hintButton_; }
    // Null when the host offers no reward videos.
    pf::MenuItem* getVideoButton() const { return videoButton_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string getDescriptionKind() const override { return "HintPanel"; }

protected:
    HintPanel() = default;
    friend pf::CreateAccess;

    bool onTouchBegan(pf::Touch* touch, pf::Event* event);
    void onTouchEnded(pf::Touch* touch, pf::Event* event);
    void onKeyReleased(pf::KeyCode key, pf::Event* event);
    // Reads the balance and the host's video again.
    void refresh();
    void createShareSection(float W, const pf::MenuItem::Callback& click);

    pf::LayerColor* sheet_ = nullptr;  // child; everything below is its child
    pf::Label* balance_ = nullptr;
    pf::MenuItem* hintButton_ = nullptr;
    pf::MenuItem* videoButton_ = nullptr;
    pf::Label* shareCount_ = nullptr;  // today's paid shares left, while there are some
    float height_ = kHeight;
    int level_ = 0;
    float shownTime_ = 0;
    bool dismissing_ = false;
    bool sharing_ = false;
};
