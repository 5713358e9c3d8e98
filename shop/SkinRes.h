#pragma once
// One skin of the catalogue: its display name, the sprite sheet and background picture of
// the theme, the board frame colours, the colour of scene fades and the colours of the band
// at the bottom of share pictures. A plain record, copied by value.

#include <string>

#include "platform/base/Color.h"

struct SkinRes {
    std::string name;         // display name (Chinese, UTF-8)
    std::string plist;        // sprite-sheet description of the theme
    std::string background;   // picture under the water surface
    pf::Color4F borderColor;  // inner frame lines around the board
    pf::Color4F outerBorderColor;
    pf::Color3B fadeColor;       // scene-change fades and full-screen flashes
    pf::Color4B shareLineColor;  // the line on top of the share band
    pf::Color4B shareBandColor;  // the band at the bottom of share pictures
};
