// The pictures of the ten skins, per theme, as lists of pieces. Each piece is a registry
// picture plus where it sits on screen, so that the same drawing serves the sheet frame and the
// skin's shop preview (a small painting of the screen).
#pragma once

#include "tools/assetgen/AssetRegistry.h"

#include <vector>

namespace assetgen::skins {

constexpr int kSkinCount = 10;
constexpr double kBoxWidth = 1000;
constexpr double kBoxHeight = 1624;

// Where a piece sits on the screen: the point (fx, fy) of the piece (fractions of its size,
// y down) lies at the point (sx, sy) of the screen (fractions, y down). Pieces hidden from the
// shop preview have show = false.
struct Placement {
    double fx = 0.5, fy = 0.5;
    double sx = 0.5, sy = 0.5;
    bool show = true;
    double previewScale = 0;  // the piece's size in the preview; 0 = the usual reduction
};

struct Piece {
    Picture picture;
    Placement place;
};

// The sheet description of skin `skin` ("res/default.plist" …).
const char* skinSheet(int skin);
// The background file of skin `skin` ("res/bg_default.png" …).
const char* skinBackground(int skin);

// Paints the opaque background of `skin` over (0, 0)–(1000, 1624); `resolution` is the number
// of water samples per design unit.
void paintBackground(cairo_t* cr, int skin, double resolution);

// Scenery of the themes, in drawing order (back to front).
std::vector<Piece> lotusScenery(bool night);   // skins 0 and 1 (night adds lamps and trees)
std::vector<Piece> stoneScenery(int skin);     // skins 2, 3, 4
std::vector<Piece> cornerScenery(int skin);    // skins 5, 6, 7
std::vector<Piece> ornamentScenery(int skin);  // skins 8, 9
// All scenery pieces of a skin.
std::vector<Piece> sceneryOf(int skin);

// Standalone pictures that belong to one skin (the night vignette).
std::vector<Picture> skinFiles();

// The shop preview of `skin`: frame "shop/skin_<skin+1>.png".
Picture previewPicture(int skin);
constexpr int kPreviewWidth = 312;
constexpr int kPreviewHeight = 232;

}  // namespace assetgen::skins
