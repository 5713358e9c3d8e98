/*
 * Checks the rules of SkinManager by calling it directly, without playing levels: its defaults and
 * catalogue, the limit on skin trials, the end of trials and the choice of a stored skin or fish.
 * The index getters give the trial's skin or fish while a trial runs and the stored one otherwise.
 * Time is fixed through Clock where the trial window matters, and SecureSettings is written or
 * read directly to set up and check what is stored.
 */
#include "app/SecureSettings.h"
#include "app/Sounds.h"
#include "app/Xxtea.h"
#include "platform/base/Clock.h"
#include "shop/IapManager.h"
#include "shop/SkinManager.h"
#include "tests/harness/AppTestEnv.h"

using SkinManagerTest = AppTest;

namespace {
SkinManager* skins() {
    return SkinManager::getInstance();
}
}  // namespace

TEST_F(SkinManagerTest, NothingStoredSelectsSkinZeroAndFishZero) {
    EXPECT_EQ(skins()->getSkinIndex(), 0);
    EXPECT_EQ(skins()->getFishIndex(), 0);
    EXPECT_EQ(skins()->getSkinTryCountToday(), 0);
    // The pick is random, so only its range is checked: never skin 0, and at most 9, the last of
    // the ten skins.
    const int s = skins()->getRandomLockedSkin();
    EXPECT_GE(s, 1);
    EXPECT_LE(s, 9);
    // Picture files count from 1 and fish from 0, so fish 0 is T1 and fish 23 is T24.
    EXPECT_EQ(skins()->getFishNormalRes(), "res/T1.png");
}

TEST_F(SkinManagerTest, CatalogueRecords) {
    const SkinRes night = skins()->getSkin(1);
    EXPECT_EQ(night.name, "夜会繁星");
    EXPECT_EQ(night.plist, "res/night.plist");
    EXPECT_EQ(night.fadeColor, pf::Color3B(0, 101, 115));
    EXPECT_EQ(night.shareBandColor, pf::Color4B(0x00, 0x3A, 0x44, 0xFF));
    // Border colours hold floats from 0 to 1: 0x4C is 76, and 76 / 255 is about 0.298.
    EXPECT_FLOAT_EQ(night.borderColor.a, 0x4C / 255.0f);
    const SkinRes rain = skins()->getSkin(7);
    EXPECT_EQ(rain.fadeColor, pf::Color3B(14, 102, 92));
    EXPECT_FLOAT_EQ(rain.outerBorderColor.g, 0x6D / 255.0f);
    EXPECT_EQ(skins()->getSkin(9).background, "res/bg_palace.jpg");
    EXPECT_EQ(skins()->getSkin(10).name, "夏日Lumo") << "outside the table: skin 0";
    EXPECT_EQ(skins()->getSkin(-1).plist, "res/default.plist");
    EXPECT_EQ(skins()->getNumOfSkins(), 10);
    EXPECT_EQ(skins()->getFishName(0), "赤襟");
    EXPECT_EQ(skins()->getFishName(23), "懿行");
    // A fish index past the last name gives an empty string, while a skin index outside the table
    // falls back to skin 0.
    EXPECT_EQ(skins()->getFishName(24), "");
    EXPECT_EQ(skins()->getFishNormalRes(23), "res/T24.png");
}

TEST_F(SkinManagerTest, FiveTrialsPerWindowMeasuredFromTheLatest) {
    // 1700000000 / 1000 leaves no remainder, so rounding to units does not shift the end of the
    // window checked below.
    const double start = 1700000000.0;  // a whole number of 1000-second units
    pf::Clock::setFixed(start);
    // The trials run at 0, 100, 200, 300 and 400 s after start, with skins 1 to 5.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(skins()->trySkin(1 + i)) << "trial " << i + 1;
        pf::Clock::advance(100);
    }
    EXPECT_EQ(skins()->getSkinIndex(), 5) << "the latest trial shows";
    EXPECT_EQ(skins()->getSkinTryCountToday(), 5);
    EXPECT_FALSE(skins()->trySkin(6)) << "the sixth within 86400 s";
    // A refused trial leaves the running one as it was.
    EXPECT_EQ(skins()->getSkinIndex(), 5);
    // All five stored the same 1000-second unit; 86400 s after it the window is over.
    pf::Clock::setFixed(start + 86399);
    EXPECT_EQ(skins()->getSkinTryCountToday(), 5);
    pf::Clock::setFixed(start + 86400);
    EXPECT_EQ(skins()->getSkinTryCountToday(), 0);
    EXPECT_TRUE(skins()->trySkin(6));
    // The count starts again at 1 instead of going on to 6.
    EXPECT_EQ(skins()->getSkinTryCountToday(), 1);
}

