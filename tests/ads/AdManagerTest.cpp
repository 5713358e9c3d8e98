// The ad policy end to end: levels of the fixture packs solved by drags in the headless game,
// the host's reward callbacks in every order, and the launch offers.

#include <functional>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/ConfigManager.h"
#include "app/AppDelegate.h"
#include "app/SecureSettings.h"
#include "app/Settings.h"
#include "app/Sounds.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "platform/base/Clock.h"
#include "platform/core/Director.h"
#include "platform/ui/Menu.h"
#include "shop/IapManager.h"
#include "tests/ads/AdsTestEnv.h"
#include "tests/harness/GameStores.h"

namespace {

using AdPolicyTest = AdsTest;

enum Offer { kNothing, kRate, kFishTrial, kInterstitial };

const char* name(Offer o) {
    switch (o) {
        case kRate:
            return "rate dialog";
        case kFishTrial:
            return "fish trial";
        case kInterstitial:
            return "interstitial";
        default:
            return "nothing";
    }
}

}  // namespace

// Each row starts from reset stores, so no row depends on the one before. The rate dialog goes
// before an interstitial whose interval is reached; having rated or replaying takes it away. The
// fish trial likewise gives way to the interstitial on a replay or when the shop's hook is empty.
TEST_F(AdPolicyTest, WhatFollowsASolvedClassicLevel) {
    // total = levels finished after the solve; a replay finds classic level 2 already solved.
    const struct {
        const char* what;
        int total;
        bool replay;
        bool rated;
        // 0 makes the row save an empty object, which leaves the key absent: one level begun is
        // then too few, while with 1 the row's single level reaches the interval.
        int adi;  // 0: the default (3)
        bool fishOffer;
        Offer expected;
    } cases[] = {
        {"5th first clear, even with the interval reached", 5, false, false, 1, true, kRate},
        {"16th first clear", 16, false, false, 1, true, kRate},
        {"32nd first clear", 32, false, false, 1, true, kRate},
        {"64th first clear", 64, false, false, 1, true, kRate},
        {"24th first clear", 24, false, false, 1, true, kInterstitial},
        {"5th first clear, already rated (and below 6)", 5, false, true, 1, true, kNothing},
        {"16th replayed", 16, true, false, 1, true, kInterstitial},
        {"30th first clear", 30, false, false, 1, true, kFishTrial},
        {"60th first clear", 60, false, false, 1, true, kFishTrial},
        {"30th without the shop's offer", 30, false, false, 1, false, kInterstitial},
        {"30th replayed", 30, true, false, 1, true, kInterstitial},
        {"24th, the first of 3 levels begun", 24, false, false, 0, true, kNothing},
        {"7th, the first of 3 levels begun, rated", 7, false, true, 0, true, kNothing},
    };
    host_.adReady = false;  // no reward box over the drags
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetGameStores();
        host_.calls.clear();
        std::vector<int> fishOffers;
        AdManager::Hooks hooks;
        if (c.fishOffer)
            hooks.showFishTrial = [&fishOffers](int fish) {
                fishOffers.push_back(fish);
                return true;
            };
        AdManager::getInstance()->setHooks(hooks);
        ConfigManager::getInstance()->saveValue(c.adi ? "{\"adi\": " + std::to_string(c.adi) + "}" : "{}");
        // Sets the counters so that the solve ends at the row's total. For 16 on a first clear,
        // classic 2 and senior 13 make 15 and the solve adds one; on a replay classic is already
        // 3, so 3 + 13 is 16 before and after.
        setProgress(c.replay ? 3 : 2, c.total - 3);
        SecureSettings::setRated(c.rated);

        solveClassic2();
        EXPECT_EQ(LevelManager::getInstance()->getTotalFinished(), c.total);
        harness_->stepSeconds(1.0);

        // A later check overwrites an earlier one, so two offers at once would show only as the
        // last; the sum below catches that case.
        Offer seen = kNothing;
        if (onStage("RateDialog")) seen = kRate;
        if (!fishOffers.empty()) seen = kFishTrial;
        if (adsShown(1)) seen = kInterstitial;
        EXPECT_STREQ(name(seen), name(c.expected));
        EXPECT_LE(adsShown(1) + (onStage("RateDialog") ? 1 : 0) + static_cast<int>(fishOffers.size()), 1)
            << "one offer at most";
        for (int fish : fishOffers) EXPECT_TRUE(fish >= 1 && IapManager::getInstance()->isFishLocked(fish));
        // The interstitial resets the count of levels begun; otherwise it keeps growing.
        EXPECT_EQ(AdManager::getInstance()->getLevelsSinceInterstitial(), seen == kInterstitial ? 0 : 1);
    }
}

