/*
 * Builds the table of the game's assets: one record for each sheet frame, picture, character-map
 * font, sheet, particle file, sound and data file. The add functions append their groups through
 * one Builder to one vector, so the table's order is their call order in assetNames(). A name
 * alone is not a key, since the same frame name can stand in several sheets (stone_1.png lies in
 * three), and only name and sheet together tell such records apart. The skin group picks its
 * sheets by position, so the order of skinSheets() matters as much as its contents. The lists are
 * built on first use and do not change afterwards.
 */
#include "tools/assetgen/AssetNames.h"

#include <initializer_list>

namespace assetgen {

namespace {

// Each constant serves twice: as the sheet of its frames and as the name of the sheet's own
// record. Using it in both places keeps the two spellings equal.
const char* const kMain = "res/main.plist";
const char* const kSplash = "res/splash.plist";
const char* const kShop = "res/shop.plist";
const char* const kCn = "res/cn.plist";
const char* const kEn = "res/en.plist";
const char* const kTw = "res/tw.plist";
const char* const kSetting = "res/setting.plist";
const char* const kAbout = "res/about.plist";
const char* const kTitleEn = "res/titlescreen_en.plist";
const char* const kTitleCn = "res/titlescreen_cn.plist";

// Appends records to a vector that it only refers to, so the vector must outlive the builder.
// Nothing checks for duplicates: a name added twice to one sheet gives two records.
class Builder {
public:
    explicit Builder(std::vector<AssetName>& out) : out_(out) {}

