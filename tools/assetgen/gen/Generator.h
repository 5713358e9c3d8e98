// Runs the whole asset generation: asks every drawing and synthesis unit for its part, draws
// the pictures on worker threads, packs the sheet frames into sprite sheets (texture PNG +
// plist), encodes the standalone pictures, makes the ready-made files, writes everything into
// the asset folder (a file whose bytes did not change is left untouched, other files of the
// folder are never removed) and compares the result with the list of names the game loads.
#pragma once

#include "tools/assetgen/AssetRegistry.h"

#include <cairo.h>

#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct GeneratorOptions {
    std::string outDir;      // the asset folder
    std::string contactDir;  // when not empty: write contact sheets there
    std::string fontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    int threads = 0;      // 0 = one per core, at most 8
    bool strict = false;  // names of the list that were not made count as errors
};

class Generator {
public:
    explicit Generator(GeneratorOptions options) : options_(std::move(options)) {}
    ~Generator();

    // Answers the process exit code (0 = success). Prints problems and the summary line.
    int run();

private:
    struct Rendered {
        const Picture* picture = nullptr;
        cairo_surface_t* surface = nullptr;
    };
    struct SheetFrame {
        std::string name;
        int x, y;  // where its stored part lies on the texture
        int w, h;  // the picture's size (a trimmed frame stores less)
    };

    // Adds the title-screen sheets' frames: copies of the pictures of main and splash that the
    // list of names places in them.
    void copyTitleScreenFrames();
    bool validate();
    void renderAll();
    bool packSheets();
    bool writeFiles();
    int checkNames();
    bool writeOutput(const std::string& relPath, const std::string& bytes);
    void writeContactSheets();

    GeneratorOptions options_;
    AssetRegistry registry_;
    std::vector<Rendered> rendered_;
    std::map<std::string, std::vector<SheetFrame>> sheetFrames_;  // sheet → frames placed
    std::map<std::string, std::pair<int, int>> fileSizes_;        // standalone picture → size
    std::vector<std::string> errors_;
    int written_ = 0, unchanged_ = 0;
};

}  // namespace assetgen
