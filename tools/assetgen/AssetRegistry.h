// The list of everything the asset generator makes, filled by the drawing and synthesis
// units before anything is written. The generator then packs the pictures into their
// sheets, writes standalone files, and checks the result against the names the game loads.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// One picture. One pixel is one design unit.
struct Picture {
    std::string name;   // frame name ("1x2_nor.png") when in a sheet, else the file path ("res/T1.png")
    std::string sheet;  // sheet plist path ("res/main.plist"); empty = a file of its own at `name`
    int width = 0;
    int height = 0;
    // Draws the picture on a cleared ARGB32 surface of width × height (top-left origin, y down).
    std::function<void(cairo_t*)> draw;
    bool jpeg = false;  // a standalone file saved as JPEG without alpha (backgrounds)
    // A sheet frame stored trimmed to its visible pixels and drawn as pieces around them
    // (large pictures with wide transparent areas: scenery, shadows); see gen/FrameShape.h.
    bool trim = false;
};

// A ready-made file (particle descriptions, sounds): written as given.
struct File {
    std::string path;                   // relative to the asset folder ("res/snow.plist", "sfx/move.mp3")
    std::function<std::string()> make;  // produces the bytes; called once
};

class AssetRegistry {
public:
    void addPicture(Picture picture) { pictures_.push_back(std::move(picture)); }
    void addFile(File file) { files_.push_back(std::move(file)); }

    const std::vector<Picture>& pictures() const { return pictures_; }
    const std::vector<File>& files() const { return files_; }

private:
    std::vector<Picture> pictures_;
    std::vector<File> files_;
};

// Each unit registers its own part of the assets.
void registerBoardPictures(AssetRegistry& registry);      // blocks, shadows, fish, board pieces
void registerInterfacePictures(AssetRegistry& registry);  // buttons, dialogs, texts, fonts, shop, settings
void registerSkinPictures(AssetRegistry& registry);       // the ten skins: backgrounds, scenery, previews
void registerParticles(AssetRegistry& registry);          // particle descriptions and their pictures
void registerSounds(AssetRegistry& registry);             // effects and music (MP3)

}  // namespace assetgen
