// lumo-server-pictures ASSET_DIR OUT_DIR: makes the pictures the server hands out from the
// game's generated assets: the wallpaper of each skin for phones (750 x 1334) and pads
// (1536 x 2048) as JPEG under wp/phone/ and wp/pad/, the house ad's picture (ads/kov_ad.png:
// another skin's water with a fish and a frame) and the default avatar (avatars/default.png:
// the red fish on a round teal badge).

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    unsigned char* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool load(const std::string& path, Picture& p) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    if (!data) {
        std::fprintf(stderr, "lumo-server-pictures: cannot read %s\n", path.c_str());
        return false;
    }
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return true;
}

// Scales to cover width x height and crops the middle.
Picture cover(const Picture& src, int width, int height) {
    double scale = std::max(static_cast<double>(width) / src.width, static_cast<double>(height) / src.height);
    int w = static_cast<int>(std::ceil(src.width * scale)),
        h = static_cast<int>(std::ceil(src.height * scale));
    Picture scaled;
    scaled.width = w;
    scaled.height = h;
    scaled.rgba.resize(static_cast<size_t>(w) * h * 4);
    stbir_resize_uint8(src.rgba.data(), src.width, src.height, 0, scaled.rgba.data(), w, h, 0, 4);
    Picture out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    int x0 = (w - width) / 2, y0 = (h - height) / 2;
    for (int y = 0; y < height; ++y)
        std::copy_n(scaled.at(x0, y0 + y), static_cast<size_t>(width) * 4, out.at(0, y));
    return out;
}

// Draws src over dst with its alpha, its top-left corner at (x, y).
void blend(Picture& dst, Picture& src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) {
            int dx = x + i, dy = y + j;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            unsigned char* s = src.at(i, j);
            unsigned char* d = dst.at(dx, dy);
            int a = s[3];
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<unsigned char>((s[c] * a + d[c] * (255 - a)) / 255);
            d[3] = static_cast<unsigned char>(std::max<int>(d[3], a));
        }
}

bool makeDir(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumo-server-pictures ASSET_DIR OUT_DIR\n");
        return 2;
    }
    std::string assets = argv[1], out = argv[2];
    for (const char* dir : {"", "/wp", "/wp/phone", "/wp/pad", "/ads", "/avatars"})
        if (!makeDir(out + dir)) {
            std::fprintf(stderr, "lumo-server-pictures: cannot make %s%s\n", out.c_str(), dir);
            return 1;
        }

    // Wallpaper file name -> the skin background it shows.
    const std::pair<const char*, const char*> wallpapers[] = {
        {"summer", "bg_default.png"}, {"night", "bg_night.png"},   {"cherryblossom", "bg_cherryblossom.png"},
        {"maple", "bg_maple.png"},    {"winter", "bg_winter.png"}, {"bamboo", "bg_bamboo.png"},
        {"gingko", "bg_gingko.png"},  {"rain", "bg_rain.png"},     {"lotus", "bg_lotus.png"},
    };
    for (const auto& [name, background] : wallpapers) {
        Picture bg;
        if (!load(assets + "/res/" + background, bg)) return 1;
        Picture phone = cover(bg, 750, 1334), pad = cover(bg, 1536, 2048);
        std::string p = out + "/wp/phone/" + name + ".jpg", q = out + "/wp/pad/" + name + ".jpg";
        if (!stbi_write_jpg(p.c_str(), phone.width, phone.height, 4, phone.rgba.data(), 88) ||
            !stbi_write_jpg(q.c_str(), pad.width, pad.height, 4, pad.rgba.data(), 88)) {
            std::fprintf(stderr, "lumo-server-pictures: cannot write the wallpaper %s\n", name);
            return 1;
        }
    }

    // The house ad: the gingko water, three fish and a white frame, 600 x 800.
    Picture water, fishA, fishB, fishC;
    if (!load(assets + "/res/bg_gingko.png", water) || !load(assets + "/res/T1.png", fishA) ||
        !load(assets + "/res/T3.png", fishB) || !load(assets + "/res/T7.png", fishC))
        return 1;
    Picture ad = cover(water, 600, 800);
    blend(ad, fishA, 188, 300);
    blend(ad, fishB, 80, 480);
    blend(ad, fishC, 300, 560);
    for (int y = 0; y < ad.height; ++y)
        for (int x = 0; x < ad.width; ++x)
            if (x < 12 || y < 12 || x >= ad.width - 12 || y >= ad.height - 12) {
                unsigned char* d = ad.at(x, y);
                d[0] = d[1] = d[2] = d[3] = 255;
            }
    if (!stbi_write_png((out + "/ads/kov_ad.png").c_str(), ad.width, ad.height, 4, ad.rgba.data(),
                        ad.width * 4))
        return 1;

    // The default avatar: the red fish on a teal disc, 256 x 256, clear outside the disc.
    Picture avatar;
    avatar.width = avatar.height = 256;
    avatar.rgba.assign(256 * 256 * 4, 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            double r = std::hypot(x - 127.5, y - 127.5);
            double a = std::clamp(128.0 - r, 0.0, 1.0);
            unsigned char* d = avatar.at(x, y);
            d[0] = 0x4D, d[1] = 0xB2, d[2] = 0xA6, d[3] = static_cast<unsigned char>(255 * a);
        }
    blend(avatar, fishA, 16, 72);
    if (!stbi_write_png((out + "/avatars/default.png").c_str(), 256, 256, 4, avatar.rgba.data(), 256 * 4))
        return 1;
    return 0;
}
