// The real desktop program in a window (Xvfb, or SDL's offscreen driver where Xvfb cannot
// start), with Mesa's software rasteriser: screenshots taken by input scripts are checked
// against the scene dump taken at the same moment — the colour under each probe node, ink
// inside labels — not against a stored picture.
#include <gtest/gtest.h>
#include <json/json.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/resources/Image.h"
#include "tests/harness/ProgramTest.h"

namespace {

struct Shot {
    pf::Image image;
    Json::Value dump;
    std::string output;  // what the program printed
    int status = -1;
};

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

class ScreenshotTest : public ProgramTest {
protected:
    // Runs the program with a script that waits, dumps the scene and takes a screenshot.
    Shot run(const std::string& args, float waitSeconds, const std::string& env = "") {
        const std::string script = dir_ + "/script.txt";
        std::ofstream(script) << "wait " << waitSeconds << "\ndump " << dir_ << "/dump.json\nscreenshot "
                              << dir_ << "/shot.png\n";
        std::string envs = "LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy " + env;
        std::string program = std::string(LUMO_PROGRAM) + " --writable " + dir_ + "/data --script " + script +
                              " " + args + " > " + dir_ + "/out.txt 2>&1";
        std::string cmd = haveXvfb() ? "xvfb-run -a -s '-screen 0 1280x1024x24' env " + envs + " " + program
                                     : "env SDL_VIDEODRIVER=offscreen " + envs + " " + program;
        Shot shot;
        shot.status = std::system(cmd.c_str());
        if (shot.status != 0 && haveXvfb()) {
            // Xvfb may be unable to start here: the offscreen driver needs no X server.
            shot.status = std::system(("env SDL_VIDEODRIVER=offscreen " + envs + " " + program).c_str());
        }
        shot.output = readFile(dir_ + "/out.txt");
        shot.image.initWithFile(dir_ + "/shot.png");
        Json::CharReaderBuilder builder;
        std::string errors;
        std::istringstream in(readFile(dir_ + "/dump.json"));
        Json::parseFromStream(builder, in, &shot.dump, &errors);
        return shot;
    }
};

// Depth-first walk over the dump's nodes.
void forEachNode(const Json::Value& node, const std::function<void(const Json::Value&)>& fn) {
    if (!node.isObject()) return;
    fn(node);
    for (const Json::Value& child : node["children"]) forEachNode(child, fn);
}

// The same over what is on screen: subtrees that are hidden or nearly transparent are left
// out (opacity is taken as cascading, the stricter reading).
void forEachShownNode(const Json::Value& node, double opacity,
                      const std::function<void(const Json::Value&)>& fn) {
    if (!node.isObject()) return;
    if (node.isMember("visible") && !node["visible"].asBool()) return;
    if (node.isMember("opacity")) opacity *= node["opacity"].asDouble() / 255.0;
    if (opacity < 0.8) return;
    fn(node);
    for (const Json::Value& child : node["children"]) forEachShownNode(child, opacity, fn);
}

const Json::Value* findNamed(const Json::Value& root, const std::string& name) {
    const Json::Value* found = nullptr;
    forEachNode(root, [&](const Json::Value& n) {
        if (!found && n["name"].asString() == name) found = &n;
    });
    return found;
}

// Maps design points to screenshot pixels through the full-screen node's bounding box (it
// covers exactly the visible design rectangle).
struct Mapping {
    double x = 0, y = 0, w = 1, h = 1;
    int pw = 1, ph = 1;
    void toPixel(double dx, double dy, int& px, int& py) const {
        px = static_cast<int>(std::floor((dx - x) / w * pw));
        py = static_cast<int>(std::floor(ph - (dy - y) / h * ph));
    }
};

bool mappingFrom(const Shot& shot, const std::string& fullScreenNode, Mapping& m) {
    const Json::Value* bg = findNamed(shot.dump, fullScreenNode);
    if (!bg || !bg->isMember("bbox") || shot.image.empty()) return false;
    const Json::Value& b = (*bg)["bbox"];
    m.x = b[0].asDouble();
    m.y = b[1].asDouble();
    m.w = b[2].asDouble();
    m.h = b[3].asDouble();
    m.pw = shot.image.width();
    m.ph = shot.image.height();
    return m.w > 0 && m.h > 0;
}

const uint8_t* pixel(const pf::Image& img, int x, int y) {
    x = std::max(0, std::min(img.width() - 1, x));
    y = std::max(0, std::min(img.height() - 1, y));
    return img.data() + (static_cast<size_t>(y) * img.width() + x) * 4;
}

// Checks every "probe:what:rrggbb" node of the dump against the screenshot; returns how many.
int checkProbes(const Shot& shot, const Mapping& m) {
    int checked = 0;
    forEachNode(shot.dump, [&](const Json::Value& n) {
        const std::string name = n["name"].asString();
        if (name.rfind("probe:", 0) != 0) return;
        const size_t colon = name.rfind(':');
        const unsigned long want = std::strtoul(name.substr(colon + 1).c_str(), nullptr, 16);
        const int r = static_cast<int>(want >> 16 & 255), g = static_cast<int>(want >> 8 & 255),
                  b = static_cast<int>(want & 255);
        const Json::Value& box = n["bbox"];
        int px, py;
        m.toPixel(box[0].asDouble() + box[2].asDouble() / 2, box[1].asDouble() + box[3].asDouble() / 2, px,
                  py);
        const uint8_t* p = pixel(shot.image, px, py);
        EXPECT_TRUE(std::abs(p[0] - r) <= 6 && std::abs(p[1] - g) <= 6 && std::abs(p[2] - b) <= 6)
            << name << " at pixel " << px << "," << py << ": got " << int(p[0]) << "," << int(p[1]) << ","
            << int(p[2]);
        ++checked;
    });
    return checked;
}

// Share of the pixels inside a node's box that differ clearly from the colour at its corner.
double inkInside(const Shot& shot, const Mapping& m, const Json::Value& node) {
    const Json::Value& box = node["bbox"];
    int x0, y0, x1, y1;
    m.toPixel(box[0].asDouble(), box[1].asDouble() + box[3].asDouble(), x0, y0);
    m.toPixel(box[0].asDouble() + box[2].asDouble(), box[1].asDouble(), x1, y1);
    const uint8_t* corner = pixel(shot.image, x0 - 2, y0 - 2);
    int ink = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = pixel(shot.image, x, y);
            ++total;
            if (std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) + std::abs(p[2] - corner[2]) > 120)
                ++ink;
        }
    return total ? static_cast<double>(ink) / total : 0;
}

}  // namespace

