// Image decoding: every PNG and JPEG layout to RGBA8, the same pixels as the previous decoder
// (stb_image) for the shipped and seed pictures, the pixel budget checked on the declared size
// before any pixel memory is taken, and damaged or cut-short data failing cleanly.
#include <gtest/gtest.h>
#include <png.h>
#include <stb/stb_image.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/resources/Image.h"
#include "tests/resources/TestPictures.h"

using pf::Image;
using restest::JpegLayout;
using restest::PngLayout;

namespace fs = std::filesystem;

namespace {

// Opened in binary mode and copied whole through the stream buffer, so zero bytes and line endings
// survive. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Decodes into an image that may already hold a picture, which the test of a failed second decode
// relies on. The length comes from the string, so zero bytes inside the data are passed on.
bool decode(Image& image, const std::string& bytes) {
    return image.initWithData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The pixels the previous decoder gave (RGBA8, as the platform asked of it); empty if it failed.
std::vector<uint8_t> stbPixels(const std::string& bytes, int* w, int* h) {
    // Receives the channel count stored in the file, which is not needed: the last argument, 4,
    // asks stb_image for RGBA whatever the file holds.
    int channels = 0;
    stbi_uc* p = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), w,
                                       h, &channels, 4);
    if (p == nullptr) return {};
    // The cast comes first so that the product is computed in size_t, not int. The pixels are
    // copied because stb_image's buffer belongs to the caller and is freed on the next line.
    std::vector<uint8_t> pixels(p, p + size_t(*w) * *h * 4);
    stbi_image_free(p);
    return pixels;
}

// Gives the largest difference between bytes at the same position. Buffers of different size start
// at 256, more than two bytes can differ by, so a size mismatch fails whatever tolerance the
// caller compares with.
int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int largest = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// Two JPEG decoders may round the inverse DCT, the chroma upsampling and the colour
// conversion differently; the pixels agree within this.
constexpr int kJpegRounding = 3;

// The log lines written while it lives.
class LogLines {
public:
    // The hook captures this, so the object has to stay where it was built while the hook is set.
    // Create it just before the decode to be watched, so that only that decode's lines are
    // counted.
    LogLines() {
        pf::setLogToStderr(false);
        pf::setLogHook([this](const std::string& line) { lines.push_back(line); });
    }
    // The hook goes first, before lines is destroyed. It is cleared rather than set back to an
    // earlier one, so two of these must not be alive at once: the inner one would end the outer
    // one's capture.
    ~LogLines() {
        pf::setLogHook({});
        pf::setLogToStderr(true);
    }
    std::vector<std::string> lines;
};

// The process's peak resident memory so far, in kB. ctest runs each test in its own process.
long peakRssKb() {
    // The peak can only rise, so a difference of two readings shows growth beyond the earlier
    // peak, not memory that was taken and reused below it.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// ---- PNG layouts ----

struct PngCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // In the order of the table below: colour type, bits per sample, interlaced, and whether
    // transparency is added (a colour key for grey and RGB, alpha entries for a palette).
    PngLayout layout;
    int w, h;
};

