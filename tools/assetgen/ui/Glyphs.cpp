// The white glyphs of the buttons, drawn from simple strokes and shapes.
#include "tools/assetgen/ui/UiArt.h"

#include <cmath>

namespace assetgen::ui::glyph {

using namespace draw;

namespace {
// Draws the button symbols as cairo paths placed around a centre (cx, cy), with offsets and stroke
// widths given as fractions of r so that one glyph fits buttons of different sizes. The usual
// order is to set the pen with setup, build a path, then fill or stroke it in colour c. This
// helper appends a segment to the current path, so several segments can share one stroke; glyphs
// that start with it, such as menu and close, expect no leftover path on entry. Pen settings stay
// on the context afterwards, while a changed operator or fill rule is put back before the glyph
// returns.
void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}
// Round caps and joins give the glyphs their soft ends. The width matters most to glyphs that call
// cairo_stroke directly, such as home and play, because they pass no width of their own.
void setup(cairo_t* cr, double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
}
// A circular arrow from angle a0 to a1 (radians, clockwise positive in y-down space) with a head.
void arcArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, const Rgba& c,
              double width) {
    setup(cr, width);
    cairo_new_path(cr);
    // cairo_arc raises its end angle by full turns until it is past the start, so a falling angle
    // would sweep the wrong way round. cairo_arc_negative handles that direction.
    if (a1 > a0)
        cairo_arc(cr, cx, cy, r, a0, a1);
    else
        cairo_arc_negative(cr, cx, cy, r, a0, a1);
    stroke(cr, c, width);
    // The arrowhead is built around the arc's end point, using the direction of travel there and
    // the radial direction across it.
    const double ex = cx + r * std::cos(a1), ey = cy + r * std::sin(a1);
    const double dir = a1 > a0 ? 1 : -1;
    // The derivative of (cos, sin) is (-sin, cos). Multiplying by dir flips it for a falling
    // sweep, so the head points onward along the arc in both cases.
    const double tx = -std::sin(a1) * dir, ty = std::cos(a1) * dir;  // tangent
    const double nx = std::cos(a1), ny = std::sin(a1);
    // The head scales with the line. For a width of 15, h is 25.5, so the base is 51 across and
    // the tip lies 30.6 beyond the arc's end.
    const double h = width * 1.7;
    cairo_new_path(cr);
    cairo_move_to(cr, ex + tx * h * 1.2, ey + ty * h * 1.2);
    cairo_line_to(cr, ex + nx * h, ey + ny * h);
    cairo_line_to(cr, ex - nx * h, ey - ny * h);
    cairo_close_path(cr);
    fill(cr, c);
}
}  // namespace

void menu(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    // Three bars at -0.38r, 0 and +0.38r from the centre, gathered into one path and stroked
    // together.
    setup(cr, r * 0.16);
    for (int i = -1; i <= 1; ++i)
        line(cr, cx - r * 0.55, cy + i * r * 0.38, cx + r * 0.55, cy + i * r * 0.38);
    stroke(cr, c, r * 0.16);
}

void replay(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    // Sweeps from -63° to 225°, clockwise on screen. That is 288°, leaving a 72° gap at the top
    // for the arrowhead to point into.
    arcArrow(cr, cx, cy, r * 0.52, -M_PI * 0.35, M_PI * 1.25, c, r * 0.15);
}

void undo(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    setup(cr, r * 0.15);
    cairo_new_path(cr);
    // The shaft starts at -0.35r, just inside the arrowhead whose base is at -0.3r, so the round
    // cap is hidden under the head.
    cairo_move_to(cr, cx - r * 0.35, cy - r * 0.2);
    cairo_line_to(cr, cx + r * 0.15, cy - r * 0.2);
    // Both control points sit at x = 0.75r, but the curve itself bulges to 0.6r: a quarter of 0.15
    // plus three quarters of 0.75.
    cairo_curve_to(cr, cx + r * 0.75, cy - r * 0.2, cx + r * 0.75, cy + r * 0.55, cx + r * 0.15,
                   cy + r * 0.55);
    cairo_line_to(cr, cx - r * 0.3, cy + r * 0.55);
    stroke(cr, c, r * 0.15);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.62, cy - r * 0.2);
    cairo_line_to(cr, cx - r * 0.3, cy - r * 0.5);
    cairo_line_to(cr, cx - r * 0.3, cy + r * 0.1);
    cairo_close_path(cr);
    fill(cr, c);
}

