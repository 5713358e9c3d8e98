/*
 * Turns UTF-8 text into wrapped, measured lines and then into an RGBA picture. Text is split at
 * newlines by layout, each paragraph is cut to the width by wrapParagraph, and render draws the
 * resulting lines. Measuring and drawing both go through Face::layoutLine, so a line takes the
 * same room in the picture as it was measured to take. Faces are opened on demand by fontForSize
 * and cached in fonts_ by pixel size; setFontFile frees them all, so a Face pointer must not be
 * kept across that call.
 */
#include "platform/text/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/base/Utf8.h"

namespace pf {

namespace {

// Sizes outside this range are clamped: tiny fonts are useless, huge ones cost memory.
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

bool isSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t';
}

// Characters between which a line may break anywhere: CJK ideographs, kana, hangul,
// CJK punctuation and full-width forms.
bool isBreakAnywhere(uint32_t cp) {
    // The middle dot-free example is U+4E2D, which falls in 0x2E80..0xA4CF and so becomes a token
    // of its own in wrapParagraph.
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x3FFFF);
}

// 26.6 fixed point to whole pixels.
long floor26(long v) {
    // A pen at -10 gives -1, where a division by 64 would give 0 and move the glyph one pixel to
    // the right.
    return v >> 6;  // arithmetic shift: rounds towards minus infinity
}
// Rounds up to the next whole pixel: 64 stays 1, 65 becomes 2.
long ceil26(long v) {
    return (v + 63) >> 6;
}

// Takes the half-open range from..to, so an empty range gives an empty string.
std::string encode(const std::vector<uint32_t>& cps, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) appendUtf8(s, cps[i]);
    return s;
}

void trimTrailingSpaces(std::string& s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

}  // namespace

FontEngine* FontEngine::getInstance() {
    static FontEngine* instance = new FontEngine();  // lives for the whole process
    return instance;
}

