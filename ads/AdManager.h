#pragma once
// AdManager: the ad policy. It decides when the game asks the host for an ad and what a
// watched video pays. Three kinds of ad, by the host's unit numbers: the launch ad (0) shown
// shortly after start, the interstitial (1) between levels, and the reward video (2) that the
// player chooses to watch. It also offers the floating reward box (RewardAd) during play,
// picks the moments for the rate dialog and the fish-trial offer after a solved level, and
// keeps the daily count of paid shares.
//
// After a solved level (onFinishLevel), in this order, the first rule that applies ends it:
//   - a skin or fish trial has just ended (SkinManager::checkExpired shows its own dialog);
//   - a first clear, not rated, and the total of levels finished is 5, 16, 32, 64 …: the
//     rate dialog after 0.5 s;
//   - a first clear with a total that is a multiple of 30, no fish trial running and a locked
//     fish: the fish-trial offer;
//   - no interstitial below 6 levels finished or after a senior level solved in its perfect
//     number of moves; otherwise one once "adi" (remote configuration, default 3) levels have
//     been begun since the last, 0.5 s after the solve.
// During a level the reward box is offered 2 s after it begins and every 40 s after that,
// while the host has a video ready (or, with videos off, an interstitial, at most every 120 s).
//
// Reward videos. showRewardVideo(kind) pauses the music and asks the host for unit 2; the host
// then calls onRewardAdCompleted when the video was watched to the end and onRewardAdClosed
// when it closes. The close pays, at most once per video whatever order and number of
// callbacks arrive (finish twice, close without finish, close twice): nothing for a video not
// watched to the end; for kAdUnitGiftBox 8 coins and, 2 s later, the next level; for
// kAdUnitReward 5 more moves when the current senior level is out of moves, else 8 coins.
// While one video is on screen a second request is ignored. Callers check
// isRewardAdAvailable() first and tell the player themselves when it is false.
//
// A few offers belong to screens that the ad policy does not build itself; it reaches them
// through Hooks, by default the game's own (defaultHooks: the shop's trial dialogs and coin
// animation pictures, the play scene's grant of moves); tests replace them, and a missing
// hook skips its offer, logged.
//
// A process-wide singleton, created on first use and never destroyed: a node of the platform
// that is never added to a scene, entered at construction so that its timers and actions
// tick. Game thread only; the host's callbacks must arrive on it too.

#include <functional>
#include <string>

#include "platform/scene/Node.h"

// The purpose recorded for a reward video; the host is always asked for unit 2.
enum kAdUnit {
    kAdUnitReward = 2,   // coins, or extra moves when the current senior level is out of moves
    kAdUnitGiftBox = 3,  // coins, then the next level
};

class AdManager : public pf::Node {
public:
    // The host's ad units.
    enum kHostUnit { kUnitLaunch = 0, kUnitInterstitial = 1, kUnitRewardVideo = 2 };
    static constexpr int kRewardCoins = 8;
    static constexpr int kInterstitialRewardCoins = 1;  // the reward box with videos off
    static constexpr int kMaxPaidSharesPerDay = 2;

    // What the shop lends the ad policy.
    struct Hooks {
        // The launch offer of a locked skin's trial (TrySkinDialog::show).
        std::function<void(int skin)> showSkinTrial;
        // The fish-trial offer after a solved level, shown after 1.0 s (TryFishDialog); false
        // when it could not be made.
        std::function<bool(int fish)> showFishTrial;
        // Load / drop the pictures of the coin animation (the reward box preloads them).
        std::function<void()> preloadCoinImages;
        std::function<void()> removeCoinImages;
        // Grants the moves of a watched video to the play scene that is out of moves.
        std::function<void()> rewardStepsByAd;
    };

    static AdManager* getInstance();
    // The shop's dialogs and pictures, and the play scene's rewardStepsByAd.
    static Hooks defaultHooks();

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    Hooks& getHooks() { return hooks_; }

    // --- application and levels -----------------------------------------------------------
    // At start, once: the launch skin-trial offer after 0.3 s when the shop lent it,
    // canShowSkinAd() and a skin is locked; otherwise, with 10 levels finished and "launchAD"
    // 0, the launch ad after 3.0 s.
    void onLaunch();
    // False below 10 levels finished, within a day of the last skin trial or of the last offer;
    // otherwise true, and the offer is recorded as made ("skinAd", thousands of seconds).
    bool canShowSkinAd();
    // Ads as a whole are on (the host asks): always true.
    bool isAdEnabled() const { return true; }
    // The play scene: a level began (counts toward the interstitial and starts the reward-box
    // offers), was left unsolved through its menu, or was solved (the level-complete screen
    // opens). The level number is not used.
    void onBeginLevel(int level);
    void onCancelLevel(int level);
    void onFinishLevel(int level);
    // The reward box's offer: shows it when none drifts and the host has the unit ready.
    void checkRewardAd(float dt);

    // --- reward videos ---------------------------------------------------------------------
    // The host offers reward videos at all / has one ready now.
    bool isRewardAdEnabled() const;
    bool isRewardAdAvailable() const;
    // Asks the host for a reward video whose close pays as `unit` says (see above); the
    // reward box goes, the music pauses.
    void showRewardAd(kAdUnit unit);
    // The same, with `onPaid` run once after the video's reward has been paid (the hint panel
    // and the out-of-moves dialog refresh themselves); not run for a video closed early.
    void showRewardVideo(kAdUnit unit, std::function<void()> onPaid);
    // The reward box with videos off: 1 coin at once and an interstitial 2.5 s later.
    void showRewardInterstitial();
    // The host's callbacks.
    void onRewardAdCompleted();
    void onRewardAdClosed();
    // A reward video has been asked for and has not closed yet.
    bool isRewardVideoShowing() const { return videoShowing_; }

    // --- share rewards ---------------------------------------------------------------------
    // Paid shares left today (of 2; days compared by local day of the year).
    int getLeftHelpToday() const;
    // The host's share callback; pays 8 coins while shares are rewarded (isShareRewardEnabled).
    void onShareSucc(int platform);

    // --- state (tests) ---------------------------------------------------------------------
    int getLevelsSinceInterstitial() const { return levelsSinceInterstitial_; }
    double getLastRewardInterstitial() const { return lastRewardInterstitial_; }
    // Forgets every field, pending timer and action (a restart of the process); hooks stay.
    void reset();

    std::string getDescriptionKind() const override { return "AdManager"; }

protected:
    AdManager() = default;
    friend pf::CreateAccess;

private:
    void runAfter(float seconds, std::function<void()> fn);
    void payReward();

    Hooks hooks_;
    bool rewardEarned_ = false;
    bool videoShowing_ = false;
    kAdUnit rewardUnit_ = kAdUnitReward;
    std::function<void()> onPaid_;
    int levelsSinceInterstitial_ = 0;
    double lastRewardInterstitial_ = 0;
};