    // The name is stored as given, extension included. A width and height of 0 mean that this
    // table states no size for the frame.
    void frame(const std::string& name, const std::string& sheet, const char* maker, int w = 0, int h = 0) {
        AssetName a;
        a.name = name;
        a.kind = AssetKind::Frame;
        a.sheet = sheet;
        a.width = w;
        a.height = h;
        a.maker = maker;
        out_.push_back(a);
    }
    // base + "_nor.png" and base + "_click.png"
    void pair(const std::string& base, const std::string& sheet, const char* maker, int w = 0, int h = 0) {
        // Both states get the same size: pair("1x2", ..., 112, 224) records 112 x 224 for
        // 1x2_nor.png and again for 1x2_click.png.
        frame(base + "_nor.png", sheet, maker, w, h);
        frame(base + "_click.png", sheet, maker, w, h);
    }
    // For assets that stand alone: the sheet is left unset. The kind comes last, so a caller that
    // wants another kind than File must also pass the two sizes, as 0, 0 where there is none.
    void file(const std::string& name, const char* maker, int w = 0, int h = 0,
              AssetKind kind = AssetKind::File) {
        AssetName a;
        a.name = name;
        a.kind = kind;
        a.width = w;
        a.height = h;
        a.maker = maker;
        out_.push_back(a);
    }
    // Width and height are those of one cell, not of the whole picture. The glyphs are consecutive
    // character codes from first, so '0' with 10 covers '0' to '9'.
    void charMap(const std::string& name, int cellW, int cellH, char first, int glyphs) {
        AssetName a;
        a.name = name;
        a.kind = AssetKind::CharMap;
        a.width = cellW;
        a.height = cellH;
        a.firstChar = first;
        a.glyphs = glyphs;
        a.maker = "interface";
        out_.push_back(a);
    }

private:
    std::vector<AssetName>& out_;
};

// Puts n, without padding, in place of the first %d: "fish_%d.png" with 2 is cut at position 5 and
// becomes fish_2.png. The pattern must contain a %d, because the position found is used unchecked.
std::string fmt(const char* pattern, int n) {
    std::string s = pattern;
    const auto at = s.find("%d");
    return s.substr(0, at) + std::to_string(n) + s.substr(at + 2);
}

void addBoard(Builder& b) {
    const char* m = "board";
    // Wooden blocks: 112 units per cell.
    struct Shape {
        const char* name;
        int w, h;
    };
    // The names read columns x rows, and the sizes follow at 112 units a cell: 2x1 is 2 * 112 =
    // 224 wide and 112 high.
    for (const Shape& s :
         {Shape{"1x2", 112, 224}, Shape{"1x3", 112, 336}, Shape{"2x1", 224, 112}, Shape{"3x1", 336, 112}}) {
        b.pair(s.name, kMain, m, s.w, s.h);
    }
    // Shadows have a single state, so they are plain frames, and no size is stated for them.
    for (const char* s : {"shadow_1x2.png", "shadow_1x3.png", "shadow_2x1.png", "shadow_3x1.png"})
        b.frame(s, kMain, m);
    b.frame("T_water_nor.png", kMain, m);
    b.frame("T_water_click.png", kMain, m);
    // The 24 looks of the goal fish, two cells wide.
    for (int i = 1; i <= 24; ++i) b.file(fmt("res/T%d.png", i), m, 224, 112);
    b.file("res/T_click.png", m);
    // The swimming fish: three frames of each colour and of the shadow.
    for (const char* f : {"fish_%d.png", "fish_blue_%d.png", "fish_golden_%d.png", "fish_shadow_%d.png"}) {
        // Four patterns with three numbers each give 12 frames. addTitleScreen repeats the same
        // names for its own sheets, so a change to the swimming fish has to be made in both
        // places.
        for (int i = 1; i <= 3; ++i) b.frame(fmt(f, i), kMain, m);
    }
}

void addInterface(Builder& b) {
    const char* m = "interface";
    // Play screen: button bar, fold-out menu, hint menu, title, coin display.
    for (const char* base : {"btn/menu", "btn/replay", "btn/hint", "btn/undo", "btn/close_menu", "btn/home",
                             "btn/levels", "btn/skin", "btn/setting", "btn/next", "btn/close"}) {
        b.pair(base, kMain, m);
    }
    b.pair("btn/coins", kMain, m);
    b.frame("stagename_cn.png", kMain, m);
    b.frame("stagename_en.png", kMain, m);
    b.frame("perfect_bg.png", kMain, m);
    b.frame("unperfect_bg.png", kMain, m);
    b.frame("coins_bg.png", kMain, m);
    // Unlike the coin pictures around it, this one has a stated size.
    b.frame("coins_big.png", kMain, m, 66, 66);
    b.frame("coins_list.png", kMain, m);
    // Tutorial and senior introduction.
    for (const char* f : {"help/bg.png", "help/senior_bg.png", "help/senior_step.png",
                          "help/senior_arrow.png", "help/senior_text_bg.png"}) {
        b.frame(f, kMain, m);
    }
    // Out-of-moves dialog and the hint panel.
    for (const char* f : {"oom_buy.png", "oom_ad.png", "oom_ad_dis.png", "oom_replay.png", "btn/use_hint.png",
                          "btn/watch_ad.png"}) {
        b.frame(f, kMain, m);
    }
    // Nine-slice buttons and panels.
    for (const char* base : {"btn_green", "btn_red", "btn_gray"}) b.pair(base, kMain, m);
    // The std::string is needed here: two C strings cannot be joined with +.
    for (const char* style : {"blue", "green", "red", "gray", "black"})
        b.pair(std::string("btn/bg_") + style, kMain, m);
    for (const char* f : {"setting_bg.png", "dialog_bg.png", "icon_smile.png", "note_bg.png",
                          "note_arrow.png", "getfish_bg.png", "downloading.png"}) {
        b.frame(f, kMain, m);
    }
    // Share buttons of the camera bar and the hint panel: 118 wide.
    for (const char* p : {"qzone", "moment", "wechat", "qq", "fb", "tw"}) {
        // The share test computes the camera bar's gaps from a button width of 118. With four
        // platforms and the close button on a 750-wide screen, that is (750 - 5 * 118) / 6, about
        // 26.7, so another width here would no longer fit that layout.
        b.pair(std::string("hint/btn_") + p, kMain, m, 118, 118);
    }
    // Level-complete screen.
    b.pair("gv/btn_big_bg", kMain, m);
    for (const char* f : {"gv/ic_next.png", "gv/ic_replay.png", "gv/next_shadow.png", "gv/perfect_cn.png",
                          "gv/perfect_en.png", "gv/gift_box_shadow.png", "gv/gift_box.png",
                          "gv/btn_get_shadow.png", "gv/btn_close.png"}) {
        b.frame(f, kMain, m);
    }
    for (const char* base : {"gv/btn_lvs", "gv/btn_replay", "gv/btn_next"}) b.pair(base, kMain, m);
    for (const char* p : {"moment", "qzone", "fb", "tw", "qq", "wechat"})
        b.pair(std::string("gv/btn_") + p, kMain, m);
    // Level chooser: 118-wide tiles.
    for (const char* f : {"lvs/lvs_working.png", "lvs/lvs_done.png", "lvs/lvs_undo.png"})
        b.frame(f, kMain, m, 118, 118);
    // Here the language is part of the frame name and both variants share the main sheet, whereas
    // the worded pictures further down keep one name and differ by sheet.
    b.frame("lvs/perfect_cn.png", kMain, m);
    b.frame("lvs/perfect_en.png", kMain, m);
    // Reward box and the house-ad close button.
    for (const char* f : {"ad_shadow.png", "ad_box_cover.png", "iad_box_cover.png"}) b.frame(f, kMain, m);
    for (const char* base : {"ad_base", "iad_base", "ad_water", "ad_close"}) b.pair(base, kMain, m);
    // Expanding rings on the water (every skin but the rain skin).
    b.frame("r.png", kMain, m);

    // Pictures with words: the same names in the three language sheets.
    for (const char* sheet : {kCn, kTw, kEn}) {
        // Each sheet gets the same 7 frames: this one, the two states of gv/btn_get and the four
        // shop buttons. A new picture with words belongs inside this loop, so that no language
        // sheet lacks it.
        b.frame("gv/gift_wording.png", sheet, m);
        b.pair("gv/btn_get", sheet, m);
        for (const char* f :
             {"shop/btn_trial.png", "shop/btn_save.png", "shop/btn_use.png", "shop/btn_using.png"}) {
            b.frame(f, sheet, m);
        }
    }

    // Title screen and login.
    b.frame("splash/kovproduct.png", kSplash, m);
    b.pair("splash/play", kSplash, m);
    b.pair("splash/mode_bg", kSplash, m);
    b.frame("splash/mode_shadow.png", kSplash, m);
    for (const char* f : {"splash/text_basic_cn.png", "splash/text_basic_en.png", "splash/text_senior_cn.png",
                          "splash/text_senior_en.png"}) {
        b.frame(f, kSplash, m);
    }
    b.pair("splash/account_bg", kSplash, m);
    b.frame("splash/avatar.png", kSplash, m);
    b.pair("splash/kov_game_1", kSplash, m);  // cross-promotion icons of two of the maker's games
    b.pair("splash/kov_game_2", kSplash, m);
    b.pair("account/btn_qq", kSplash, m);
    b.frame("account/shadow.png", kSplash, m);

    // Shop (the skin previews come with the skins).
    for (const char* f :
         {"shop/coins_item_bg.png", "shop/free_coins.png", "shop/skin_bg.png", "shop/btn_price.png",
          "shop/dialog_bg.png", "shop_coins_bg.png", "btn/selected.png", "btn/unselect.png"}) {
        b.frame(f, kShop, m);
    }
    b.pair("btn/back", kShop, m);
    b.pair("btn/buy", kShop, m);

    // Settings panel.
    for (const char* item :
         {"help", "about", "mail", "sound_on", "sound_off", "music_on", "music_off", "rate", "close"}) {
        // On and off are separate items, each with its own two states, so the sound switch alone
        // takes four frames, from setting_sound_on_nor.png to setting_sound_off_click.png.
        b.pair(std::string("setting_") + item, kSetting, m);
    }
    // About page.
    b.frame("about/logo.png", kAbout, m);
    b.pair("about/back", kAbout, m);
    for (int i = 1; i <= 5; ++i) b.frame(fmt("about/game_%d.png", i), kAbout, m);

    // Picture files.
    for (const char* f :
         {"res/help_title_cn.png", "res/help_title_en.png", "res/done_cn.png", "res/done_en.png",
          "res/title_cn.png", "res/title_en.png", "res/arrow_down.png", "res/arrow_right.png",
          "res/account_bg.png", "res/toast_bg.png", "res/loading.png", "res/hint_light.png",
          "res/get_coins.png", "res/share_cn.png", "res/share_en.png", "res/share_tw.png"}) {
        // The three share banners are looked up by these exact names: the share test expects
        // SharePicture::bannerFile() to answer share_en, share_cn or share_tw according to the
        // language.
        b.file(f, m);
    }
    // Character-map fonts: cell size, first character, cells needed.
    b.charMap("res/numbers_word_cn.png", 58, 58, '0', 10);
    b.charMap("res/numbers_word_en.png", 36, 52, '0', 10);
    b.charMap("res/numbers_perfect.png", 20, 28, '0', 10);
    // '/' comes directly before '0' in ASCII, so starting there with 11 glyphs covers the slash
    // and all ten digits in one unbroken run.
    b.charMap("res/numbers_step.png", 26, 48, '/', 11);
    // The sheets themselves.
    for (const char* s : {kMain, kSplash, kShop, kCn, kTw, kEn, kSetting, kAbout})
        b.file(s, m, 0, 0, AssetKind::Sheet);
}

// The title screen's own sheets: copies of the frames of main and splash that the title and
// its mode buttons draw, so that the title decodes neither of those large pictures. The
// words of the mode buttons come in the sheet's language only.
void addTitleScreen(Builder& b) {
    const char* m = "interface";
    for (const char* sheet : {kTitleEn, kTitleCn}) {
        // This compares pointers, not text. It works because the loop runs over the very constants
        // it is compared with; a sheet name from elsewhere would need a string comparison.
        const std::string lang = sheet == kTitleEn ? "en" : "cn";
        for (const char* f :
             {"fish_%d.png", "fish_blue_%d.png", "fish_golden_%d.png", "fish_shadow_%d.png"}) {
            for (int i = 1; i <= 3; ++i) b.frame(fmt(f, i), sheet, m);
        }
        b.frame("r.png", sheet, m);  // the rings of the ripple bursts on the water
        b.pair("btn/skin", sheet, m);
        b.pair("btn/setting", sheet, m);
        b.frame("splash/kovproduct.png", sheet, m);
        b.pair("splash/play", sheet, m);
        b.pair("splash/mode_bg", sheet, m);
        b.frame("splash/mode_shadow.png", sheet, m);
        // The English sheet gets only splash/text_basic_en.png and the Chinese one only
        // splash/text_basic_cn.png, while the splash sheet holds both.
        b.frame("splash/text_basic_" + lang + ".png", sheet, m);
        b.frame("splash/text_senior_" + lang + ".png", sheet, m);
        b.pair("splash/account_bg", sheet, m);
        b.frame("splash/avatar.png", sheet, m);
        b.pair("splash/kov_game_1", sheet, m);
        b.pair("splash/kov_game_2", sheet, m);
        // The title sheets get their own records here, because addInterface lists only the eight
        // common ones.
        b.file(sheet, m, 0, 0, AssetKind::Sheet);
    }
}

void addSkins(Builder& b) {
    const char* m = "skins";
    // A position in this list is the skin's index, and the numbers below are such positions: 0 is
    // default, 1 night, 4 winter, 9 palace. Reordering skinSheets() would move the decorations to
    // the wrong skins.
    const auto& sheets = skinSheets();
    for (const std::string& bg : skinBackgrounds()) b.file(bg, m, 1000, 1624);
    for (const std::string& s : sheets) b.file(s, m, 0, 0, AssetKind::Sheet);
    // The first two skins use the same lotus names, each with its own copies in its own sheet.
    for (int skin : {0, 1}) {
        for (int i = 1; i <= 5; ++i) b.frame(fmt("lotus_%d.png", i), sheets[skin], m);
        b.frame("lotus_main_1.png", sheets[skin], m);
        b.frame("lotus_main_2.png", sheets[skin], m);
    }
    for (const char* f : {"tree_1.png", "tree_2.png", "light_big.png", "shadow_light_big.png",
                          "light_small.png", "shadow_light_small.png"}) {
        b.frame(f, sheets[1], m);
    }
    b.file("res/night_mask.png", m);
    // The stone names recur in sheets 2, 3 and 4, with three, four and three stones. The counts
    // belong to the skin, so they cannot be merged into one loop as they stand.
    for (int i = 1; i <= 3; ++i) b.frame(fmt("stone_%d.png", i), sheets[2], m);
    b.frame("toptree.png", sheets[2], m);
    for (int i = 1; i <= 4; ++i) b.frame(fmt("stone_%d.png", i), sheets[3], m);
    for (int i = 1; i <= 3; ++i) b.frame(fmt("stone_%d.png", i), sheets[4], m);
    b.frame("tree.png", sheets[4], m);
    b.frame("menu_mask.png", sheets[4], m);
    for (int i = 1; i <= 4; ++i) b.frame(fmt("bamboo_%d.png", i), sheets[5], m);
    for (int i = 1; i <= 4; ++i) b.frame(fmt("gingko_%d.png", i), sheets[6], m);
    for (int i = 1; i <= 4; ++i) b.frame(fmt("rain_%d.png", i), sheets[7], m);
    for (int i = 1; i <= 3; ++i) b.frame(fmt("dec_%d.png", i), sheets[8], m);
    for (int i = 1; i <= 4; ++i) b.frame(fmt("dec_%d.png", i), sheets[9], m);
    // The previews go into the shop's sheet, not the skins' own. The 10 must match the number of
    // entries in skinSheets().
    for (int i = 0; i < 10; ++i) b.frame(skinPreview(i), kShop, m);
}

void addParticles(Builder& b) {
    for (const char* f : {"res/snow.plist", "res/flower_lumo.plist", "res/flower_leves.plist",
                          "res/gingko_fall.plist", "res/rain_fall.plist", "res/rain_round.plist",
                          "res/lumo_summer.plist", "res/flower_palace.plist", "res/starbugs.plist"}) {
        // These files end in .plist just as the sheets do, so only the kind tells the two apart.
        b.file(f, "particles", 0, 0, AssetKind::Particle);
    }
}

void addSounds(Builder& b) {
    for (const char* f : {"sfx/start.mp3", "sfx/move.mp3", "sfx/win.mp3", "sfx/camera.mp3", "sfx/bg.mp3",
                          "sfx/spring_bg.mp3", "sfx/fall_bg.mp3", "sfx/winter_bg.mp3", "sfx/rain_bg.mp3"}) {
        b.file(f, "sounds", 0, 0, AssetKind::Sound);
    }
}

void addLevels(Builder& b) {
    // The data files are named without a directory, unlike the pictures under res/ and the sounds
    // under sfx/.
    for (const char* f : {"levels.dat", "senior.dat", "hints.dat", "shints.dat"})
        b.file(f, "levels", 0, 0, AssetKind::Data);
}

}  // namespace

const std::vector<std::string>& commonSheets() {
    // The same eight sheets that addInterface records with kind Sheet. The two lists are written
    // out separately, so a new common sheet has to be added to both.
    static const std::vector<std::string> sheets = {kMain, kSplash, kShop, kCn, kTw, kEn, kSetting, kAbout};
    return sheets;
}

const std::vector<std::string>& titleScreenSheets() {
    static const std::vector<std::string> sheets = {kTitleEn, kTitleCn};
    return sheets;
}

const std::vector<std::string>& skinSheets() {
    // Ordered by skin index; addSkins and skinBackgrounds() depend on this order.
    static const std::vector<std::string> sheets = {
        "res/default.plist", "res/night.plist",  "res/cherryblossom.plist", "res/maple.plist",
        "res/winter.plist",  "res/bamboo.plist", "res/gingko.plist",        "res/rain.plist",
        "res/lotus.plist",   "res/palace.plist"};
    return sheets;
}

const std::vector<std::string>& skinBackgrounds() {
    // Entry i belongs to the same skin as entry i of skinSheets(). The last one is a .jpg, so a
    // name cannot be derived from the skin's name alone.
    static const std::vector<std::string> files = {
        "res/bg_default.png", "res/bg_night.png",  "res/bg_cherryblossom.png", "res/bg_maple.png",
        "res/bg_winter.png",  "res/bg_bamboo.png", "res/bg_gingko.png",        "res/bg_rain.png",
        "res/bg_lotus.png",   "res/bg_palace.jpg"};
    return files;
}

// The index counts from 0 and the file names from 1: index 0 gives res/T1.png. The table holds T1
// to T24, so only 0 to 23 name a listed file; the range is not checked here.
std::string fishPicture(int index) {
    return fmt("res/T%d.png", index + 1);
}

// Also shifted by one: index 9 gives shop/skin_10.png, the last preview that addSkins lists.
std::string skinPreview(int index) {
    return fmt("shop/skin_%d.png", index + 1);
}

const std::vector<AssetName>& assetNames() {
    // The lambda runs once, on the first call, and later calls return the same vector, so
    // references to its records stay valid while the program runs.
    static const std::vector<AssetName> names = [] {
        std::vector<AssetName> out;
        Builder b(out);
        addBoard(b);
        addInterface(b);
        addTitleScreen(b);
        addSkins(b);
        addParticles(b);
        addSounds(b);
        addLevels(b);
        return out;
    }();
    return names;
}

}  // namespace assetgen
