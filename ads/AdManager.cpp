/*
 * Decides when ads and trial offers appear and pays for watched videos. A begun level adds to the
 * interstitial count and starts the checks that offer the reward box; finishing one stops the
 * repeating check and picks at most one dialog or interstitial. A video goes through
 * showRewardVideo(), onRewardAdCompleted() and onRewardAdClosed(), which share videoShowing_,
 * rewardEarned_, rewardUnit_ and onPaid_; payment happens on the close. Keyed timers and
 * runAfter() actions both tick on this one node.
 */
#include "ads/AdManager.h"

#include <ctime>

#include "ads/ConfigManager.h"
#include "ads/RewardAd.h"
#include "app/Rovav.h"
#include "app/SecureSettings.h"
#include "app/Settings.h"
#include "app/Sounds.h"
#include "app/Stats.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/Sequence.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "shop/CoinAnimation.h"
#include "shop/IapManager.h"
#include "shop/SkinManager.h"
#include "shop/TryFishDialog.h"
#include "shop/TrySkinDialog.h"
#include "ui/RateDialog.h"

namespace {

const char* const kCheckRewardKey = "checkRewardAd";
const char* const kSkinAdKey = "skinAd";        // plain settings: last launch offer, now / 1000
const char* const kHelpDateKey = "helpDate";    // secure settings: last paid share, seconds
const char* const kHelpCountKey = "helpCount";  // secure settings: paid shares on that day

constexpr int kLevelsBeforeLaunchOffers = 10;
constexpr int kLevelsBeforeInterstitials = 6;
constexpr double kDay = 86400;
constexpr double kRewardInterstitialPause = 120;
constexpr float kRewardCheckFirst = 2.0f;
constexpr float kRewardCheckInterval = 40.0f;

bool isPowerOfTwo(int n) {
    // A power of two has a single bit set, and n - 1 clears it and sets the bits below: 32 & 31 is
    // 0, while 48 & 47 is 32.
    return n > 0 && (n & (n - 1)) == 0;
}

// The local day of the year of a Unix time.
int dayOfYear(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_yday;
}

}  // namespace

AdManager::Hooks AdManager::defaultHooks() {
    Hooks hooks;
    hooks.showSkinTrial = [](int skin) { TrySkinDialog::show(skin); };
    hooks.showFishTrial = [](int fish) {
        TryFishDialog* offer = TryFishDialog::create(fish);
        if (offer == nullptr) return false;
        offer->showDelayed(1.0f);
        return true;
    };
    hooks.preloadCoinImages = [] { CoinAnimation::preloadImages(); };
    hooks.removeCoinImages = [] { CoinAnimation::removeImages(); };
    hooks.rewardStepsByAd = [] {
        if (Game::current) Game::current->rewardStepsByAd();
    };
    return hooks;
}

AdManager* AdManager::getInstance() {
    static AdManager* instance = [] {
        AdManager* made = pf::create<AdManager>();
        // No scene owns this node, so the reference taken here is what keeps it alive; it is not
        // given back.
        made->retain();
        made->setHooks(defaultHooks());
        // Never in a scene: entered here so that its timers and actions run.
        made->onEnter();
        return made;
    }();
    return instance;
}

void AdManager::runAfter(float seconds, std::function<void()> fn) {
    runAction(pf::Sequence::create(pf::DelayTime::create(seconds), pf::CallFunc::create(std::move(fn))));
}

void AdManager::reset() {
    // runAfter() steps are actions and the scheduled ones are timers, so both calls are needed. A
    // waiting onPaid_ is dropped further down without being run.
    stopAllActions();
    unscheduleAllCallbacks();
    rewardEarned_ = false;
    videoShowing_ = false;
    rewardUnit_ = kAdUnitReward;
    onPaid_ = nullptr;
    levelsSinceInterstitial_ = 0;
    lastRewardInterstitial_ = 0;
}

// --- launch ---------------------------------------------------------------------------------

bool AdManager::canShowSkinAd() {
    if (LevelManager::getInstance()->getTotalFinished() < kLevelsBeforeLaunchOffers) return false;
    const double now = pf::now();
    if (now - static_cast<double>(SkinManager::getInstance()->getLastTrySkinTime()) < kDay) return false;
    if (now - static_cast<double>(Settings::getInt(kSkinAdKey, 0)) * 1000 < kDay) return false;
    // Stored in thousands of seconds, rounded down, so the day may end up to 999 s early:
    // 1700000999 is kept as 1700000 and read back as 1700000000.
    Settings::set(kSkinAdKey, static_cast<int>(static_cast<long long>(now) / 1000));
    return true;
}

