/*
 * Paints coins, discs, rounded buttons and panels with cairo, and registers pictures made from
 * them. The shape functions draw straight onto the given context, back to front: shadow or darker
 * edge, then body, then highlight. The add functions fix a picture's name and size at once and
 * give the registry a closure that paints it. These closures capture by value, so they hold their
 * own copies of the colours, styles and texts and can run after the caller's arguments are gone.
 */
#include "tools/assetgen/ui/UiArt.h"

#include <algorithm>
#include <cmath>

namespace assetgen::ui {

using namespace draw;

namespace palette {
const Rgba teal = hex(0x2BB5A5);
const Rgba teal2 = hex(0x1F8F84);
const Rgba orange = hex(0xF5A524);
const Rgba red = hex(0xEA5A47);
const Rgba blue = hex(0x3D8FD6);
const Rgba green = hex(0x49BE6A);
const Rgba gray = hex(0xA3ABB2);
const Rgba black = hex(0x3B4046);
const Rgba gold = hex(0xF6C445);
const Rgba ink = hex(0x333333);
const Rgba cream = hex(0xFFF8EC);
}  // namespace palette

void coin(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy + r * 0.08, r);
    fill(cr, hex(0xC7831B));
    circle(cr, cx, cy, r);
    radialSource(cr, cx - r * 0.3, cy - r * 0.35, r * 1.4,
                 {{0, hex(0xFFE98A)}, {0.6, hex(0xF7C23B)}, {1, hex(0xE59E22)}});
    cairo_fill(cr);
    circle(cr, cx, cy, r * 0.74);
    stroke(cr, withAlpha(hex(0xC98218), 0.8), std::max(1.0, r * 0.08));
    // A little fish mark on the face.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The mark is drawn in units where the coin's radius is 20, so it spans -11 to 9 for every r.
    // Body and tail form one path filled once, so the translucent colour is not laid twice where
    // they overlap.
    cairo_scale(cr, r / 20.0, r / 20.0);
    cairo_new_path(cr);
    cairo_move_to(cr, 9, 0);
    cairo_curve_to(cr, 5, -6, -3, -6, -6, 0);
    cairo_curve_to(cr, -3, 6, 5, 6, 9, 0);
    cairo_close_path(cr);
    cairo_move_to(cr, -5, 0);
    cairo_line_to(cr, -11, -5);
    cairo_line_to(cr, -11, 5);
    cairo_close_path(cr);
    fill(cr, withAlpha(hex(0xC98218), 0.9));
    cairo_restore(cr);
}

void disc(cairo_t* cr, double cx, double cy, double r, const Rgba& colour, bool pressed) {
    const Rgba c = pressed ? shade(colour, 0.85) : colour;
    const double drop = pressed ? 2 : 4;
    const int size = static_cast<int>(std::ceil((cx + r) + 8));
    softShadow(cr, size, size + 8, 0, drop, 4, Rgba{0, 0, 0, 0.28}, [&](cairo_t* m) {
        circle(m, cx, cy, r);
        cairo_fill(m);
    });
    circle(cr, cx, cy + (pressed ? 1 : 0), r);
    linearSource(cr, 0, cy - r, 0, cy + r, {{0, lighten(c, 0.12)}, {1, shade(c, 0.92)}});
    cairo_fill(cr);
    // A soft rim light at the top.
    cairo_new_path(cr);
    // Cairo's angles grow from the right towards the bottom, so 1.1 to 1.9 pi passes over the top.
    // At radius r - 2 the 2 wide line stays inside the disc's edge.
    cairo_arc(cr, cx, cy + (pressed ? 1 : 0), r - 2, M_PI * 1.1, M_PI * 1.9);
    stroke(cr, Rgba{1, 1, 1, 0.35}, 2);
}

// The body is h - edge high in both states; pressing moves it down by half the edge while the
// bottom stays at y + h. With y = 0, h = 60 and edge = 6 the body covers 0 to 54, or 3 to 57 when
// pressed.
void flatButton(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgba& colour,
                bool pressed, double edge) {
    const Rgba c = pressed ? shade(colour, 0.85) : colour;
    const double e = pressed ? edge * 0.5 : edge;
    const double top = y + (edge - e);
    roundedRect(cr, x, top, w, h - (edge - e), radius);
    fill(cr, shade(c, 0.78));
    roundedRect(cr, x, top, w, h - (edge - e) - e, radius);
    linearSource(cr, 0, top, 0, top + h, {{0, lighten(c, 0.08)}, {1, c}});
    cairo_fill(cr);
}

