// The share picture of the real desktop program in a window (Xvfb, or SDL's offscreen driver
// where Xvfb cannot start; Mesa's software rasteriser): a level is played to its
// level-complete screen, the share row's WeChat button is tapped, and the JPEG that the host
// puts in the pictures folder (--pictures) is decoded with the platform's decoder. It holds
// the skin's share band over the bottom 246 units with the skin's line at 240 and the banner on
// it, and above the band the play layer as the window showed it a frame earlier: the same
// colours at the same rows (a picture upside down, blank or of another scene fails), but not
// the share row's title line, which the scene holds, not the play layer. For the default skin
// and another one, chosen in the profile before the program starts.
//
// Every program run is bounded by `timeout`; the picture is waited for with a deadline.
#include <gtest/gtest.h>
#include <json/json.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/SecureSettings.h"
#include "platform/io/FileUtils.h"
#include "platform/resources/Image.h"
#include "shop/SkinManager.h"
#include "tests/harness/ProgramTest.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool haveXvfb() {
    static const bool have = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    return have;
}

void forEachNode(const Json::Value& node, const std::function<void(const Json::Value&)>& fn) {
    if (!node.isObject()) return;
    fn(node);
    for (const Json::Value& child : node["children"]) forEachNode(child, fn);
}

// The centre of the first node showing a picture whose name starts with prefix; "" when none.
std::string centreOf(const Json::Value& dump, const std::string& prefix) {
    std::string at;
    forEachNode(dump, [&](const Json::Value& n) {
        const std::string pic = n.isMember("frame") ? n["frame"].asString() : n["file"].asString();
        if (!at.empty() || pic.rfind(prefix, 0) != 0 || n["bbox"].size() != 4) return;
        const Json::Value& b = n["bbox"];
        std::ostringstream s;
        s << std::lround(b[0].asDouble() + b[2].asDouble() / 2) << " "
          << std::lround(b[1].asDouble() + b[3].asDouble() / 2);
        at = s.str();
    });
    return at;
}