// Each pass consumes at least one byte, so the loop ends on any input, and the byte count is an
// upper bound for the code points reserved.
std::vector<uint32_t> FontEngine::decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        // Stray continuation bytes (0x80..0xBF) and bytes from 0xF8 up match no branch below and
        // keep this replacement character with length 1.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            // The length test comes first so that a sequence cut off by the end of the text is not
            // read past its last byte.
            bool ok = i + len <= n;
            // Keeps the payload bits of the lead byte: mask 0x1F for two bytes, 0x0F for three,
            // 0x07 for four.
            uint32_t v = c & (0x7F >> len);
            for (size_t k = 1; ok && k < len; ++k) {
                if ((s[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    v = (v << 6) | (s[i + k] & 0x3F);
            }
            // Smallest value that needs each length, indexed by length. It rejects overlong forms:
            // C0 80 decodes to 0, which is below 0x80. Surrogates and values past 0x10FFFF are
            // rejected as well.
            static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && v >= kMin[len] && v < 0x110000 && !(v >= 0xD800 && v < 0xE000)) {
                cp = v;
            } else {
                // Only the lead byte is given up, so decoding picks up again at the very next
                // byte. A text ending in E4 B8 yields two U+FFFD.
                len = 1;
            }
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The cache is keyed by size alone, so the old faces must go or they would still be returned for
// the new path. Clearing the failure flag lets the new file report its own failure.
void FontEngine::setFontFile(const std::string& path, int faceIndex) {
    closeFonts();
    explicitPath_ = path;
    faceIndex_ = faceIndex < 0 ? 0 : faceIndex;
    reportedFailure_ = false;
}

// The environment is read on each call and an empty variable counts as unset, but sizes already
// open keep the face they were opened with.
std::string FontEngine::getFontFile() const {
    if (!explicitPath_.empty()) return explicitPath_;
    const char* env = std::getenv("LUMO_FONT");
    if (env != nullptr && env[0] != '\0') return env;
    return kDefaultFontFile;
}

// One opened size of the face: its metrics in whole pixels and the glyphs met so far
// (advance, the rasterised coverage and where it sits against the pen and baseline).
struct FontEngine::Face {
    struct Glyph {
        long advance = 0;  // 26.6, the outline's advance at this size (not rounded to pixels)
        // Left runs from the pen to the first column of the coverage, top from the baseline up to
        // its first row; both can be negative.
        int left = 0, top = 0, width = 0, rows = 0;
        std::vector<uint8_t> coverage;  // rows x width, 0..255
    };
    FT_Face face = nullptr;
    int ascent = 0;
    int lineSkip = 0;
    bool kerning = false;
    // Map nodes stay put when others are added, which layoutLine relies on: it holds pointers to
    // glyphs while it loads further ones.
    std::map<uint32_t, Glyph> glyphs;

    // Fetches a glyph, rasterising it on first use. The index is set even on a cache hit, because
    // the caller needs it for kerning.
    const Glyph& glyph(uint32_t codepoint, unsigned& index) {
        index = FT_Get_Char_Index(face, codepoint);  // 0: the face's missing-glyph box
        auto it = glyphs.find(codepoint);
        if (it != glyphs.end()) return it->second;
        // The entry exists before loading starts, so a glyph that fails to load stays cached as
        // empty with zero advance and is not tried again.
        Glyph& g = glyphs[codepoint];
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return g;
        FT_GlyphSlot slot = face->glyph;
        // Adding 512 rounds to the nearest 1/64 pixel: 10.5 pixels is 688128 in 16.16 and becomes
        // 672. It is stored before rendering, so a glyph that fails to render still moves the pen.
        g.advance = (slot->linearHoriAdvance + 512) >> 10;  // 16.16 to 26.6, unrounded like the outline
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
        // The slot belongs to the face and is overwritten by the next load, so everything needed
        // is copied out here.
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y) {
            // Source rows are pitch bytes apart, which can be more than the width; the copy is
            // packed with no padding.
            const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            std::copy(row, row + g.width, g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
        }
        return g;
    }

    // Lays one line out: calls place(glyph, x, y) for every glyph with the top-left corner of its
    // coverage in pixels against the line's box; answers the box's width. The pen starts at 0
    // and moves in fractions of a pixel by the advances plus kerning, each glyph drawn at the
    // whole pixel under the pen; the box spans the pen's travel and every
    // glyph's ink, and starts at the leftmost of them.
    template <typename Place>
    int layoutLine(const std::vector<uint32_t>& cps, Place place) {
        struct Placed {
            const Glyph* glyph;
            int x;
        };
        // Glyphs are held back until the whole line is known, since the leftmost ink, which
        // decides the shift, may belong to a later glyph.
        std::vector<Placed> placed;
        placed.reserve(cps.size());
        long pen = 0;
        unsigned previous = 0;
        // Starting both at 0 keeps the pen's start inside the box, so minX is never positive.
        int minX = 0, maxX = 0;
        for (uint32_t cp : cps) {
            unsigned index = 0;
            const Glyph& g = glyph(cp, index);
            // Index 0 stands for both the start of the line and a missing glyph; neither is
            // kerned.
            if (kerning && previous && index) {
                FT_Vector k;
                if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &k) == 0) pen += k.x;
            }
            // A pen at 100 (about 1.56 pixels) with left -2 gives x = -1.
            const int x = static_cast<int>(floor26(pen)) + g.left;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x + g.width);
            placed.push_back({&g, x});
            pen += g.advance;
            previous = index;
        }
        // Trailing spaces have no ink, so only the pen's travel makes them count in the width.
        maxX = std::max(maxX, static_cast<int>(floor26(pen)));
        // With minX = -2 everything moves right by 2 and the box is 2 wider. An ascent of 20 and a
        // top of 15 put the first row at y = 5.
        for (const Placed& p : placed) place(*p.glyph, p.x - minX, ascent - p.glyph->top);
        return maxX - minX;
    }
};

// Face has no destructor of its own, so the FreeType face is released before the struct that
// points to it. The library stays up for the next font.
void FontEngine::closeFonts() {
    for (auto& entry : fonts_) {
        if (entry.second != nullptr) {
            FT_Done_Face(entry.second->face);
            delete entry.second;
        }
    }
    fonts_.clear();
}

FontEngine::Face* FontEngine::fontForSize(float fontSize) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(fontSize > 0)) return nullptr;
    // 23.6 and 24.4 both become 24 and share one Face; 0.3 rounds to 0 and is raised to 1.
    int px = std::clamp(int(std::lround(fontSize)), kMinPixelSize, kMaxPixelSize);
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    if (!library_) {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            if (!reportedFailure_) log("FontEngine: FreeType cannot start");
            reportedFailure_ = true;
            return nullptr;
        }
    }
    std::string path = getFontFile();
    FT_Face face = nullptr;
    FT_Error error = FT_New_Face(library_, path.c_str(), faceIndex_, &face);
    // The size is in 26.6 points, and a resolution of 0 means 72 dpi, where a point is a pixel: 24
    // is passed as 1536.
    if (error == 0 && FT_Set_Char_Size(face, 0, FT_F26Dot6(px) * 64, 0, 0) != 0) {
        // Nothing else owns the face yet, so it is released here before the shared failure path
        // returns.
        FT_Done_Face(face);
        error = 1;
    }
    if (error != 0) {
        if (!reportedFailure_)
            log("FontEngine: cannot open font \"%s\" (FreeType error %d)", path.c_str(), error);
        reportedFailure_ = true;
        return nullptr;  // not cached: a later setFontFile may fix it
    }
    Face* font = new Face();
    font->face = face;
    const FT_Fixed scale = face->size->metrics.y_scale;
    // A scalable face gives ascender and height in font units, and the scale turns them into 26.6
    // pixels. An ascender of 1900 with 2048 units per em at 24 pixels is 22.27, rounded up to 23.
    if (FT_IS_SCALABLE(face)) {
        font->ascent = static_cast<int>(ceil26(FT_MulFix(face->ascender, scale)));
        font->lineSkip = static_cast<int>(ceil26(FT_MulFix(face->height, scale)));
    } else {
        font->ascent = static_cast<int>(ceil26(face->size->metrics.ascender));
        font->lineSkip = static_cast<int>(ceil26(face->size->metrics.height));
    }
    font->kerning = FT_HAS_KERNING(face);
    fonts_[px] = font;
    return font;
}