// GoogleTest finds this by argument type and prints the name for a failing parameter; otherwise it
// would dump the struct's raw bytes.
void PrintTo(const PngCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kGrey = PNG_COLOR_TYPE_GRAY, kGreyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA, kRgb = PNG_COLOR_TYPE_RGB,
              kRgba = PNG_COLOR_TYPE_RGB_ALPHA, kPalette = PNG_COLOR_TYPE_PALETTE;

// A width of 11 leaves rows of small samples ending inside a byte: 11 pixels take 11 bits at depth
// 1 (5 bits of padding), 22 bits at depth 2 (2 of padding) and 44 bits at depth 4 (4 of padding).
// A decoder that ignores the padding goes wrong from the second row on.
const PngCase kPngCases[] = {
    {"grey_1bit", {kGrey, 1, false, false}, 11, 9},
    {"grey_2bit", {kGrey, 2, false, false}, 11, 9},
    {"grey_4bit", {kGrey, 4, false, false}, 11, 9},
    {"grey_8bit", {kGrey, 8, false, false}, 11, 9},
    {"grey_16bit", {kGrey, 16, false, false}, 11, 9},
    {"grey_8bit_colour_key", {kGrey, 8, false, true}, 11, 9},
    {"grey_2bit_colour_key", {kGrey, 2, false, true}, 11, 9},
    {"grey_16bit_colour_key", {kGrey, 16, false, true}, 11, 9},
    {"grey_alpha_8bit", {kGreyAlpha, 8, false, false}, 11, 9},
    {"grey_alpha_16bit", {kGreyAlpha, 16, false, false}, 11, 9},
    {"rgb_8bit", {kRgb, 8, false, false}, 11, 9},
    {"rgb_16bit", {kRgb, 16, false, false}, 11, 9},
    {"rgb_8bit_colour_key", {kRgb, 8, false, true}, 11, 9},
    {"rgba_8bit", {kRgba, 8, false, false}, 11, 9},
    {"rgba_16bit", {kRgba, 16, false, false}, 11, 9},
    {"palette_1bit", {kPalette, 1, false, false}, 11, 9},
    {"palette_2bit", {kPalette, 2, false, false}, 11, 9},
    {"palette_4bit", {kPalette, 4, false, false}, 11, 9},
    {"palette_8bit", {kPalette, 8, false, false}, 11, 9},
    {"palette_4bit_with_alpha", {kPalette, 4, false, true}, 11, 9},
    {"palette_8bit_with_alpha", {kPalette, 8, false, true}, 11, 9},
    {"interlaced_grey_1bit", {kGrey, 1, true, false}, 11, 9},
    {"interlaced_grey_alpha_8bit", {kGreyAlpha, 8, true, false}, 11, 9},
    {"interlaced_rgb_16bit", {kRgb, 16, true, false}, 11, 9},
    {"interlaced_rgba_8bit", {kRgba, 8, true, false}, 11, 9},
    {"interlaced_palette_4bit_with_alpha", {kPalette, 4, true, true}, 11, 9},
    // Adam7 passes that hold no pixel at all
    {"interlaced_rgba_1x1", {kRgba, 8, true, false}, 1, 1},
    {"interlaced_rgb_3x2", {kRgb, 8, true, false}, 3, 2},
    {"rgba_one_row", {kRgba, 8, false, false}, 37, 1},
};

class PngDecode : public testing::TestWithParam<PngCase> {};

TEST_P(PngDecode, GivesTheSamplesAsRgba8LikeThePreviousDecoder) {
    const PngCase& c = GetParam();
    // Besides the file, makePng returns the RGBA8 pixels and the alpha flag to expect, so the
    // decoder is checked against the source samples as well as against stb_image.
    const restest::TestPng png = restest::makePng(c.layout, c.w, c.h);
    Image image;
    ASSERT_TRUE(decode(image, png.bytes));
    EXPECT_EQ(image.width(), c.w);
    EXPECT_EQ(image.height(), c.h);
    EXPECT_EQ(image.hasAlpha(), png.hasAlpha);
    // PNG is lossless, so the bytes must be equal; there is no tolerance as there is for JPEG.
    EXPECT_EQ(image.pixels(), png.rgba);
    int w = 0, h = 0;
    EXPECT_EQ(stbPixels(png.bytes, &w, &h), image.pixels());

    // Without its alpha the picture keeps its colours and is opaque everywhere, whether or not
    // it had alpha to lose; and so after a write into a picture decoded as opaque.
    std::vector<uint8_t> opaque = png.rgba;
    // Byte 3 of each four is alpha; the colours stay as decoded, even under pixels that were
    // transparent.
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    image.dropAlpha();
    EXPECT_FALSE(image.hasAlpha());
    EXPECT_EQ(image.pixels(), opaque);
    Image written;
    ASSERT_TRUE(decode(written, png.bytes));
    // Byte 3 is the first pixel's alpha. For a layout without alpha this makes the picture
    // non-opaque after the decode found it opaque, so a dropAlpha that relied on the decode's
    // finding and did nothing would leave 7 where 255 is expected.
    written.data()[3] = 7;
    written.dropAlpha();
    EXPECT_EQ(written.pixels(), opaque);
}

// The lambda names the instances after their table entry instead of their index, so a single
// layout can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Layouts, PngDecode, testing::ValuesIn(kPngCases),
                         [](const testing::TestParamInfo<PngCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- JPEG layouts ----

struct JpegCase {
    const char* name;
    // The first three values are the number of components, whether chroma is halved (4:2:0), and
    // whether the file is progressive.
    JpegLayout layout;
    int w, h;
};

void PrintTo(const JpegCase& c, std::ostream* os) {
    *os << c.name;
}

// With 4:2:0 the coded unit is 16 x 16 pixels. 13 x 7 does not fill even one, and 40 x 24 is two
// and a half units by one and a half, so the decoder has to crop the padding at the right and
// bottom edges.
const JpegCase kJpegCases[] = {
    {"grey", {1, false, false, 90}, 32, 24},
    {"grey_progressive", {1, false, true, 90}, 13, 7},
    {"colour_444", {3, false, false, 95}, 32, 24},
    {"colour_420", {3, true, false, 90}, 32, 24},
    {"colour_420_odd_size", {3, true, false, 90}, 13, 7},
    {"colour_progressive_420", {3, true, true, 90}, 40, 24},
    {"colour_progressive_444", {3, false, true, 95}, 17, 9},
    {"cmyk", {4, false, false, 95}, 16, 16},
};

class JpegDecode : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegDecode, GivesOpaqueRgba8CloseToTheSourceAndThePreviousDecoder) {
    const JpegCase& c = GetParam();
    const std::string bytes = restest::makeJpeg(c.layout, c.w, c.h);
    Image image;
    // Fatal, like the two size checks below, because the loop further down indexes the pixels by
    // the expected size.
    ASSERT_TRUE(decode(image, bytes));
    ASSERT_EQ(image.width(), c.w);
    ASSERT_EQ(image.height(), c.h);
    EXPECT_FALSE(image.hasAlpha());

    // What the source samples show as RGB: grey replicated, CMYK (inverted) as colour times black.
    const std::vector<uint8_t> source = restest::jpegSource(c.layout.components, c.w, c.h);
    // Filled with 255 so that alpha is already right; the loop writes only the three colour bytes.
    std::vector<uint8_t> expected(size_t(c.w) * c.h * 4, 255);
    for (size_t p = 0; p < size_t(c.w) * c.h; ++p) {
        const uint8_t* s = &source[p * c.layout.components];
        for (int ch = 0; ch < 3; ++ch) {
            if (c.layout.components == 1) expected[p * 4 + ch] = s[0];
            if (c.layout.components == 3) expected[p * 4 + ch] = s[ch];
            // The samples are inverted, so 255 means no ink: a colour of 200 with a black of 128
            // shows as 200 * 128 / 255 = 100.
            if (c.layout.components == 4) expected[p * 4 + ch] = uint8_t(s[ch] * s[3] / 255);
        }
    }
    long total = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (i % 4 == 3) {
            // Stops at the first pixel that is not opaque instead of reporting thousands of them.
            ASSERT_EQ(image.pixels()[i], 255) << "pixel " << i / 4;
        } else {
            total += std::abs(image.pixels()[i] - expected[i]);
        }
    }
    // JPEG is lossy, so single samples may be further off and only the mean is bounded. At 32 x 24
    // there are 2304 colour samples, and their differences must add up to less than 6912.
    EXPECT_LT(double(total) / (c.w * c.h * 3), 3.0) << "mean difference from the source";

    int w = 0, h = 0;
    const std::vector<uint8_t> previous = stbPixels(bytes, &w, &h);
    // If stb_image refused the file, previous is empty, the difference is 256 and the check fails;
    // the case cannot pass for lack of a reference.
    EXPECT_LE(largestDifference(previous, image.pixels()), kJpegRounding);
}

