// Nine-slice panels, bubbles and badges. Each picture is as small as its cap insets allow,
// with plain stretchable rows and columns where the game's insets put them.
#include "tools/assetgen/ui/UiArt.h"

#include <cmath>

namespace assetgen::ui {

using namespace draw;

namespace {
const char* const kMain = "res/main.plist";
const char* const kSplash = "res/splash.plist";
const char* const kShop = "res/shop.plist";

void add(AssetRegistry& reg, const std::string& name, const std::string& sheet, int w, int h,
         std::function<void(cairo_t*)> fn) {
    reg.addPicture({name, sheet, w, h, std::move(fn)});
}

// A translucent dark pill (labels on it are white).
void darkPill(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, h / 2);
    fill(cr, Rgba{0.03, 0.20, 0.22, 0.45});
    roundedRect(cr, x + 1, y + 1, w - 2, h - 2, h / 2 - 1);
    stroke(cr, Rgba{1, 1, 1, 0.35}, 2);
}
}  // namespace

void registerPanels(AssetRegistry& reg) {
    const Rgba white{1, 1, 1, 1};
    // Dialog panels (insets: setting 48,43,4,4; dialog 10,10,7,7; shop dialog 16,16,32,32).
    add(reg, "setting_bg.png", kMain, 100, 90, [=](cairo_t* cr) { panel(cr, 100, 90, 28, 8, white); });
    add(reg, "dialog_bg.png", kMain, 27, 27, [=](cairo_t* cr) {
        roundedRect(cr, 0, 0, 27, 27, 10);
        fill(cr, white);
    });
    add(reg, "shop/dialog_bg.png", kShop, 64, 64, [=](cairo_t* cr) {
        roundedRect(cr, 0, 0, 64, 64, 16);
        fill(cr, white);
    });
    // Tutorial bubble (30,46,4,4): dark translucent, white text on it.
    add(reg, "help/bg.png", kMain, 64, 96, [](cairo_t* cr) {
        roundedRect(cr, 1, 1, 62, 94, 26);
        fill(cr, Rgba{0.02, 0.22, 0.24, 0.62});
        roundedRect(cr, 2, 2, 60, 92, 25);
        stroke(cr, Rgba{1, 1, 1, 0.45}, 2);
    });
    // Senior introduction panel (84,64,20,20) and its tags (25,24,4,1).
    add(reg, "help/senior_bg.png", kMain, 188, 148, [](cairo_t* cr) {
        roundedRect(cr, 2, 2, 184, 144, 40);
        fill(cr, Rgba{0.02, 0.22, 0.24, 0.70});
        roundedRect(cr, 4, 4, 180, 140, 38);
        stroke(cr, Rgba{1, 1, 1, 0.5}, 3);
    });
    add(reg, "help/senior_text_bg.png", kMain, 54, 70,
        [](cairo_t* cr) { flatButton(cr, 0, 4, 54, 62, 22, palette::orange, false, 5); });
    add(reg, "help/senior_arrow.png", kMain, 44, 56, [](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_new_path(cr);
        cairo_move_to(cr, 12, 6);
        cairo_curve_to(cr, 30, 14, 30, 30, 22, 42);
        stroke(cr, palette::orange, 6);
        cairo_new_path(cr);
        cairo_move_to(cr, 10, 38);
        cairo_line_to(cr, 22, 54);
        cairo_line_to(cr, 32, 36);
        cairo_close_path(cr);
        fill(cr, palette::orange);
    });
    // Coin display of the play screen (60,25,4,6): coin inside the left cap.
    add(reg, "coins_bg.png", kMain, 124, 56, [](cairo_t* cr) {
        darkPill(cr, 2, 2, 120, 52);
        coin(cr, 32, 27, 21);
    });
    // Coin item of the out-of-moves dialog (110,30,5,4).
    for (bool pressed : {false, true}) {
        add(reg, pressed ? "btn/coins_click.png" : "btn/coins_nor.png", kMain, 150, 64, [=](cairo_t* cr) {
            flatButton(cr, 0, 0, 150, 64, 30, palette::teal, pressed, 5);
            coin(cr, 36, 29 + (pressed ? 2 : 0), 21);
        });
    }
    // Shop coin box (40,30,6,2).
    add(reg, "shop_coins_bg.png", kShop, 86, 64, [](cairo_t* cr) { darkPill(cr, 2, 2, 82, 60); });
    // Shop cards (coin item 20,25,3,4; skin card 25,30,7,9).
    add(reg, "shop/coins_item_bg.png", kShop, 43, 54, [=](cairo_t* cr) {
        roundedRect(cr, 0, 0, 43, 54, 16);
        fill(cr, Rgba{1, 1, 1, 0.95});
    });
    add(reg, "shop/skin_bg.png", kShop, 57, 69, [=](cairo_t* cr) {
        roundedRect(cr, 0, 0, 57, 69, 20);
        fill(cr, Rgba{1, 1, 1, 0.96});
        roundedRect(cr, 1, 1, 55, 67, 19);
        stroke(cr, hex(0xE6E6E6), 2);
    });
    // Banner of the new-fish and new-skin animations (38,30,2,6): a red ribbon.
    add(reg, "getfish_bg.png", kMain, 78, 66, [](cairo_t* cr) {
        for (int side : {0, 1}) {
            cairo_new_path(cr);
            const double x0 = side ? 78 : 0, dx = side ? -1 : 1;
            cairo_move_to(cr, x0, 14);
            cairo_line_to(cr, x0 + dx * 22, 14);
            cairo_line_to(cr, x0 + dx * 22, 62);
            cairo_line_to(cr, x0, 62);
            cairo_line_to(cr, x0 + dx * 10, 38);
            cairo_close_path(cr);
            fill(cr, hex(0xB83A2C));
        }
        roundedRect(cr, 12, 4, 54, 50, 8);
        fill(cr, hex(0xE8553F));
        cairo_rectangle(cr, 12, 10, 54, 2);
        fill(cr, Rgba{1, 1, 1, 0.5});
    });
    // Tip bubble of the level-complete screen (default insets) and its arrow (points down).
    add(reg, "note_bg.png", kMain, 120, 100, [=](cairo_t* cr) {
        roundedRect(cr, 1, 1, 118, 98, 30);
        fill(cr, white);
    });
    add(reg, "note_arrow.png", kMain, 40, 24, [=](cairo_t* cr) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 40, 0);
        cairo_line_to(cr, 20, 24);
        cairo_close_path(cr);
        fill(cr, white);
    });
    // Mode buttons of the title screen (30,30,20,20) and their shadow (50,20,20,6).
    for (bool pressed : {false, true}) {
        add(reg, pressed ? "splash/mode_bg_click.png" : "splash/mode_bg_nor.png", kSplash, 80, 80,
            [=](cairo_t* cr) {
                roundedRect(cr, 0, 0, 80, 80, 30);
                fill(cr, pressed ? Rgba{0.85, 0.95, 0.94, 0.95} : Rgba{1, 1, 1, 0.92});
                roundedRect(cr, 2, 2, 76, 76, 28);
                stroke(cr, withAlpha(palette::teal, 0.6), 4);
            });
    }
    // The shadow hangs from the card's lower edge (its top row is the card's bottom): the
    // card's own rounded shape, moved down and blurred, darkest where it meets the card.
    add(reg, "splash/mode_shadow.png", kSplash, 120, 46, [](cairo_t* cr) {
        softShadow(cr, 120, 46, 0, 0, 7, Rgba{0.0, 0.15, 0.18, 0.42}, [](cairo_t* m) {
            roundedRect(m, 10, -60, 100, 78, 30);
            cairo_fill(m);
        });
    });
    // Login badge (50,35,20,8).
    for (bool pressed : {false, true}) {
        add(reg, pressed ? "splash/account_bg_click.png" : "splash/account_bg_nor.png", kSplash, 120, 80,
            [=](cairo_t* cr) {
                darkPill(cr, 2, 2, 116, 76);
                if (pressed) {
                    roundedRect(cr, 2, 2, 116, 76, 38);
                    fill(cr, Rgba{0, 0, 0, 0.15});
                }
            });
    }
    add(reg, "splash/avatar.png", kSplash, 52, 52, [](cairo_t* cr) {
        circle(cr, 26, 26, 25);
        fill(cr, hex(0xDFF3F0));
        circle(cr, 26, 20, 9);
        fill(cr, palette::teal);
        cairo_new_path(cr);
        cairo_arc(cr, 26, 46, 16, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fill(cr, palette::teal);
    });
    // Toast (50,40,8,2) and the login/logout dialog background.
    add(reg, "res/toast_bg.png", "", 108, 82, [](cairo_t* cr) {
        roundedRect(cr, 0, 0, 108, 82, 36);
        fill(cr, Rgba{0.1, 0.12, 0.13, 0.78});
    });
    add(reg, "res/account_bg.png", "", 640, 506, [=](cairo_t* cr) { panel(cr, 640, 506, 30, 10, white); });
}

}  // namespace assetgen::ui