// Rotation, scale, flips, tint, cascading opacity, nested / inverted / alpha-threshold clips,
// a render texture and custom strips, on both kinds of GL context and several window sizes.
TEST_F(ScreenshotTest, RenderCheckSceneShowsWhatTheSceneGraphSays) {
    struct Case {
        const char* size;
        const char* env;
        int width, height;
    };
    const Case cases[] = {
        {"450x800", "", 450, 800},
        {"540x960", "LUMO_GL=gl21", 540, 960},
        {"600x800", "", 600, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.env);
        Shot shot = run(std::string("--demo render-check --size ") + c.size, 0.3f, c.env);
        ASSERT_EQ(shot.status, 0) << shot.output;
        ASSERT_FALSE(shot.image.empty()) << shot.output;
        EXPECT_EQ(shot.image.width(), c.width);
        EXPECT_EQ(shot.image.height(), c.height);
        Mapping m;
        ASSERT_TRUE(mappingFrom(shot, "background", m)) << shot.output;
        EXPECT_GE(checkProbes(shot, m), 20);
        const Json::Value* label = findNamed(shot.dump, "ink:label");
        ASSERT_NE(label, nullptr);
        EXPECT_GT(inkInside(shot, m, *label), 0.05);
    }
}

// What the README's run command shows: the program's first scene in its default window.
TEST_F(ScreenshotTest, DefaultProgramDrawsItsFirstScene) {
    Shot shot = run("--startup-time", 1.0f);
    ASSERT_EQ(shot.status, 0) << shot.output;
    ASSERT_FALSE(shot.image.empty()) << shot.output;
    EXPECT_EQ(shot.image.width(), 450);
    EXPECT_EQ(shot.image.height(), 800);
    EXPECT_NE(shot.output.find("startup: "), std::string::npos) << shot.output;
    ASSERT_TRUE(shot.dump.isObject()) << shot.output;
    // Not a blank frame: many distinct colours.
    std::vector<bool> seen(4096, false);
    int distinct = 0;
    for (int i = 0; i < shot.image.width() * shot.image.height(); ++i) {
        const uint8_t* p = shot.image.data() + i * 4;
        int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
        if (!seen[static_cast<size_t>(key)]) seen[static_cast<size_t>(key)] = true, ++distinct;
    }
    EXPECT_GT(distinct, 20);
    // Labels of the running scene have ink where the dump puts them.
    Mapping m;
    m.pw = shot.image.width();
    m.ph = shot.image.height();
    const Json::Value& sceneBox = shot.dump["bbox"];
    if (sceneBox.isArray() && sceneBox[2].asDouble() > 0) {
        m.x = sceneBox[0].asDouble();
        m.y = sceneBox[1].asDouble();
        m.w = sceneBox[2].asDouble();
        m.h = sceneBox[3].asDouble();
        int labels = 0;
        forEachShownNode(shot.dump, 1.0, [&](const Json::Value& n) {
            if (n["kind"].asString() != "Label" || n["text"].asString().empty()) return;
            const Json::Value& b = n["bbox"];
            if (b[2].asDouble() < 40 || b[3].asDouble() < 20) return;
            // Only labels wholly on screen.
            if (b[0].asDouble() < m.x || b[1].asDouble() < m.y ||
                b[0].asDouble() + b[2].asDouble() > m.x + m.w ||
                b[1].asDouble() + b[3].asDouble() > m.y + m.h)
                return;
            ++labels;
            EXPECT_GT(inkInside(shot, m, n), 0.01) << n["text"].asString();
        });
        std::printf("checked ink of %d labels\n", labels);
    }
}

