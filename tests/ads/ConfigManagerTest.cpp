#include "ads/ConfigManager.h"
#include "app/Rovav.h"
#include "platform/io/FileUtils.h"
#include "tests/harness/AppTestEnv.h"

using ConfigManagerTest = AppTest;

TEST_F(ConfigManagerTest, WithoutACacheEveryKeyReadsItsDefault) {
    ConfigManager* config = ConfigManager::getInstance();
    config->loadCache();
    EXPECT_EQ(config->getInt("launchAD", 0), 0);
    EXPECT_EQ(config->getInt("adi", 3), 3);
    EXPECT_EQ(config->getString("anything", "d"), "d");
}

TEST_F(ConfigManagerTest, TheCacheIsReadAndABodyReplacesItWhenItIsAnObject) {
    writeFile("configs", R"({"adi": 5, "launchAD": 1, "name": "x", "empty": "", "real": 2.9, "text": "7"})");
    ConfigManager* config = ConfigManager::getInstance();
    config->loadCache();
    EXPECT_EQ(config->getInt("adi", 3), 5);
    EXPECT_EQ(config->getInt("launchAD", 0), 1);
    EXPECT_EQ(config->getInt("real", 0), 2) << "an in-range real is truncated";
    EXPECT_EQ(config->getInt("text", -1), -1) << "a string is no integer";
    EXPECT_EQ(config->getString("name", ""), "x");
    EXPECT_EQ(config->getString("empty", "d"), "d") << "an empty string counts as absent";

    // A body that is no JSON object changes nothing, in memory or on disk.
    for (const char* bad : {"not json", "[1, 2]", ""}) {
        EXPECT_FALSE(config->saveValue(bad)) << bad;
        EXPECT_EQ(config->getInt("adi", 3), 5) << bad;
    }
    // A new object without "adi" brings the default back, and is the next start's cache.
    const std::string body = R"({"launchAD": 0})";
    EXPECT_TRUE(config->saveValue(body));
    EXPECT_EQ(config->getInt("adi", 3), 3);
    EXPECT_EQ(readFile("configs"), body);
    config->loadCache();
    EXPECT_EQ(config->getInt("adi", 3), 3);
    EXPECT_EQ(config->getInt("launchAD", 9), 0);
}

TEST_F(ConfigManagerTest, TheMakersButtonsFollowTheChannelExactly) {
    const struct {
        const char* channel;
        bool shown;
    } cases[] = {{"OPPO", false},  {"VIVO", false}, {"MEIZU", false}, {"Google", false},
                 {"google", true}, {"Q360", true},  {"", true}};
    for (const auto& c : cases) {
        host_.channel = c.channel;
        EXPECT_EQ(ConfigManager::shouldShowKovButtons(), c.shown) << c.channel;
    }
    EXPECT_FALSE(ConfigManager::isShareRewardEnabled());
}

// The cache follows the stores' rule: a damaged one is copied aside before a download replaces
// it, an unreadable one (a folder in its place) is never written over, a missing one is made.
TEST_F(ConfigManagerTest, ADamagedOrUnreadableCacheIsNeverLost) {
    const std::string body = R"({"adi": 7})";
    ConfigManager* config = ConfigManager::getInstance();

    writeFile("configs", "garbage{");
    config->loadCache();
    EXPECT_EQ(config->getInt("adi", 3), 3);
    EXPECT_EQ(readFile("configs.bad"), "garbage{");
    EXPECT_TRUE(config->saveValue(body));
    EXPECT_EQ(readFile("configs"), body);

    pf::FileUtils* files = pf::FileUtils::getInstance();
    files->removeFile(writable_ + "configs");
    files->removeFile(writable_ + "configs.bad");
    ASSERT_TRUE(pf::FileUtils::getInstance()->createDirectory(writable_ + "configs"));
    config->loadCache();
    EXPECT_TRUE(config->saveValue(body));
    EXPECT_EQ(config->getInt("adi", 3), 7) << "in force for this run";
    EXPECT_TRUE(pf::FileUtils::getInstance()->isDirectoryExist(writable_ + "configs")) << "left alone";
    EXPECT_FALSE(fileExists("configs.bad"));

    pf::FileUtils::getInstance()->removeDirectory(writable_ + "configs");
    config->loadCache();
    EXPECT_TRUE(config->saveValue(body));
    EXPECT_EQ(readFile("configs"), body);
}
