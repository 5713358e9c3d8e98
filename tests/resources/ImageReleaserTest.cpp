// Pixel memory handed to the releaser is taken from the image at once and freed by its worker,
// from whichever thread it was handed over.
#include "platform/resources/ImageReleaser.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <thread>
#include <vector>

using pf::Image;
using pf::ImageReleaser;

namespace {

// What malloc holds for the program; 0 where a sanitizer's allocator replaces malloc (the
// memory figures are then left out, the hand-over is still checked).
size_t allocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

Image picture(int w, int h) {
    Image image;
    image.initWithRGBA(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 7));
    return image;
}

}  // namespace

TEST(ImageReleaser, TakesThePixelsAtOnceAndFreesThemOnItsWorker) {
    ImageReleaser::drain();
    const size_t before = allocatedBytes();
    std::vector<Image> images;
    for (int i = 0; i < 4; ++i) images.push_back(picture(1024, 1024));  // 4 MiB each
    const bool counted = allocatedBytes() > 0;
    if (counted) {
        EXPECT_GE(allocatedBytes(), before + (16u << 20));
    }

    ImageReleaser::release(images[0]);
    std::thread other([&images] { ImageReleaser::release(images[1]); });
    other.join();
    for (int i = 2; i < 4; ++i) ImageReleaser::release(images[i]);
    for (const Image& image : images) {
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(image.pixels().capacity(), 0u);
    }
    ImageReleaser::drain();
    if (counted) {
        EXPECT_LT(allocatedBytes(), before + (1u << 20));
    }

    Image empty;
    ImageReleaser::release(empty);  // nothing to free
    ImageReleaser::drain();
}
