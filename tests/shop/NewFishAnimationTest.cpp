/*
 * Checks the celebration for a new fish from show() to its removal, and the wording of its banner.
 * The first test reads placement, sizes and opacity right after show(), then advances time in
 * steps and reads the opacities on both sides of each fade. The second builds banners alone
 * through createBanner(), one per language, with no scene. Both find the banner's text through
 * bannerText().
 */
#include "shop/NewFishAnimation.h"

#include "app/Utils.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Application.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/Texture2D.h"
#include "tests/shop/RewardTestEnv.h"

using NewFishAnimationTest = RewardTest;

namespace {
// Returns the first direct child that is a label, or null when the banner has none. Callers assert
// the result before reading it.
pf::Label* bannerText(const pf::Scale9Sprite* banner) {
    for (pf::Node* child : banner->getChildren())
        if (auto* label = dynamic_cast<pf::Label*>(child)) return label;
    return nullptr;
}
}  // namespace

TEST_F(NewFishAnimationTest, TheFishAndTheBannerFadeInStayTwoSecondsAndGo) {
    runEmptyScene();
    clearSounds();
    // The reference keeps the layer alive after it has left the scene, so that the last check can
    // still walk up from it.
    pf::RefPtr<NewFishAnimation> layer(NewFishAnimation::show(5));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getParent(), h().runningScene());
    EXPECT_EQ(layer->getLocalZOrder(), 16);
    EXPECT_EQ(layer->getOpacity(), 136);
    EXPECT_EQ(plays("sfx/win.mp3"), 1);

    pf::Sprite* fish = layer->getFishPicture();
    ASSERT_TRUE(fish->getTexture());
    // The picture number is the fish's index plus one: fish 5 shows T6.
    EXPECT_NE(fish->getTexture()->getPath().find("res/T6.png"), std::string::npos);
    EXPECT_EQ(fish->getPosition(), getCenter());
    EXPECT_EQ(layer->getLight()->getPosition(), getCenter());
    EXPECT_FLOAT_EQ(layer->getLight()->getScale(), 2);

    pf::Scale9Sprite* banner = layer->getBanner();
    pf::Label* text = bannerText(banner);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "YOU GOT IT!");
    EXPECT_EQ(text->getSystemFontSize(), 28);
    // The width follows the text, so a text 200 wide gives a banner of 312 by 66.
    EXPECT_EQ(banner->getContentSize(), pf::Size(text->getContentSize().width + 112, 66));
    EXPECT_FLOAT_EQ(banner->getPositionX(), getCenter().x);
    EXPECT_FLOAT_EQ(getTop(banner), getBottom(fish) - 40) << "40 below the fish";

    pf::Node* content = layer->getContent();
    EXPECT_TRUE(content->isCascadeOpacityEnabled());
    EXPECT_LT(content->getOpacity(), 255);
    h().stepSeconds(0.35);
    EXPECT_EQ(content->getOpacity(), 255) << "faded in over 0.3 s";
    EXPECT_EQ(text->getDisplayedOpacity(), 255);
    h().stepSeconds(1.6);  // 1.95 s
    EXPECT_EQ(content->getOpacity(), 255);
    EXPECT_EQ(layer->getOpacity(), 136);
    h().stepSeconds(0.2);  // 2.15 s
    EXPECT_LT(content->getOpacity(), 255);
    EXPECT_LT(text->getDisplayedOpacity(), 255) << "the banner's text fades with it";
    // The layer's own opacity, 136 while shown, fades along with the content's.
    EXPECT_LT(layer->getOpacity(), 136);
    h().stepSeconds(0.2);
    EXPECT_FALSE(onStage(layer.get()));
}

TEST_F(NewFishAnimationTest, TheBannerIsLocalised) {
    struct Case {
        const char* language;
        bool traditional;
        const char* text;
    };
    for (const Case& c : {Case{"en", false, "YOU GOT IT!"}, Case{"zh-Hans", false, "已成功购入！"},
                          Case{"zh-Hant", true, "已成功購入！"}}) {
        pf::Application::setCurrentLanguageCode(c.language);
        host_.traditional = c.traditional;
        pf::Scale9Sprite* banner = NewFishAnimation::createBanner();
        ASSERT_TRUE(banner);
        ASSERT_TRUE(bannerText(banner));
        EXPECT_EQ(bannerText(banner)->getString(), c.text) << c.language;
        EXPECT_FLOAT_EQ(banner->getContentSize().width, bannerText(banner)->getContentSize().width + 112);
    }
}
