/*
 * Checks the text table at two levels. The plain tests pass the column or the language flags to
 * find and choose themselves, so they need no device set up. The fixture tests set the current
 * language code and the host's script flag first, then read through STR and to_string, which pick
 * the column from that state. A missing column shows as null from find, while STR falls back to
 * another column.
 */
#include "app/Utils.h"
#include "platform/core/Application.h"
#include "tests/harness/AppTestEnv.h"
#include "ui/Strings.h"

using StringsTest = AppTest;

namespace {
const int kUsed[] = {0,  1,  2,  3,  4,  5,  6,   7,   8,   9,   10,  11,  12,  13,  14,  16,
                     17, 19, 20, 21, 22, 23, 24,  25,  26,  27,  28,  29,  30,  31,  32,  33,
                     34, 37, 38, 39, 40, 43, 44,  45,  47,  48,  49,  50,  52,  53,  54,  55,
                     56, 57, 58, 59, 60, 61, 62,  63,  64,  65,  66,  67,  68,  69,  70,  71,
                     72, 73, 74, 75, 76, 80, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128};
// Both ranges include their ends and leave out 70, which must have a Traditional text of its own.
bool simplifiedOnly(int id) {
    return (id >= 65 && id <= 69) || (id >= 71 && id <= 75);
}
}  // namespace

TEST(StringTable, EveryUsedRowHasItsColumns) {
    for (int id : kUsed) {
        const kString k = static_cast<kString>(id);
        // Has to be an ASSERT, since the next check dereferences the pointer; one missing English
        // text therefore ends the whole loop.
        ASSERT_NE(Strings::find(k, Strings::kEnglish), nullptr) << id;
        EXPECT_FALSE(Strings::find(k, Strings::kEnglish)->empty()) << id;
        EXPECT_NE(Strings::find(k, Strings::kSimplified), nullptr) << id;
        // Works in both directions: id 65 fails if it gains a Traditional text, id 70 fails if it
        // loses its own.
        EXPECT_EQ(Strings::find(k, Strings::kTraditional) == nullptr, simplifiedOnly(id)) << id;
    }
    // Unused ids give an empty string rather than a failure.
    for (int unused : {15, 18, 35, 36, 41, 42, 46, 51})
        EXPECT_EQ(Strings::choose(static_cast<kString>(unused), false, false), "");
}

TEST(StringTable, QuotedTexts) {
    const struct {
        int id;
        const char* en;
        const char* cn;
        const char* tw;
    } rows[] = {
        {0, "SETTING", "设置", "設置"},
        {11, "Login by QQ to save your game progress! We won't collect any personal information",
         "绑定账号，你的进度就可以保存了！我们不会抓取或者使用您的任何隐私信息",
         "綁定賬號，您的進度就可以保存了！我們不會抓取或者使用您的任何隱私信息"},
        {17, "You have %d chance(s) to win 8 coins today", "分享送8Lumo币（今日还有%d次机会）",
         "分享送8Lumo幣（今日還有%d次機會）"},
        {23, "LET'S START!", "让我们开始旅程吧!", "讓我們開始旅程吧!"},
        {32, "CLICK HERE TO CHANGE SKIN", "点击这里可以更换皮肤和小鱼哦", "點擊這裡可以更換皮膚和小魚哦"},
        {58, "Use", "立即使用", "立即試用"},
        {61, "Do you really want to logout?", "你确定要登出当前账号吗?", "你確定要登出當前賬號嗎?"},
        {63, "Please check your network and try later", "亲，网络不给力啊！", "親，網路不給力啊！"},
    };
    // The flags are Chinese, then Traditional. Row 58 is worded differently in the two scripts, so
    // mixed-up columns show there.
    for (const auto& r : rows) {
        const kString k = static_cast<kString>(r.id);
        EXPECT_EQ(Strings::choose(k, false, false), r.en) << r.id;
        EXPECT_EQ(Strings::choose(k, true, false), r.cn) << r.id;
        EXPECT_EQ(Strings::choose(k, true, true), r.tw) << r.id;
    }
}

TEST_F(StringsTest, AFrenchDeviceGetsEnglish) {
    pf::Application::setCurrentLanguageCode("fr");
    EXPECT_FALSE(isChineseVersion());
    host_.traditional = true;  // the script only matters on a Chinese device
    EXPECT_EQ(STR(kStrUse), "Use");
    EXPECT_EQ(STR(kStrLumo), "LUMO");
}

TEST_F(StringsTest, ATraditionalChineseDevice) {
    pf::Application::setCurrentLanguageCode("zh-Hant");
    host_.traditional = true;
    EXPECT_TRUE(isChineseVersion());
    EXPECT_EQ(STR(kStrUse), "立即試用");
    EXPECT_EQ(STR(kStrLumo), "Lumo");
    EXPECT_EQ(STR(kStrGameTitle1), *Strings::find(kStrGameTitle1, Strings::kSimplified))
        << "no Traditional text: Simplified";
}

TEST_F(StringsTest, ASimplifiedChineseDevice) {
    pf::Application::setCurrentLanguageCode("zh-Hans");
    host_.traditional = false;
    EXPECT_EQ(STR(kStrUse), "立即使用");
    EXPECT_EQ(to_string(kStrYouHaveCoins, 12), "您还有12个Lumo币");
}

TEST_F(StringsTest, FormattingAndTheCut) {
    EXPECT_EQ(to_string(static_cast<kString>(19), 12345), "YOU HAVE 12345 COINS");
    EXPECT_EQ(to_string(kStrNMoves, 7), "7 MOVES");
    const std::string long200(200, 'a');
    // "0 MOVES" is 7 characters; the exact size would also reveal padding or a terminator left in
    // the string.
    EXPECT_EQ(to_string(kStrNMoves, 0).size(), 7u);
    // Formatted text is cut without an error: 200 characters go in, the first 127 come out.
    EXPECT_EQ(to_string("%s", long200.c_str()), long200.substr(0, 127));
}