void panel(cairo_t* cr, double w, double h, double radius, double margin, const Rgba& colour) {
    softShadow(cr, w, h, 0, margin * 0.25, margin * 0.45, Rgba{0, 0, 0, 0.22}, [&](cairo_t* m) {
        roundedRect(m, margin, margin, w - 2 * margin, h - 2 * margin, radius);
        cairo_fill(m);
    });
    roundedRect(cr, margin, margin, w - 2 * margin, h - 2 * margin, radius);
    fill(cr, colour);
}

void addDiscButton(AssetRegistry& reg, const std::string& base, const std::string& sheet, int size,
                   const Rgba& colour, const Glyph& g, double glyphScale) {
    for (bool pressed : {false, true}) {
        reg.addPicture({base + (pressed ? "_click.png" : "_nor.png"), sheet, size, size, [=](cairo_t* cr) {
                            // Size 100 gives radius 44 and centre (50, 48): the disc spans 4 to 92
                            // vertically, which leaves more room below for the dropped shadow.
                            const double r = size / 2.0 - 6;
                            const double cx = size / 2.0, cy = size / 2.0 - 2;
                            disc(cr, cx, cy, r, colour, pressed);
                            const Rgba white = pressed ? Rgba{0.92, 0.92, 0.92, 1} : Rgba{1, 1, 1, 1};
                            // An empty glyph leaves a plain disc. The glyph moves down with the
                            // pressed disc.
                            if (g) g(cr, cx, cy + (pressed ? 1 : 0), r * glyphScale * 2, white);
                        }});
    }
}

TextStyle displayStyle(double size, const Rgba& outline, const Rgba& fillColour) {
    TextStyle s;
    s.size = size;
    s.color = fillColour;
    s.weight = size * 0.05;
    s.outline = size * 0.07;
    s.outlineColor = outline;
    s.shadowDy = size * 0.07;
    s.shadowColor = withAlpha(shade(outline, 0.6), 0.45);
    return s;
}

void addTextPicture(AssetRegistry& reg, const std::string& name, const std::string& sheet,
                    const std::string& text, const TextStyle& style, int pad, int minWidth, int minHeight) {
    const TextBox box = measureText(text, style);
    const int w =
        std::max(minWidth, static_cast<int>(std::ceil(box.width + std::fabs(style.shadowDx))) + 2 * pad);
    // The shadow offset enlarges the picture, and the text centre is set back by half of it. A box
    // 40.2 high with shadowDy 7 and pad 4 gives h = 48 + 8 = 56 and a centre at 24.5 instead of
    // 28.
    const int h =
        std::max(minHeight, static_cast<int>(std::ceil(box.height + std::fabs(style.shadowDy))) + 2 * pad);
    reg.addPicture({name, sheet, w, h, [=](cairo_t* cr) {
                        drawText(cr, text, style, (w - std::fabs(style.shadowDx)) / 2.0,
                                 (h - std::fabs(style.shadowDy)) / 2.0);
                    }});
}

void addCharMap(AssetRegistry& reg, const std::string& name, int cw, int ch, char first, int count,
                const TextStyle& style) {
    reg.addPicture({name, "", cw * count, ch, [=](cairo_t* cr) {
                        // One size for all glyphs: the largest at which every glyph fits its cell.
                        double size = style.size;
                        // Starting from style.size means glyphs can shrink but never grow. The 2
                        // taken off each cell side keeps neighbouring glyphs apart.
                        for (int i = 0; i < count; ++i) {
                            const std::string g(1, static_cast<char>(first + i));
                            size = std::min(size, fitTextSize(g, style, cw - 2, ch - 2));
                        }
                        TextStyle s = style;
                        const double k = size / style.size;
                        s.size = size;
                        s.weight *= k;
                        s.outline *= k;
                        s.shadowDy *= k;
                        // Glyphs sit on a common baseline: centre each horizontally, and all
                        // of them vertically by the digit "0"'s ink box.
                        const TextBox zero = measureText("0", s);
                        for (int i = 0; i < count; ++i) {
                            const std::string g(1, static_cast<char>(first + i));
                            const TextBox b = measureText(g, s);
                            // Each glyph keeps its vertical distance from the centre of "0". With
                            // ch = 40, a "0" centred at -10 and a comma at 0 relative to the
                            // baseline, "0" is placed at 20 and the comma at 30.
                            const double cy =
                                ch / 2.0 + (b.inkY + b.height / 2) - (zero.inkY + zero.height / 2);
                            drawText(cr, g, s, cw * i + cw / 2.0, cy);
                        }
                    }});
}

}  // namespace assetgen::ui
