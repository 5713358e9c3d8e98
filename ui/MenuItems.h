#pragma once
// Stretchable picture menu items: a menu item whose normal and pressed pictures are nine-slice
// sprites of sprite frames, both sized to the item's size, optionally with a system-font
// caption centred on it. The item is autoreleased (owned by the menu it is added to); null,
// with a log line, when a frame is missing. Game thread only.

#include <string>

#include "platform/base/Types.h"
#include "platform/ui/MenuItem.h"

namespace pf {
class MenuItemSprite;
}

// The frames normalFrame and pressedFrame, cut with capInsets and stretched to size.
pf::MenuItemSprite* createScale9MenuItem(const std::string& normalFrame, const std::string& pressedFrame,
                                         const pf::Rect& capInsets, const pf::Size& size,
                                         const pf::MenuItem::Callback& callback);
// The frames baseName + "_nor.png" / "_click.png", with caption at fontSize.
pf::MenuItemSprite* createScale9MenuItem(const std::string& baseName, const pf::Rect& capInsets,
                                         const pf::Size& size, const std::string& caption, float fontSize,
                                         const pf::MenuItem::Callback& callback);
