/*
 * Builds picture buttons from sprite frames at three levels: a plain two-frame item, a stretched
 * nine-slice item, and a stretched item with a caption. The captioned form derives its two frame
 * names and hands them to the stretched form, which makes both pictures through one helper. A null
 * from a lower level is passed up, so callers test the result before using it.
 */
#include "ui/MenuItems.h"

#include "platform/base/Log.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/ui/MenuItemImage.h"
#include "platform/ui/MenuItemSprite.h"

namespace {

// Gives null when the frame cannot be made into a sprite; the caller does the logging.
pf::Scale9Sprite* stretched(const std::string& frame, const pf::Rect& capInsets, const pf::Size& size) {
    pf::Scale9Sprite* sprite = pf::Scale9Sprite::createWithSpriteFrameName(frame, capInsets);
    if (sprite) sprite->setContentSize(size);
    return sprite;
}

}  // namespace

pf::MenuItem* createFrameMenuItem(const std::string& normalFrame, const std::string& pressedFrame, int tag,
                                  const pf::MenuItem::Callback& callback) {
    pf::MenuItemImage* item =
        pf::MenuItemImage::createWithFrameNames(normalFrame, pressedFrame, "", callback);
    if (!item) {
        pf::log("createFrameMenuItem: missing frame %s", normalFrame.c_str());
        return nullptr;
    }
    item->setTag(tag);
    return item;
}

pf::MenuItemSprite* createScale9MenuItem(const std::string& normalFrame, const std::string& pressedFrame,
                                         const pf::Rect& capInsets, const pf::Size& size,
                                         const pf::MenuItem::Callback& callback) {
    pf::Scale9Sprite* normal = stretched(normalFrame, capInsets, size);
    pf::Scale9Sprite* pressed = stretched(pressedFrame, capInsets, size);
    if (!normal || !pressed) {
        pf::log("createScale9MenuItem: missing frame %s or %s", normalFrame.c_str(), pressedFrame.c_str());
        return nullptr;
    }
    return pf::MenuItemSprite::create(normal, pressed, callback);
}

pf::MenuItemSprite* createScale9MenuItem(const std::string& baseName, const pf::Rect& capInsets,
                                         const pf::Size& size, const std::string& caption, float fontSize,
                                         const pf::MenuItem::Callback& callback) {
    // The base name "btn_green" asks for "btn_green_nor.png" and "btn_green_click.png".
    pf::MenuItemSprite* item =
        createScale9MenuItem(baseName + "_nor.png", baseName + "_click.png", capInsets, size, callback);
    if (!item) return nullptr;
    pf::Label* label = pf::Label::createWithSystemFont(caption, "", fontSize);
    // A label that cannot be made is no failure: the item is returned without a caption.
    if (label) {
        // Measured from the item's corner, so a 486 by 114 item has its caption at (243, 57).
        label->setPosition(size.width / 2, size.height / 2);
        item->addChild(label, 1);
    }
    return item;
}
