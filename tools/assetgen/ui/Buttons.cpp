// Round icon buttons, share buttons, flat nine-slice buttons and the small pills of the shop.
#include "tools/assetgen/ui/UiArt.h"

#include <cmath>

namespace assetgen::ui {

using namespace draw;

namespace {

// Registers the game's button pictures. A picture is handed to the registry as a name, a sheet, a
// size in pixels and a cairo callback that paints it. Round buttons go through addDiscButton, shop
// pills through addPill, and the remaining shapes are built in place with addPicture. The
// callbacks capture by value, so they stay usable after the loop or function that built them has
// ended. Pressed and normal versions come from one callback body with a captured flag, which keeps
// the two drawings in step.
const char* const kMain = "res/main.plist";
const char* const kSplash = "res/splash.plist";
const char* const kShop = "res/shop.plist";
const char* const kSetting = "res/setting.plist";
const char* const kAbout = "res/about.plist";

// The last return is both the colour for "tw" and the fallback for an unknown name, so a misspelt
// platform still gets a button. glyph::share falls through in the same way.
Rgba platformColour(const std::string& p) {
    if (p == "moment") return hex(0x58B947);
    if (p == "qzone") return hex(0xF2B600);
    if (p == "wechat") return hex(0x2DBA4E);
    if (p == "qq") return hex(0x2E9BE6);
    if (p == "fb") return hex(0x3B5998);
    return hex(0x1DA1F2);
}

// A pill w × h with a glyph or nothing, for the shop's row buttons.
void addPill(AssetRegistry& reg, const std::string& name, const std::string& sheet, int w, int h,
             const Rgba& colour, const Glyph& g, bool outlined = false) {
    // The capture copies colour and g. Both are reference parameters that may be bound to
    // temporaries of the call, such as the Glyph made from nullptr, so capturing references would
    // leave them dangling.
    reg.addPicture({name, sheet, w, h, [=](cairo_t* cr) {
                        if (outlined) {
                            // The outline is traced twice, once for the white fill and once for
                            // the coloured edge. A stroke 3 wide reaches 1.5 beyond the path,
                            // which fits inside the 2-unit margin. At 128 × 64 the pill is 124 ×
                            // 56 with radius 28.
                            roundedRect(cr, 2, 2, w - 4, h - 8, (h - 8) / 2.0);
                            fill(cr, Rgba{1, 1, 1, 1});
                            roundedRect(cr, 2, 2, w - 4, h - 8, (h - 8) / 2.0);
                            stroke(cr, colour, 3);
                        } else {
                            flatButton(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0, colour, false);
                        }
                        // An empty Glyph is skipped, which lets a caller pass nullptr for a plain
                        // pill. For h = 64 the glyph is centred at y = 29 with r = 26.88. It takes
                        // the pill's colour on the white outlined form and white on the filled
                        // one.
                        if (g) g(cr, w / 2.0, h / 2.0 - 3, h * 0.42, outlined ? colour : Rgba{1, 1, 1, 1});
                    }});
}

}  // namespace

// addDiscButton is given base names without an extension, while addPill and addPicture are given
// full names ending in .png. Keep to that split when adding a picture.
void registerButtons(AssetRegistry& reg) {
    using namespace palette;
    // Play-screen bar and fold-out menu: 104 units, like the spacing of the bar.
    addDiscButton(reg, "btn/menu", kMain, 104, teal, glyph::menu);
    addDiscButton(reg, "btn/replay", kMain, 104, teal, glyph::replay);
    addDiscButton(reg, "btn/hint", kMain, 104, orange, glyph::hint);
    addDiscButton(reg, "btn/undo", kMain, 104, blue, glyph::undo);
    addDiscButton(reg, "btn/close_menu", kMain, 104, gray, glyph::close);
    addDiscButton(reg, "btn/home", kMain, 104, teal, glyph::home);
    addDiscButton(reg, "btn/levels", kMain, 104, blue, glyph::levels);
    addDiscButton(reg, "btn/skin", kMain, 104, hex(0xEE7B93), glyph::skin);
    addDiscButton(reg, "btn/setting", kMain, 104, hex(0x7C8CA3), glyph::gear);
    addDiscButton(reg, "btn/next", kMain, 104, green, glyph::next);
    addDiscButton(reg, "btn/close", kMain, 88, hex(0xB7BEC5), glyph::close);
    addDiscButton(reg, "ad_close", kMain, 72, hex(0x555B62), glyph::close);
    // Level-complete screen.
    addDiscButton(reg, "gv/btn_big_bg", kMain, 200, orange, nullptr);
    addDiscButton(reg, "gv/btn_lvs", kMain, 132, blue, glyph::levels);
    addDiscButton(reg, "gv/btn_replay", kMain, 132, teal, glyph::replay);
    addDiscButton(reg, "gv/btn_next", kMain, 132, green, glyph::next);
    // The loose white icons have no disc of their own; they are separate from the round buttons
    // above.
    for (const char* icon : {"gv/ic_next.png", "gv/ic_replay.png"}) {
        // Wrapping the name in std::string compares the text; comparing the two const char
        // pointers would compare addresses.
        const bool next = std::string(icon) == "gv/ic_next.png";
        reg.addPicture({icon, kMain, 110, 110, [=](cairo_t* cr) {
                            if (next)
                                glyph::next(cr, 60, 55, 60, Rgba{1, 1, 1, 1});
                            else
                                glyph::replay(cr, 55, 55, 62, Rgba{1, 1, 1, 1});
                        }});
    }
    // Share buttons: 118 in the camera bar and the hint panel, 120 on the level-complete screen.
    for (const char* p : {"moment", "qzone", "wechat", "qq", "fb", "tw"}) {
        // An owned copy, so that the glyph lambda below can hold the platform name itself.
        const std::string platform = p;
        // glyph::share needs the platform as an extra argument. The lambda binds it, leaving the
        // five arguments that a Glyph is called with. The same g then serves both button sizes.
        const Glyph g = [platform](cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
            glyph::share(cr, cx, cy, r, c, platform);
        };
        addDiscButton(reg, "hint/btn_" + platform, kMain, 118, platformColour(platform), g, 0.42);
        addDiscButton(reg, "gv/btn_" + platform, kMain, 120, platformColour(platform), g, 0.42);
    }
    // Title screen.
    addDiscButton(reg, "splash/play", kSplash, 240, orange, glyph::play, 0.42);
    // Shop and About page.
    addDiscButton(reg, "btn/back", kShop, 88, teal, glyph::back);
    addDiscButton(reg, "about/back", kAbout, 86, hex(0x2A6FC9), glyph::back);
    addPill(reg, "btn/selected.png", kShop, 128, 64, green, glyph::check);
    addPill(reg, "btn/unselect.png", kShop, 128, 64, gray, nullptr, true);
    // The buy button repeats addPill's filled geometry for 128 × 64 but adds a pressed state. The
    // cart moves from y = 29 to y = 31 when pressed.
    for (bool pressed : {false, true}) {
        reg.addPicture({pressed ? "btn/buy_click.png" : "btn/buy_nor.png", kShop, 128, 64, [=](cairo_t* cr) {
                            flatButton(cr, 2, 2, 124, 60, 30, orange, pressed);
                            glyph::cart(cr, 64, 29 + (pressed ? 2 : 0), 26, Rgba{1, 1, 1, 1});
                        }});
    }
    // Flat nine-slice buttons: "btn/bg_<style>" (insets 20, 20, 4, 4) and "btn_<colour>" (25, 25, 6, 6).
    struct Style {
        // Goes into the middle of the file name: "blue" gives btn/bg_blue_nor.png and
        // btn/bg_blue_click.png.
        const char* name;
        Rgba colour;
    };
    for (const Style& s : {Style{"blue", blue}, Style{"green", green}, Style{"red", red}, Style{"gray", gray},
                           Style{"black", black}}) {
        for (bool pressed : {false, true}) {
            // The size is the two caps plus the stretchable middle: 20 + 4 + 20 = 44. The corner
            // radius of 16 stays within the 20-unit cap, so stretching the middle does not distort
            // the corners. Capturing s copies the Style, although s is a reference to a loop
            // element.
            reg.addPicture({std::string("btn/bg_") + s.name + (pressed ? "_click.png" : "_nor.png"), kMain,
                            44, 44,
                            [=](cairo_t* cr) { flatButton(cr, 0, 0, 44, 44, 16, s.colour, pressed, 5); }});
        }
    }
    for (const Style& s : {Style{"green", green}, Style{"red", red}, Style{"gray", gray}}) {
        for (bool pressed : {false, true}) {
            // The same rule with larger insets: 25 + 6 + 25 = 56, and the radius of 22 ends before
            // the cap does.
            reg.addPicture({std::string("btn_") + s.name + (pressed ? "_click.png" : "_nor.png"), kMain, 56,
                            56,
                            [=](cairo_t* cr) { flatButton(cr, 0, 0, 56, 56, 22, s.colour, pressed, 7); }});
        }
    }
    // Settings items: rounded tiles with a glyph.
    struct Item {
        const char* name;
        Rgba colour;
        // Holds either a plain glyph function or a lambda that supplies an extra argument.
        Glyph g;
    };
    const Item items[] = {
        {"help", hex(0x4FC3B3), glyph::help},
        {"about", hex(0x5D9CE6), glyph::info},
        {"mail", hex(0xF2A43A), glyph::mail},
        {"sound_on", hex(0x6CC26B),
         [](cairo_t* c, double x, double y, double r, const Rgba& k) {
             // speaker takes an on/off flag that a Glyph call has no place for, so the table entry
             // fixes it here. The note entries below do the same.
             glyph::speaker(c, x, y, r, k, true);
         }},
        {"sound_off", hex(0xB4BBC2),
         [](cairo_t* c, double x, double y, double r, const Rgba& k) {
             glyph::speaker(c, x, y, r, k, false);
         }},
        {"music_on", hex(0xE9788C),
         [](cairo_t* c, double x, double y, double r, const Rgba& k) { glyph::note(c, x, y, r, k, true); }},
        {"music_off", hex(0xB4BBC2),
         [](cairo_t* c, double x, double y, double r, const Rgba& k) { glyph::note(c, x, y, r, k, false); }},
        {"rate", hex(0xF5C03B), glyph::starGlyph},
    };
    for (const Item& it : items) {
        for (bool pressed : {false, true}) {
            // Local copies keep the captures down to the colour and the glyph, and free the
            // callback from the items array, which ends with this function.
            const Rgba colour = it.colour;
            const Glyph g = it.g;
            reg.addPicture({std::string("setting_") + it.name + (pressed ? "_click.png" : "_nor.png"),
                            kSetting, 150, 150, [=](cairo_t* cr) {
                                // The tile leaves 10 units at the sides and 8 above and below: 8 +
                                // 134 + 8 = 150.
                                flatButton(cr, 10, 8, 130, 134, 34, colour, pressed, 8);
                                // The glyph rests at y = 72, slightly above the tile's middle at
                                // 75, and drops to 76 when pressed.
                                g(cr, 75, 72 + (pressed ? 4 : 0), 54, Rgba{1, 1, 1, 1});
                            }});
        }
    }
    // The settings close bar: the panel's bottom, inset by the panel's 8-unit margin.
    for (bool pressed : {false, true}) {
        reg.addPicture({pressed ? "setting_close_click.png" : "setting_close_nor.png", kSetting, 72, 122,
                        [=](cairo_t* cr) {
                            // Pressing changes the colour alone; the bar has to stay flush with
                            // the panel, so its shape does not move.
                            const Rgba c = pressed ? shade(palette::teal, 0.85) : palette::teal;
                            cairo_new_path(cr);
                            cairo_move_to(cr, 8, 0);
                            cairo_line_to(cr, 64, 0);
                            // cairo_arc joins its start to the current point with a straight line,
                            // so the right side needs no line_to of its own. The two corner arcs
                            // meet the bottom edge at x = 38 and x = 34, leaving 4 flat units
                            // between them that can stretch.
                            cairo_arc(cr, 64 - 26, 114 - 26, 26, 0, M_PI / 2);
                            cairo_arc(cr, 8 + 26, 114 - 26, 26, M_PI / 2, M_PI);
                            cairo_close_path(cr);
                            fill(cr, c);
                            // A one-unit dividing line along the top edge. It is derived from c,
                            // so it follows the pressed colour.
                            cairo_rectangle(cr, 8, 0, 56, 1);
                            fill(cr, shade(c, 0.8));
                        }});
    }
    // Cross-promotion icons of two of the maker's other games.
    for (int k = 1; k <= 2; ++k) {
        for (bool pressed : {false, true}) {
            // Gives names such as splash/kov_game_1_nor.png. Both k and pressed are captured by
            // value, as the loops move on before the callback has to be usable.
            reg.addPicture({"splash/kov_game_" + std::to_string(k) + (pressed ? "_click.png" : "_nor.png"),
                            kSplash, 100, 100, [=](cairo_t* cr) {
                                const Rgba c = k == 1 ? hex(0x7A6FE0) : hex(0xF08A3C);
                                flatButton(cr, 4, 4, 92, 92, 24, c, pressed, 6);
                                if (k == 1)
                                    glyph::starGlyph(cr, 50, 46 + (pressed ? 3 : 0), 40, Rgba{1, 1, 1, 1});
                                else
                                    glyph::levels(cr, 50, 46 + (pressed ? 3 : 0), 40, Rgba{1, 1, 1, 1});
                            }});
        }
    }
}

}  // namespace assetgen::ui