INSTANTIATE_TEST_SUITE_P(Layouts, JpegDecode, testing::ValuesIn(kJpegCases),
                         [](const testing::TestParamInfo<JpegCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- The pictures the game ships and the fuzz seeds ----

TEST(ImageDecode, ShippedAndSeedPicturesGiveThePixelsOfThePreviousDecoder) {
    std::vector<fs::path> pictures;
    for (const fs::path& root :
         {fs::path(LUMO_TEST_ASSET_DIR), fs::path(LUMO_FUZZ_DIR) / "corpus" / "image"}) {
        ASSERT_TRUE(fs::is_directory(root)) << root;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            // The extension is compared exactly, so files ending in .jpeg or .PNG are passed over.
            if (entry.is_regular_file() && (ext == ".png" || ext == ".jpg")) pictures.push_back(entry.path());
        }
    }
    // Without a minimum count, empty folders would let the loop below pass without comparing a
    // picture.
    ASSERT_GT(pictures.size(), 10u);
    for (const fs::path& path : pictures) {
        SCOPED_TRACE(path.string());
        const std::string bytes = readFile(path);
        int w = 0, h = 0;
        const std::vector<uint8_t> previous = stbPixels(bytes, &w, &h);
        Image image;
        // Both decoders have to agree on refusal too: a file stb_image cannot read must fail here
        // as well, and there are then no pixels to compare.
        ASSERT_EQ(decode(image, bytes), !previous.empty());
        if (previous.empty()) continue;
        EXPECT_EQ(image.width(), w);
        EXPECT_EQ(image.height(), h);
        // PNG pixels must match exactly, JPEG pixels within the rounding. The vectors are compared
        // inside EXPECT_TRUE so that a mismatch does not print whole pictures.
        if (path.extension() == ".png")
            EXPECT_TRUE(image.pixels() == previous);
        else
            EXPECT_LE(largestDifference(previous, image.pixels()), kJpegRounding);
    }
}

// ---- The pixel budget ----

// PNG's chunk checksum (CRC-32, reflected, polynomial 0xEDB88320).
uint32_t chunkCrc(const char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        // The cast keeps bytes from 0x80 up from being sign-extended, which would disturb the
        // upper 24 bits of the sum.
        crc ^= uint8_t(data[i]);
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A PNG that is a signature and a header only, declaring w × h.
std::string pngHeaderOnly(int w, int h) {
    // A real 1 x 1 file supplies a valid signature and header, of which only the size and the
    // checksum are then replaced.
    restest::TestPng tiny = restest::makePng({kGrey, 1, false, false}, 1, 1);
    std::string bytes = tiny.bytes.substr(0, 8 + 25);  // signature, IHDR (length, type, 13 bytes, CRC)
    for (int i = 0; i < 4; ++i) {
        // Width is at offset 16, after the signature (8 bytes), the chunk length (4) and the type
        // (4); height follows at 20. Both are big-endian: 4097 is written as 00 00 10 01.
        bytes[16 + i] = char(uint32_t(w) >> (24 - 8 * i));
        bytes[20 + i] = char(uint32_t(h) >> (24 - 8 * i));
    }
    // The type starts at offset 12, and 4 + 13 bytes are covered. The checksum has to fit the new
    // size, or the file would be refused as damaged before its declared size was looked at.
    const uint32_t crc = chunkCrc(bytes.data() + 12, 17);  // over the type and the data
    for (int i = 0; i < 4; ++i) bytes[29 + i] = char(crc >> (24 - 8 * i));
    return bytes;
}

// The seed colour JPEG (4 × 2) with its frame header declaring w × h.
std::string jpegDeclaring(int w, int h) {
    std::string bytes = readFile(fs::path(LUMO_FUZZ_DIR) / "corpus" / "image" / "gray_4x2.jpg");
    // The baseline frame header. After the marker (2 bytes), the length (2) and the precision (1)
    // come the height at offset 5 and the width at 7, each 16 bits big-endian, so the largest side
    // that can be declared is 65535.
    const size_t sof = bytes.find("\xFF\xC0");
    bytes[sof + 5] = char(h >> 8);
    bytes[sof + 6] = char(h);
    bytes[sof + 7] = char(w >> 8);
    bytes[sof + 8] = char(w);
    return bytes;
}

struct OverBudget {
    const char* name;
    std::string bytes;
};

TEST(ImageBudget, APictureDeclaringMoreIsRefusedBeforeItsPixelsAreAllocated) {
    const OverBudget cases[] = {
        {"the 658-byte JPEG declaring 13378 x 4100",
         readFile(fs::path(LUMO_FUZZ_DIR) / "regressions" / "image" / "jpeg_declares_13378x4100_pixels.jpg")},
        {"JPEG one row over 4096 x 4096", jpegDeclaring(4096, 4097)},
        {"JPEG wider than a side may be", jpegDeclaring(16385, 1)},
        {"PNG one row over 4096 x 4096", pngHeaderOnly(4096, 4097)},
        {"PNG wider than a side may be", pngHeaderOnly(16385, 1)},
        {"PNG declaring 65535 x 65535", pngHeaderOnly(65535, 65535)},
    };
    for (const OverBudget& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case. The pixels of 4096 x 4097 would take about 64 MiB, four times
        // the growth allowed below, so filling them before the refusal would show.
        const long before = peakRssKb();
        LogLines log;
        Image image;
        EXPECT_FALSE(decode(image, c.bytes));
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(image.dataSize(), 0u);
        // Fatal because the next line reads the first entry.
        ASSERT_EQ(log.lines.size(), 1u);
        // The PNG cases have no pixel data and would fail to decode in any event; the message
        // proves that the declared size was the reason.
        EXPECT_NE(log.lines[0].find("over the budget"), std::string::npos) << log.lines[0];
        // The smallest of them would take 64 MB of pixels.
        EXPECT_LT(peakRssKb() - before, 16 * 1024) << "kB taken by a refused picture";
    }
}

TEST(ImageBudget, APictureAtTheBudgetDecodes) {
    const struct {
        // 4096 x 4096 is the pixel count that one more row exceeds in the test above. The two
        // strips reach the side limit with few pixels, and the last size joins the longest side
        // with a large area.
        int w, h;
    } sizes[] = {{4096, 4096}, {Image::kMaxSide, 1}, {1, Image::kMaxSide}, {Image::kMaxSide, 1024}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        // One bit per pixel keeps the source rows small, 512 bytes for a width of 4096, while the
        // decoded picture still takes four bytes per pixel.
        const restest::TestPng png = restest::makePng({kGrey, 1, false, false}, s.w, s.h);
        Image image;
        ASSERT_TRUE(decode(image, png.bytes));
        EXPECT_EQ(image.width(), s.w);
        EXPECT_EQ(image.height(), s.h);
        EXPECT_TRUE(image.pixels() == png.rgba);
    }
}

// ---- Damaged and cut-short data ----

struct Damaged {
    std::string name;
    std::string bytes;
};

// Takes the string by value, so the caller's file stays whole for the next case. XOR with a
// non-zero value is certain to change the byte; the position must lie inside the string.
std::string flipped(std::string bytes, size_t at) {
    bytes[at] = char(bytes[at] ^ 0x5A);
    return bytes;
}

// Each way a file of the given bytes can be cut short: inside the header, the tables, the
// pixel data, and just before its end.
std::vector<Damaged> cutsOf(const std::string& kind, const std::string& bytes) {
    // The fixed lengths need an input of more than 40 bytes. Near the end, losing one byte cuts
    // into a PNG's last checksum or splits a JPEG's end marker, and losing two removes that marker
    // entirely.
    std::vector<Damaged> cuts;
    for (size_t keep : {size_t(3), size_t(9), size_t(20), size_t(40), bytes.size() / 3, bytes.size() / 2,
                        bytes.size() * 9 / 10, bytes.size() - 1, bytes.size() - 2})
        cuts.push_back({kind + " cut to " + std::to_string(keep) + " bytes", bytes.substr(0, keep)});
    return cuts;
}

TEST(ImageDamage, CutShortOrDamagedDataFailsWithOneLogLine) {
    const std::string png = restest::makePng({kRgba, 8, false, false}, 24, 16).bytes;
    const std::string interlaced = restest::makePng({kPalette, 4, true, true}, 24, 16).bytes;
    const std::string jpeg = restest::makeJpeg({3, true, false, 90}, 48, 32);
    const std::string progressive = restest::makeJpeg({3, true, true, 90}, 48, 32);
    // Found in the baseline file, while the scan header below is taken from the progressive one;
    // each offset is valid only for the string it was searched in.
    const size_t sof = jpeg.find("\xFF\xC0");
    const size_t sos = progressive.find("\xFF\xDA");

    std::vector<Damaged> cases;
    const std::vector<std::pair<std::string, std::string>> whole = {
        {"PNG", png}, {"interlaced PNG", interlaced}, {"JPEG", jpeg}, {"progressive JPEG", progressive}};
    for (const auto& [kind, bytes] : whole) {
        for (Damaged& cut : cutsOf(kind, bytes)) cases.push_back(std::move(cut));
    }
    // Offset 17 is the second byte of the width, so the header no longer fits its checksum.
    cases.push_back({"PNG with a flipped byte in its header (CRC)", flipped(png, 17)});
    cases.push_back({"PNG with a flipped byte in its pixel data (CRC)", flipped(png, png.size() / 2)});
    // Drops bytes 8 to 32, the complete header chunk, so the signature is followed directly by a
    // later chunk.
    cases.push_back({"PNG without its header", png.substr(0, 8) + png.substr(33)});
    // The header is given a checksum that fits, so the zero width itself has to be what is
    // refused. The remaining chunks of the real file follow it.
    cases.push_back({"PNG of zero width", pngHeaderOnly(0, 4) + png.substr(33)});
    cases.push_back({"JPEG of zero width", jpegDeclaring(0, 2)});
    // Offset 4 after the marker is the sample precision: 8 becomes 8 ^ 0x5A = 82 bits.
    cases.push_back({"JPEG of an unsupported sample precision", flipped(jpeg, sof + 4)});
    cases.push_back({"JPEG with a scan naming no component", [&] {
                         std::string b = progressive;
                         // The component count follows the marker (2 bytes) and the segment length
                         // (2).
                         b[sos + 4] = 0;
                         return b;
                     }()});
    cases.push_back({"JPEG with its entropy data overwritten by a marker", [&] {
                         std::string b = jpeg;
                         // Skips the scan header of a three-component picture: marker 2, length 2,
                         // count 1, two bytes for each component 6, and three closing bytes, 14 in
                         // all. What follows is entropy-coded data.
                         const size_t data = b.find("\xFF\xDA") + 14;
                         // Four bytes replace four, so the file keeps its length; the decoder
                         // meets the end-of-image marker where the first block should be.
                         b.replace(data, 4, "\xFF\xD9\xFF\xD9");
                         return b;
                     }()});
    for (const char* name :
         {"jpeg_huffman_table_over_256_codes.jpg", "jpeg_huffman_table_past_its_segment.jpg",
          "jpeg_scan_with_undefined_huffman_table.jpg", "png_truncated_inside_the_pixel_data.png"})
        cases.push_back({name, readFile(fs::path(LUMO_FUZZ_DIR) / "regressions" / "image" / name)});

    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.name);
        // A new one for each case, so the count below belongs to this decode alone: a refusal must
        // be logged, and only once.
        LogLines log;
        Image image;
        EXPECT_FALSE(decode(image, c.bytes));
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(image.dataSize(), 0u);
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST(ImageDamage, AFailedDecodeLeavesNoPictureBehind) {
    const std::string png = restest::makePng({kRgba, 8, false, false}, 8, 8).bytes;
    Image image;
    // The image has to hold a picture with alpha first; otherwise the checks below would also pass
    // for a decode that leaves old state in place.
    ASSERT_TRUE(decode(image, png));
    // Only keeps the expected failure out of the test output; its lines are not examined.
    LogLines quiet;
    EXPECT_FALSE(decode(image, png.substr(0, png.size() / 2)));
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(image.dataSize(), 0u);
    EXPECT_FALSE(image.hasAlpha());
}

}  // namespace

// --- shrinking -----------------------------------------------------------------------------

namespace {

Image rgbaImage(int w, int h, const std::vector<uint8_t>& rgba, bool alpha) {
    Image image;
    image.initWithRGBA(w, h, rgba, alpha);
    return image;
}

// The exact area average of what new pixel (x, y) covers, colours weighted by alpha.
std::vector<double> areaAverage(const Image& source, int w, int h, int x, int y) {
    // Source pixels per new pixel, taken from the rounded new size and not from the scale: 1400 at
    // 0.6015 becomes 843 wide, so the ratio is 1400 / 843.
    const double rx = double(source.width()) / w, ry = double(source.height()) / h;
    double sum[4] = {0, 0, 0, 0};
    for (int sy = int(y * ry); sy < source.height() && sy < (y + 1) * ry; ++sy)
        for (int sx = int(x * rx); sx < source.width() && sx < (x + 1) * rx; ++sx) {
            // The part of the source pixel that lies under the new one, width times height. Going
            // from 5 pixels to 3, new pixel 1 covers 1.67 to 3.33: a third of pixel 1, all of
            // pixel 2 and a third of pixel 3. Reds of 30, 60 and 90 give (10 + 60 + 30) / 1.67 =
            // 60.
            const double share = (std::min((x + 1) * rx, sx + 1.0) - std::max(x * rx, double(sx))) *
                                 (std::min((y + 1) * ry, sy + 1.0) - std::max(y * ry, double(sy)));
            const uint8_t* p = source.data() + (size_t(sy) * source.width() + sx) * 4;
            for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3] * share;
            sum[3] += p[3] * share;
        }
    std::vector<double> out(4);
    // Divided by the summed alpha, so transparent pixels do not darken the colour. An area without
    // any alpha has no colour and gives 0, which also avoids dividing by zero.
    for (int c = 0; c < 3; ++c) out[c] = sum[3] > 0 ? sum[c] / sum[3] : 0;
    // Alpha is averaged over the whole area covered, transparent parts included.
    out[3] = sum[3] / (rx * ry);
    return out;
}

}  // namespace

