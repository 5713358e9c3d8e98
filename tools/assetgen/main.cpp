// assetgen: draws every picture, sprite sheet and character-map font of the game, writes its
// particle descriptions and synthesises its sounds into the asset folder.
//
//   assetgen [--contact DIR] [--font FILE] [--jobs N] [--strict] OUTDIR
//   assetgen --contact DIR            (review pictures only, nothing else written)
//   assetgen --help
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "tools/assetgen/gen/Generator.h"

namespace {

// The table of the tool's flags, bound to `o`.
void describe(CLI::App& app, assetgen::GeneratorOptions& o, bool& help) {
    app.name("assetgen");
    app.description(
        "Draws every picture, sprite sheet and character-map font of the game, writes its\n"
        "particle descriptions and synthesises its sounds into OUTDIR.");
    app.set_help_flag();
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("OUTDIR", o.outDir, "the asset folder (not needed with --contact alone)")->type_name("");
    app.add_option("--contact", o.contactDir, "write review pictures (contact sheets) of every asset there")
        ->type_name("DIR");
    app.add_option("--font", o.fontFile, "the font every text is drawn with (default " + o.fontFile + ")")
        ->type_name("FILE");
    app.add_option("--jobs", "worker threads (default 0: one per core, at most 8)")
        ->type_name("N")
        ->check(CLI::Validator(
            [&o](std::string& value) {
                char* end = nullptr;
                const long v = std::strtol(value.c_str(), &end, 10);
                if (end == value.c_str() || *end != '\0' || v < 0 || v > std::numeric_limits<int>::max())
                    return "wants a count of threads (got \"" + value + "\")";
                o.threads = static_cast<int>(v);
                return std::string();
            },
            ""));
    app.add_flag("--strict", o.strict, "names of the list that were not made count as errors");
    app.add_flag("-h,--help", help, "this text");
}

}  // namespace

int main(int argc, char** argv) {
    assetgen::GeneratorOptions options;
    bool help = false;
    CLI::App app;
    describe(app, options, help);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "assetgen: %s\n%s", e.what(), app.help().c_str());
        return 2;
    }
    if (help) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    }
    if (options.outDir.empty() && options.contactDir.empty()) {
        std::fprintf(stderr, "assetgen: an OUTDIR or --contact DIR is needed\n%s", app.help().c_str());
        return 2;
    }
    return assetgen::Generator(options).run();
}
