/*
 * Checks a helper that builds menu items from stretched pictures. One form takes the names of both
 * frames, the other takes a base name and adds a caption. Either returns null when a frame cannot
 * be found, so a caller has to test the result before using it.
 */
#include "ui/MenuItems.h"

#include "platform/base/RefPtr.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/ui/MenuItemSprite.h"
#include "tests/ui/UiTestEnv.h"

using MenuItemsTest = UiTest;

namespace {
// Nine-part scaling stretches only the part marked here, 6 x 6 starting 25 in from the edge, so
// the corners keep their shape at 486 x 114.
const pf::Rect kInsets(25, 25, 6, 6);
const pf::Size kSize(486, 114);
}  // namespace

TEST_F(MenuItemsTest, StretchedPicturesOfBothFrames) {
    int calls = 0;
    pf::RefPtr<pf::MenuItemSprite> item(createScale9MenuItem(
        "btn_gray_nor.png", "btn_gray_click.png", kInsets, kSize, [&calls](pf::Ref*) { ++calls; }));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getContentSize(), kSize);
    const struct {
        pf::Node* image;
        const char* frame;
    } cases[] = {{item->getNormalImage(), "btn_gray_nor.png"},
                 {item->getSelectedImage(), "btn_gray_click.png"}};
    for (const auto& c : cases) {
        // The cast gives null for a plain sprite, so the assertion also proves that the picture is
        // of the stretching kind.
        auto* sprite = dynamic_cast<pf::Scale9Sprite*>(c.image);
        ASSERT_TRUE(sprite) << c.frame;
        EXPECT_EQ(sprite->getSpriteFrame()->getName(), c.frame);
        EXPECT_EQ(sprite->getCapInsets(), kInsets);
        EXPECT_EQ(sprite->getContentSize(), kSize);
    }
    // Activates the item directly, with no menu or touch, to show that the callback is wired to
    // the item itself.
    item->activate();
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuItemsTest, BaseNameFormAddsACentredCaption) {
    // The base name is completed to "btn_green_nor.png" and "btn_green_click.png".
    pf::RefPtr<pf::MenuItemSprite> item(createScale9MenuItem("btn_green", kInsets, kSize, "NO", 32, nullptr));
    ASSERT_TRUE(item);
    EXPECT_EQ(dynamic_cast<pf::Scale9Sprite*>(item->getNormalImage())->getSpriteFrame()->getName(),
              "btn_green_nor.png");
    EXPECT_EQ(dynamic_cast<pf::Scale9Sprite*>(item->getSelectedImage())->getSpriteFrame()->getName(),
              "btn_green_click.png");
    pf::Label* caption = nullptr;
    for (pf::Node* child : item->getChildren())
        if (auto* l = dynamic_cast<pf::Label*>(child)) caption = l;
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getString(), "NO");
    EXPECT_EQ(caption->getSystemFontSize(), 32);
    // The caption is a child of the item, so its centre is (243, 57) in the item's coordinates.
    EXPECT_EQ(caption->getPosition(), pf::Vec2(kSize.width / 2, kSize.height / 2));
}

TEST_F(MenuItemsTest, MissingFramesGiveNoItem) {
    // Here neither derived name exists. In the next call the normal frame does, and the missing
    // pressed one alone is enough for null.
    EXPECT_EQ(createScale9MenuItem("no_such", kInsets, kSize, "X", 32, nullptr), nullptr);
    EXPECT_EQ(createScale9MenuItem("btn_green_nor.png", "missing.png", kInsets, kSize, nullptr), nullptr);
}