TEST(ImageShrink, NewPixelsAverageTheAreaTheyCoverAndTheSourceSizeStays) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<uint8_t> rgba;
        bool alpha;
        float scale;
        int outW, outH;
        std::vector<uint8_t> expected;
    };
    // Expected values can be worked out by hand. In the 5 : 3 case the first new pixel covers all
    // of pixel 0 and two thirds of pixel 1: 30 * 0.67 / 1.67 = 12. Beside a transparent neighbour,
    // alpha 255 / 2 = 127.5 is rounded to 128 while red stays 255.
    const std::vector<Case> cases = {
        {"halves: each new pixel is its 2 x 2 block",
         4,
         2,
         {0, 0, 0, 255, 100, 0, 0, 255, 0, 40, 0, 255, 0, 80, 0, 255,  //
          0, 0, 0, 255, 100, 0, 0, 255, 0, 40, 0, 255, 0, 80, 0, 255},
         false,
         0.5f,
         2,
         1,
         {50, 0, 0, 255, 0, 60, 0, 255}},
        {"a ratio of 5 : 3 shares the pixels that straddle two new ones",
         5,
         1,
         {0, 0, 0, 255, 30, 0, 0, 255, 60, 0, 0, 255, 90, 0, 0, 255, 120, 0, 0, 255},
         false,
         0.6f,
         3,
         1,
         {12, 0, 0, 255, 60, 0, 0, 255, 108, 0, 0, 255}},
        {"a transparent neighbour lowers alpha, not the colour",
         2,
         1,
         {255, 0, 0, 255, 0, 0, 0, 0},
         true,
         0.5f,
         1,
         1,
         {255, 0, 0, 128}},
        {"all transparent stays transparent",
         2,
         2,
         std::vector<uint8_t>(16, 0),
         true,
         0.5f,
         1,
         1,
         {0, 0, 0, 0}},
        {"sides round up, never below one pixel",
         3,
         1,
         {9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255},
         false,
         0.01f,
         1,
         1,
         {9, 9, 9, 255}},
        {"a scale of 1 keeps the picture",
         2,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8},
         true,
         1.0f,
         2,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"a scale above 1 keeps the picture",
         2,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8},
         true,
         1.5f,
         2,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"a scale of 0 keeps the picture",
         2,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8},
         true,
         0.0f,
         2,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        Image image = rgbaImage(c.w, c.h, c.rgba, c.alpha);
        image.shrink(c.scale);
        EXPECT_EQ(image.width(), c.outW) << c.what;
        EXPECT_EQ(image.height(), c.outH) << c.what;
        // The source size keeps reporting the dimensions before shrinking, while width and height
        // describe the pixels now held.
        EXPECT_EQ(image.sourceWidth(), c.w) << c.what;
        EXPECT_EQ(image.sourceHeight(), c.h) << c.what;
        EXPECT_EQ(image.hasAlpha(), c.alpha) << c.what;
        EXPECT_EQ(image.pixels(), c.expected) << c.what;
    }
    Image empty;
    empty.shrink(0.5f);
    EXPECT_TRUE(empty.empty());
    // Sides round up, but not for the error of a float scale.
    EXPECT_EQ(Image::shrunkSide(1000, 0.6f), 600);
    // A real fraction is rounded up: 601.5 becomes 602 here, and 1624 * 800 / 1330 = 976.8 becomes
    // 977 on the next line.
    EXPECT_EQ(Image::shrunkSide(1000, 0.6015f), 602);
    EXPECT_EQ(Image::shrunkSide(1624, 800.0f / 1330), 977);
    // A scale above 1 returns the side unchanged, in line with shrink keeping such pictures as
    // they are.
    EXPECT_EQ(Image::shrunkSide(7, 2.0f), 7);
}

