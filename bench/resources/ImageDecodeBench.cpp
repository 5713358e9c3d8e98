// Times decoding every picture the game ships (the build's asset folder, or the folder given
// as the first argument) to RGBA8: pf::Image (libpng, libjpeg-turbo) against stb_image as Image
// used it before (header, decode, copy into the pixel vector). Prints the median of 5 rounds in milliseconds,
// PNG and JPEG apart.

#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/resources/Image.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Picture {
    std::string bytes;
    bool jpeg;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class Decode>
double roundMs(const std::vector<Picture>& pictures, bool jpeg, Decode decode) {
    const Clock::time_point start = Clock::now();
    for (const Picture& p : pictures)
        if (p.jpeg == jpeg) decode(p.bytes);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path(LUMO_ASSET_DIR);
    std::vector<Picture> pictures;
    size_t pixels[2] = {0, 0};
    size_t counts[2] = {0, 0};
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        if (!it->is_regular_file() || (ext != ".png" && ext != ".jpg")) continue;
        std::ifstream in(it->path(), std::ios::binary);
        Picture p{std::string(std::istreambuf_iterator<char>(in), {}), ext == ".jpg"};
        pf::Image image;
        if (!image.initWithData(reinterpret_cast<const uint8_t*>(p.bytes.data()), p.bytes.size())) continue;
        pixels[p.jpeg] += size_t(image.width()) * image.height();
        ++counts[p.jpeg];
        pictures.push_back(std::move(p));
    }
    if (pictures.empty()) {
        std::fprintf(stderr, "no pictures under %s\n", root.string().c_str());
        return 1;
    }
    auto withImage = [](const std::string& b) {
        pf::Image image;
        image.initWithData(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    };
    // As Image used it: the header first, then the decode, copied into the Image's vector.
    auto withStb = [](const std::string& b) {
        const auto* data = reinterpret_cast<const stbi_uc*>(b.data());
        int w = 0, h = 0, n = 0;
        if (!stbi_info_from_memory(data, int(b.size()), &w, &h, &n)) return;
        stbi_uc* decoded = stbi_load_from_memory(data, int(b.size()), &w, &h, &n, 4);
        if (decoded == nullptr) return;
        std::vector<uint8_t> pixels(decoded, decoded + size_t(w) * h * 4);
        stbi_image_free(decoded);
    };
    std::printf("%-5s %9s %10s %12s %12s\n", "kind", "pictures", "Mpixels", "stb_image ms", "pf::Image ms");
    for (bool jpeg : {false, true}) {
        if (counts[jpeg] == 0) continue;
        std::vector<double> oldMs, newMs;
        for (int round = 0; round < 5; ++round) {
            oldMs.push_back(roundMs(pictures, jpeg, withStb));
            newMs.push_back(roundMs(pictures, jpeg, withImage));
        }
        std::printf("%-5s %9zu %10.1f %12.1f %12.1f\n", jpeg ? "JPEG" : "PNG", counts[jpeg],
                    pixels[jpeg] / 1e6, median(oldMs), median(newMs));
    }
    return 0;
}
