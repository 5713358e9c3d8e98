// assetgen: draws every picture, sprite sheet and character-map font of the game, writes its
// particle descriptions and synthesises its sounds into the asset folder.
//
//   assetgen [--contact DIR] [--font FILE] [--jobs N] [--strict] OUTDIR
//   assetgen --contact DIR            (review pictures only, nothing else written)
#include "tools/assetgen/gen/Generator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    assetgen::GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* flag) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "assetgen: %s needs a value\n", flag);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--contact") options.contactDir = value("--contact");
        else if (arg == "--font") options.fontFile = value("--font");
        else if (arg == "--jobs") options.threads = std::atoi(value("--jobs").c_str());
        else if (arg == "--strict") options.strict = true;
        else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "usage: assetgen [--contact DIR] [--font FILE] [--jobs N] [--strict] OUTDIR\n");
            return 2;
        } else options.outDir = arg;
    }
    if (options.outDir.empty() && options.contactDir.empty()) {
        std::fprintf(stderr, "usage: assetgen [--contact DIR] [--font FILE] [--jobs N] [--strict] OUTDIR\n");
        return 2;
    }
    return assetgen::Generator(options).run();
}
