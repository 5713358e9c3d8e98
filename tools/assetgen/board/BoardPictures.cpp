// The board pieces: the four wooden blocks at rest and held, their shadows, the goal fish's
// water band, the 24 fish looks and their held outline, and the swimming fish frames.
#include "tools/assetgen/AssetRegistry.h"
#include "tools/assetgen/board/BoardArt.h"

#include <string>

namespace assetgen {

namespace {
const char* const kMain = "res/main.plist";
// Side of one board cell in pixels; the 1x2 block is therefore 112 by 224.
const int kCell = 112;
// Room on each side for the shadow's blur. It sizes the picture and is passed to drawBlockShadow,
// and the two must agree.
const int kShadowMargin = 18;
}  // namespace

void registerBoardPictures(AssetRegistry& registry) {
    struct Shape {
        const char* name;
        int cw, ch, tone;
    };
    const Shape shapes[] = {{"1x2", 1, 2, 0}, {"1x3", 1, 3, 1}, {"2x1", 2, 1, 2}, {"3x1", 3, 1, 3}};
    uint32_t seed = 11;
    for (const Shape& s : shapes) {
        const int w = s.cw * kCell, h = s.ch * kCell, tone = s.tone;
        const uint32_t sd = seed++;
        for (bool pressed : {false, true}) {
            // The rounded wood leaves a transparent rim: stored trimmed to the wood.
            Picture block{std::string(s.name) + (pressed ? "_click.png" : "_nor.png"), kMain, w, h,
                          [=](cairo_t* cr) { board::drawBlock(cr, w, h, tone, sd, pressed); }};
            block.trim = true;
            registry.addPicture(std::move(block));
        }
        // A shadow fades out before its margin ends: stored trimmed to what it darkens.
        Picture shadow{std::string("shadow_") + s.name + ".png", kMain, w + 2 * kShadowMargin,
                       h + 2 * kShadowMargin,
                       [=](cairo_t* cr) { board::drawBlockShadow(cr, w, h, kShadowMargin); }};
        shadow.trim = true;
        registry.addPicture(std::move(shadow));
    }
    registry.addPicture(
        {"T_water_nor.png", kMain, 224, 44, [](cairo_t* cr) { board::drawFishWater(cr, 224, 44, false); }});
    registry.addPicture(
        {"T_water_click.png", kMain, 224, 44, [](cairo_t* cr) { board::drawFishWater(cr, 224, 44, true); }});
    for (int i = 0; i < 24; ++i) {
        registry.addPicture({"res/T" + std::to_string(i + 1) + ".png", "", 224, 112,
                             [=](cairo_t* cr) { board::drawGoalFish(cr, i); }});
    }
    registry.addPicture({"res/T_click.png", "", 224, 112, [](cairo_t* cr) { board::drawGoalFishHeld(cr); }});
    const char* formats[] = {"fish_", "fish_blue_", "fish_golden_", "fish_shadow_"};
    const int colours[] = {0, 1, 2, -1};
    for (int k = 0; k < 4; ++k) {
        for (int f = 0; f < 3; ++f) {
            const int colour = colours[k];
            registry.addPicture({std::string(formats[k]) + std::to_string(f + 1) + ".png", kMain, 48, 110,
                                 [=](cairo_t* cr) { board::drawSwimmingFish(cr, 48, 110, colour, f); }});
        }
    }
}

}  // namespace assetgen
