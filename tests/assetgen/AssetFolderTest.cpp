// Reads the generated asset folder and checks it against the list of names the game loads:
// every file and sheet frame exists where the game looks for it, with the sizes it relies on.
#include "tools/assetgen/AssetNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen {
namespace {

const std::string kDir = LUMO_ASSET_DIR;

bool readFile(const std::string& rel, std::string& out) {
    std::ifstream in(kDir + "/" + rel, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

uint32_t be32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

// Pixel size of a PNG or JPEG file's bytes; false when it is neither.
bool imageSize(const std::string& b, int& w, int& h) {
    if (b.size() >= 24 && b.compare(1, 3, "PNG") == 0) {
        w = int(be32(b, 16));
        h = int(be32(b, 20));
        return true;
    }
    if (b.size() > 4 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8) {
        size_t p = 2;
        while (p + 9 < b.size() && uint8_t(b[p]) == 0xFF) {
            const uint8_t m = uint8_t(b[p + 1]);
            const size_t len = (size_t(uint8_t(b[p + 2])) << 8) | uint8_t(b[p + 3]);
            if (m >= 0xC0 && m <= 0xC3) {
                h = (uint8_t(b[p + 5]) << 8) | uint8_t(b[p + 6]);
                w = (uint8_t(b[p + 7]) << 8) | uint8_t(b[p + 8]);
                return true;
            }
            p += 2 + len;
        }
    }
    return false;
}

struct Frame {
    int x = 0, y = 0, w = 0, h = 0;  // the stored (trimmed) rectangle
    int sourceW = 0, sourceH = 0;    // the picture's size, what a sprite of the frame measures
};
struct Sheet {
    bool ok = false;
    std::string texture;
    int width = 0, height = 0;
    std::map<std::string, Frame> frames;
};

int intKey(const std::string& body, const std::string& key) {
    std::smatch m;
    const std::regex re("<key>" + key + "</key>\\s*<integer>(-?[0-9]+)</integer>");
    return std::regex_search(body, m, re) ? std::stoi(m[1]) : -1;
}

std::string unescape(std::string s) {
    for (auto [from, to] :
         std::vector<std::pair<std::string, std::string>>{{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + 1))
            s.replace(p, from.size(), to);
    }
    return s;
}

// The sheet description as the platform reads it: texture, size, and per frame its rectangle.
Sheet readSheet(const std::string& plist) {
    Sheet s;
    std::string text;
    if (!readFile(plist, text)) return s;
    const size_t framesAt = text.find("<key>frames</key>");
    if (framesAt == std::string::npos) return s;
    const std::string head = text.substr(0, framesAt);
    std::smatch m;
    if (std::regex_search(head, m, std::regex("<key>texture</key>\\s*<string>([^<]*)</string>")))
        s.texture = unescape(m[1]);
    s.width = intKey(head, "width");
    s.height = intKey(head, "height");
    const std::string body = text.substr(framesAt);
    const std::regex frameRe("<key>([^<]+)</key>\\s*<dict>(.*?)</dict>");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), frameRe); it != std::sregex_iterator();
         ++it) {
        const std::string fields = (*it)[2];
        s.frames[unescape((*it)[1])] = {intKey(fields, "x"),       intKey(fields, "y"),
                                        intKey(fields, "w"),       intKey(fields, "h"),
                                        intKey(fields, "sourceW"), intKey(fields, "sourceH")};
    }
    s.ok = true;
    return s;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

class AssetFolder : public ::testing::Test {
protected:
    static std::map<std::string, Sheet>& sheets() {
        static std::map<std::string, Sheet> cache;
        return cache;
    }
    static const Sheet& sheet(const std::string& plist) {
        auto it = sheets().find(plist);
        if (it == sheets().end()) it = sheets().emplace(plist, readSheet(plist)).first;
        return it->second;
    }
};

// Every name of the list is in the folder: files as files, frames in the sheet the game has
// loaded when it needs them. All missing names are reported together, by maker.
TEST_F(AssetFolder, HasEveryNameTheGameLoads) {
    std::map<std::string, std::vector<std::string>> missing;
    for (const AssetName& a : assetNames()) {
        bool found = false;
        std::string bytes;
        switch (a.kind) {
            case AssetKind::Frame:
                found = sheet(a.sheet).frames.count(a.name) > 0;
                break;
            case AssetKind::Sheet:
                found = sheet(a.name).ok;
                break;
            default:
                found = readFile(a.name, bytes) && !bytes.empty();
                break;
        }
        if (!found) missing[a.maker].push_back(a.sheet.empty() ? a.name : a.name + " in " + a.sheet);
    }
    std::ostringstream report;
    size_t count = 0;
    for (const auto& m : missing) {
        report << "\n  " << m.first << " (" << m.second.size() << "):";
        for (const std::string& n : m.second) report << " " << n;
        count += m.second.size();
    }
    EXPECT_EQ(count, 0u) << "names missing from " << kDir << ":" << report.str();
}

// Sizes the game relies on: board pieces, fish, backgrounds and character-map cells.
TEST_F(AssetFolder, PicturesHaveTheSizesTheGameReliesOn) {
    std::ostringstream wrong;
    for (const AssetName& a : assetNames()) {
        if (a.width == 0 && a.height == 0) continue;
        int w = -1, h = -1;
        if (a.kind == AssetKind::Frame) {
            const auto& frames = sheet(a.sheet).frames;
            auto it = frames.find(a.name);
            if (it == frames.end()) continue;  // reported as missing by the test above
            // A trimmed frame stores less than its picture; the game measures the picture.
            w = it->second.sourceW;
            h = it->second.sourceH;
        } else {
            std::string bytes;
            if (!readFile(a.name, bytes)) continue;
            if (!imageSize(bytes, w, h)) {
                wrong << "\n  " << a.name << ": not a PNG or JPEG";
                continue;
            }
        }
        if (a.kind == AssetKind::CharMap) {
            if (h != a.height || w % a.width != 0 || w / a.width < a.glyphs) {
                wrong << "\n  " << a.name << ": " << w << "x" << h << ", needs " << a.glyphs << " cells of "
                      << a.width << "x" << a.height << " from '" << a.firstChar << "'";
            }
        } else if (w != a.width || h != a.height) {
            wrong << "\n  " << a.name << ": " << w << "x" << h << ", needs " << a.width << "x" << a.height;
        }
    }
    EXPECT_TRUE(wrong.str().empty()) << wrong.str();
}

// A sheet's texture exists with the size its description gives, and every frame lies inside it.
TEST_F(AssetFolder, SheetFramesLieInsideTheirTexture) {
    std::vector<std::string> all = commonSheets();
    all.insert(all.end(), skinSheets().begin(), skinSheets().end());
    all.insert(all.end(), titleScreenSheets().begin(), titleScreenSheets().end());
    for (const std::string& plist : all) {
        const Sheet& s = sheet(plist);
        if (!s.ok) continue;  // reported as missing
        std::string png;
        ASSERT_TRUE(readFile(folderOf(plist) + s.texture, png)) << plist << ": no texture " << s.texture;
        int w = 0, h = 0;
        ASSERT_TRUE(imageSize(png, w, h)) << plist;
        EXPECT_EQ(w, s.width) << plist;
        EXPECT_EQ(h, s.height) << plist;
        EXPECT_LE(w, 4096) << plist;
        EXPECT_LE(h, 4096) << plist;
        for (const auto& [name, f] : s.frames) {
            EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0 && f.x + f.w <= w && f.y + f.h <= h)
                << plist << ": " << name << " at " << f.x << "," << f.y << " " << f.w << "x" << f.h;
        }
    }
}

