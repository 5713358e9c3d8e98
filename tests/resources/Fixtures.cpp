/*
 * Gives a test its own temporary asset folder and a harness that searches it. The write helpers
 * funnel into one another: a flat colour becomes an image, the image PNG bytes, the bytes a file
 * under that folder. The folder and its contents go when the fixture does.
 */
#include "tests/resources/Fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace restest {

Fixture::Fixture(pf::Size frame) {
    // mkdtemp replaces the X's in place, so this must be a writable array, not a pointer to a
    // literal.
    char pattern[] = "/tmp/lumo-res-XXXXXX";
    if (char* d = ::mkdtemp(pattern)) dir_ = std::string(d) + "/";
    pftest::HarnessOptions options;
    options.frameSize = frame;
    options.designSize = frame;
    options.assetDirs = {dir_};
    harness_ = std::make_unique<pftest::TestHarness>(options);
}

Fixture::~Fixture() {
    // The harness goes before the folder it searches. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    harness_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

std::string Fixture::write(const std::string& name, const std::string& bytes) const {
    std::string path = dir_ + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Fixture::writeImage(const std::string& name, const pf::Image& image) const {
    std::vector<uint8_t> png = image.encode(pf::Image::Format::Png);
    return write(name, std::string(png.begin(), png.end()));
}

std::string Fixture::writePng(const std::string& name, int w, int h, const pf::Color4B& fill) const {
    return writeImage(name, solidImage(w, h, fill));
}

pf::Image solidImage(int w, int h, const pf::Color4B& fill) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = fill.r;
        px[i + 1] = fill.g;
        px[i + 2] = fill.b;
        px[i + 3] = fill.a;
    }
    pf::Image image;
    image.initWithRGBA(w, h, std::move(px), true);
    return image;
}

pf::Color4B pixelAt(const pf::Image& image, float u, float v) {
    // The clamp keeps u = 1 in the picture: at width 4 it gives 4, brought back to column 3.
    int x = std::min(image.width() - 1, std::max(0, int(u * float(image.width()))));
    int y = std::min(image.height() - 1, std::max(0, int(v * float(image.height()))));
    const uint8_t* p = image.data() + (size_t(y) * image.width() + x) * 4;
    return pf::Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace restest
