/*
 * Pins down the rounding, limits and fallbacks of the helper functions in app/Utils.h, from time
 * and colour arithmetic to node geometry and JSON files. Plain calculations run as simple tests,
 * while those that depend on the current time, the scene or files use the AppTest environment.
 */
#include <json/json.h>

#include "app/Utils.h"
#include "platform/base/Clock.h"
#include "platform/scene/Node.h"
#include "tests/harness/AppTestEnv.h"

using UtilsTest = AppTest;

// Fractions of a second are cut, not rounded: 754.5 is 12 minutes and 34.5 seconds, giving 12:34.
// Minutes stop at 59 while seconds carry on, so 3661 (61 minutes, 1 second) reads 59:01.
TEST(Utils, FormatTimeInterval) {
    const struct {
        float s;
        const char* text;
    } cases[] = {{0, "0:00"},       {59.99f, "0:59"},   {60, "1:00"},
                 {754.5f, "12:34"}, {3599.9f, "59:59"}, {3661, "59:01"}};
    for (const auto& c : cases) EXPECT_EQ(formatTimeInterval(c.s), c.text) << c.s;
}

TEST(Utils, Colours) {
    // The top byte is alpha, but Color4B takes it last: 0x80 becomes the final 128.
    EXPECT_EQ(argb(0x80FF0000), pf::Color4B(255, 0, 0, 128));
    EXPECT_EQ(argb(0xFF8EE5D7), pf::Color4B(0x8E, 0xE5, 0xD7, 0xFF));
    const pf::Color4F f = argbf(0x4CFFFFFF);
    EXPECT_FLOAT_EQ(f.r, 1.0f);
    EXPECT_FLOAT_EQ(f.a, 0x4C / 255.0f);
}

TEST(Utils, TextIsCutAt127Characters) {
    const std::string text(200, 'q');
    EXPECT_EQ(to_string("%s", text.c_str()), text.substr(0, 127));
    EXPECT_EQ(to_string(-42), "-42");
}

TEST(Utils, DaysAreWholeTwentyFourHourPeriods) {
    EXPECT_EQ(diffDays(86399, 0), 0);
    EXPECT_EQ(diffDays(86400, 0), 1);
    EXPECT_EQ(diffDays(0, 86399), 0) << "truncated toward zero";
    // The first argument minus the second is -172805 seconds, a little over two days back, which
    // truncates to -2.
    EXPECT_EQ(diffDays(0, 86400 * 2 + 5), -2);
}

TEST_F(UtilsTest, IsTodayLooksAtTwentyFourHoursNotTheCalendar) {
    const long now = static_cast<long>(kNow);
    EXPECT_TRUE(isToday(now - 23 * 3600));
    // Times ahead of now count as well; the window ends just short of 86400 seconds on either
    // side.
    EXPECT_TRUE(isToday(now + 86399));
    EXPECT_FALSE(isToday(now - 86400));
    EXPECT_FALSE(isToday(0));
}

TEST_F(UtilsTest, NodeGeometry) {
    pf::Node* node = pf::Node::create();
    node->setContentSize(pf::Size(100, 40));
    // Left and right use the scaled width around the centre: 300 - 200 / 2 = 200. Top and bottom
    // use the unscaled height: 200 + 40 / 2 = 220.
    node->setScale(2);
    node->setPosition(pf::Vec2(300, 200));
    EXPECT_FLOAT_EQ(getWidth(node), 200);
    EXPECT_FLOAT_EQ(getHeight(node), 80);
    EXPECT_FLOAT_EQ(getLeft(node), 200);
    EXPECT_FLOAT_EQ(getRight(node), 400);
    EXPECT_FLOAT_EQ(getTop(node), 220) << "the unscaled height";
    EXPECT_FLOAT_EQ(getBottom(node), 180);
    // Half of the unscaled size, in the node's own coordinates and independent of its position.
    EXPECT_EQ(getCenter(node), pf::Vec2(50, 20));
    move(node, 5, -5);
    EXPECT_EQ(node->getPosition(), pf::Vec2(305, 195));
    EXPECT_FLOAT_EQ(getWidth(nullptr), 0);
    EXPECT_FLOAT_EQ(getHeight(nullptr), 0);
}

TEST_F(UtilsTest, VisibleArea) {
    EXPECT_NEAR(getVisibleWidth(), 750, 0.01);
    EXPECT_NEAR(getVisibleHeight(), 1333.33, 0.01);
    EXPECT_NEAR(getCenter().x, 375, 0.01);
    EXPECT_FALSE(isPad());
    EXPECT_FALSE(isIPhoneX());
}

TEST_F(UtilsTest, JsonFilesPreferTheWritableCopy) {
    Json::Value v(7);
    EXPECT_FALSE(loadJsonFromFile("nowhere.json", v));
    EXPECT_EQ(v, Json::Value(7)) << "left as it was";

    writeAsset("configs", "// packaged default\n{\"a\": 1}");
    ASSERT_TRUE(loadJsonFromFile("configs", v));
    EXPECT_EQ(v["a"].asInt(), 1);

    Json::Value mine;
    mine["a"] = 2;
    // The packaged file still says 1, so the 2 loaded next comes from the writable copy.
    EXPECT_TRUE(saveJsonToFile("configs", mine));
    EXPECT_NE(readFile("configs").find("\"a\" : 2"), std::string::npos) << "indented JSON";
    ASSERT_TRUE(loadJsonFromFile("configs", v));
    EXPECT_EQ(v["a"].asInt(), 2);

    // A broken writable copy makes the load fail; it does not fall back to the packaged file.
    writeFile("configs", "{ broken");
    Json::Value kept(3);
    EXPECT_FALSE(loadJsonFromFile("configs", kept));
    EXPECT_EQ(kept, Json::Value(3));
}