// With an interval of 1 the single level begun is enough for an interstitial, so only the perfect
// solution can hold it back. Classic 8 and senior 2 make 10 and the first clear of senior level 2
// adds one; at that total the imperfect round meets no other offer that would take the ad's place.
TEST_F(AdPolicyTest, NoInterstitialAfterAPerfectSeniorSolve) {
    host_.adReady = false;
    for (bool perfect : {true, false}) {
        SCOPED_TRACE(perfect ? "perfect" : "one move above");
        resetGameStores();
        host_.calls.clear();
        ConfigManager::getInstance()->saveValue(R"({"adi": 1})");
        setProgress(8, 2);  // 11 finished after the solve
        solveSenior2(perfect);
        harness_->stepSeconds(1.0);
        EXPECT_EQ(adsShown(1), perfect ? 0 : 1);
    }
}

// No configuration is saved here, so the interval is the default 3: two levels left unsolved and
// one replay reach it. Classic level 2 counts as solved from the start, so the total stays at 3 +
// 10 = 13 throughout.
TEST_F(AdPolicyTest, AnInterstitialFollowsTheThirdLevelBegunAndLevelsLeftUnsolvedCount) {
    host_.adReady = false;
    setProgress(3, 10);
    AdManager* ads = AdManager::getInstance();
    // Two levels begun and left through the more menu's home button.
    for (bool senior : {false, true}) {
        Game* game = start(1, senior);
        ASSERT_NE(game, nullptr);
        tapNode(game->getMenu()->getChildByTag(Game::kTagMore));
        harness_->stepSeconds(0.5);
        ASSERT_NE(game->getMoreMenu(), nullptr);
        tapNode(game->getMoreMenu()->getChildByTag(Game::kTagHome));
        harness_->stepSeconds(1.0);
        EXPECT_EQ(Game::current, nullptr) << "back on the title";
    }
    EXPECT_EQ(ads->getLevelsSinceInterstitial(), 2);
    solveClassic2();  // a replay: no rate dialog, no fish trial
    harness_->stepSeconds(0.4);
    EXPECT_EQ(adsShown(1), 0) << "half a second after the solve";
    harness_->stepSeconds(0.2);
    EXPECT_EQ(adsShown(1), 1);
    EXPECT_EQ(ads->getLevelsSinceInterstitial(), 0);
    // The ad set the count to 0, so this replay is only the first of the next three levels.
    solveClassic2();
    harness_->stepSeconds(1.0);
    EXPECT_EQ(adsShown(1), 1) << "the next one only after three more levels";
}

// --- reward videos --------------------------------------------------------------------------