void hint(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    // A light bulb.
    circle(cr, cx, cy - r * 0.15, r * 0.42);
    fill(cr, c);
    // The neck starts at 0.1r, above the bulb's lower edge at 0.27r, so the two fills overlap and
    // read as one shape.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.25, cy + r * 0.1);
    cairo_line_to(cr, cx + r * 0.25, cy + r * 0.1);
    cairo_line_to(cr, cx + r * 0.2, cy + r * 0.42);
    cairo_line_to(cr, cx - r * 0.2, cy + r * 0.42);
    cairo_close_path(cr);
    fill(cr, c);
    // Two short bars, the lower one narrower, form the screw base below the neck.
    setup(cr, r * 0.09);
    line(cr, cx - r * 0.18, cy + r * 0.55, cx + r * 0.18, cy + r * 0.55);
    line(cr, cx - r * 0.12, cy + r * 0.68, cx + r * 0.12, cy + r * 0.68);
    stroke(cr, c, r * 0.09);
}

void close(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    setup(cr, r * 0.17);
    const double d = r * 0.4;
    // Both diagonals go into one path, so the crossing is painted once even if c is translucent.
    line(cr, cx - d, cy - d, cx + d, cy + d);
    line(cr, cx + d, cy - d, cx - d, cy + d);
    stroke(cr, c, r * 0.17);
}

void home(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    // House and doorway are one outline: the path turns up to 0.2r between x = ±0.12r, so the door
    // is left open without erasing anything.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r * 0.62);
    cairo_line_to(cr, cx + r * 0.62, cy - r * 0.02);
    cairo_line_to(cr, cx + r * 0.42, cy - r * 0.02);
    cairo_line_to(cr, cx + r * 0.42, cy + r * 0.55);
    cairo_line_to(cr, cx + r * 0.12, cy + r * 0.55);
    cairo_line_to(cr, cx + r * 0.12, cy + r * 0.2);
    cairo_line_to(cr, cx - r * 0.12, cy + r * 0.2);
    cairo_line_to(cr, cx - r * 0.12, cy + r * 0.55);
    cairo_line_to(cr, cx - r * 0.42, cy + r * 0.55);
    cairo_line_to(cr, cx - r * 0.42, cy - r * 0.02);
    cairo_line_to(cr, cx - r * 0.62, cy - r * 0.02);
    cairo_close_path(cr);
    setup(cr, r * 0.06);
    setColor(cr, c);
    // The path has to survive the fill because the stroke after it reuses it. The thin stroke
    // rounds the corners and adds 0.03r all round.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void levels(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    // Tile side s and gap g make a block of 2s + g, centred on (cx, cy). With r = 100 the tiles
    // span -37 to -5 and 5 to 37 on both axes.
    const double s = r * 0.32, g = r * 0.1;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            roundedRect(cr, cx - s - g / 2 + i * (s + g), cy - s - g / 2 + j * (s + g), s, s, s * 0.25);
            fill(cr, c);
        }
    }
}

