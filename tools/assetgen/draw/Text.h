// Text for the generated pictures: Pango layouts in one pinned font file (a CJK-capable face,
// loaded through a private fontconfig so the machine's own fonts never change the output),
// with fixed rendering options (grey antialiasing, no hinting). Thread-safe: every thread gets
// its own font map over the shared font configuration.
#pragma once

#include "tools/assetgen/draw/Paint.h"

#include <string>

namespace assetgen::draw {

// Pins the font file used by every text. Call once before drawing (the generator does); with
// no call the default Debian path of the WenQuanYi Micro Hei face is used. Answers false when
// the file cannot be loaded.
bool setFontFile(const std::string& path);
const std::string& fontFile();

enum class Align { Left, Center, Right };

struct TextStyle {
    double size = 32;  // pixel size of the em box
    Rgba color{1, 1, 1, 1};
    double weight = 0;   // extra stroke around the glyphs in units (the face has one weight)
    double outline = 0;  // width of an outline drawn under the glyphs (0 = none)
    Rgba outlineColor{0, 0, 0, 1};
    double shadowDx = 0, shadowDy = 0;  // a hard drop shadow (0, 0 = none)
    Rgba shadowColor{0, 0, 0, 0.25};
    double letterSpacing = 0;  // extra units between characters
    double wrapWidth = 0;      // > 0: wrap lines at this width
    Align align = Align::Center;
};

struct TextBox {
    double width = 0, height = 0;  // ink extents (what is painted), weight and outline included
    double inkX = 0, inkY = 0;     // ink's top-left relative to the layout origin
    int unknownGlyphs = 0;         // characters the font cannot show (drawn as boxes)
};

TextBox measureText(const std::string& utf8, const TextStyle& style);

// Draws the text with the centre of its ink box at (cx, cy). Returns the measured box.
TextBox drawText(cairo_t* cr, const std::string& utf8, const TextStyle& style, double cx, double cy);

// The largest size ≤ style.size at which the text's ink fits maxWidth × maxHeight.
double fitTextSize(const std::string& utf8, const TextStyle& style, double maxWidth, double maxHeight);

// Number of texts drawn so far whose characters the font could not show. The generator fails
// when this is not 0 at the end.
int missingGlyphTexts();

}  // namespace assetgen::draw