TEST_F(AdPolicyTest, AVideoPaysOnceWhateverOrderTheCallbacksComeIn) {
    // The first close decides. In fc the finish came before it and the video pays; in cfc the
    // first close ends it unpaid and the finish after it pays nothing. Repeats add nothing: ffc
    // and fcc pay once.
    const struct {
        const char* order;  // f = finish, c = close
        bool paid;
    } orders[] = {{"fc", true}, {"ffc", true}, {"c", false}, {"fcc", true}, {"cfc", false}, {"cc", false}};
    // The payment depends on the state of the game as well as on the unit: the reward unit gives
    // coins, but moves in their place, through the step hook, once the level is out of moves.
    const struct {
        const char* what;
        kAdUnit unit;
        bool outOfMoves;
    } kinds[] = {
        {"coins", kAdUnitReward, false}, {"gift box", kAdUnitGiftBox, false}, {"moves", kAdUnitReward, true}};
    for (const auto& k : kinds)
        for (const auto& o : orders) {
            SCOPED_TRACE(std::string(k.what) + " " + o.order);
            resetGameStores();
            host_.calls.clear();
            int stepsGranted = 0, paidCalls = 0;
            AdManager::Hooks hooks;
            hooks.rewardStepsByAd = [&stepsGranted] { ++stepsGranted; };
            AdManager* ads = AdManager::getInstance();
            ads->setHooks(hooks);
            Game* game = start(0, true);  // senior level 0: limit 3
            ASSERT_NE(game, nullptr);
            // Calls the handler directly with the same two cells each time, so no real drag is
            // needed; the third call uses up the limit.
            if (k.outOfMoves)
                for (int i = 0; i < 3; ++i)
                    game->onBlockStopped(game->getBlocks()[1], ILocation(2, 3), ILocation(2, 4));
            ASSERT_EQ(game->isOutOfMove(), k.outOfMoves);
            const int coins = IapManager::getInstance()->getCoins();

            ads->showRewardVideo(k.unit, [&paidCalls] { ++paidCalls; });
            // This call comes while the first video is still open: it must ask the host for no
            // second ad, and its callback must not add a payment, so paidCalls ends at 1 and not
            // 2.
            ads->showRewardVideo(k.unit, [&paidCalls] { ++paidCalls; });  // a double tap
            EXPECT_EQ(adsShown(2), 1);
            EXPECT_TRUE(ads->isRewardVideoShowing());
            for (const char* p = o.order; *p; ++p) {
                if (*p == 'f') ads->onRewardAdCompleted();
                if (*p == 'c') ads->onRewardAdClosed();
            }
            // Runs past the delay of a paid gift box, so that it reaches level 1 and the other
            // cases prove that they stay on level 0.
            harness_->stepSeconds(2.5);
            const bool coinsPaid = o.paid && !k.outOfMoves;
            EXPECT_EQ(IapManager::getInstance()->getCoins() - coins, coinsPaid ? AdManager::kRewardCoins : 0);
            EXPECT_EQ(stepsGranted, o.paid && k.outOfMoves ? 1 : 0);
            EXPECT_EQ(paidCalls, o.paid ? 1 : 0);
            // The gift box's video leads on to the next level 2 s after it paid.
            ASSERT_NE(Game::current, nullptr);
            EXPECT_EQ(Game::current->getLevel(), o.paid && k.unit == kAdUnitGiftBox ? 1 : 0);
            EXPECT_FALSE(ads->isRewardVideoShowing());
        }
}

TEST_F(AdPolicyTest, TheMusicPausesForTheVideoAndComesBack) {
    start(1, false);
    // Stopping and starting again makes the music the last playback recorded, so its id can be
    // taken from the end of the list.
    Sounds::stopBackgroundMusic();
    Sounds::playBackgroundMusic();
    ASSERT_FALSE(harness_->audio().plays().empty());
    const int music = harness_->audio().plays().back().id;
    AdManager* ads = AdManager::getInstance();
    // The music must resume whether or not the video was finished, so the first round closes
    // without a finish.
    for (bool finished : {false, true}) {
        ads->showRewardAd(kAdUnitReward);
        EXPECT_TRUE(harness_->audio().isPaused(music)) << "paused for the video";
        if (finished) ads->onRewardAdCompleted();
        ads->onRewardAdClosed();
        EXPECT_FALSE(harness_->audio().isPaused(music)) << "playing again after it";
    }
}

// --- share rewards --------------------------------------------------------------------------