bool FontEngine::isAvailable() {
    return fontForSize(24) != nullptr;
}

// Runs the drawing layout with a callback that does nothing. The first measurement of a character
// therefore also rasterises it.
float FontEngine::widthOf(Face* font, const std::string& s) {
    if (s.empty()) return 0;
    return float(font->layoutLine(decodeUtf8(s), [](const Face::Glyph&, int, int) {}));
}

// A newline is not a break here; it is passed to the face like any other character.
float FontEngine::measureLine(const std::string& line, float fontSize) {
    Face* font = fontForSize(fontSize);
    return font == nullptr ? 0 : widthOf(font, line);
}

float FontEngine::lineHeight(float fontSize) {
    Face* font = fontForSize(fontSize);
    return font == nullptr ? 0 : float(font->lineSkip);
}

// Greedy wrapping: each token joins the current line if the result fits, else it starts a new one.
// At least one line is returned even for an empty paragraph, which is how blank lines keep their
// height.
std::vector<FontEngine::Line> FontEngine::wrapParagraph(Face* font, const std::string& paragraph,
                                                        float maxWidth) {
    std::vector<Line> lines;
    if (maxWidth <= 0) {
        lines.push_back({paragraph, widthOf(font, paragraph)});
        return lines;
    }
    // Tokens: a run of spaces, a single break-anywhere character, or a word.
    std::vector<uint32_t> cps = decodeUtf8(paragraph);
    struct Token {
        size_t from, to;
        bool space;
    };
    // "ab  cd" gives a word, one run of two spaces and a word; two ideographs side by side give
    // two tokens.
    std::vector<Token> tokens;
    for (size_t i = 0; i < cps.size();) {
        size_t j = i + 1;
        if (isSpace(cps[i])) {
            while (j < cps.size() && isSpace(cps[j])) ++j;
            tokens.push_back({i, j, true});
        } else if (isBreakAnywhere(cps[i])) {
            tokens.push_back({i, j, false});
        } else {
            while (j < cps.size() && !isSpace(cps[j]) && !isBreakAnywhere(cps[j])) ++j;
            tokens.push_back({i, j, false});
        }
        i = j;
    }

    // The slack absorbs float error: a width of 99.995 still takes a line measured at 100.
    const float limit = maxWidth + 0.01f;
    std::string current;
    // Spaces wait here until a word follows on the same line; a wrap discards them.
    std::string pendingSpace;
    bool lineStarted = false;  // false right after a wrap: leading spaces are dropped
    auto flush = [&]() {
        trimTrailingSpaces(current);
        lines.push_back({current, widthOf(font, current)});
        current.clear();
        pendingSpace.clear();
        lineStarted = false;
    };

    for (size_t t = 0; t < tokens.size(); ++t) {
        const Token& tok = tokens[t];
        std::string piece = encode(cps, tok.from, tok.to);
        if (tok.space) {
            // Spaces count in the middle of a line and as the indent of the paragraph's first
            // line, but not at the start of a wrapped one.
            if (lineStarted || lines.empty()) pendingSpace += piece;
            continue;
        }
        // The whole line is measured again, because kerning, overhanging ink and pixel rounding
        // keep the widths of parts from simply adding up.
        std::string candidate = current + pendingSpace + piece;
        if (widthOf(font, candidate) <= limit) {
            current = std::move(candidate);
            pendingSpace.clear();
            lineStarted = true;
            continue;
        }
        if (!current.empty()) {
            flush();
            // A word that does not fit even on the fresh line falls through to the cutting loop.
            if (widthOf(font, piece) <= limit) {
                current = piece;
                lineStarted = true;
                continue;
            }
        } else {
            // Nothing precedes the word but a possible indent, which is kept in front of its first
            // piece.
            current += pendingSpace;
            pendingSpace.clear();
        }
        // The word alone is wider than the line: cut it between characters.
        for (size_t k = tok.from; k < tok.to; ++k) {
            std::string ch;
            appendUtf8(ch, cps[k]);
            std::string next = current + ch;
            // An empty line accepts any character, so a width narrower than one character still
            // makes progress. With 10-pixel characters and a width of 25, "abcde" becomes "ab",
            // "cd", "e".
            if (!current.empty() && widthOf(font, next) > limit) {
                flush();
                next = ch;
            }
            current = std::move(next);
            lineStarted = true;
        }
    }
    // The last line is added even when empty, so a paragraph of spaces alone gives one empty line.
    trimTrailingSpaces(current);
    lines.push_back({current, widthOf(font, current)});
    return lines;
}

