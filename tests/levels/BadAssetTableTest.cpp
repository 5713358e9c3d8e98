// The packaged assets that the game reads at start and on its first screens, each spoiled in
// every way a device can spoil it: the game still starts on its title, goes on to the mode
// choice and a level, names the file in its log, keeps the player's saved data, and writes
// nothing into the asset folder.

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "app/SecureSettings.h"
#include "app/Settings.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "levels/SplashLayer.h"
#include "platform/io/FileUtils.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/TextureCache.h"
#include "platform/ui/Menu.h"
#include "shop/IapManager.h"
#include "shop/SkinManager.h"
#include "tests/harness/GameStores.h"
#include "tests/harness/ScreenTestEnv.h"
#include "tests/levels/SpoiledFile.h"

namespace fs = std::filesystem;

namespace {

// The player's skin: gingko, whose title shows a particle system of falling leaves.
constexpr int kSkin = 6;

// One packaged asset: its name, the mode whose level is opened after the title (the pack
// that reads it), and whether the headless game reads its bytes at all.
struct Asset {
    const char* name;
    bool senior;
    bool readHeadless;
};

const Asset kAssets[] = {
    {"levels.dat", false, true},
    {"senior.dat", true, true},
    {"hints.dat", false, true},
    {"shints.dat", true, true},
    {"res/main.plist", false, true},
    {"res/main.png", false, true},
    {"res/gingko.plist", false, true},       // the skin's sheet
    {"res/gingko.png", false, true},         //
    {"res/bg_gingko.png", false, true},      // the title's background (the water)
    {"res/title_en.png", false, true},       // the title's name picture
    {"res/gingko_fall.plist", false, true},  // the title's particle system
    // The headless audio device plays nothing and reads no sound file: only a sound that is
    // not there at all (a folder in its place) is met, and logged.
    {"sfx/start.mp3", false, false},
    // The font is no packaged asset: the text engine opens a system font.
};

struct Case {
    size_t asset;
    size_t spoil;
};

// Every entry below root: its kind, size and modification time (of the file a link points to).
using Snapshot = std::map<std::string, std::tuple<int, uintmax_t, fs::file_time_type>>;
Snapshot snapshot(const fs::path& root) {
    Snapshot s;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::error_code ec;
        const int kind = e.is_symlink() ? 2 : e.is_directory() ? 1 : 0;
        const uintmax_t size = e.is_regular_file() ? fs::file_size(e.path(), ec) : 0;
        s[e.path().string()] = {kind, size, fs::last_write_time(e.path(), ec)};
    }
    return s;
}

pf::Node* menuItem(SplashLayer* layer, int tag) {
    return layer && layer->getMenu() ? layer->getMenu()->getChildByTag(tag) : nullptr;
}

}  // namespace