TEST(ImageShrink, LargePicturesAreShrunkInBandsToTheExactAreaAverage) {
    // Large enough to be shrunk in several bands; odd ratios, with and without alpha. Shares
    // are whole 256ths, so a channel may be off the exact average by a few levels.
    struct Case {
        int w, h;
        float scale;
        bool alpha;
    };
    for (const Case& c :
         {Case{1400, 1000, 0.6015f, false}, Case{1400, 1000, 0.37f, true}, Case{37, 23, 0.7f, true}}) {
        std::vector<uint8_t> rgba(size_t(c.w) * c.h * 4);
        // A fixed start value gives the same noise on each run, so a failure can be repeated. The
        // top byte is used because the low bits of such a generator repeat after short periods.
        uint32_t seed = 12345;
        for (size_t i = 0; i < rgba.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            rgba[i] = uint8_t(seed >> 24);
            if (!c.alpha && i % 4 == 3) rgba[i] = 255;
        }
        const Image source = rgbaImage(c.w, c.h, rgba, c.alpha);
        // Shrinks a copy, because the reference average is computed from the untouched source.
        Image shrunk = source;
        shrunk.shrink(c.scale);
        // Fatal because the loops below and the ratios in areaAverage depend on these sizes.
        ASSERT_EQ(shrunk.width(), Image::shrunkSide(c.w, c.scale));
        ASSERT_EQ(shrunk.height(), Image::shrunkSide(c.h, c.scale));
        double largest = 0;
        for (int y = 0; y < shrunk.height(); ++y)
            for (int x = 0; x < shrunk.width(); ++x) {
                const std::vector<double> exact = areaAverage(source, shrunk.width(), shrunk.height(), x, y);
                const uint8_t* p = shrunk.data() + (size_t(y) * shrunk.width() + x) * 4;
                // A colour under almost no alpha is barely seen: compared where alpha is.
                for (int ch = 0; ch < 4; ++ch)
                    if (ch == 3 || exact[3] >= 8) largest = std::max(largest, std::abs(p[ch] - exact[ch]));
            }
        // One check on the worst channel of the whole picture, instead of one per pixel that could
        // flood the output.
        EXPECT_LE(largest, 3.0) << c.w << "x" << c.h << " at " << c.scale;
    }
}