TEST_F(SkinManagerTest, TrialStartIsStoredInThousandSecondUnits) {
    pf::Clock::setFixed(1700000999.0);
    ASSERT_TRUE(skins()->trySkin(2));
    // 1700000999 / 1000 is cut to 1700000, so the time read back is 999 s earlier than the trial.
    EXPECT_EQ(SecureSettings::getInt("t_skin", 0), 1700000);
    EXPECT_EQ(skins()->getLastTrySkinTime(), 1700000000L);
}

TEST_F(SkinManagerTest, ASkinTrialEndsAtTheSecondSolvedLevel) {
    // Written straight to the settings, so that skin 3 is the stored choice beneath the trial.
    SecureSettings::setInt("skin", 3);
    ASSERT_TRUE(skins()->trySkin(6));
    EXPECT_EQ(skins()->getSkinIndex(), 6);
    EXPECT_FALSE(skins()->checkExpired()) << "first solved level: the trial goes on";
    EXPECT_EQ(skins()->getSkinIndex(), 6);
    EXPECT_TRUE(skins()->checkExpired()) << "second solved level: the trial ends";
    EXPECT_EQ(skins()->getSkinIndex(), 3) << "the stored skin is back";
    // With no trial running there is nothing to count or end.
    EXPECT_FALSE(skins()->checkExpired());
}

TEST_F(SkinManagerTest, SkinTrialIsExaminedBeforeTheFishTrial) {
    SecureSettings::setInt("fish", 2);
    // Both trials run at once, but a call of checkExpired counts for one of them only: the first
    // two calls go to the skin, the next two to the fish.
    ASSERT_TRUE(skins()->trySkin(4));
    skins()->tryFish(7);
    EXPECT_EQ(skins()->getFishIndex(), 7);
    EXPECT_EQ(skins()->getFishNormalRes(), "res/T8.png");
    EXPECT_FALSE(skins()->checkExpired());
    EXPECT_TRUE(skins()->checkExpired());  // the skin trial ends
    EXPECT_FALSE(skins()->isTryingSkin());
    EXPECT_TRUE(skins()->isTryingFish()) << "the fish was not counted yet";
    EXPECT_FALSE(skins()->checkExpired());
    EXPECT_TRUE(skins()->checkExpired());
    EXPECT_FALSE(skins()->isTryingFish());
    EXPECT_EQ(skins()->getFishIndex(), 2);
}

TEST_F(SkinManagerTest, UseSkinAndFishFollowOwnership) {
    skins()->useSkin(4);
    EXPECT_EQ(SecureSettings::getInt("skin", 0), 4);
    skins()->useSkin(12);  // outside the table: nothing
    EXPECT_EQ(skins()->getSkinIndex(), 4);
    EXPECT_FALSE(skins()->useFish(3)) << "locked";
    EXPECT_EQ(skins()->getFishIndex(), 0);
    // The coins only have to cover the price; the purchase is what makes useFish accept fish 3.
    IapManager::getInstance()->addCoins(100, false);
    ASSERT_TRUE(IapManager::getInstance()->buyFish(3));
    EXPECT_TRUE(skins()->useFish(3));
    EXPECT_EQ(skins()->getFishIndex(), 3);
}

TEST_F(SkinManagerTest, ASkinChangeRestartsTheMusicOfTheNewSkin) {
    // Both tracks get a file of their own, so that the path played tells which skin's music it is.
    writeAsset("sfx/bg.mp3", "x");
    writeAsset("sfx/rain_bg.mp3", "x");
    Sounds::playBackgroundMusic();
    ASSERT_TRUE(Sounds::isMusicPlaying());
    // Forgets the start of the first track, so the single play expected below belongs to the skin
    // change.
    backend_.audio().clear();
    skins()->useSkin(7);
    const auto plays = backend_.audio().plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_NE(plays[0].path.find("sfx/rain_bg.mp3"), std::string::npos);
    EXPECT_TRUE(plays[0].loop);
}

TEST_F(SkinManagerTest, Wallpapers) {
    EXPECT_EQ(skins()->getWallpaperName(0), "summer.jpg");
    EXPECT_EQ(skins()->getWallpaperName(8), "lotus.jpg");
    // There are ten skins but wallpapers only for 0 to 8, so skin 9 gives an empty name and an
    // empty URL.
    EXPECT_EQ(skins()->getWallpaperName(9), "");
    EXPECT_EQ(skins()->getWallpaperUrl(9), "");
    const std::string url = skins()->getWallpaperUrl(1);
    EXPECT_NE(url.find("wp/phone/night.jpg?imageView2/2/h/1920"), std::string::npos) << url;
}