void skin(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    // A T-shirt.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.22, cy - r * 0.5);
    // The neckline: a shallow curve that dips to about -0.395r midway between the shoulders.
    cairo_curve_to(cr, cx - r * 0.1, cy - r * 0.36, cx + r * 0.1, cy - r * 0.36, cx + r * 0.22, cy - r * 0.5);
    cairo_line_to(cr, cx + r * 0.66, cy - r * 0.26);
    cairo_line_to(cr, cx + r * 0.5, cy + r * 0.04);
    cairo_line_to(cr, cx + r * 0.34, cy - r * 0.04);
    cairo_line_to(cr, cx + r * 0.34, cy + r * 0.58);
    cairo_line_to(cr, cx - r * 0.34, cy + r * 0.58);
    cairo_line_to(cr, cx - r * 0.34, cy - r * 0.04);
    cairo_line_to(cr, cx - r * 0.5, cy + r * 0.04);
    cairo_line_to(cr, cx - r * 0.66, cy - r * 0.26);
    cairo_close_path(cr);
    setup(cr, r * 0.06);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void gear(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    cairo_new_path(cr);
    const int teeth = 8;
    // Four points per tooth, 32 in all, 11.25° apart. The first two of a group lie on the outer
    // radius and the other two on the inner, which gives flat tops and roots with sloping flanks.
    // On the empty path the first cairo_line_to acts as a move_to.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = 2 * M_PI * i / (teeth * 4);
        const double rr = (i % 4 < 2) ? r * 0.62 : r * 0.46;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    // The hub circle must share the path with the teeth: under the even-odd rule the area inside
    // both outlines counts as outside, which leaves the hole.
    circle(cr, cx, cy, r * 0.2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setup(cr, r * 0.05);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    // The fill rule is context state, so it returns to cairo's default before other shapes are
    // filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // cairo_fill_preserve left the outline in place; dropping it keeps it out of whatever is drawn
    // next.
    cairo_new_path(cr);
}

void next(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    setup(cr, r * 0.17);
    cairo_new_path(cr);
    // An open chevron, left unclosed so that the stroke draws two arms meeting in a rounded point.
    // back is its mirror image.
    cairo_move_to(cr, cx - r * 0.15, cy - r * 0.45);
    cairo_line_to(cr, cx + r * 0.3, cy);
    cairo_line_to(cr, cx - r * 0.15, cy + r * 0.45);
    stroke(cr, c, r * 0.17);
}

void play(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    cairo_new_path(cr);
    // The tip reaches 0.55r to the right and the base 0.3r to the left, which puts the triangle's
    // centroid about 0.02r from cx, so it looks centred.
    cairo_move_to(cr, cx - r * 0.3, cy - r * 0.5);
    cairo_line_to(cr, cx + r * 0.55, cy);
    cairo_line_to(cr, cx - r * 0.3, cy + r * 0.5);
    cairo_close_path(cr);
    // A wide stroke over the fill rounds the three corners and grows the triangle by 0.07r on each
    // side.
    setup(cr, r * 0.14);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void back(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    setup(cr, r * 0.17);
    cairo_new_path(cr);
    // The same offsets as next with x negated; change the two together to keep the arrows matched.
    cairo_move_to(cr, cx + r * 0.15, cy - r * 0.45);
    cairo_line_to(cr, cx - r * 0.3, cy);
    cairo_line_to(cr, cx + r * 0.15, cy + r * 0.45);
    stroke(cr, c, r * 0.17);
}

void video(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    roundedRect(cr, cx - r * 0.7, cy - r * 0.45, r * 1.4, r * 0.9, r * 0.18);
    fill(cr, c);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.18, cy - r * 0.25);
    cairo_line_to(cr, cx + r * 0.3, cy);
    cairo_line_to(cr, cx - r * 0.18, cy + r * 0.25);
    cairo_close_path(cr);
    // CLEAR writes transparency instead of a colour, so the triangle becomes a hole. The operator
    // must go back to OVER, or later drawing on this context would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

namespace {
// k sets the letter size relative to r, while the weight depends on r alone. With r = 54 and k =
// 1.3 the size is 70.2 and the weight 3.24.
void textGlyph(cairo_t* cr, double cx, double cy, double r, const Rgba& c, const char* text, double k) {
    TextStyle s;
    s.size = r * k;
    s.color = c;
    s.weight = r * 0.06;
    drawText(cr, text, s, cx, cy);
}
}  // namespace

void help(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    textGlyph(cr, cx, cy, r, c, "?", 1.3);
}

void info(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    textGlyph(cr, cx, cy, r, c, "i", 1.3);
}

void mail(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    roundedRect(cr, cx - r * 0.62, cy - r * 0.42, r * 1.24, r * 0.84, r * 0.1);
    fill(cr, c);
    setup(cr, r * 0.08);
    cairo_new_path(cr);
    // The flap's fold is a V set slightly in from the envelope's sides, 0.55r against 0.62r. It is
    // cut out of the filled body with CLEAR, so it shows without a second colour.
    cairo_move_to(cr, cx - r * 0.55, cy - r * 0.32);
    cairo_line_to(cr, cx, cy + r * 0.08);
    cairo_line_to(cr, cx + r * 0.55, cy - r * 0.32);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void speaker(cairo_t* cr, double cx, double cy, double r, const Rgba& c, bool on) {
    cairo_new_path(cr);
    // Box and cone form one outline, widening from 0.2r to 0.52r either side of the middle.
    cairo_move_to(cr, cx - r * 0.6, cy - r * 0.2);
    cairo_line_to(cr, cx - r * 0.35, cy - r * 0.2);
    cairo_line_to(cr, cx, cy - r * 0.52);
    cairo_line_to(cr, cx, cy + r * 0.52);
    cairo_line_to(cr, cx - r * 0.35, cy + r * 0.2);
    cairo_line_to(cr, cx - r * 0.6, cy + r * 0.2);
    cairo_close_path(cr);
    fill(cr, c);
    setup(cr, r * 0.1);
    if (on) {
        for (double k : {0.28, 0.5}) {
            // A fresh path for each wave; otherwise cairo_arc would draw a line from the end of
            // the previous arc to the start of this one.
            cairo_new_path(cr);
            // The angles of ±0.8 radians open each wave about 46° above and below the horizontal,
            // facing away from the cone.
            cairo_arc(cr, cx + r * 0.05, cy, r * k, -0.8, 0.8);
            stroke(cr, c, r * 0.1);
        }
    } else {
        // When off, a small cross takes the place of the waves.
        line(cr, cx + r * 0.18, cy - r * 0.22, cx + r * 0.6, cy + r * 0.22);
        line(cr, cx + r * 0.6, cy - r * 0.22, cx + r * 0.18, cy + r * 0.22);
        stroke(cr, c, r * 0.1);
    }
}

void note(cairo_t* cr, double cx, double cy, double r, const Rgba& c, bool on) {
    setup(cr, r * 0.1);
    // The right head sits 0.1r higher than the left. The beam rises by the same amount, so both
    // stems are 0.8r long.
    circle(cr, cx - r * 0.32, cy + r * 0.38, r * 0.17);
    circle(cr, cx + r * 0.3, cy + r * 0.28, r * 0.17);
    fill(cr, c);
    // The stems stand 0.02r inside the right edge of their heads, so head and stem join without a
    // gap.
    line(cr, cx - r * 0.17, cy + r * 0.38, cx - r * 0.17, cy - r * 0.42);
    line(cr, cx + r * 0.45, cy + r * 0.28, cx + r * 0.45, cy - r * 0.52);
    stroke(cr, c, r * 0.1);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.17, cy - r * 0.42);
    cairo_line_to(cr, cx + r * 0.45, cy - r * 0.52);
    cairo_line_to(cr, cx + r * 0.45, cy - r * 0.32);
    cairo_line_to(cr, cx - r * 0.17, cy - r * 0.22);
    cairo_close_path(cr);
    fill(cr, c);
    // The off state keeps the whole note and adds a slightly thicker diagonal across it.
    if (!on) {
        line(cr, cx - r * 0.62, cy - r * 0.62, cx + r * 0.62, cy + r * 0.62);
        stroke(cr, c, r * 0.12);
    }
}

void starGlyph(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    // A star pointing up reaches 0.62r above its centre but about 0.50r below. Moving it down by
    // 0.04r evens that to 0.58r and 0.54r. The angle -π/2 is straight up, since y grows downwards.
    star(cr, cx, cy + r * 0.04, r * 0.62, r * 0.27, 5, -M_PI / 2);
    setup(cr, r * 0.08);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void check(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    setup(cr, r * 0.18);
    cairo_new_path(cr);
    // The tick spans 0.32r above and below cy, so it is balanced vertically although its arms
    // differ in length.
    cairo_move_to(cr, cx - r * 0.45, cy);
    cairo_line_to(cr, cx - r * 0.12, cy + r * 0.32);
    cairo_line_to(cr, cx + r * 0.48, cy - r * 0.32);
    stroke(cr, c, r * 0.18);
}

void lock(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    roundedRect(cr, cx - r * 0.42, cy - r * 0.05, r * 0.84, r * 0.6, r * 0.1);
    fill(cr, c);
    setup(cr, r * 0.12);
    cairo_new_path(cr);
    // With y downwards, angles from π to 2π trace the upper half circle, left to right.
    cairo_arc(cr, cx, cy - r * 0.12, r * 0.26, M_PI, 2 * M_PI);
    // The legs end at cy, which is 0.05r below the top of the body, so the shackle runs into it.
    // The move_to that follows starts the left leg as a separate piece.
    cairo_line_to(cr, cx + r * 0.26, cy);
    cairo_move_to(cr, cx - r * 0.26, cy);
    cairo_line_to(cr, cx - r * 0.26, cy - r * 0.12);
    stroke(cr, c, r * 0.12);
}

void cart(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    setup(cr, r * 0.1);
    cairo_new_path(cr);
    // One continuous line: handle, back, floor, front, then the rim. The rim stops about 0.03r
    // short of the back, less than half the line width, so the basket looks closed.
    cairo_move_to(cr, cx - r * 0.7, cy - r * 0.45);
    cairo_line_to(cr, cx - r * 0.5, cy - r * 0.45);
    cairo_line_to(cr, cx - r * 0.3, cy + r * 0.2);
    cairo_line_to(cr, cx + r * 0.5, cy + r * 0.2);
    cairo_line_to(cr, cx + r * 0.65, cy - r * 0.3);
    cairo_line_to(cr, cx - r * 0.42, cy - r * 0.3);
    stroke(cr, c, r * 0.1);
    circle(cr, cx - r * 0.2, cy + r * 0.45, r * 0.11);
    circle(cr, cx + r * 0.4, cy + r * 0.45, r * 0.11);
    fill(cr, c);
}

// The first three platforms are drawn as shapes and the rest as letters. An unrecognised name ends
// up as "t".
void share(cairo_t* cr, double cx, double cy, double r, const Rgba& c, const std::string& p) {
    if (p == "moment") {
        // An aperture of six blades.
        setup(cr, r * 0.09);
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            cairo_new_path(cr);
            cairo_move_to(cr, cx + r * 0.55 * std::cos(a), cy + r * 0.55 * std::sin(a));
            // A blade runs from the rim to a point at 0.2r turned 1.9 radians (about 109°) further
            // round, so the six lines slant past the centre instead of meeting in it.
            cairo_line_to(cr, cx + r * 0.2 * std::cos(a + 1.9), cy + r * 0.2 * std::sin(a + 1.9));
            stroke(cr, c, r * 0.09);
        }
        circle(cr, cx, cy, r * 0.55);
        stroke(cr, c, r * 0.09);
    } else if (p == "qzone") {
        star(cr, cx, cy + r * 0.05, r * 0.62, r * 0.3, 5, -M_PI / 2);
        fill(cr, c);
    } else if (p == "wechat") {
        // The scale applies while the circle is added, turning it into an ellipse 0.432r by 0.36r
        // in half-axes. cairo_restore undoes the transform but keeps the path, so the fill after
        // it still has the stretched shape.
        cairo_save(cr);
        cairo_translate(cr, cx - r * 0.14, cy - r * 0.1);
        cairo_scale(cr, 1.2, 1);
        circle(cr, 0, 0, r * 0.36);
        cairo_restore(cr);
        fill(cr, c);
        cairo_save(cr);
        cairo_translate(cr, cx + r * 0.25, cy + r * 0.22);
        cairo_scale(cr, 1.15, 1);
        circle(cr, 0, 0, r * 0.28);
        cairo_restore(cr);
        setup(cr, r * 0.08);
        setColor(cr, c);
        cairo_fill(cr);
        // The eyes are placed evenly about the bubble's centre at -0.14r. They are cut after both
        // bubbles are filled, so neither fill can cover them.
        for (double dx : {-0.28, 0.0}) {
            circle(cr, cx + r * dx, cy - r * 0.14, r * 0.05);
        }
        setColor(cr, Rgba{0, 0, 0, 0});
        // CLEAR does the erasing, so the source colour has no effect on the result.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        for (double dx : {0.15, 0.36}) circle(cr, cx + r * dx, cy + r * 0.18, r * 0.045);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
        const char* text = p == "qq" ? "QQ" : p == "fb" ? "f" : "t";
        TextStyle s;
        // Two letters need more width than one, so "QQ" is set at 0.75r and the single letters at
        // 1.2r.
        s.size = p == "qq" ? r * 0.75 : r * 1.2;
        s.color = c;
        s.weight = r * 0.07;
        drawText(cr, text, s, cx, cy);
    }
}

}  // namespace assetgen::ui::glyph