TEST_F(AdPolicyTest, PaidSharesLeftTodayCountByTheLocalDayOfTheYear) {
    AdManager* ads = AdManager::getInstance();
    const int now = static_cast<int>(pf::now());
    // Two paid shares a day: with today's date, counts of 0, 1 and 2 leave 2, 1 and 0, and 9
    // leaves 0, not a negative number. A count stored on another day no longer matters, so 5 at
    // date 0 and 2 from two days ago both leave 2.
    const struct {
        int date;
        int count;
        int left;
    } cases[] = {{0, 5, 2}, {now, 0, 2}, {now, 1, 1}, {now, 2, 0}, {now, 9, 0}, {now - 2 * 86400, 2, 2}};
    for (const auto& c : cases) {
        SecureSettings::setInt("helpDate", c.date);
        SecureSettings::setInt("helpCount", c.count);
        EXPECT_EQ(ads->getLeftHelpToday(), c.left) << c.date << " " << c.count;
    }
    // Shares are not rewarded: a share changes nothing.
    SecureSettings::setInt("helpDate", 0);
    const int coins = IapManager::getInstance()->getCoins();
    ads->onShareSucc(5);
    EXPECT_EQ(IapManager::getInstance()->getCoins(), coins);
    EXPECT_EQ(SecureSettings::getInt("helpDate", 0), 0);
}

// --- launch ---------------------------------------------------------------------------------

TEST_F(AdPolicyTest, TheLaunchOffersASkinTrialOncePerDayElseTheLaunchAd) {
    // Ten finished levels are the threshold: with nine there is neither offer nor ad. From there
    // the skin trial comes first, and the ad takes its place when the last offer lies within the
    // day or the shop lent none. A launchAD of 0 means on, 1 means off.
    const struct {
        const char* what;
        int finished;
        int launchAd;      // "launchAD"
        bool skinOffer;    // the shop lent its offer
        double lastOffer;  // seconds before now of "skinAd" (0: never)
        bool expectSkin;
        bool expectAd;
    } cases[] = {
        {"ten finished: the skin offer", 10, 0, true, 0, true, false},
        {"an offer within the day: the launch ad", 10, 0, true, 3600, false, true},
        {"the last offer a day ago", 12, 0, true, 90000, true, false},
        {"without the shop's offer", 10, 0, false, 0, false, true},
        {"launch ad switched off", 10, 1, false, 0, false, false},
        {"nine finished: nothing", 9, 0, true, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetGameStores();
        host_.calls.clear();
        setProgress(c.finished, 0);
        ConfigManager::getInstance()->saveValue("{\"launchAD\": " + std::to_string(c.launchAd) + "}");
        // The stored time counts thousands of seconds. An hour ago lies 3 or 4 units back, inside
        // the 86.4 of a day, while 90000 s lie 90 units back and so outside it.
        Settings::set("skinAd", c.lastOffer > 0 ? static_cast<int>((pf::now() - c.lastOffer) / 1000) : 0);
        std::vector<int> offers;
        AdManager::Hooks hooks;
        if (c.skinOffer) hooks.showSkinTrial = [&offers](int skin) { offers.push_back(skin); };
        AdManager::getInstance()->setHooks(hooks);

        AdManager::getInstance()->onLaunch();
        // The steps add up to 0.25, 0.35, 2.85 and 3.05 s, which encloses the skin offer's delay
        // of 0.3 s and the ad's of 3 s from both sides.
        harness_->stepSeconds(0.25);
        EXPECT_TRUE(offers.empty()) << "after 0.3 s";
        harness_->stepSeconds(0.1);
        EXPECT_EQ(offers.size(), c.expectSkin ? 1u : 0u);
        harness_->stepSeconds(2.5);
        EXPECT_EQ(adsShown(0), 0) << "after 3 s";
        harness_->stepSeconds(0.2);
        EXPECT_EQ(adsShown(0), c.expectAd ? 1 : 0);
        if (c.expectSkin) {
            EXPECT_GE(offers[0], 1);
            EXPECT_EQ(Settings::getInt("skinAd", 0), static_cast<int>(pf::now()) / 1000);
        }
    }
}
