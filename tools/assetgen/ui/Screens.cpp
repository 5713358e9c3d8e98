// The remaining pictures of the screens: level tiles, badges, coins, icons of the dialogs,
// the reward box and gift box, arrows, spinners and the light rays of the rewards.
#include "tools/assetgen/ui/UiArt.h"

#include <cmath>

namespace assetgen::ui {

using namespace draw;

namespace {
// Panels.cpp keeps its own copies of the first three paths, so a sheet that is renamed or moved
// has to be changed in both places.
const char* const kMain = "res/main.plist";
const char* const kSplash = "res/splash.plist";
const char* const kShop = "res/shop.plist";
const char* const kAbout = "res/about.plist";

// Fills the first five fields of Picture by position, so it depends on their order in the struct;
// the remaining fields keep their defaults. A picture that needs one of those, such as the trimmed
// ring further down, is built as a Picture and registered directly.
void add(AssetRegistry& reg, const std::string& name, const std::string& sheet, int w, int h,
         std::function<void(cairo_t*)> fn) {
    reg.addPicture({name, sheet, w, h, std::move(fn)});
}

// The ellipse is kept smaller than the frame so that its blur has room to fade out before the
// edge. For 200 × 44 the half-axes are 100 - 15.4 = 84.6 and 22 - 13.2 = 8.8, with 9.68 passed as
// the blur. The width must stay above 0.7 of the height: at exactly that ratio the horizontal
// scale would be zero, which cairo treats as an error on the context.
void ellipseShadow(cairo_t* cr, int w, int h, double alpha) {
    softShadow(cr, w, h, 0, 0, h * 0.22, Rgba{0.0, 0.12, 0.15, alpha}, [=](cairo_t* m) {
        cairo_save(m);
        cairo_translate(m, w / 2.0, h / 2.0);
        cairo_scale(m, (w / 2.0 - h * 0.35), (h / 2.0 - h * 0.3));
        circle(m, 0, 0, 1);
        // The path was converted to device space while it was built and is not part of the saved
        // state, so the ellipse survives the restore.
        cairo_restore(m);
        cairo_fill(m);
    });
}

// The treasure chest of the reward box; gold for reward videos, blue otherwise.
void chestBase(cairo_t* cr, const Rgba& body, bool pressed) {
    // The body, its lower edge and the keyhole derive from this one colour, so they darken
    // together when pressed, while the gold parts keep their colour.
    const Rgba c = pressed ? shade(body, 0.85) : body;
    // The darker shape ends at y = 80 and the front drawn over it at y = 74, which leaves a strip
    // of 6 units showing as the chest's lower edge.
    roundedRect(cr, 4, 6, 112, 74, 12);
    fill(cr, shade(c, 0.75));
    roundedRect(cr, 4, 4, 112, 70, 12);
    linearSource(cr, 0, 4, 0, 74, {{0, lighten(c, 0.1)}, {1, c}});
    cairo_fill(cr);
    // The bands cover x = 20–32 and 88–100, mirrored about x = 60, where the lock plate is centred
    // too. The lid is 4 units wider and has its bands at 28 and 96, so they line up when lid and
    // chest are centred on each other.
    for (double x : {26.0, 94.0}) {
        cairo_rectangle(cr, x - 6, 4, 12, 70);
        fill(cr, hex(0xF7D36B));
    }
    roundedRect(cr, 50, 18, 20, 24, 5);
    fill(cr, hex(0xF7D36B));
    circle(cr, 60, 28, 4);
    fill(cr, shade(c, 0.6));
}

// There is no pressed variant, so one lid serves both states of a chest. The control points at y =
// 8 only pull the curve upwards: its highest point is 0.25 × 46 + 0.75 × 8 = 17.5.
void chestCover(cairo_t* cr, const Rgba& body) {
    cairo_new_path(cr);
    cairo_move_to(cr, 2, 46);
    cairo_curve_to(cr, 2, 8, 122, 8, 122, 46);
    cairo_close_path(cr);
    linearSource(cr, 0, 10, 0, 46, {{0, lighten(body, 0.2)}, {1, shade(body, 0.9)}});
    cairo_fill(cr);
    for (double x : {28.0, 96.0}) {
        cairo_rectangle(cr, x - 6, 14, 12, 32);
        fill(cr, hex(0xF7D36B));
    }
    cairo_rectangle(cr, 2, 40, 120, 6);
    fill(cr, hex(0xE9B847));
}

// All coordinates are fixed for a 118 × 118 frame. The glow value acts as a switch: anything above
// zero draws the same halo. The alpha of the colour carries through to the side as well, which
// keeps the locked tile slightly translucent.
void tile(cairo_t* cr, const Rgba& colour, double glow, bool lockedLook) {
    if (glow > 0) {
        // Comes before the body, which then covers the middle of the halo and leaves its blurred
        // rim around the tile. The shape stays 8 units inside the frame to give the blur room.
        softShadow(cr, 118, 118, 0, 0, 6, Rgba{1, 0.95, 0.6, 0.9}, [](cairo_t* m) {
            roundedRect(m, 8, 8, 102, 102, 28);
            cairo_fill(m);
        });
    }
    roundedRect(cr, 6, 10, 106, 102, 28);
    fill(cr, withAlpha(shade(colour, 0.75), colour.a));
    roundedRect(cr, 6, 6, 106, 100, 28);
    linearSource(cr, 0, 6, 0, 106, {{0, lighten(colour, 0.1)}, {1, colour}});
    cairo_fill(cr);
    // Inset by 2 on each side with a corner radius 2 smaller, so the line runs parallel to the
    // tile's edge through the corners. At 2 units wide it covers the band from 1 to 3 units inside
    // that edge.
    roundedRect(cr, 8, 8, 102, 96, 26);
    stroke(cr, Rgba{1, 1, 1, lockedLook ? 0.5 : 0.35}, 2);
}

}  // namespace

// Each picture is handed over as a drawing function together with its size. The functions capture
// what they need by value, so they stay valid after this call and its loops have ended.
// Coordinates inside them are tied to the width and height given beside them, so a changed size
// means changing the drawing too.
void registerScreens(AssetRegistry& reg) {
    using namespace palette;
    // Level tiles, 118 × 118: working (bright, glowing), done (light), locked (muted; the
    // number is drawn on it in 3A8990).
    add(reg, "lvs/lvs_working.png", kMain, 118, 118, [](cairo_t* cr) { tile(cr, hex(0xF5A524), 1, false); });
    add(reg, "lvs/lvs_done.png", kMain, 118, 118, [](cairo_t* cr) { tile(cr, hex(0x3CC0AE), 0, false); });
    add(reg, "lvs/lvs_undo.png", kMain, 118, 118, [](cairo_t* cr) {
        tile(cr, Rgba{0.86, 0.95, 0.94, 0.92}, 0, true);
        // The lock sits small in the upper right corner to leave the middle of the tile free for
        // the number.
        glyph::lock(cr, 94, 24, 16, hex(0x3A8990, 0.55));
    });
    // Perfect badge of the senior title (the move count sits at y = 36 from its bottom).
    for (bool perfect : {true, false}) {
        // Both variants share one geometry and differ in colour alone, so exchanging one for the
        // other does not move the badge.
        add(reg, perfect ? "perfect_bg.png" : "unperfect_bg.png", kMain, 110, 100, [perfect](cairo_t* cr) {
            const Rgba c = perfect ? hex(0xF6B93B) : hex(0x9AA4AC);
            roundedRect(cr, 4, 22, 102, 76, 20);
            fill(cr, shade(c, 0.8));
            roundedRect(cr, 4, 20, 102, 74, 20);
            fill(cr, c);
            // A star (or an empty star) on top.
            star(cr, 55, 22, 22, 10, 5, -M_PI / 2);
            fill(cr, perfect ? hex(0xFFF1B8) : hex(0xD6DCE0));
            star(cr, 55, 22, 22, 10, 5, -M_PI / 2);
            stroke(cr, shade(c, 0.75), 2.5);
        });
    }
    add(reg, "coins_big.png", kMain, 66, 66, [](cairo_t* cr) { coin(cr, 33, 31, 30); });
    add(reg, "coins_list.png", kMain, 46, 46, [](cairo_t* cr) { coin(cr, 23, 21, 20); });
    add(reg, "icon_smile.png", kMain, 120, 120, [](cairo_t* cr) {
        circle(cr, 60, 60, 54);
        fill(cr, hex(0xFFD15C));
        for (double x : {42.0, 78.0}) {
            circle(cr, x, 50, 6);
            fill(cr, hex(0x5A3B12));
        }
        cairo_new_path(cr);
        // With y pointing down, angles between 0 and π lie on the lower half of the circle, so the
        // arc curves like a smile. Starting and ending 0.35 radians (about 20°) inside that half
        // lifts the ends clear of the horizontal.
        cairo_arc(cr, 60, 62, 26, 0.35, M_PI - 0.35);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        stroke(cr, hex(0x5A3B12), 6);
    });
    // Twelve spokes 30° apart, running clockwise from the right, with alpha rising evenly from
    // 0.15 for the first to 1 for the last. Each is stroked on its own because each has its own
    // alpha. The round caps reach half a line width beyond r: for r = 34 that is 34 + 2.72 =
    // 36.72, inside the 40 available.
    auto spinner = [](cairo_t* cr, double c, double r, const Rgba& colour) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            cairo_move_to(cr, c + r * 0.55 * std::cos(a), c + r * 0.55 * std::sin(a));
            cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
            stroke(cr, withAlpha(colour, 0.15 + 0.85 * i / 11.0), r * 0.16);
        }
    };
    add(reg, "downloading.png", kMain, 80, 80, [=](cairo_t* cr) { spinner(cr, 40, 34, teal); });
    add(reg, "res/loading.png", "", 100, 100, [=](cairo_t* cr) { spinner(cr, 50, 42, Rgba{1, 1, 1, 1}); });
    // Senior introduction: the badge and the counter it explains.
    add(reg, "help/senior_step.png", kMain, 300, 120, [](cairo_t* cr) {
        roundedRect(cr, 10, 24, 100, 76, 20);
        fill(cr, hex(0xF6B93B));
        star(cr, 60, 26, 20, 9, 5, -M_PI / 2);
        fill(cr, hex(0xFFF1B8));
        // The 7 and the 0/10 are sample values painted into the picture; they do not follow the
        // state of a game.
        TextStyle n;
        n.size = 34;
        n.weight = 1.2;
        drawText(cr, "7", n, 60, 70);
        TextStyle c = displayStyle(54, hex(0x1F6F68));
        drawText(cr, "0/10", c, 210, 62);
    });
    // Out-of-moves dialog icons and the hint panel icons.
    add(reg, "oom_buy.png", kMain, 64, 64, [](cairo_t* cr) { coin(cr, 32, 30, 28); });
    add(reg, "oom_ad.png", kMain, 64, 64, [](cairo_t* cr) {
        glyph::video(cr, 32, 32, 32, Rgba{1, 1, 1, 1});
    });
    add(reg, "oom_ad_dis.png", kMain, 64, 64, [](cairo_t* cr) {
        // Same icon in the same place as the enabled one, only fainter, so the two can be
        // exchanged without a jump.
        glyph::video(cr, 32, 32, 32, Rgba{1, 1, 1, 0.55});
    });
    add(reg, "oom_replay.png", kMain, 72, 72, [](cairo_t* cr) {
        glyph::replay(cr, 36, 36, 40, Rgba{1, 1, 1, 1});
    });
    add(reg, "btn/use_hint.png", kMain, 64, 64, [](cairo_t* cr) {
        glyph::hint(cr, 28, 32, 34, Rgba{1, 1, 1, 1});
        coin(cr, 50, 46, 12);
    });
    add(reg, "btn/watch_ad.png", kMain, 150, 64, [](cairo_t* cr) {
        glyph::video(cr, 36, 32, 30, Rgba{1, 1, 1, 1});
        coin(cr, 92, 32, 18);
        TextStyle s;
        s.size = 30;
        s.weight = 1;
        // The amount is part of the picture, so showing another number means drawing it again.
        drawText(cr, "+8", s, 128, 32);
    });
    // Level-complete screen: shadows and the gift box.
    add(reg, "gv/next_shadow.png", kMain, 200, 44, [](cairo_t* cr) { ellipseShadow(cr, 200, 44, 0.4); });
    add(reg, "gv/gift_box_shadow.png", kMain, 240, 60, [](cairo_t* cr) { ellipseShadow(cr, 240, 60, 0.4); });
    add(reg, "gv/btn_get_shadow.png", kMain, 280, 44, [](cairo_t* cr) { ellipseShadow(cr, 280, 44, 0.35); });
    add(reg, "gv/gift_box.png", kMain, 240, 240, [](cairo_t* cr) {
        const Rgba red = hex(0xE8473A), gold = hex(0xF8CF55);
        roundedRect(cr, 36, 100, 168, 126, 16);
        linearSource(cr, 0, 100, 0, 226, {{0, red}, {1, shade(red, 0.85)}});
        cairo_fill(cr);
        roundedRect(cr, 24, 70, 192, 44, 14);
        fill(cr, lighten(red, 0.08));
        cairo_rectangle(cr, 106, 70, 28, 156);
        fill(cr, gold);
        cairo_rectangle(cr, 24, 84, 192, 0);
        // Bow.
        for (int s : {-1, 1}) {
            // The two loops mirror each other about x = 120. Each is a circle of radius 32
            // flattened to 32 × 19.2 and turned by 0.5 radians (about 29°), so its outer end hangs
            // lower; the smaller, darker ellipse in the same position gives the loop its hollow.
            cairo_save(cr);
            cairo_translate(cr, 120 + s * 30, 50);
            cairo_rotate(cr, s * 0.5);
            cairo_scale(cr, 1.0, 0.6);
            circle(cr, 0, 0, 32);
            cairo_restore(cr);
            fill(cr, gold);
            cairo_save(cr);
            cairo_translate(cr, 120 + s * 30, 50);
            cairo_rotate(cr, s * 0.5);
            cairo_scale(cr, 1.0, 0.6);
            circle(cr, 0, 0, 16);
            cairo_restore(cr);
            fill(cr, shade(gold, 0.85));
        }
        // The knot follows the loops because it has to cover the place where they meet.
        circle(cr, 120, 66, 14);
        fill(cr, shade(gold, 0.9));
        for (int i = 0; i < 6; ++i) {
            // Centres run from x = 40 to 200 in steps of 32, alternating between y = 160 and 186.
            // Coming last, the stars at 104 and 136 lie partly over the ribbon.
            star(cr, 40 + i * 32, 160 + (i % 2) * 26, 8, 3.5, 5, -M_PI / 2);
            fill(cr, Rgba{1, 1, 1, 0.7});
        }
    });
    add(reg, "gv/btn_close.png", kMain, 72, 72, [](cairo_t* cr) {
        disc(cr, 36, 34, 28, Rgba{0, 0, 0, 0.35}, false);
        glyph::close(cr, 36, 34, 30, Rgba{1, 1, 1, 1});
    });
    // Reward box: shadow on the water, chest, lid and a band of water at its foot.
    add(reg, "ad_shadow.png", kMain, 170, 70, [](cairo_t* cr) { ellipseShadow(cr, 170, 70, 0.35); });
    // Pressed and normal pictures have equal sizes and outlines for the chests, so a press changes
    // the colour without shifting the chest. The water instead changes its wave and its opacity.
    for (bool pressed : {false, true}) {
        add(reg, pressed ? "ad_base_click.png" : "ad_base_nor.png", kMain, 120, 80,
            [pressed](cairo_t* cr) { chestBase(cr, hex(0xE0902C), pressed); });
        add(reg, pressed ? "iad_base_click.png" : "iad_base_nor.png", kMain, 120, 80,
            [pressed](cairo_t* cr) { chestBase(cr, hex(0x3F86C9), pressed); });
        add(reg, pressed ? "ad_water_click.png" : "ad_water_nor.png", kMain, 130, 26, [pressed](cairo_t* cr) {
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 26);
            // The surface swings between y = 5 and 11. Pressing shifts the phase by 1.5 radians,
            // which moves the wave 1.5 / 0.12 = 12.5 units to the left. Steps of 2 are exact in a
            // double, so the last point falls on x = 130 and the band reaches the right edge.
            for (double x = 0; x <= 130; x += 2)
                cairo_line_to(cr, x, 8 + 3 * std::sin(x * 0.12 + (pressed ? 1.5 : 0)));
            cairo_line_to(cr, 130, 26);
            cairo_close_path(cr);
            fill(cr, Rgba{0.6, 0.9, 0.92, pressed ? 0.75 : 0.6});
            // The crest is traced again as an open path, otherwise the white line would also run
            // down the sides and along the bottom. Without a current point the first cairo_line_to
            // acts as a move.
            cairo_new_path(cr);
            for (double x = 0; x <= 130; x += 2)
                cairo_line_to(cr, x, 8 + 3 * std::sin(x * 0.12 + (pressed ? 1.5 : 0)));
            stroke(cr, Rgba{1, 1, 1, 0.8}, 2);
        });
    }
    // The lid colours repeat the normal colours of the two chests above and have to change with
    // them.
    add(reg, "ad_box_cover.png", kMain, 124, 48, [](cairo_t* cr) { chestCover(cr, hex(0xE0902C)); });
    add(reg, "iad_box_cover.png", kMain, 124, 48, [](cairo_t* cr) { chestCover(cr, hex(0x3F86C9)); });
    // Expanding ring on the water; drawn large and hollow, so stored trimmed with pieces.
    Picture ring{"r.png", kMain, 64, 64, [](cairo_t* cr) {
                     circle(cr, 32, 32, 28);
                     stroke(cr, Rgba{1, 1, 1, 0.7}, 3);
                     circle(cr, 32, 32, 24);
                     stroke(cr, Rgba{1, 1, 1, 0.25}, 2);
                 }};
    ring.trim = true;
    reg.addPicture(std::move(ring));
    // Login dialog.
    for (bool pressed : {false, true}) {
        add(reg, pressed ? "account/btn_qq_click.png" : "account/btn_qq_nor.png", kSplash, 380, 110,
            [pressed](cairo_t* cr) {
                flatButton(cr, 4, 4, 372, 102, 50, hex(0x2E9BE6), pressed, 7);
                TextStyle s;
                s.size = 52;
                s.weight = 2;
                // The label drops by 3 units while pressed, so the press shows in the text as
                // well.
                drawText(cr, "QQ", s, 190, 52 + (pressed ? 3 : 0));
            });
    }
    add(reg, "account/shadow.png", kSplash, 340, 44, [](cairo_t* cr) { ellipseShadow(cr, 340, 44, 0.3); });
    // Shop: the free-coins picture.
    add(reg, "shop/free_coins.png", kShop, 110, 110, [](cairo_t* cr) {
        coin(cr, 40, 66, 30);
        coin(cr, 62, 50, 30);
        glyph::video(cr, 82, 82, 22, hex(0xEA5A47));
    });
    // About page: icons of the maker's five other games.
    const uint32_t colours[] = {0x7A6FE0, 0xF08A3C, 0x3CB4A4, 0xE45C7A, 0x4C8DDB};
    // The index picks the colour, the glyph and, plus one, the file name: i = 0 gives
    // about/game_1.png with the star. The limit must match the length of the colour array, since a
    // larger one would read past its end, and further entries would all get the home glyph of the
    // default case.
    for (int i = 0; i < 5; ++i) {
        const Rgba c = hex(colours[i]);
        add(reg, "about/game_" + std::to_string(i + 1) + ".png", kAbout, 100, 100, [c, i](cairo_t* cr) {
            flatButton(cr, 2, 2, 96, 96, 24, c, false, 5);
            const Rgba w{1, 1, 1, 1};
            switch (i) {
                case 0:
                    glyph::starGlyph(cr, 50, 46, 40, w);
                    break;
                case 1:
                    glyph::levels(cr, 50, 46, 40, w);
                    break;
                case 2:
                    glyph::note(cr, 50, 46, 40, w, true);
                    break;
                case 3:
                    glyph::hint(cr, 50, 46, 40, w);
                    break;
                default:
                    glyph::home(cr, 50, 46, 40, w);
                    break;
            }
        });
    }
    // Tutorial arrows (the right one is flipped for left moves, the down one for up moves).
    add(reg, "res/arrow_down.png", "", 90, 130, [](cairo_t* cr) {
        // The outline appears twice, here as the shadow's shape and below as the arrow itself, and
        // both must be changed together. It is symmetric about x = 45, with a shaft 30 wide and a
        // head 74 wide; the tip at y = 120 leaves 10 units below it for the shadow.
        softShadow(cr, 90, 130, 0, 3, 4, Rgba{0, 0, 0, 0.3}, [](cairo_t* m) {
            cairo_move_to(m, 30, 8);
            cairo_line_to(m, 60, 8);
            cairo_line_to(m, 60, 70);
            cairo_line_to(m, 82, 70);
            cairo_line_to(m, 45, 120);
            cairo_line_to(m, 8, 70);
            cairo_line_to(m, 30, 70);
            cairo_close_path(m);
            cairo_fill(m);
        });
        cairo_move_to(cr, 30, 8);
        cairo_line_to(cr, 60, 8);
        cairo_line_to(cr, 60, 70);
        cairo_line_to(cr, 82, 70);
        cairo_line_to(cr, 45, 120);
        cairo_line_to(cr, 8, 70);
        cairo_line_to(cr, 30, 70);
        cairo_close_path(cr);
        linearSource(cr, 0, 8, 0, 120, {{0, hex(0xFFE27A)}, {1, hex(0xF5A524)}});
        // Keeps the path so that the white outline follows exactly the same shape. A plain
        // cairo_fill would clear it and leave nothing to stroke.
        cairo_fill_preserve(cr);
        // Round joins keep the outline within 2 units of the path at the tip, where a mitred
        // corner would reach further out.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        stroke(cr, Rgba{1, 1, 1, 1}, 4);
    });
    // The down arrow with x and y exchanged: its tip (45, 120) becomes (120, 45). A change to one
    // shape has to be mirrored in the other, and here too in both the shadow and the arrow.
    add(reg, "res/arrow_right.png", "", 130, 90, [](cairo_t* cr) {
        softShadow(cr, 130, 90, 0, 3, 4, Rgba{0, 0, 0, 0.3}, [](cairo_t* m) {
            cairo_move_to(m, 8, 30);
            cairo_line_to(m, 8, 60);
            cairo_line_to(m, 70, 60);
            cairo_line_to(m, 70, 82);
            cairo_line_to(m, 120, 45);
            cairo_line_to(m, 70, 8);
            cairo_line_to(m, 70, 30);
            cairo_close_path(m);
            cairo_fill(m);
        });
        cairo_move_to(cr, 8, 30);
        cairo_line_to(cr, 8, 60);
        cairo_line_to(cr, 70, 60);
        cairo_line_to(cr, 70, 82);
        cairo_line_to(cr, 120, 45);
        cairo_line_to(cr, 70, 8);
        cairo_line_to(cr, 70, 30);
        cairo_close_path(cr);
        linearSource(cr, 8, 0, 120, 0, {{0, hex(0xFFE27A)}, {1, hex(0xF5A524)}});
        cairo_fill_preserve(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        stroke(cr, Rgba{1, 1, 1, 1}, 4);
    });
    // Rewards: light rays and the coin pile with its ribbon (the "+n" label sits at y = 44).
    add(reg, "res/hint_light.png", "", 400, 400, [](cairo_t* cr) {
        // One gradient colours all the rays. Its alpha falls to zero at radius 200, which is also
        // the frame's half-width, so the rays fade out before the picture ends.
        radialSource(
            cr, 200, 200, 200,
            {{0, Rgba{1, 0.95, 0.7, 0.9}}, {0.3, Rgba{1, 0.9, 0.5, 0.35}}, {1, Rgba{1, 0.9, 0.5, 0}}});
        for (int i = 0; i < 16; ++i) {
            // Rays start every 22.5° and are 0.18 radians (about 10°) wide, so gaps of about 12°
            // remain between them. They collect in one path and are filled together after the
            // loop.
            const double a = i * M_PI / 8;
            // cairo_arc joins the current point to the start of its arc, so beginning at the
            // centre turns each arc into a wedge.
            cairo_move_to(cr, 200, 200);
            cairo_arc(cr, 200, 200, 200, a - 0.09, a + 0.09);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        radialSource(cr, 200, 200, 110, {{0, Rgba{1, 1, 0.9, 0.8}}, {1, Rgba{1, 1, 0.9, 0}}});
        // Painting covers the whole surface, but this gradient is fully transparent from radius
        // 110 outwards, so only the middle of the rays gets brighter.
        cairo_paint(cr);
    });
    add(reg, "res/get_coins.png", "", 260, 220, [](cairo_t* cr) {
        coin(cr, 96, 96, 46);
        coin(cr, 164, 96, 46);
        // The larger front coin comes last so that it overlaps the two behind it.
        coin(cr, 130, 66, 50);
        // The radius is half the height, which makes the ends of the ribbon fully round; it starts
        // at y = 150, below the coins.
        roundedRect(cr, 20, 150, 220, 60, 30);
        fill(cr, hex(0xE8553F));
        roundedRect(cr, 22, 152, 216, 56, 28);
        stroke(cr, Rgba{1, 1, 1, 0.5}, 2);
    });
}

}  // namespace assetgen::ui
