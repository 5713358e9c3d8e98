/*
 * Exercises a button built from an optional icon and an optional caption: how an icon name turns
 * into picture frames, what a press shows, and how the button sizes itself around its parts.
 * Layout tests read the sizes straight after each change without stepping a frame, so a setter has
 * to redo the layout before it returns. The press test works on a button in the scene through real
 * touches.
 */
#include "ui/KovButton.h"

#include "platform/base/RefPtr.h"
#include "platform/nodes/DrawNode.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Scene.h"
#include "tests/ui/UiTestEnv.h"

using KovButtonTest = UiTest;

namespace {
// Compares with the frame held in the cache under that name, so the picture has to be loaded
// before this is asked.
bool shows(const pf::Sprite* sprite, const std::string& frame) {
    return sprite->isFrameDisplayed(pf::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
}
}  // namespace

TEST_F(KovButtonTest, IconNamesGiveOneOrTwoFrames) {
    const struct {
        // A name without an extension is a base for two frames: "btn/close" gives
        // "btn/close_nor.png" and "btn/close_click.png". A name ending in .png is used as it is,
        // and the pressed name stays empty.
        std::string name, normal, pressed;
    } cases[] = {
        {"btn/close", "btn/close_nor.png", "btn/close_click.png"},
        {"dialog_bg.png", "dialog_bg.png", ""},
        {"icon_smile.png", "icon_smile.png", ""},
    };
    for (const auto& c : cases) {
        pf::RefPtr<KovButton> button(KovButton::create(c.name));
        ASSERT_TRUE(button) << c.name;
        EXPECT_EQ(button->getNormalFrame(), c.normal);
        EXPECT_EQ(button->getPressedFrame(), c.pressed);
        ASSERT_TRUE(button->getIcon());
        EXPECT_TRUE(shows(button->getIcon(), c.normal));
        EXPECT_EQ(button->getContentSize(), button->getIcon()->getContentSize())
            << "icon only: the icon's size";
    }
}

TEST_F(KovButtonTest, PressShowsThePressedFrameOrDims) {
    const struct {
        const char* name;
        // Without a pressed frame the icon keeps its picture and the button's opacity drops to 102
        // instead.
        bool dims;
    } cases[] = {{"btn/close", false}, {"icon_smile.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is the parent and keeps the button alive, so the pointer must not be used
        // after removeFromParent at the end of the round.
        KovButton* button = make<KovButton>(scene(), c.name);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->getParent(), scene());
        button->setPosition(centre());
        int clicks = 0;
        button->addClickEventListener([&clicks](pf::Ref*) { ++clicks; });
        h().step();

        h().touchBegin(centre());
        EXPECT_EQ(button->getOpacity(), c.dims ? 102 : 255);
        EXPECT_TRUE(shows(button->getIcon(), c.dims ? c.name : "btn/close_click.png"));
        h().touchEnd(centre());
        EXPECT_EQ(button->getOpacity(), 255);
        EXPECT_TRUE(shows(button->getIcon(), button->getNormalFrame()));
        EXPECT_EQ(clicks, 1);
        button->removeFromParent();
    }
    EXPECT_EQ(backTouches(), 0) << "the button swallows its touches";
}

TEST_F(KovButtonTest, CaptionLayoutWithAndWithoutUnderline) {
    pf::RefPtr<KovButton> button(KovButton::create());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getContentSize(), pf::Size(0, 0));
    button->setText("MORE");
    pf::Label* label = button->getLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getSystemFontSize(), 36);
    // Copied before the underline and the smaller font come in, as the measure for the checks that
    // follow.
    const pf::Size labelSize = label->getContentSize();
    EXPECT_EQ(button->getContentSize(), labelSize) << "a caption alone: exactly the label";
    EXPECT_EQ(label->getPosition(), pf::Vec2(labelSize.width / 2, labelSize.height / 2));

    button->setTextColor(pf::Color4B(255, 0, 0, 255));
    button->enableUnderline();
    button->enableUnderline();  // once
    // The underline adds 12 to the height and lifts the label by 8. A label 40 high gives a button
    // 52 high with the label's middle at 20 + 8 = 28; counting the second call too would give 64.
    EXPECT_EQ(button->getContentSize(), pf::Size(labelSize.width, labelSize.height + 12));
    EXPECT_EQ(label->getPosition(), pf::Vec2(labelSize.width / 2, labelSize.height / 2 + 8));
    ASSERT_TRUE(button->getUnderline());
    const auto& tris = button->getUnderline()->getTriangles();
    ASSERT_FALSE(tris.empty());
    // The range starts inside out so that the first vertex sets both ends. The line has to span
    // the label from 0 to its full width, with 1.5 to spare at either end.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : tris) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        // The colour was set before the underline was enabled, so the line must have taken it over
        // from the caption.
        EXPECT_EQ(v.r, 255);
        EXPECT_EQ(v.g, 0);
    }
    EXPECT_NEAR(minX, 0, 1.5f);
    EXPECT_NEAR(maxX, labelSize.width, 1.5f);

    button->setFontSize(20);
    EXPECT_LT(button->getContentSize().width, labelSize.width);
}

TEST_F(KovButtonTest, IconAboveCaption) {
    pf::RefPtr<KovButton> button(KovButton::create("btn/close"));
    button->setText("A very long caption");
    const pf::Size icon = button->getIcon()->getContentSize();
    const pf::Size label = button->getLabel()->getContentSize();
    // The button is as wide as its wider part. This makes sure that is the caption, or the width
    // expected below would be wrong.
    ASSERT_GT(label.width, icon.width);
    const pf::Size size = button->getContentSize();
    // The parts are stacked with a gap of 16. An icon 60 high over a label 40 high gives 60 + 40 +
    // 16 = 116, with the icon's middle at 116 - 30 = 86.
    EXPECT_EQ(size, pf::Size(label.width, icon.height + label.height + 16));
    EXPECT_EQ(button->getIcon()->getPosition(), pf::Vec2(size.width / 2, size.height - icon.height / 2));

    // The scale goes on before setIcon, whose layout then has to count it: an icon 60 high at
    // scale 2 takes up 120.
    button->getIcon()->setScale(2);
    button->setIcon("btn/home");  // the same sprite, another frame; scaled sizes count
    EXPECT_EQ(button->getContentSize().height,
              button->getIcon()->getContentSize().height * 2 + label.height + 16);
}
