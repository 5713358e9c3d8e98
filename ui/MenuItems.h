#pragma once
// Picture menu items of sprite frames: the plain two-picture button of the button bars, and
// stretchable items whose normal and pressed pictures are nine-slice sprites sized to the
// item's size, optionally with a system-font caption centred on it. Items are autoreleased
// (owned by the menu they are added to); null, with a log line, when a needed frame is
// missing. Game thread only.

#include <string>

#include "platform/base/Types.h"
#include "platform/ui/MenuItem.h"

namespace pf {
class MenuItemSprite;
}

// The frames normalFrame / pressedFrame as a button with that tag; null when the normal frame
// is missing (a missing pressed frame leaves the button without a pressed look).
pf::MenuItem* createFrameMenuItem(const std::string& normalFrame, const std::string& pressedFrame, int tag,
                                  const pf::MenuItem::Callback& callback);

// The frames normalFrame and pressedFrame, cut with capInsets and stretched to size.
pf::MenuItemSprite* createScale9MenuItem(const std::string& normalFrame, const std::string& pressedFrame,
                                         const pf::Rect& capInsets, const pf::Size& size,
                                         const pf::MenuItem::Callback& callback);
// The frames baseName + "_nor.png" / "_click.png", with caption at fontSize.
pf::MenuItemSprite* createScale9MenuItem(const std::string& baseName, const pf::Rect& capInsets,
                                         const pf::Size& size, const std::string& caption, float fontSize,
                                         const pf::MenuItem::Callback& callback);