const Json::Value* firstOfKind(const Json::Value& dump, const std::string& kind) {
    const Json::Value* found = nullptr;
    forEachNode(dump, [&](const Json::Value& n) {
        if (!found && n["kind"].asString() == kind) found = &n;
    });
    return found;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

std::string str(const Rgb& c) {
    char text[16];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

int distance(const Rgb& a, const Rgb& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Rgb rgb(const pf::Color4B& c) {
    return {c.r, c.g, c.b};
}

// A picture addressed in design units, y up from the bottom: the picture covers the visible
// design rectangle (vw x vh) whatever its size in pixels.
struct Picture {
    pf::Image image;
    double vw = 1, vh = 1;

    // The mean colour of the square of side units centred on (x, y).
    Rgb mean(double x, double y, double side = 1) const {
        const double sx = image.width() / vw, sy = image.height() / vh;
        const int x0 = std::max(0, int(std::floor((x - side / 2) * sx)));
        const int x1 = std::min(image.width(), std::max(x0 + 1, int(std::floor((x + side / 2) * sx))));
        const int y0 = std::max(0, int(std::floor((vh - y - side / 2) * sy)));
        const int y1 = std::min(image.height(), std::max(y0 + 1, int(std::floor((vh - y + side / 2) * sy))));
        long r = 0, g = 0, b = 0, n = 0;
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px) {
                const uint8_t* p = image.data() + (static_cast<size_t>(py) * image.width() + px) * 4;
                r += p[0];
                g += p[1];
                b += p[2];
                ++n;
            }
        if (n == 0) return {};
        return {int(r / n), int(g / n), int(b / n)};
    }
};

class DesktopShareTest : public ProgramTest {
protected:
    // Runs the program on the profile data with the script's lines, headless or in a window,
    // bounded by timeout; the exit status, with what it printed in output.
    int run(const std::string& data, const std::vector<std::string>& lines, bool windowed,
            std::string& output, const std::string& extra = "") {
        std::ofstream script(dir_ + "/script.txt");
        for (const std::string& line : lines) script << line << "\n";
        script.close();
        const std::string envs = "LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ";
        const std::string program = std::string("timeout -k 5 120 ") + LUMO_PROGRAM + " --seed 1 --lang en" +
                                    (windowed ? " --fixed-dt" : " --headless") + " --writable " + data +
                                    " --script " + dir_ + "/script.txt " + extra + " > " + dir_ +
                                    "/out.txt 2>&1";
        int status;
        if (!windowed) {
            status = std::system(("env " + envs + program).c_str());
        } else {
            status =
                haveXvfb()
                    ? std::system(("xvfb-run -a -s '-screen 0 1280x1024x24' env " + envs + program).c_str())
                    : -1;
            // Xvfb may be unable to start here: the offscreen driver needs no X server.
            if (status != 0)
                status = std::system(("env SDL_VIDEODRIVER=offscreen " + envs + program).c_str());
        }
        output = readFile(dir_ + "/out.txt");
        return status;
    }

    // Runs the lines headless on a copy of the profile base, then dumps the scene.
    Json::Value probe(const std::string& base, std::vector<std::string> lines, std::string& output) {
        const std::string copy = dir_ + "/probe";
        std::system(("rm -rf '" + copy + "' && cp -r '" + base + "' '" + copy + "'").c_str());
        const std::string dumpFile = dir_ + "/probe.json";
        std::remove(dumpFile.c_str());
        lines.push_back("dump " + dumpFile);
        EXPECT_EQ(run(copy, lines, false, output), 0) << output;
        Json::Value dump;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::istringstream in(readFile(dumpFile));
        Json::parseFromStream(builder, in, &dump, &errors);
        return dump;
    }

    // The pictures in folder, by name.
    static std::vector<std::string> jpegsIn(const std::string& folder) {
        std::vector<std::string> names;
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0) names.push_back(name);
            }
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The profile's stored skin, written with the game's own store into data.
void chooseSkin(const std::string& data, int skin) {
    pf::FileUtils::getInstance()->setWritablePath(data + "/");
    SecureSettings::unload();
    SecureSettings::setInt("skin", skin);
    SecureSettings::unload();
}

}  // namespace

TEST_F(DesktopShareTest, LevelCompletePictureHoldsThePlayLayerAndTheSkinsBand) {
    // A profile whose tutorial is solved: play leads to the mode choice, classic to level 2,
    // whose level-complete screen has the share row (the tutorial's has none).
    const std::string base = dir_ + "/base";
    ASSERT_EQ(std::system(("timeout -k 5 120 " + std::string(LUMO_PROGRAM) +
                           " --headless --seed 1 --lang en --writable " + base + " --autoplay classic:1 > " +
                           dir_ + "/autoplay.txt 2>&1")
                              .c_str()),
              0)
        << readFile(dir_ + "/autoplay.txt");

    // Where to tap, read from scene dumps of the same steps headless.
    std::string output;
    std::vector<std::string> steps{"wait 1.5"};
    const std::string play = centreOf(probe(base, steps, output), "splash/play_nor");
    ASSERT_FALSE(play.empty()) << "no play button on the title\n" << output;
    steps.insert(steps.end(), {"tap " + play, "wait 1.5"});
    const std::string classic = centreOf(probe(base, steps, output), "splash/text_basic");
    ASSERT_FALSE(classic.empty()) << "no classic button in the mode choice\n" << output;
    steps.insert(steps.end(), {"tap " + classic, "wait 1.5", "solve", "wait 2.5"});
    const Json::Value complete = probe(base, steps, output);
    ASSERT_NE(firstOfKind(complete, "GameOverLayer"), nullptr) << output;
    const std::string wechat = centreOf(complete, "gv/btn_wechat");
    ASSERT_FALSE(wechat.empty()) << "no WeChat button in the share row\n" << output;
    const Json::Value* game = firstOfKind(complete, "Game");
    ASSERT_TRUE(game && game->isMember("bbox"));
    const double vw = (*game)["bbox"][2].asDouble(), vh = (*game)["bbox"][3].asDouble();
    ASSERT_GT(vw, 700);
    ASSERT_GT(vh, 1300);

    const struct {
        int skin;
        const char* what;
    } cases[] = {{0, "the default skin"}, {3, "the autumn skin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = dir_ + "/skin" + std::to_string(c.skin);
        const std::string pictures = dir_ + "/pictures" + std::to_string(c.skin);
        ASSERT_EQ(std::system(("cp -r '" + base + "' '" + data + "'").c_str()), 0);
        chooseSkin(data, c.skin);
        const SkinRes skin = SkinManager::getInstance()->getSkin(c.skin);

        // The window just before the tap, then the tap; the picture's save and the host's
        // copy take a few frames.
        std::vector<std::string> lines = steps;
        lines.insert(lines.end(), {"screenshot " + dir_ + "/window.png", "tap " + wechat, "wait 2"});
        ASSERT_EQ(run(data, lines, true, output, "--pictures=" + pictures), 0) << output;
        std::vector<std::string> found;
        for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             (found = jpegsIn(pictures)).empty() && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(found.size(), 1u) << "one picture in " << pictures << "\n" << output;
        EXPECT_NE(output.find("host: share to 6: " + data + "/lumo.jpg | LUMO |  | "), std::string::npos)
            << output;

        Picture shared, window;
        shared.vw = window.vw = vw;
        shared.vh = window.vh = vh;
        ASSERT_TRUE(shared.image.initWithFile(pictures + "/" + found[0])) << found[0];
        ASSERT_TRUE(window.image.initWithFile(dir_ + "/window.png")) << output;
        EXPECT_EQ(shared.image.width(), int(vw));
        EXPECT_EQ(shared.image.height(), int(vh));
        EXPECT_FALSE(shared.image.hasAlpha());

        // The band over the bottom 246 units, right of the banner, and its line at 240.
        const Rgb band = rgb(skin.shareBandColor), line = rgb(skin.shareLineColor);
        for (double y : {3.0, 20.0, 120.0, 200.0, 236.0})
            for (double x : {vw - 8, vw - 120, vw / 2 + 150}) {
                const Rgb got = shared.mean(x, y, 3);
                EXPECT_LE(distance(got, band), 10)
                    << "band at " << x << "," << y << ": " << str(got) << ", not " << str(band);
            }
        for (double x : {vw - 8, vw - 200, vw / 2}) {
            const Rgb got = shared.mean(x, 242, 1);
            EXPECT_LE(distance(got, line), 16)
                << "line at " << x << ": " << str(got) << ", not " << str(line);
        }
        // The banner lies on the band from (16, 28).
        int banner = 0;
        for (double x = 20; x < 300; x += 4)
            if (distance(shared.mean(x, 60), band) > 30) ++banner;
        EXPECT_GT(banner, 5) << "no banner on the band";

        // Above the band, the play layer as the window showed it: the level-complete screen
        // over the skin's water, row by row, in cells of 50 units. The water ripples and the
        // swimming fish move a little between the two frames: a cell may differ there.
        int cells = 0, alike = 0;
        std::string unlike;
        for (double y = 300; y + 25 < vh; y += 50)
            for (double x = 25; x + 25 <= vw; x += 50) {
                const Rgb a = shared.mean(x, y, 50), b = window.mean(x, y, 50);
                ++cells;
                if (distance(a, b) <= 14)
                    ++alike;
                else if (unlike.size() < 600)
                    unlike += " (" + std::to_string(int(x)) + "," + std::to_string(int(y)) + ") " + str(a) +
                              "/" + str(b);
            }
        EXPECT_GE(alike, cells * 95 / 100) << alike << " of " << cells << " cells alike:" << unlike;
        // The share row's title line (white, 2 high at 282) is the scene's, not the play
        // layer's: the window shows it, the picture has the water there.
        auto whitest = [&](const Picture& p) {
            int best = 1000;
            for (double y = 278; y <= 288; y += 0.5)
                best = std::min(best, distance(p.mean(vw / 2 + 200, y, 1), {255, 255, 255}));
            return best;
        };
        EXPECT_LE(whitest(window), 24) << "no share row's line in the window";
        EXPECT_GT(whitest(shared), 60) << "the share row's line in the picture";
    }
}
