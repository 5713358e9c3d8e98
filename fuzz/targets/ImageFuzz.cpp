// Picture bytes decoded from memory; a decoded picture keeps within the pixel budget, and a
// small one must survive a PNG round trip unchanged and encode to JPEG.
#include <vector>

#include "fuzz/FuzzEnv.h"
#include "fuzz/FuzzTargets.h"
#include "platform/resources/Image.h"

namespace lumofuzz {

int image(const uint8_t* data, size_t size) {
    FuzzEnv::get();
    pf::Image img;
    const bool ok = img.initWithData(data, size);
    fuzzCheck(ok != img.empty(), "a decoded picture is not empty, a failed one is");
    if (!ok) {
        fuzzCheck(img.dataSize() == 0, "a failed decode keeps no pixels");
        return 0;
    }
    fuzzCheck(img.dataSize() == size_t(img.width()) * size_t(img.height()) * 4, "4 bytes per pixel");
    fuzzCheck(img.width() <= pf::Image::kMaxSide && img.height() <= pf::Image::kMaxSide &&
                  size_t(img.width()) * size_t(img.height()) <= size_t(pf::Image::kMaxPixels),
              "a decoded picture is within the pixel budget");
    if (img.width() * img.height() > 256 * 256) return 0;

    const std::vector<uint8_t> png = img.encode(pf::Image::Format::Png);
    fuzzCheck(!png.empty(), "a decoded picture encodes to PNG");
    pf::Image again;
    fuzzCheck(again.initWithData(png.data(), png.size()), "our own PNG decodes");
    fuzzCheck(
        again.width() == img.width() && again.height() == img.height() && again.pixels() == img.pixels(),
        "the PNG round trip keeps every pixel");
    fuzzCheck(!img.encode(pf::Image::Format::Jpeg, 50).empty(), "a decoded picture encodes to JPEG");
    return 0;
}

}  // namespace lumofuzz