// canShowSkinAd() records the offer as made, so the hook is tested before it; without the hook no
// offer is recorded. When no skin of 1 or more comes back, the launch ad is considered instead.
void AdManager::onLaunch() {
    // Without the shop's offer to show, the launch goes on to the launch ad.
    if (hooks_.showSkinTrial && canShowSkinAd()) {
        const int skin = SkinManager::getInstance()->getRandomLockedSkin();
        if (skin >= 1) {
            scheduleOnce(
                [this, skin](float) {
                    if (hooks_.showSkinTrial) hooks_.showSkinTrial(skin);
                },
                0.3f, "launch");
            return;
        }
    }
    if (LevelManager::getInstance()->getTotalFinished() >= kLevelsBeforeLaunchOffers &&
        ConfigManager::getInstance()->getInt(ConfigManager::kKeyLaunchAd, ConfigManager::kDefaultLaunchAd) ==
            0)
        scheduleOnce([](float) { Rovav::showAd(kUnitLaunch); }, 3.0f, "launch");
}

// --- levels ---------------------------------------------------------------------------------

void AdManager::onBeginLevel(int) {
    ++levelsSinceInterstitial_;
    runAfter(kRewardCheckFirst, [this] { checkRewardAd(0); });
    schedule([this](float dt) { checkRewardAd(dt); }, kRewardCheckInterval, REPEAT_FOREVER,
             kRewardCheckInterval, kCheckRewardKey);
}

void AdManager::onCancelLevel(int) {
    unschedule(kCheckRewardKey);
}

void AdManager::checkRewardAd(float) {
    if (RewardAd::isShowing()) return;
    int unit = kUnitRewardVideo;
    if (!Rovav::isAdEnabled(kUnitRewardVideo)) {
        // lastRewardInterstitial_ starts at 0, so the first offer passes; later ones need more
        // than 120 s since the last rewarded interstitial.
        if (pf::now() - lastRewardInterstitial_ <= kRewardInterstitialPause) return;
        unit = kUnitInterstitial;
    }
    if (Rovav::isAdReady(unit)) RewardAd::show();
}

// The order of the rules matters, as each return skips the rest. A return before the interstitial
// leaves levelsSinceInterstitial_ as it is, so a due interstitial moves to a later solve.
void AdManager::onFinishLevel(int) {
    unschedule(kCheckRewardKey);
    if (SkinManager::getInstance()->checkExpired()) return;

    const Game* game = Game::current;
    const bool firstClear = game && game->isFirstPlay();
    const int total = LevelManager::getInstance()->getTotalFinished();

    if (firstClear && !SecureSettings::isRated() && (total == 5 || (total >= 16 && isPowerOfTwo(total)))) {
        runAfter(0.5f, [] { RateDialog::show(); });
        return;
    }
    if (firstClear && total >= 1 && total % 30 == 0 && !SkinManager::getInstance()->isTryingFish()) {
        const int fish = IapManager::getInstance()->getRandomLockedFish();
        if (fish >= 1) {
            // A hook that is absent or returns false lets the solve go on to the interstitial
            // rules.
            if (hooks_.showFishTrial && hooks_.showFishTrial(fish)) return;
            pf::log("AdManager: no fish-trial offer to show");
        }
    }
    if (total < kLevelsBeforeInterstitials) return;
    if (game && game->isSenior() && game->isPerfect()) return;
    const int every = ConfigManager::getInstance()->getInt(ConfigManager::kKeyInterstitialInterval,
                                                           ConfigManager::kDefaultInterstitialInterval);
    // The count rises when a level begins, so with an interval of 3 the solve of the third level
    // begun since the last interstitial is the first that can show one.
    if (levelsSinceInterstitial_ < every) return;
    levelsSinceInterstitial_ = 0;
    runAfter(0.5f, [] { Rovav::showAd(kUnitInterstitial); });
}

// --- reward videos --------------------------------------------------------------------------

bool AdManager::isRewardAdEnabled() const {
    return Rovav::isAdEnabled(kUnitRewardVideo);
}

bool AdManager::isRewardAdAvailable() const {
    return Rovav::isAdReady(kUnitRewardVideo);
}

