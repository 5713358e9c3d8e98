// The renderer's programs through the program cache, in a real window (Mesa's software
// rasteriser): the first start stores every program, a later start loads them without
// writing, a binary the driver refuses is compiled and stored anew, and all three starts draw
// the same pixels with each of the three programs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/base/RefPtr.h"
#include "platform/io/FileUtils.h"
#include "platform/resources/Image.h"
#include "platform/resources/Texture2D.h"

using namespace pf;

namespace {

constexpr int kSize = 64;

// Opens a window whose renderer uses the folder, draws one frame that needs every program
// (a textured quad, a clip mask with an alpha threshold, a strip at half opacity) and reads
// it back. False when this machine has no GL window.
bool drawWithCache(const std::string& folder, Image& shot) {
    SdlBackend backend;
    SdlBackend::Config config;
    config.width = kSize;
    config.height = kSize;
    config.hidden = true;
    config.vsync = false;
    config.audio = false;
    config.programCacheFolder = folder;
    if (!backend.open(config)) return false;
    GlRenderer& r = backend.renderer();
    r.setDrawableSize(kSize, kSize);

    std::vector<uint8_t> rgba(4 * 4 * 4);
    for (int i = 0; i < 16; ++i) {  // a ramp of red and alpha across the columns
        rgba[i * 4 + 0] = static_cast<uint8_t>(60 * (i % 4));
        rgba[i * 4 + 1] = static_cast<uint8_t>(40 * (i / 4));
        rgba[i * 4 + 2] = 200;
        rgba[i * 4 + 3] = static_cast<uint8_t>(80 * (i % 4));
    }
    Image image;
    image.initWithRGBA(4, 4, std::move(rgba), true);
    RefPtr<Texture2D> ramp(Texture2D::createWithImage(std::move(image)));
    auto quad = [&](float x0, float y0, float x1, float y1, const Texture2D* t, uint8_t alpha) {
        const Vertex v[4] = {{x0, y0, 0, 1, 255, 255, 255, alpha},
                             {x1, y0, 1, 1, 255, 255, 255, alpha},
                             {x1, y1, 1, 0, 255, 255, 255, alpha},
                             {x0, y1, 0, 0, 255, 255, 255, alpha}};
        const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
        r.drawTriangles(t, v, 4, idx, 6, BlendMode::Alpha);
    };
    r.beginFrame(Color4F(0, 0, 0.2f, 1), Rect(0, 0, kSize, kSize));
    quad(0, 0, 64, 32, ramp.get(), 255);
    r.beginClip(0.5f);
    quad(0, 32, 64, 64, ramp.get(), 255);
    r.beginClipContent(false);
    quad(0, 32, 64, 64, nullptr, 200);
    r.endClip();
    const float strip[] = {8, 8, 0, 1, 56, 8, 1, 1, 8, 56, 0, 0, 56, 56, 1, 0};
    r.drawTexturedStrip(ramp.get(), strip, 4, 0.5f);
    r.endFrame();
    const bool read = r.readFramebuffer(shot);
    r.releaseTexture(ramp.get());
    return read;
}

std::vector<std::string> programFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const std::string& name : FileUtils::getInstance()->listFiles(folder))
        if (name.rfind("program-", 0) == 0) files.push_back(folder + "/" + name);
    return files;
}

long modified(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_mtime) : -1;
}

}  // namespace

TEST(SdlProgramCache, LaterStartsLoadTheStoredProgramsAndDrawTheSame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    char dir[] = "/tmp/lumo-gl-programs-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string folder = std::string(dir) + "/programs";

    Image first;
    if (!drawWithCache(folder, first)) GTEST_SKIP() << "no GL window on this machine";
    const std::vector<std::string> files = programFiles(folder);
    if (files.empty()) GTEST_SKIP() << "this driver offers no program binaries";
    EXPECT_EQ(files.size(), 3u);  // one per program of the renderer

    // Dated in the past: a later start that compiled would write them again.
    for (const std::string& f : files) {
        const utimbuf old{1000000000, 1000000000};
        ASSERT_EQ(utime(f.c_str(), &old), 0);
    }
    Image second;
    ASSERT_TRUE(drawWithCache(folder, second));
    for (const std::string& f : files) EXPECT_EQ(modified(f), 1000000000) << f << " was written again";
    EXPECT_EQ(second.pixels(), first.pixels());

    // Every binary damaged past its key: the driver refuses them, the programs are compiled
    // and stored again, and the frame is the same.
    FileUtils* fs = FileUtils::getInstance();
    std::vector<std::string> damaged;
    for (const std::string& f : files) {
        std::string data = fs->getDataFromFile(f);
        ASSERT_GT(data.size(), 64u);
        for (size_t i = data.size() - 64; i < data.size(); ++i) data[i] = static_cast<char>(0x5A);
        ASSERT_TRUE(fs->writeDataToFile(data, f));
        damaged.push_back(data);
    }
    Image third;
    ASSERT_TRUE(drawWithCache(folder, third));
    EXPECT_EQ(third.pixels(), first.pixels());
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string now = fs->getDataFromFile(files[i]);
        EXPECT_FALSE(now.empty()) << files[i];
        EXPECT_NE(now, damaged[i]) << files[i] << " still holds the refused binary";
    }
    fs->removeDirectory(dir);
}