class BadAssetTableTest : public ScreenTest, public ::testing::WithParamInterface<Case> {
protected:
    // A player with saved data in every store, on the gingko skin.
    static void makePlayer() {
        LevelManager* levels = LevelManager::getInstance();
        levels->saveFinishTime(false, 0, 12.5f);
        levels->saveFinishTime(true, 0, 20.0f);
        levels->saveUsedSteps(true, 0, 9, true);
        SecureSettings::setInt(LevelManager::kUnlock, 7);
        SecureSettings::setInt("skin", kSkin);
        IapManager::getInstance()->addCoins(737 - IapManager::getInstance()->getCoins(), false);
        Settings::setMusicOn(false);
    }
    static void expectPlayerKept() {
        LevelManager* levels = LevelManager::getInstance();
        EXPECT_EQ(levels->getBestTime(0), 12.5f);
        EXPECT_TRUE(levels->isPerfect(0));
        EXPECT_EQ(SecureSettings::getInt(LevelManager::kUnlock, 0), 7);
        EXPECT_EQ(SecureSettings::getInt("skin", 0), kSkin);
        EXPECT_EQ(IapManager::getInstance()->getCoins(), 737);
        EXPECT_FALSE(Settings::isMusicOn());
    }
    int linesNaming(const std::string& name) const {
        int n = 0;
        for (const auto& line : harness_->logLines()) n += line.find(name) != std::string::npos;
        return n;
    }
    // The build's assets as a tree of links to them, in the test's own folder.
    static void mirror(const fs::path& from, const fs::path& to) {
        fs::create_directories(to);
        for (const auto& e : fs::recursive_directory_iterator(from)) {
            const fs::path target = to / fs::relative(e.path(), from);
            if (e.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(fs::absolute(e.path()), target);
        }
    }
};

TEST_P(BadAssetTableTest, TheGameStartsNamesTheFileAndKeepsTheSaves) {
    const Asset& asset = kAssets[GetParam().asset];
    const Spoil spoil = kSpoils[GetParam().spoil].spoil;
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    makePlayer();

    // The asset folder of this start: the build's, with the one file spoiled.
    const fs::path assets = fs::path(harness_->tempRoot()) / "assets";
    mirror(LUMO_TEST_ASSET_DIR, assets);
    const std::string path = (assets / asset.name).string();
    std::string bytes = fu->getDataFromFile(path);
    ASSERT_GT(bytes.size(), 16u) << path;
    // The file is a link into the build's asset folder: spoilFile replaces the link.
    ASSERT_TRUE(spoilFile(path, bytes, spoil, [](std::string& b) {
        for (size_t i = 0; i < b.size(); i += 7) b[i] = static_cast<char>(b[i] ^ 0x5a);
    })) << path;
    const Snapshot before = snapshot(assets);

    // The next start, on that folder alone, with nothing of an earlier start in the caches.
    fu->setSearchPaths({assets.string()});
    if (spoil == Spoil::kUnreadable)
        fu->setReadFaultHookForTesting([path](const std::string& at) { return at == path ? EIO : 0; });
    pf::SpriteFrameCache::getInstance()->removeSpriteFrames();
    pf::TextureCache::getInstance()->removeAllTextures();
    resetGameStores();
    LevelManager::getInstance()->loadLevels();
    launch();
    settle();
    SplashLayer* layer = title();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(SkinManager::getInstance()->getSkinIndex(), kSkin);
    if (asset.name != std::string("res/gingko_fall.plist")) {
        EXPECT_NE(harness_->findByKind("ParticleSystem"), nullptr) << "the skin's leaves fall";
    }
    harness_->step(30);

    // The mode choice and the pack's level, when the title has its buttons.
    if (pf::Node* play = menuItem(layer, SplashLayer::kTagPlay)) {
        tap(play);
        harness_->stepSeconds(0.25);
        if (pf::Node* mode =
                menuItem(layer, asset.senior ? SplashLayer::kTagSenior : SplashLayer::kTagClassic)) {
            tap(mode);
            settle();
            harness_->step(30);
            if (Game::current) {
                EXPECT_EQ(Game::current->isSenior(), asset.senior);
                readSpritesOnStage();  // the play scene's pictures, main's among them
            }
        }
    }
    fu->setReadFaultHookForTesting(nullptr);

    // A picture made huge is the whole picture followed by zeros: the decoder stops at the
    // picture's end and shows it, so nothing is wrong to report.
    const bool wholePicture = spoil == Spoil::kHuge && fs::path(asset.name).extension() == ".png";
    if ((asset.readHeadless && !wholePicture) || spoil == Spoil::kFolder) {
        EXPECT_GE(linesNaming(asset.name), 1) << "the log names it";
    }
    EXPECT_EQ(snapshot(assets), before) << "nothing is written into the asset folder";
    resetGameStores();
    expectPlayerKept();
}

namespace {

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (size_t a = 0; a < sizeof kAssets / sizeof kAssets[0]; ++a)
        for (size_t s = 0; s < sizeof kSpoils / sizeof kSpoils[0]; ++s) cases.push_back({a, s});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = std::string(kAssets[info.param.asset].name) + "_" + kSpoils[info.param.spoil].name;
    for (char& c : name)
        if (c == '.' || c == '/') c = '_';
    return name;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(PackagedAssets, BadAssetTableTest, ::testing::ValuesIn(allCases()), caseName);
