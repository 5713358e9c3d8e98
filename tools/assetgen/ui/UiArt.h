// Drawing of the interface pictures: white glyphs, round and rounded buttons with a pressed
// variant, flat nine-slice panels and buttons, text pictures and character-map fonts.
#pragma once

#include "tools/assetgen/AssetRegistry.h"
#include "tools/assetgen/draw/Paint.h"
#include "tools/assetgen/draw/Text.h"

#include <functional>
#include <string>

namespace assetgen::ui {

using Glyph = std::function<void(cairo_t*, double cx, double cy, double r, const draw::Rgba& c)>;

// The interface palette.
namespace palette {
extern const draw::Rgba teal, teal2, orange, red, blue, green, gray, black, gold, ink, cream;
}

// Glyphs in a circle of radius r around (cx, cy), filled/stroked with c.
namespace glyph {
void menu(cairo_t*, double, double, double, const draw::Rgba&);
void replay(cairo_t*, double, double, double, const draw::Rgba&);
void hint(cairo_t*, double, double, double, const draw::Rgba&);
void undo(cairo_t*, double, double, double, const draw::Rgba&);
void close(cairo_t*, double, double, double, const draw::Rgba&);
void home(cairo_t*, double, double, double, const draw::Rgba&);
void levels(cairo_t*, double, double, double, const draw::Rgba&);
void skin(cairo_t*, double, double, double, const draw::Rgba&);
void gear(cairo_t*, double, double, double, const draw::Rgba&);
void next(cairo_t*, double, double, double, const draw::Rgba&);
void play(cairo_t*, double, double, double, const draw::Rgba&);
void back(cairo_t*, double, double, double, const draw::Rgba&);
void video(cairo_t*, double, double, double, const draw::Rgba&);
void help(cairo_t*, double, double, double, const draw::Rgba&);
void info(cairo_t*, double, double, double, const draw::Rgba&);
void mail(cairo_t*, double, double, double, const draw::Rgba&);
void speaker(cairo_t*, double, double, double, const draw::Rgba&, bool on);
void note(cairo_t*, double, double, double, const draw::Rgba&, bool on);
void starGlyph(cairo_t*, double, double, double, const draw::Rgba&);
void check(cairo_t*, double, double, double, const draw::Rgba&);
void lock(cairo_t*, double, double, double, const draw::Rgba&);
void cart(cairo_t*, double, double, double, const draw::Rgba&);
void share(cairo_t*, double, double, double, const draw::Rgba&, const std::string& platform);
}  // namespace glyph

// A coin of radius r centred at (cx, cy).
void coin(cairo_t* cr, double cx, double cy, double r);
// A soft round drop shadow and a disc with a gentle top light; `pressed` darkens by 15 %.
void disc(cairo_t* cr, double cx, double cy, double r, const draw::Rgba& colour, bool pressed);
// A flat rounded button: body colour, darker bottom edge, optional pressed look.
void flatButton(cairo_t* cr, double x, double y, double w, double h, double radius, const draw::Rgba& colour,
                bool pressed, double edge = 6);
// A white rounded panel with a soft shadow inside the picture margin.
void panel(cairo_t* cr, double w, double h, double radius, double margin, const draw::Rgba& colour);

// Registers name_nor.png and name_click.png: a disc of colour with the glyph in white.
void addDiscButton(AssetRegistry& reg, const std::string& base, const std::string& sheet, int size,
                   const draw::Rgba& colour, const Glyph& g, double glyphScale = 0.5);
// A picture of the text alone, tight around the ink plus `pad`, in `style`.
void addTextPicture(AssetRegistry& reg, const std::string& name, const std::string& sheet,
                    const std::string& text, const draw::TextStyle& style, int pad, int minWidth = 0,
                    int minHeight = 0);
// A character-map font: cells of cw × ch from `first`, `count` glyphs, each centred.
void addCharMap(AssetRegistry& reg, const std::string& name, int cw, int ch, char first, int count,
                const draw::TextStyle& style);

// The bold display style of titles: white with a coloured rounded outline and a soft drop.
draw::TextStyle displayStyle(double size, const draw::Rgba& outline, const draw::Rgba& fill = {1, 1, 1, 1});

// Register groups (one unit each).
void registerButtons(AssetRegistry& reg);
void registerPanels(AssetRegistry& reg);
void registerTexts(AssetRegistry& reg);
void registerScreens(AssetRegistry& reg);

}  // namespace assetgen::ui
