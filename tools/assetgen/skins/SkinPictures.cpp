// Registers every picture of the ten skins: the backgrounds, each skin's sheet frames, the
// night vignette and the shop previews.
#include "tools/assetgen/AssetRegistry.h"
#include "tools/assetgen/skins/SkinScenery.h"

namespace assetgen {

namespace skins {

// Builds a fresh list on each call, so registration can move pictures out of its copy while the
// preview asks for another. An unknown skin gives an empty list.
std::vector<Piece> sceneryOf(int skin) {
    switch (skin) {
        case 0:
            return lotusScenery(false);
        case 1:
            return lotusScenery(true);
        case 2:
        case 3:
        case 4:
            return stoneScenery(skin);
        case 5:
        case 6:
        case 7:
            return cornerScenery(skin);
        case 8:
        case 9:
            return ornamentScenery(skin);
        default:
            return {};
    }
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
        for (Piece& p : sceneryOf(skin)) {
            // The scenery lies around the screen's edges with wide transparent areas: stored
            // trimmed and drawn as pieces. The winter band is stretched by a nine-slice sprite,
            // which draws its whole stored rectangle, so it stays as drawn.
            p.picture.trim = p.picture.name != "menu_mask.png";
            registry.addPicture(std::move(p.picture));
        }
        registry.addPicture(previewPicture(skin));
    }
    for (Picture& p : skinFiles()) registry.addPicture(std::move(p));
}

}  // namespace assetgen
