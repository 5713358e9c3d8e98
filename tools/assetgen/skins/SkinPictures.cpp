// Registers every picture of the ten skins: the backgrounds, each skin's sheet frames, the
// ripple ring, the night vignette and the shop previews.
#include "tools/assetgen/AssetRegistry.h"
#include "tools/assetgen/skins/SkinArt.h"
#include "tools/assetgen/skins/SkinScenery.h"

#include <cmath>

namespace assetgen {

namespace skins {

std::vector<Piece> sceneryOf(int skin) {
    switch (skin) {
    case 0: return lotusScenery(false);
    case 1: return lotusScenery(true);
    case 2: case 3: case 4: return stoneScenery(skin);
    case 5: case 6: case 7: return cornerScenery(skin);
    case 8: case 9: return ornamentScenery(skin);
    default: return {};
    }
}

Picture ringPicture(int skin) {
    using namespace skinart;
    Rgb c = hex(0xFFFFFF);
    if (skin == 1) c = hex(0xA8F0EE);
    if (skin == 9) c = hex(0xF7D27E);
    if (skin == 3) c = hex(0xFFE7C2);
    Picture pic;
    pic.name = "r.png";
    pic.sheet = skinSheet(skin);
    pic.width = 120;
    pic.height = 120;
    pic.draw = [c](cairo_t* cr) {
        // A thin bright crest with a soft shoulder inside, so the ring reads at every scale.
        for (int k = 0; k < 6; ++k) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 60, 60, 55 - k * 1.6, 0, 2 * 3.14159265358979323846);
            setColor(cr, c, k == 0 ? 0.85 : 0.22 - k * 0.03);
            cairo_set_line_width(cr, k == 0 ? 3.0 : 2.0);
            cairo_stroke(cr);
        }
    };
    return pic;
}

}  // namespace skins

void registerSkinPictures(AssetRegistry& registry) {
    using namespace skins;
    for (int skin = 0; skin < kSkinCount; ++skin) {
        Picture bg;
        bg.name = skinBackground(skin);
        bg.width = int(kBoxWidth);
        bg.height = int(kBoxHeight);
        bg.jpeg = skin == 9;
        bg.draw = [skin](cairo_t* cr) { paintBackground(cr, skin, 0.5); };
        registry.addPicture(std::move(bg));
        for (Piece& p : sceneryOf(skin)) registry.addPicture(std::move(p.picture));
        // Skin 7's rain rings take the place of the ripple burst.
        if (skin != 7) registry.addPicture(ringPicture(skin));
        registry.addPicture(previewPicture(skin));
    }
    for (Picture& p : skinFiles()) registry.addPicture(std::move(p));
}

}  // namespace assetgen
