/*
 * Checks which sound files Sounds asks for, and when, by reading the calls that a recording audio
 * device has kept. The fixture fills the asset folder with small files and playedPaths() turns the
 * recorded plays into paths relative to it. The record grows during a test, so expected lists and
 * counts cover everything played since the start or the last clear(). The sound and music switches
 * in Settings decide whether a request reaches the device.
 */
#include "app/Settings.h"
#include "app/Sounds.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "shop/SkinManager.h"
#include "tests/harness/AppTestEnv.h"

class SoundsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // One byte of content is enough, since the tests look at paths and play states and not at
        // decoded sound.
        for (const char* f : {"sfx/start.mp3", "sfx/move.mp3", "sfx/win.mp3", "sfx/camera.mp3", "sfx/bg.mp3",
                              "sfx/spring_bg.mp3", "sfx/fall_bg.mp3", "sfx/winter_bg.mp3", "sfx/rain_bg.mp3"})
            writeAsset(f, "x");
    }
    // Effects and music appear together, in the order they were started. Cutting assets_.size()
    // characters relies on every played path beginning with the asset folder.
    std::vector<std::string> playedPaths() {
        std::vector<std::string> out;
        for (const auto& c : backend_.audio().plays()) out.push_back(c.path.substr(assets_.size()));
        return out;
    }
};

TEST(SoundTables, EffectAndMusicFiles) {
    EXPECT_STREQ(Sounds::effectFile(Sounds::kEffectClick), "sfx/start.mp3");
    EXPECT_STREQ(Sounds::effectFile(Sounds::kEffectReward), "sfx/win.mp3");
    EXPECT_STREQ(Sounds::effectFile(Sounds::kEffectCamera), "sfx/camera.mp3");
    // The index is the skin number: entry 8 is the track that useSkin(8) starts in the music test
    // below.
    const char* music[] = {"sfx/bg.mp3",        "sfx/bg.mp3",       "sfx/spring_bg.mp3", "sfx/fall_bg.mp3",
                           "sfx/winter_bg.mp3", "sfx/fall_bg.mp3",  "sfx/fall_bg.mp3",   "sfx/rain_bg.mp3",
                           "sfx/bg.mp3",        "sfx/spring_bg.mp3"};
    for (int i = 0; i < 10; ++i) EXPECT_STREQ(Sounds::musicFile(i), music[i]) << i;
    // Numbers just outside 0 to 9 fall back to the track of skin 0.
    EXPECT_STREQ(Sounds::musicFile(10), "sfx/bg.mp3");
    EXPECT_STREQ(Sounds::musicFile(-1), "sfx/bg.mp3");
}

TEST_F(SoundsTest, EffectsHonourTheSoundSwitch) {
    Settings::setSoundOn(false);
    Sounds::playEffect(Sounds::kEffectWin);
    EXPECT_FALSE(Sounds::isPlaying(Sounds::kEffectWin));
    EXPECT_TRUE(playedPaths().empty());
    Settings::setSoundOn(true);
    Sounds::playEffect(Sounds::kEffectMove);
    EXPECT_TRUE(Sounds::isPlaying(Sounds::kEffectMove));
    EXPECT_FALSE(Sounds::isPlaying(Sounds::kEffectCamera));
    // Only the move effect is listed, so the win effect requested while sound was off was dropped
    // and not kept for later.
    EXPECT_EQ(playedPaths(), std::vector<std::string>{"sfx/move.mp3"});
    Sounds::stopEffect(Sounds::kEffectMove);
    EXPECT_FALSE(Sounds::isPlaying(Sounds::kEffectMove));
}

TEST_F(SoundsTest, MusicStartsOnceAndRestartsFromTheTop) {
    SkinManager::getInstance()->useSkin(8);  // a skin change starts the music itself
    EXPECT_TRUE(Sounds::isMusicPlaying());
    Sounds::stopBackgroundMusic();
    // Forgets the play caused by the skin change, so that the list below holds only what the two
    // calls add.
    backend_.audio().clear();
    Sounds::playBackgroundMusic();
    Sounds::playBackgroundMusic();
    EXPECT_EQ(playedPaths(), std::vector<std::string>{"sfx/bg.mp3"}) << "skin 8 plays the summer track, once";
    Settings::setMusicOn(false);
    Sounds::stopBackgroundMusic();
    EXPECT_FALSE(Sounds::isMusicPlaying());
    Sounds::playBackgroundMusic();
    EXPECT_FALSE(Sounds::isMusicPlaying()) << "music is off";
    Settings::setMusicOn(true);
    Sounds::playBackgroundMusic();
    // One play from before the switch went off and one from now; the call made while music was off
    // added none.
    EXPECT_EQ(playedPaths().size(), 2u);
    EXPECT_TRUE(backend_.audio().plays().back().loop);
}

TEST_F(SoundsTest, PausingForAnAdPausesMusicAndEffects) {
    Sounds::playBackgroundMusic();
    Sounds::playEffect(Sounds::kEffectWin);
    // Entry 0 is the music and entry 1 the effect, in the order of the calls above. Both start
    // only because the two switches are on in a fresh fixture.
    const auto plays = backend_.audio().plays();
    ASSERT_EQ(plays.size(), 2u);
    // Despite its name the call holds effects too, and resumeMusic() releases both.
    Sounds::pauseMusic();
    EXPECT_TRUE(backend_.audio().isPaused(plays[0].id));
    EXPECT_TRUE(backend_.audio().isPaused(plays[1].id));
    Sounds::resumeMusic();
    EXPECT_FALSE(backend_.audio().isPaused(plays[0].id));
    EXPECT_FALSE(backend_.audio().isPaused(plays[1].id));
}

TEST_F(SoundsTest, PreloadInTableOrder) {
    Sounds::preloadEffects();
    std::vector<std::string> preloaded;
    // calls() mixes all kinds of operation, hence the filter. Only the two ends of the list are
    // compared, so the order in between is not fixed here.
    for (const auto& c : backend_.audio().calls())
        if (c.op == pf::RecordingAudioDevice::Op::Preload) preloaded.push_back(c.path.substr(assets_.size()));
    EXPECT_EQ(preloaded.front(), "sfx/start.mp3");
    EXPECT_EQ(preloaded.back(), "sfx/camera.mp3");
}
