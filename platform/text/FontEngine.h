#pragma once
// FontEngine: the one "system font" of the platform — measuring, wrapping, aligning and
// rasterising text with a single CJK-capable TrueType face (FreeType, light hinting).
//
// Every backend uses this same code, so text lays out identically headless and on screen.
// The face comes from, in order: setFontFile(), the LUMO_FONT environment variable, or
// the default /usr/share/fonts/truetype/wqy/wqy-microhei.ttc. Sizes are in design units
// (one design unit = one pixel of the rasterised text); a size is rounded to a whole
// pixel and one opened font is kept per size.
//
// Wrapping at a width: Latin text breaks at spaces (a word wider than the width is cut
// between characters); CJK text breaks between any two characters; '\n' always breaks.
// Line height is the face's line skip at that size.
//
// When the face cannot be opened every measurement is zero and render() fails; one log
// line says why. Game thread only (the FreeType faces are not shared across threads).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/resources/Image.h"

struct FT_LibraryRec_;

namespace pf {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class FontEngine {
public:
    static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    struct Line {
        std::string text;
        float width = 0;
    };
    struct TextLayout {
        std::vector<Line> lines;
        float width = 0;   // widest line
        float height = 0;  // lines × lineHeight
        float lineHeight = 0;
    };

    static FontEngine* getInstance();

    // Chooses the face (an empty path returns to the environment/default choice) and
    // closes every font opened so far.
    void setFontFile(const std::string& path, int faceIndex = 0);
    std::string getFontFile() const;
    // True when the face opens at a typical size.
    bool isAvailable();

    // Breaks text into lines: at '\n', and at maxWidth when maxWidth > 0.
    TextLayout layout(const std::string& text, float fontSize, float maxWidth = 0);
    // Width of one line of text, no wrapping.
    float measureLine(const std::string& line, float fontSize);
    float lineHeight(float fontSize);

    // Rasterises the text as white glyphs with coverage in alpha (tint with vertex colour).
    // The picture is `boxWidth` × `boxHeight` pixels (rounded up) when they are > 0, else the
    // measured size; lines are wrapped at boxWidth when > 0 and aligned inside the box.
    // Returns false (and leaves out empty) for empty text or an unavailable face.
    // scale > 1 rasterises the same layout (lines broken at fontSize and boxWidth, as
    // measured) with a font scale times larger into a picture scale times larger, for
    // screens with more pixels than design units.
    bool render(const std::string& text, float fontSize, float boxWidth, float boxHeight,
                TextHAlignment hAlign, TextVAlignment vAlign, Image& out, float scale = 1);

    // Whether the face has a real glyph for the code point (not the missing-glyph box).
    bool isGlyphProvided(uint32_t codepoint);

    // Decodes UTF-8 into code points; malformed bytes become U+FFFD.
    static std::vector<uint32_t> decodeUtf8(const std::string& text);

private:
    FontEngine() = default;
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    struct Face;  // one opened size with its glyphs

    Face* fontForSize(float fontSize);
    void closeFonts();
    std::vector<Line> wrapParagraph(Face* font, const std::string& paragraph, float maxWidth);
    float widthOf(Face* font, const std::string& s);

    std::string explicitPath_;
    int faceIndex_ = 0;
    FT_LibraryRec_* library_ = nullptr;  // FreeType, started on first use
    bool reportedFailure_ = false;
    std::map<int, Face*> fonts_;
};

}  // namespace pf
