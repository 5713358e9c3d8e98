// The one list of every asset the game loads by name: files of the asset folder (pictures,
// character-map fonts, sprite sheets, particle descriptions, sounds, level files) and the
// frames inside the sprite sheets, each with the sheet it must be in and the size the game
// relies on where it relies on one. The generator checks its output against this list, and
// the tests check the built asset folder against it; game code takes its names from the same
// texts. Plain data, no drawing: the library `lumo_asset_names` links with anything.
//
// Sheet rules the list encodes (who loads what, and when):
// - at the title screen, once: "res/main.plist", the current skin's sheet, "res/splash.plist",
//   "res/shop.plist", and "res/cn.plist" (Simplified Chinese), "res/tw.plist" (Traditional
//   Chinese) or "res/en.plist" (all others);
// - then one title-screen sheet ("res/titlescreen_cn.plist" for both Chinese, else
//   "res/titlescreen_en.plist") after main and splash: it holds copies of exactly the frames
//   of those two that the title draws, under the same names, so its frames are the ones the
//   names find and main's and splash's pictures wait until another screen draws them;
// - "res/setting.plist" when the settings panel, the quit dialog or the shop opens;
// - "res/about.plist" when the About page opens.
// A frame name is unique among the sheets loaded together. Sheets that are never loaded
// together may hold frames of the same name with different pictures: the ten skin sheets
// (their scenery) and the three language sheets (pictures with words in them). A title-screen
// sheet's frames are the same pictures as main's and splash's of their names.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

enum class AssetKind {
    Frame,     // a frame of `sheet`
    File,      // a picture file (PNG or JPEG) of its own
    CharMap,   // a character-map font: a PNG of `glyphs` cells of width × height in one row
    Sheet,     // a sprite-sheet description (its texture is the PNG of the same base name)
    Particle,  // a particle description plist
    Sound,     // an MP3
    Data,      // a binary data file (levels and solutions)
};

struct AssetName {
    std::string name;  // frame name ("1x2_nor.png") or path in the asset folder ("res/T1.png")
    AssetKind kind = AssetKind::File;
    std::string sheet;  // Frame: the sheet plist that holds it; empty otherwise
    int width = 0;      // required size in pixels (CharMap: one cell); 0 = not relied on
    int height = 0;
    char firstChar = 0;  // CharMap: character of the first cell
    int glyphs = 0;      // CharMap: cells the game needs (at least)
    std::string maker;   // the unit that makes it: board, interface, skins, particles, sounds, levels
};

// Every name, in a fixed order (grouped by maker and sheet).
const std::vector<AssetName>& assetNames();

// The sheets, in the order the title screen loads the common ones.
const std::vector<std::string>& commonSheets();       // main, splash, shop, cn, tw, en, setting, about
const std::vector<std::string>& titleScreenSheets();  // en, cn: copies of the title's frames
const std::vector<std::string>& skinSheets();         // index 0–9, the skins' own sheets
const std::vector<std::string>& skinBackgrounds();    // index 0–9

// Names of the patterns the game fills in, for code that builds them.
std::string fishPicture(int index);  // "res/T%d.png" with index + 1
std::string skinPreview(int index);  // "shop/skin_%d.png" with index + 1

}  // namespace assetgen
