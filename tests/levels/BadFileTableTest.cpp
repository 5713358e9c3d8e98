// Every saved file of the player, spoiled in every way a device can spoil it: the game still
// starts on its title, says so in one line naming the file, keeps the data of every other
// file, and never writes over a file that it could not read (a damaged one is copied aside
// before the next save replaces it).
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <string>

#include "app/SecureSettings.h"
#include "app/Settings.h"
#include "game/LevelManager.h"
#include "platform/io/FileUtils.h"
#include "platform/io/UserDefault.h"
#include "shop/IapManager.h"
#include "tests/harness/GameStores.h"
#include "tests/harness/ScreenTestEnv.h"
#include "tests/levels/SpoiledFile.h"

namespace {

// One saved file: its name, how to tell that its data is there, and a save that writes it.
struct SavedFile {
    const char* name;
    std::function<bool()> holdsItsData;
    std::function<void()> save;
};

LevelManager* levels() {
    return LevelManager::getInstance();
}

const SavedFile kFiles[] = {
    {"settings", [] { return levels()->getNumOfFinishedLevels(false) == 7; },
     [] { SecureSettings::setInt("shared", 1); }},
    {"sp", [] { return IapManager::getInstance()->getCoins() == 737; },
     [] { IapManager::getInstance()->addCoins(1, false); }},
    {"states", [] { return levels()->getBestTime(0) == 12.5f; },
     [] { levels()->saveFinishTime(false, 1, 5.0f); }},
    {"steps", [] { return levels()->isPerfect(0); }, [] { levels()->saveUsedSteps(true, 1, 5, true); }},
    {pf::UserDefault::FILE_NAME, [] { return !Settings::isMusicOn(); }, [] { Settings::setSoundOn(false); }},
};

struct Case {
    size_t file;
    size_t spoil;
};

std::string readBytes(const std::string& path) {
    return pf::FileUtils::getInstance()->getDataFromFile(path);
}

}  // namespace

class BadFileTableTest : public ScreenTest, public ::testing::WithParamInterface<Case> {
protected:
    // A player with data in every file.
    static void makePlayer() {
        levels()->saveFinishTime(false, 0, 12.5f);
        levels()->saveUsedSteps(true, 0, 9, true);
        SecureSettings::setInt(LevelManager::kUnlock, 7);
        IapManager::getInstance()->addCoins(737 - IapManager::getInstance()->getCoins(), false);
        Settings::setMusicOn(false);
    }
    int linesNaming(const std::string& path) const {
        int n = 0;
        for (const auto& line : harness_->logLines()) n += line.find("'" + path + "'") != std::string::npos;
        return n;
    }
};

TEST_P(BadFileTableTest, TheGameStartsAndLosesNothingElse) {
    const SavedFile& file = kFiles[GetParam().file];
    const Spoil spoil = kSpoils[GetParam().spoil].spoil;
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    const std::string path = harness_->writablePath() + file.name;
    makePlayer();
    for (const SavedFile& f : kFiles) ASSERT_TRUE(f.holdsItsData()) << f.name << ": the player is set up";

    std::string bytes = readBytes(path);
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(spoilFile(path, bytes, spoil, [](std::string& b) { b[0] ^= 0x01; })) << path;
    if (spoil == Spoil::kUnreadable)
        fu->setReadFaultHookForTesting([path](const std::string& at) { return at == path ? EIO : 0; });

    // The next start.
    resetGameStores();
    launch();
    settle();
    EXPECT_NE(title(), nullptr);
    for (const SavedFile& f : kFiles)
        if (&f != &file) {
            EXPECT_TRUE(f.holdsItsData()) << f.name << " is kept";
        }
    for (const SavedFile& f : kFiles) f.save();
    fu->setReadFaultHookForTesting(nullptr);

    EXPECT_EQ(linesNaming(path), 1) << "one line names the file";
    struct stat st;
    switch (spoil) {
        case Spoil::kFolder:
            EXPECT_TRUE(fu->isDirectoryExist(path)) << "left alone";
            EXPECT_EQ(readBytes(path + "/inside"), "x");
            break;
        case Spoil::kUnreadable:
            EXPECT_EQ(readBytes(path), bytes) << "never written over";
            resetGameStores();
            EXPECT_TRUE(file.holdsItsData()) << "read again at the next start";
            break;
        case Spoil::kHuge:
            ASSERT_EQ(::stat((path + ".bad").c_str(), &st), 0) << "copied aside";
            EXPECT_EQ(st.st_size, 64 << 20);
            break;
        case Spoil::kEmpty:
            break;  // nothing to keep
        case Spoil::kDamaged:
        case Spoil::kTruncated:
            EXPECT_EQ(readBytes(path + ".bad"), bytes) << "copied aside before the save";
            break;
    }
}

namespace {

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (size_t f = 0; f < sizeof kFiles / sizeof kFiles[0]; ++f)
        for (size_t s = 0; s < sizeof kSpoils / sizeof kSpoils[0]; ++s) cases.push_back({f, s});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = std::string(kFiles[info.param.file].name) + "_" + kSpoils[info.param.spoil].name;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(SavedFiles, BadFileTableTest, ::testing::ValuesIn(allCases()), caseName);
