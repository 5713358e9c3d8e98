// Pictures of words in English and Chinese: titles, stamps, mode buttons, share banners,
// the language-sheet buttons, and the character-map fonts of the numbers.
#include "tools/assetgen/ui/UiArt.h"

#include <cmath>

namespace assetgen::ui {

using namespace draw;

namespace {
const char* const kMain = "res/main.plist";
const char* const kSplash = "res/splash.plist";
const char* const kShop = "res/shop.plist";
const char* const kAbout = "res/about.plist";

// The two picture variants of the common sheets: "cn" (both Chinese scripts) and "en".
struct Lang {
    const char* suffix;  // "cn" / "en"
    bool chinese;
};
const Lang kLangs[] = {{"cn", true}, {"en", false}};

// The words of the language sheets, one sheet per script.
struct SheetWords {
    const char* sheet;
    const char* gift;
    const char* get;
    const char* trial;
    const char* wallpaper;
    const char* use;
    const char* inUse;
};
const SheetWords kSheetWords[] = {
    {"res/cn.plist", "送你一份礼物！", "领取", "试用", "设为壁纸", "使用", "使用中"},
    {"res/tw.plist", "送你一份禮物！", "領取", "試用", "設為桌布", "使用", "使用中"},
    {"res/en.plist", "A GIFT FOR YOU!", "GET", "TRY", "WALLPAPER", "USE", "IN USE"},
};

// A stamp: a tilted rounded frame with the word in it. The game shows it at 0.6 of its size
// centred on the lower right corner of the level-complete title, or 72 units in from the
// screen's right edge: the frame keeps to the middle of the picture (about 110 × 66 units
// where it lands) so that it stays inside the screen.
void addStamp(AssetRegistry& reg, const std::string& name, const std::string& text, int w, int h,
              double size) {
    reg.addPicture({name, kMain, w, h, [=](cairo_t* cr) {
                        const Rgba red = hex(0xE03C31);
                        const double fw = w * 0.66, fh = h * 0.56;
                        cairo_translate(cr, w / 2.0, h / 2.0);
                        cairo_rotate(cr, -0.16);
                        roundedRect(cr, -fw / 2, -fh / 2, fw, fh, 16);
                        fill(cr, Rgba{1, 1, 1, 0.92});
                        roundedRect(cr, -fw / 2, -fh / 2, fw, fh, 16);
                        stroke(cr, red, 6);
                        roundedRect(cr, -fw / 2 + 8, -fh / 2 + 8, fw - 16, fh - 16, 10);
                        stroke(cr, red, 2);
                        TextStyle s;
                        s.size = size;
                        s.color = red;
                        s.weight = size * 0.08;
                        s.size = fitTextSize(text, s, fw - 30, fh - 26);
                        s.weight = s.size * 0.08;
                        drawText(cr, text, s, 0, 0);
                    }});
}

// The level-complete title: the words with a margin, and below them a clear band as high as
// half the landed stamp and a little more.
void addDoneTitle(AssetRegistry& reg, const std::string& name, const std::string& text,
                  const TextStyle& style) {
    const int pad = 10, stampRoom = 44;
    const TextBox box = measureText(text, style);
    const int w = static_cast<int>(std::ceil(box.width + std::fabs(style.shadowDx))) + 2 * pad;
    const int textH = static_cast<int>(std::ceil(box.height + std::fabs(style.shadowDy))) + 2 * pad;
    reg.addPicture({name, "", w, textH + stampRoom, [=](cairo_t* cr) {
                        drawText(cr, text, style, (w - std::fabs(style.shadowDx)) / 2.0,
                                 (textH - std::fabs(style.shadowDy)) / 2.0);
                    }});
}

// A word on a pill button (the language sheets' shop and gift buttons).
void addWordButton(AssetRegistry& reg, const std::string& name, const std::string& sheet,
                   const std::string& text, int w, int h, const Rgba& colour, bool pressed,
                   bool withCoin = false) {
    reg.addPicture({name, sheet, w, h, [=](cairo_t* cr) {
                        flatButton(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0, colour, pressed, 5);
                        TextStyle s;
                        s.size = h * 0.46;
                        s.color = Rgba{1, 1, 1, 1};
                        s.weight = s.size * 0.04;
                        const double room = withCoin ? w - h - 10 : w - 24;
                        s.size = fitTextSize(text, s, room, h * 0.6);
                        const double y = h / 2.0 - 3 + (pressed ? 2 : 0);
                        if (withCoin) {
                            coin(cr, h * 0.55, y, h * 0.28);
                            drawText(cr, text, s, h * 0.55 + (w - h * 0.55) / 2.0 + 4, y);
                        } else {
                            drawText(cr, text, s, w / 2.0, y);
                        }
                    }});
}

// The share banner: the fish, the name and a line of invitation, white on the skin's band.
void addShareBanner(AssetRegistry& reg, const std::string& name, const std::string& slogan,
                    const std::string& hint) {
    reg.addPicture({name, "", 700, 190, [=](cairo_t* cr) {
                        // Fish badge.
                        circle(cr, 92, 95, 80);
                        fill(cr, Rgba{1, 1, 1, 0.95});
                        cairo_save(cr);
                        cairo_translate(cr, 92, 95);
                        cairo_scale(cr, 0.62, 0.62);
                        cairo_translate(cr, -112, -56);
                        // A simple red fish (the board's goal fish shape, flattened).
                        cairo_move_to(cr, 212, 56);
                        cairo_curve_to(cr, 212, 30, 180, 18, 150, 18);
                        cairo_curve_to(cr, 110, 18, 80, 34, 58, 48);
                        cairo_line_to(cr, 10, 16);
                        cairo_line_to(cr, 26, 56);
                        cairo_line_to(cr, 10, 96);
                        cairo_line_to(cr, 58, 64);
                        cairo_curve_to(cr, 80, 78, 110, 94, 150, 94);
                        cairo_curve_to(cr, 180, 94, 212, 82, 212, 56);
                        cairo_close_path(cr);
                        fill(cr, hex(0xE8412F));
                        circle(cr, 190, 44, 6);
                        fill(cr, hex(0x15161A));
                        cairo_restore(cr);
                        TextStyle title = displayStyle(64, palette::teal2);
                        title.align = Align::Left;
                        const TextBox tb = measureText("Lumo", title);
                        drawText(cr, "Lumo", title, 196 + tb.width / 2, 52);
                        TextStyle line;
                        line.size = 34;
                        line.color = Rgba{1, 1, 1, 1};
                        line.weight = 1.2;
                        line.shadowDy = 2;
                        line.shadowColor = Rgba{0, 0, 0, 0.25};
                        line.size = fitTextSize(slogan, line, 490, 50);
                        TextBox sb = measureText(slogan, line);
                        drawText(cr, slogan, line, 196 + sb.width / 2, 116);
                        TextStyle small = line;
                        small.size = 24;
                        small.weight = 0.6;
                        small.size = fitTextSize(hint, small, 490, 36);
                        TextBox hb = measureText(hint, small);
                        drawText(cr, hint, small, 196 + hb.width / 2, 162);
                    }});
}

}  // namespace

void registerTexts(AssetRegistry& reg) {
    // Title of the game.
    reg.addPicture({"res/title_en.png", "", 620, 300, [](cairo_t* cr) {
                        TextStyle s = displayStyle(190, palette::teal2);
                        s.letterSpacing = 6;
                        drawText(cr, "Lumo", s, 310, 130);
                        TextStyle sub = displayStyle(40, hex(0xC8412F));
                        drawText(cr, "FREE THE LITTLE RED FISH", sub, 310, 262);
                    }});
    reg.addPicture({"res/title_cn.png", "", 620, 420, [](cairo_t* cr) {
                        TextStyle s = displayStyle(150, palette::teal2);
                        drawText(cr, "小红鱼", s, 310, 120);
                        TextStyle latin = displayStyle(110, hex(0xC8412F));
                        drawText(cr, "Lumo", latin, 310, 280);
                        TextStyle sub = displayStyle(36, palette::teal2);
                        drawText(cr, "帮小红鱼游出困境", sub, 310, 385);
                    }});
    // Level complete. The perfect stamp lands centred on the title's lower right corner: an
    // empty band under the words takes it, so it never covers the last letter.
    addDoneTitle(reg, "res/done_en.png", "WELL DONE!", displayStyle(96, hex(0xE0792B)));
    addDoneTitle(reg, "res/done_cn.png", "过关啦！", displayStyle(110, hex(0xE0792B)));
    // Play screen titles.
    TextStyle small = displayStyle(34, palette::teal2);
    small.shadowDy = 2;
    addTextPicture(reg, "res/help_title_en.png", "", "TUTORIAL", small, 4);
    addTextPicture(reg, "res/help_title_cn.png", "", "新手教程", small, 4);
    TextStyle stage;
    stage.size = 30;
    stage.weight = 1.2;
    stage.color = Rgba{1, 1, 1, 1};
    stage.shadowDy = 2;
    stage.shadowColor = Rgba{0, 0, 0, 0.25};
    addTextPicture(reg, "stagename_en.png", kMain, "STAGE", stage, 2);
    addTextPicture(reg, "stagename_cn.png", kMain, "关卡", stage, 2);
    // Perfect stamps and marks.
    addStamp(reg, "gv/perfect_en.png", "PERFECT!", 260, 150, 52);
    addStamp(reg, "gv/perfect_cn.png", "完美!", 260, 150, 64);
    for (const Lang& l : kLangs) {
        reg.addPicture({std::string("lvs/perfect_") + l.suffix + ".png", kMain, 96, 30, [l](cairo_t* cr) {
                            roundedRect(cr, 0, 0, 96, 30, 15);
                            fill(cr, palette::gold);
                            TextStyle s;
                            s.size = l.chinese ? 22 : 18;
                            s.color = hex(0x7A4A06);
                            s.weight = 0.8;
                            drawText(cr, l.chinese ? "完美" : "PERFECT", s, 48, 15);
                        }});
    }
    // Mode buttons of the title screen.
    struct Mode {
        const char* name;
        const char* title;
        const char* sub;
    };
    const Mode modes[] = {{"splash/text_basic_en.png", "CLASSIC", "Relax and slide"},
                          {"splash/text_basic_cn.png", "经典模式", "轻松解谜 慢慢来"},
                          {"splash/text_senior_en.png", "SENIOR", "Limited moves, perfect solves"},
                          {"splash/text_senior_cn.png", "进阶模式", "步数有限 挑战完美"}};
    for (const Mode& m : modes) {
        const std::string title = m.title, sub = m.sub;
        reg.addPicture({m.name, kSplash, 520, 220, [=](cairo_t* cr) {
                            TextStyle t = displayStyle(100, palette::teal2, palette::teal);
                            t.color = palette::teal;
                            t.outlineColor = Rgba{1, 1, 1, 1};
                            t.shadowColor = Rgba{0, 0.3, 0.3, 0.2};
                            t.size = fitTextSize(title, t, 500, 120);
                            t.outline = t.size * 0.07;
                            t.weight = t.size * 0.05;
                            drawText(cr, title, t, 260, 80);
                            TextStyle s;
                            s.size = 36;
                            s.color = hex(0x5E7D7A);
                            s.size = fitTextSize(sub, s, 500, 50);
                            drawText(cr, sub, s, 260, 180);
                        }});
    }
    // Share banners: Simplified, Traditional, English.
    addShareBanner(reg, "res/share_cn.png", "你能帮小红鱼游出去吗？", "来Lumo，和我一起解开这一关");
    addShareBanner(reg, "res/share_tw.png", "你能幫小紅魚游出去嗎？", "來Lumo，和我一起解開這一關");
    addShareBanner(reg, "res/share_en.png", "Can you free the little red fish?",
                   "Play Lumo and solve this stage with me");

    // Language sheets: pictures with words under the same names.
    for (const SheetWords& l : kSheetWords) {
        const std::string sheet = l.sheet;
        reg.addPicture({"gv/gift_wording.png", sheet, 560, 90, [l](cairo_t* cr) {
                            TextStyle s = displayStyle(56, hex(0xC8412F));
                            const char* text = l.gift;
                            s.size = fitTextSize(text, s, 540, 80);
                            s.outline = s.size * 0.07;
                            s.weight = s.size * 0.05;
                            drawText(cr, text, s, 280, 42);
                        }});
        for (bool pressed : {false, true}) {
            addWordButton(reg, std::string("gv/btn_get") + (pressed ? "_click.png" : "_nor.png"), sheet,
                          l.get, 300, 110, palette::orange, pressed);
        }
        addWordButton(reg, "shop/btn_trial.png", sheet, l.trial, 140, 62, palette::blue, false);
        addWordButton(reg, "shop/btn_save.png", sheet, l.wallpaper, 140, 62, palette::teal, false);
        addWordButton(reg, "shop/btn_use.png", sheet, l.use, 140, 62, palette::green, false);
        addWordButton(reg, "shop/btn_using.png", sheet, l.inUse, 140, 62, palette::gray, false);
    }
    addWordButton(reg, "shop/btn_price.png", kShop, "160", 140, 62, palette::orange, false, true);

    // Maker's marks.
    reg.addPicture({"splash/kovproduct.png", kSplash, 260, 56, [](cairo_t* cr) {
                        TextStyle s;
                        s.size = 30;
                        s.color = Rgba{1, 1, 1, 0.85};
                        s.letterSpacing = 4;
                        s.weight = 0.8;
                        s.shadowDy = 2;
                        s.shadowColor = Rgba{0, 0, 0, 0.2};
                        drawText(cr, "KOV PRODUCT", s, 130, 28);
                    }});
    reg.addPicture({"about/logo.png", kAbout, 420, 160, [](cairo_t* cr) {
                        TextStyle s = displayStyle(96, hex(0x0C3D80));
                        s.letterSpacing = 8;
                        drawText(cr, "KOV", s, 210, 62);
                        TextStyle t;
                        t.size = 30;
                        t.letterSpacing = 10;
                        t.color = Rgba{1, 1, 1, 0.9};
                        drawText(cr, "GAMES", t, 210, 132);
                    }});

    // Character-map fonts, each glyph centred in its cell.
    // The level number under the stage name: white with a dark outline, so it reads on light
    // leaves and stones as on the night skin's dark water.
    TextStyle word = displayStyle(58, hex(0x0F4C47));
    word.shadowDy = 2;
    word.shadowColor = Rgba{0, 0.1, 0.1, 0.35};
    addCharMap(reg, "res/numbers_word_cn.png", 58, 58, '0', 10, word);
    addCharMap(reg, "res/numbers_word_en.png", 36, 52, '0', 10, word);
    TextStyle perfect;
    perfect.size = 28;
    perfect.color = Rgba{1, 1, 1, 1};
    perfect.weight = 1.4;
    perfect.outline = 1.6;
    perfect.outlineColor = hex(0x9A5A0A);
    addCharMap(reg, "res/numbers_perfect.png", 20, 28, '0', 10, perfect);
    TextStyle step = displayStyle(48, hex(0x1F6F68));
    step.shadowDy = 0;
    addCharMap(reg, "res/numbers_step.png", 26, 48, '/', 11, step);
}

}  // namespace assetgen::ui