// The fade between scenes: red, white at the middle of the fade, then blue.
TEST_F(ScreenshotTest, FadeTransitionPassesThroughItsColour) {
    struct Case {
        float wait;
        int r, g, b, tolerance;
    };
    // The fade starts at 0.2 s and lasts 1 s of game time. Every frame advances 1/60 s
    // (--fixed-dt), so a shot lands at most one frame's worth of fade (about 9 levels) after
    // its time however slowly the machine draws: frames paced by the clock step further in a
    // sanitizer build or on a loaded machine.
    const Case cases[] = {{0.1f, 255, 0, 0, 6}, {0.7f, 255, 255, 255, 20}, {1.6f, 0, 0, 255, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.wait << " s");
        Shot shot = run("--demo fade --size 90x160 --fixed-dt", c.wait);
        ASSERT_EQ(shot.status, 0) << shot.output;
        ASSERT_FALSE(shot.image.empty()) << shot.output;
        const uint8_t* p = pixel(shot.image, 45, 80);
        EXPECT_LE(std::abs(p[0] - c.r), c.tolerance) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
        EXPECT_LE(std::abs(p[1] - c.g), c.tolerance) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
        EXPECT_LE(std::abs(p[2] - c.b), c.tolerance) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
}

TEST_F(ScreenshotTest, HeadlessRunsWithoutAWindowAndSkipsScreenshots) {
    const std::string script = dir_ + "/s.txt";
    std::ofstream(script) << "wait 0.5\ndump " << dir_ << "/d.json\nscreenshot " << dir_ << "/s.png\n";
    const std::string cmd = std::string("env -u DISPLAY SDL_VIDEODRIVER=none ") + LUMO_PROGRAM +
                            " --headless --writable " + dir_ + "/data --demo render-check --script " +
                            script + " > " + dir_ + "/o.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(dir_ + "/o.txt");
    EXPECT_FALSE(readFile(dir_ + "/d.json").empty());
    EXPECT_NE(readFile(dir_ + "/o.txt").find("not available headless"), std::string::npos);
    struct stat st;
    EXPECT_NE(stat((dir_ + "/s.png").c_str(), &st), 0);
}

// A landscape window: the game in a 3 : 4 frame in the middle (540 × 720 of 1280 × 720), the
// skin's water, blurred and darkened, on both sides: no black bands, darker than the game.
TEST_F(ScreenshotTest, ALandscapeWindowShowsTheGameInAFrameOnTheSkinsWater) {
    Shot shot = run("--size 1280x720 --seed 1", 1.0f);
    ASSERT_EQ(shot.status, 0) << shot.output;
    ASSERT_FALSE(shot.image.empty()) << shot.output;
    ASSERT_EQ(shot.image.width(), 1280);
    ASSERT_EQ(shot.image.height(), 720);
    // Mean brightness and the darkest pixel of the columns x0 .. x1.
    auto columns = [&shot](int x0, int x1, double& mean, int& darkest) {
        double sum = 0;
        long n = 0;
        darkest = 255 * 3;
        for (int y = 0; y < 720; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = shot.image.data() + (size_t(y) * 1280 + size_t(x)) * 4;
                const int v = p[0] + p[1] + p[2];
                sum += v;
                darkest = std::min(darkest, v);
                ++n;
            }
        mean = sum / double(n);
    };
    double left = 0, right = 0, game = 0;
    int darkLeft = 0, darkRight = 0, darkGame = 0;
    columns(0, 340, left, darkLeft);
    columns(940, 1280, right, darkRight);
    columns(400, 880, game, darkGame);
    EXPECT_GT(darkLeft, 30) << "no black on the left";
    EXPECT_GT(darkRight, 30) << "no black on the right";
    EXPECT_LT(left, game * 0.8);
    EXPECT_LT(right, game * 0.8);
    // The dump's design space is the frame's: 1000 units wide.
    ASSERT_TRUE(shot.dump.isObject()) << shot.output;
    const Json::Value& sceneBox = shot.dump["bbox"];
    if (sceneBox.isArray() && sceneBox[2].asDouble() > 0) {
        EXPECT_NEAR(sceneBox[2].asDouble(), 1000, 0.5);
    }
}