void AdManager::showRewardAd(kAdUnit unit) {
    showRewardVideo(unit, nullptr);
}

void AdManager::showRewardVideo(kAdUnit unit, std::function<void()> onPaid) {
    if (videoShowing_) {
        pf::log("AdManager: a reward video is already on screen");
        return;
    }
    RewardAd::dismissIfShowing();
    // The state is set before the host is called, so a callback arriving from within showAd()
    // already finds the request. Only the close or reset() clears videoShowing_.
    videoShowing_ = true;
    rewardEarned_ = false;
    rewardUnit_ = unit;
    onPaid_ = std::move(onPaid);
    Rovav::showAd(kUnitRewardVideo);
    Sounds::pauseMusic();
}

void AdManager::onRewardAdCompleted() {
    // A finish that belongs to no requested video (or arrives after its close) earns nothing.
    if (!videoShowing_) {
        pf::log("AdManager: a reward video finished that was not asked for; ignored");
        return;
    }
    // Payment waits for onRewardAdClosed(); a repeated finish just sets the same flag again.
    rewardEarned_ = true;
}

void AdManager::onRewardAdClosed() {
    if (!videoShowing_) {
        pf::log("AdManager: a reward video closed that was not asked for; ignored");
        return;
    }
    videoShowing_ = false;
    // Taken out and cleared before anything is paid, so the callback runs at most once and may
    // itself start a new video with its own onPaid.
    std::function<void()> onPaid = std::move(onPaid_);
    onPaid_ = nullptr;
    if (!rewardEarned_) {
        if (hooks_.removeCoinImages) hooks_.removeCoinImages();
        Sounds::resumeMusic();
        return;
    }
    rewardEarned_ = false;
    payReward();
    // Music resumes before onPaid() runs, since a video started there pauses it again and that
    // pause has to last.
    Sounds::resumeMusic();
    if (onPaid) onPaid();
}

void AdManager::payReward() {
    IapManager* iap = IapManager::getInstance();
    if (rewardUnit_ == kAdUnitGiftBox) {
        iap->addCoins(kRewardCoins, true);
        scheduleOnce(
            [](float) {
                // Game::current is read only after the wait, as the play scene may be gone by
                // then.
                if (Game::current) Game::current->playNext();
            },
            2.0f, "next");
        return;
    }
    if (Game::current && Game::current->isOutOfMove()) {
        if (hooks_.rewardStepsByAd)
            hooks_.rewardStepsByAd();
        else
            pf::log("AdManager: no way to grant the moves of the video");
        Stats::onEvent("rewardSteps");
        return;
    }
    iap->addCoins(kRewardCoins, true);
    Stats::onEvent("rewardHint");
    Stats::bonus(kRewardCoins, Stats::kBonusRewardVideo);
}

void AdManager::showRewardInterstitial() {
    RewardAd::dismissIfShowing();
    // The coin is paid at once, without waiting for the ad; the time noted below starts the 120 s
    // pause in checkRewardAd().
    IapManager::getInstance()->addCoins(kInterstitialRewardCoins, true);
    scheduleOnce([](float) { Rovav::showAd(kUnitInterstitial); }, 2.5f, "ad");
    lastRewardInterstitial_ = pf::now();
}

// --- share rewards --------------------------------------------------------------------------

int AdManager::getLeftHelpToday() const {
    const int date = SecureSettings::getInt(kHelpDateKey, 0);
    if (date == 0 || dayOfYear(date) != dayOfYear(static_cast<std::time_t>(pf::now())))
        return kMaxPaidSharesPerDay;
    const int count = SecureSettings::getInt(kHelpCountKey, 0);
    // A count of 0 leaves 2, 1 leaves 1, and 2 or more leaves 0.
    return count <= 1 ? kMaxPaidSharesPerDay - count : 0;
}

void AdManager::onShareSucc(int) {
    if (!ConfigManager::isShareRewardEnabled()) return;
    const int left = getLeftHelpToday();
    if (left == 0) return;
    SecureSettings::setInt(kHelpDateKey, static_cast<int>(pf::now()));
    // With 2 left the count becomes 1, with 1 left it becomes 2. On a new day 2 are left, so the
    // count starts over at 1 without a separate reset.
    SecureSettings::setInt(kHelpCountKey, kMaxPaidSharesPerDay + 1 - left);
    IapManager::getInstance()->addCoins(kRewardCoins, true);
    Stats::bonus(kRewardCoins, Stats::kBonusShare);
}