// Sheets loaded at the same time (the common ones, one language sheet, one skin sheet) never
// hold two frames of the same name.
TEST_F(AssetFolder, FrameNamesAreUniqueAmongSheetsLoadedTogether) {
    const std::vector<std::string> always = {"res/main.plist", "res/splash.plist", "res/shop.plist",
                                             "res/setting.plist", "res/about.plist"};
    for (const char* lang : {"res/cn.plist", "res/tw.plist", "res/en.plist"}) {
        for (const std::string& skin : skinSheets()) {
            std::map<std::string, std::string> owner;
            std::vector<std::string> group = always;
            group.push_back(lang);
            group.push_back(skin);
            for (const std::string& plist : group) {
                for (const auto& entry : sheet(plist).frames) {
                    auto ins = owner.emplace(entry.first, plist);
                    EXPECT_TRUE(ins.second)
                        << entry.first << " is in " << ins.first->second << " and " << plist;
                }
            }
        }
    }
}

// A title-screen sheet holds copies of frames of main and splash under their names: each is
// the picture of the same name there, of the same size and trimmed alike.
TEST_F(AssetFolder, TitleScreenSheetsCopyFramesOfMainAndSplash) {
    const Sheet& main = sheet("res/main.plist");
    const Sheet& splash = sheet("res/splash.plist");
    for (const std::string& plist : titleScreenSheets()) {
        const Sheet& title = sheet(plist);
        ASSERT_TRUE(title.ok) << plist;
        EXPECT_FALSE(title.frames.empty()) << plist;
        for (const auto& [name, f] : title.frames) {
            const Frame* found = nullptr;
            for (const Sheet* big : {&main, &splash}) {
                auto it = big->frames.find(name);
                if (it != big->frames.end()) found = &it->second;
            }
            if (found == nullptr) {
                ADD_FAILURE() << plist << ": " << name << " is in neither main nor splash";
                continue;
            }
            const Frame& original = *found;
            EXPECT_TRUE(f.w == original.w && f.h == original.h && f.sourceW == original.sourceW &&
                        f.sourceH == original.sourceH)
                << plist << ": " << name << " is not the picture of its name";
        }
    }
}