// Empty text gives no lines and zero sizes, while "a\n" gives two lines, the second empty.
FontEngine::TextLayout FontEngine::layout(const std::string& text, float fontSize, float maxWidth) {
    TextLayout result;
    Face* font = fontForSize(fontSize);
    if (font == nullptr || text.empty()) return result;
    result.lineHeight = float(font->lineSkip);
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string paragraph = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Drops the carriage return of a CRLF ending, which would otherwise be laid out as a
        // character.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        for (Line& line : wrapParagraph(font, paragraph, maxWidth)) {
            result.width = std::max(result.width, line.width);
            result.lines.push_back(std::move(line));
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    result.height = result.lineHeight * float(result.lines.size());
    return result;
}

bool FontEngine::render(const std::string& text, float fontSize, float boxWidth, float boxHeight,
                        TextHAlignment hAlign, TextVAlignment vAlign, Image& out, float scale) {
    // Cleared before the checks, so the early returns leave no earlier picture behind.
    out.clear();
    Face* font = fontForSize(fontSize);
    if (font == nullptr || text.empty()) return false;
    TextLayout lay = layout(text, fontSize, boxWidth > 0 ? boxWidth : 0);
    if (scale > 1) {
        // The lines as laid out at fontSize, drawn with the larger font: positions and box
        // grow by scale, each line's width is measured again for its alignment.
        Face* big = fontForSize(fontSize * scale);
        if (big == nullptr) return false;
        font = big;
        // The unscaled layout size fills in for an absent box, so this must run before lay is
        // scaled. A measured width of 101 at scale 1.5 makes 151.5, a picture 152 pixels wide.
        boxWidth = (boxWidth > 0 ? boxWidth : lay.width) * scale;
        boxHeight = (boxHeight > 0 ? boxHeight : lay.height) * scale;
        for (Line& line : lay.lines) line.width = widthOf(big, line.text);
        lay.lineHeight *= scale;
        lay.height *= scale;
    }
    int width = int(std::ceil(boxWidth > 0 ? boxWidth : lay.width));
    int height = int(std::ceil(boxHeight > 0 ? boxHeight : lay.height));
    if (width <= 0 || height <= 0) return false;

    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
    // Empty pixels are white with zero alpha, so blending between neighbours at a glyph's edge
    // brings in no dark colour.
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;

    // Goes negative when the text is taller than the box: 60 in a box of 40, centred, starts at
    // -10 and is cropped at both ends.
    float top = 0;
    if (vAlign == TextVAlignment::CENTER)
        top = (float(height) - lay.height) / 2;
    else if (vAlign == TextVAlignment::BOTTOM)
        top = float(height) - lay.height;

    for (size_t li = 0; li < lay.lines.size(); ++li) {
        const Line& line = lay.lines[li];
        if (line.text.empty()) continue;
        float left = 0;
        if (hAlign == TextHAlignment::CENTER)
            left = (float(width) - line.width) / 2;
        else if (hAlign == TextHAlignment::RIGHT)
            left = float(width) - line.width;
        const int ox = int(std::lround(left));
        const int oy = int(std::lround(top + lay.lineHeight * float(li)));
        font->layoutLine(decodeUtf8(line.text), [&](const Face::Glyph& g, int gx, int gy) {
            for (int y = 0; y < g.rows; ++y) {
                const int dy = oy + gy + y;
                if (dy < 0 || dy >= height) continue;
                for (int x = 0; x < g.width; ++x) {
                    const int dx = ox + gx + x;
                    if (dx < 0 || dx >= width) continue;
                    uint8_t& dst = pixels[(size_t(dy) * width + dx) * 4 + 3];
                    // Taking the larger value keeps a neighbour's ink where glyph boxes overlap:
                    // 200 under 90 stays 200, and zero coverage erases nothing.
                    dst = std::max(dst, g.coverage[size_t(y) * g.width + x]);
                }
            }
        });
    }
    return out.initWithRGBA(width, height, std::move(pixels), true);
}

// Uses the same size as isAvailable, since the character map does not depend on size.
bool FontEngine::isGlyphProvided(uint32_t codepoint) {
    Face* font = fontForSize(24);
    return font != nullptr && FT_Get_Char_Index(font->face, codepoint) != 0;
}

}  // namespace pf
