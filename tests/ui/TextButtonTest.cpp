/*
 * Drives a text button with simulated touches and checks what it shows and what it reports. The
 * background frame follows the button's state: normal, pressed while a touch is held, grey when
 * disabled. Clicks, click sounds and touches reaching what lies behind are counted over a whole
 * test, so each later check builds on the earlier totals.
 */
#include "ui/TextButton.h"

#include "platform/base/RefPtr.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Scene.h"
#include "tests/ui/UiTestEnv.h"

using TextButtonTest = UiTest;

namespace {
// Compares with the frame the cache holds under that name, not with the picture's content.
bool shows(const TextButton* b, const std::string& frame) {
    return b->getBackground()->getSpriteFrame() ==
           pf::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
}
const pf::Size kSize(240, 90);
}  // namespace

TEST_F(TextButtonTest, StylesPickTheirBackgrounds) {
    const struct {
        int style;
        const char* name;
    } cases[] = {
        {TextButton::kStyleBlue, "blue"}, {TextButton::kStyleGreen, "green"}, {TextButton::kStyleRed, "red"},
        {TextButton::kStyleGray, "gray"}, {TextButton::kStyleBlack, "black"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextButton* button = TextButton::create(c.style, kSize, "GO");
        ASSERT_TRUE(button);
        scene()->addChild(button);
        button->setPosition(centre());
        h().step();
        const std::string base = std::string("btn/bg_") + c.name;
        EXPECT_TRUE(shows(button, base + "_nor.png"));
        EXPECT_EQ(button->getBackground()->getCapInsets(), pf::Rect(20, 20, 4, 4));
        EXPECT_EQ(button->getContentSize(), kSize);
        EXPECT_EQ(button->getLabel()->getString(), "GO");
        EXPECT_EQ(button->getLabel()->getSystemFontSize(), 32);
        // Half of 240 by 90: the label sits in the middle of the button.
        EXPECT_EQ(button->getLabel()->getPosition(), pf::Vec2(120, 45));

        h().touchBegin(centre());
        EXPECT_TRUE(shows(button, base + "_click.png"));
        EXPECT_EQ(button->getBackground()->getContentSize(), kSize) << "the swap keeps the size";
        // The insets are checked again because the pressed frame must stretch in the same way as
        // the normal one.
        EXPECT_EQ(button->getBackground()->getCapInsets(), pf::Rect(20, 20, 4, 4));
        h().touchEnd(centre());
        EXPECT_TRUE(shows(button, base + "_nor.png"));

        button->setEnabled(false);
        EXPECT_TRUE(shows(button, "btn/bg_gray_nor.png")) << "disabled: grey whatever the style";
        EXPECT_EQ(button->getBackground()->getContentSize(), kSize);
        button->setEnabled(true);
        EXPECT_TRUE(shows(button, base + "_nor.png"));
        // The next style's button takes the same spot, so this one leaves first and cannot compete
        // for the touch.
        button->removeFromParent();
    }
}

TEST_F(TextButtonTest, OnlyACompletedTapPlaysTheClick) {
    TextButton* button = TextButton::create(TextButton::kStyleGreen, kSize, "OK");
    scene()->addChild(button);
    button->setPosition(centre());
    int clicks = 0;
    // Starts at -1 so that a listener that never ran is not mistaken for one that ran before any
    // sound.
    int soundsAtClick = -1;
    button->addClickEventListener([&](pf::Ref*) {
        ++clicks;
        soundsAtClick = clickSounds();
    });
    h().step();

    h().tap(centre());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clickSounds(), 1);
    EXPECT_EQ(soundsAtClick, 0) << "the sound comes after the click handling";

    // The button reaches 120 to each side of its centre, so a release 300 to the right is well
    // outside.
    h().touchBegin(centre());
    h().touchMove(centre() + pf::Vec2(300, 0));
    h().touchEnd(centre() + pf::Vec2(300, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clickSounds(), 1) << "released outside: no click, no sound";

    button->setEnabled(false);
    h().tap(centre());
    EXPECT_EQ(clickSounds(), 1);
    // Exactly 1 also shows that the two earlier touches, made while the button was enabled, did
    // not get through.
    EXPECT_EQ(backTouches(), 1) << "a disabled button lets the touch through";
}

TEST_F(TextButtonTest, UnknownStyleGivesNoButton) {
    // One style below the range, the first one past it and one far beyond; each gives null, so
    // callers must check the result.
    for (int style : {-1, 5, 99}) EXPECT_EQ(TextButton::create(style, kSize, "X"), nullptr) << style;
    EXPECT_STREQ(TextButton::styleName(TextButton::kStyleBlack), "black");
    EXPECT_EQ(TextButton::styleName(5), nullptr);
}
