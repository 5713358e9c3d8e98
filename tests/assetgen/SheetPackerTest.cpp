/*
 * Checks SheetPacker by the properties a layout must have, not by fixed coordinates. pack() fills
 * in the position of each item and the texture size, or returns false when the frames do not fit.
 * The tests cover valid layouts, refusals and repeatable results.
 */
#include "tools/assetgen/gen/SheetPacker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace assetgen {
namespace {

// Names follow the input order (f0, f1 and so on), so a failure message points back to the size
// that caused it.
std::vector<PackItem> items(const std::vector<std::pair<int, int>>& sizes) {
    std::vector<PackItem> out;
    for (size_t i = 0; i < sizes.size(); ++i)
        out.push_back({"f" + std::to_string(i), sizes[i].first, sizes[i].second});
    return out;
}

// Every frame inside the texture, and any two frames at least `pad` apart.
void expectValidLayout(const std::vector<PackItem>& v, int w, int h, int pad) {
    // The padding is required along the texture's edges too, not only between frames.
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_GE(v[i].x, pad);
        EXPECT_GE(v[i].y, pad);
        EXPECT_LE(v[i].x + v[i].width + pad, w) << v[i].name;
        EXPECT_LE(v[i].y + v[i].height + pad, h) << v[i].name;
        for (size_t j = i + 1; j < v.size(); ++j) {
            // A gap on one axis is enough, on either side. With a pad of 2, a frame at x = 2 that
            // is 60 wide lets a neighbour in the same row start at 64.
            const bool apart = v[i].x + v[i].width + pad <= v[j].x || v[j].x + v[j].width + pad <= v[i].x ||
                               v[i].y + v[i].height + pad <= v[j].y || v[j].y + v[j].height + pad <= v[i].y;
            EXPECT_TRUE(apart) << v[i].name << " and " << v[j].name << " overlap";
        }
    }
}

TEST(SheetPacker, PlacesFramesApartInsideTheTexture) {
    // 4092 is the limit because 2 pixels of padding on both sides bring it to 4096.
    const std::vector<std::vector<std::pair<int, int>>> cases = {
        {{112, 224}, {112, 336}, {224, 112}, {336, 112}, {48, 110}, {48, 110}, {1, 1}},
        {{4092, 10}},  // as wide as a texture holds with its padding
        {{10, 4092}},  // as tall
        {{300, 300}},
        std::vector<std::pair<int, int>>(200, {60, 40}),
    };
    for (const auto& sizes : cases) {
        auto v = items(sizes);
        int w = 0, h = 0;
        ASSERT_TRUE(SheetPacker(2, 4096).pack(v, w, h));
        EXPECT_LE(w, 4096);
        EXPECT_LE(h, 4096);
        expectValidLayout(v, w, h, 2);
    }
}

TEST(SheetPacker, RefusesWhatDoesNotFitOneTexture) {
    // 4095 plus 4 of padding exceeds 4096. Twenty frames of 1000 x 1000 fit singly, but their
    // 20,000,000 pixels exceed the 16,777,216 of the largest texture.
    for (const auto& sizes : std::vector<std::vector<std::pair<int, int>>>{
             {{4095, 10}},                                           // too wide once padded
             std::vector<std::pair<int, int>>(20, {1000, 1000})}) {  // too much area
        auto v = items(sizes);
        int w = 0, h = 0;
        EXPECT_FALSE(SheetPacker(2, 4096).pack(v, w, h));
    }
}

TEST(SheetPacker, SameInputGivesSameLayout) {
    // The two equal 30 x 40 frames matter here: a tie must be settled the same way each time.
    auto a = items({{30, 40}, {30, 40}, {50, 10}, {10, 50}, {70, 70}});
    // Copied before packing, because pack() writes positions into the items it is given.
    auto b = a;
    int wa = 0, ha = 0, wb = 0, hb = 0;
    ASSERT_TRUE(SheetPacker().pack(a, wa, ha));
    ASSERT_TRUE(SheetPacker().pack(b, wb, hb));
    EXPECT_EQ(wa, wb);
    EXPECT_EQ(ha, hb);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
    }
}

}  // namespace
}  // namespace assetgen