// Particle descriptions name a texture that exists (an empty name means the built-in dot).
TEST_F(AssetFolder, ParticleTexturesExist) {
    for (const AssetName& a : assetNames()) {
        if (a.kind != AssetKind::Particle) continue;
        std::string text;
        if (!readFile(a.name, text)) continue;  // reported as missing
        std::smatch m;
        if (!std::regex_search(text, m, std::regex("<key>texture</key>\\s*<string>([^<]*)</string>")))
            continue;
        const std::string tex = m[1];
        if (tex.empty()) continue;
        std::string bytes;
        EXPECT_TRUE(readFile(folderOf(a.name) + tex, bytes))
            << a.name << " names the missing texture " << tex;
    }
}

// The list itself: no name twice in one place, frames name a known sheet, fish and previews
// follow the game's patterns.
TEST(AssetNameList, IsConsistent) {
    std::set<std::string> seen;
    std::set<std::string> sheets(commonSheets().begin(), commonSheets().end());
    sheets.insert(skinSheets().begin(), skinSheets().end());
    sheets.insert(titleScreenSheets().begin(), titleScreenSheets().end());
    for (const AssetName& a : assetNames()) {
        EXPECT_TRUE(seen.insert(a.sheet + "|" + a.name).second) << a.name << " listed twice";
        if (a.kind == AssetKind::Frame) {
            EXPECT_TRUE(sheets.count(a.sheet)) << a.name << " in unknown sheet " << a.sheet;
        }
        EXPECT_FALSE(a.maker.empty()) << a.name;
    }
    EXPECT_EQ(fishPicture(0), "res/T1.png");
    EXPECT_EQ(fishPicture(23), "res/T24.png");
    EXPECT_EQ(skinPreview(9), "shop/skin_10.png");
    EXPECT_TRUE(seen.count("|res/T24.png"));
    EXPECT_TRUE(seen.count("res/shop.plist|shop/skin_10.png"));
    EXPECT_TRUE(seen.count("res/main.plist|hint/btn_tw_click.png"));
    EXPECT_TRUE(seen.count("res/setting.plist|setting_music_off_nor.png"));
    EXPECT_TRUE(seen.count("res/cn.plist|gv/gift_wording.png") &&
                seen.count("res/tw.plist|gv/gift_wording.png") &&
                seen.count("res/en.plist|gv/gift_wording.png"));
}

}  // namespace
}  // namespace assetgen
