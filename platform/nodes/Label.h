#pragma once
// Label: a line or block of text, in the system font or a character-map font.
//
// System-font labels are laid out and rasterised by FontEngine into a texture of their own.
// Dimensions (0, 0) give one line per '\n'-separated paragraph; a width wraps the text at it;
// a height fixes the box (text aligned vertically inside, cut off if taller). The content
// size is the dimensions when both are given, else the width (if given) by the measured
// height, else the measured size. Every change (text, size, dimensions, alignment) lays the
// label out again at once, so sizes are right straight after a setter. The font name is
// accepted for compatibility and ignored: there is one system face. When the face cannot be
// opened the label measures (0, 0) (or its dimensions) and draws nothing.
//
// Character-map labels draw each character as a quad cut from a picture of equal cells in
// one row, the first cell being `startChar`. Characters outside the map take a blank cell's
// width. A missing picture makes createWithCharMap return null (with a log line).
//
// Sharp text on dense screens: when the view asks for it (View::getTextScale above 1, a
// window with more pixels than design units), system-font text is rasterised that many times
// larger and drawn into the same box, so it is not magnified; the layout (lines, sizes) is the
// one measured in design units. A label whose picture was made for another text scale makes
// it again when it is next drawn (after a resize).
//
// Fewer pixels for the same text: a system-font label is drawn as bands of its picture, each
// as wide as the ink in it (getInkedQuads), while it is drawn without turning or skew (the
// bands meet along exact horizontal lines); the whole box otherwise.
//
// Text colour (with alpha) multiplies the node's displayed colour and opacity. Anchor: the
// centre. Game thread only. Scene dump fields: "text" (and "charMap" for map labels).

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/nodes/TexturedQuads.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Node.h"
#include "platform/text/FontEngine.h"

namespace pf {

class Label : public Node {
public:
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                    int startCharMap);

    bool init() override;

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    void setSystemFontName(const std::string& name) { fontName_ = name; }
    const std::string& getSystemFontName() const { return fontName_; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }

    void setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    int getStringNumLines() const { return lines_; }
    // Height of one line in the current font size (system font) or the cell height.
    float getLineHeight() const;
    bool isCharMap() const { return charMap_.get() != nullptr; }
    // The rasterised text (system font), or null when there is nothing to draw.
    Texture2D* getTexture() const { return charMap_ ? charMap_.get() : texture_.get(); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getDescriptionKind() const override { return "Label"; }
    void addDescriptionFields(Json::Value& fields) const override;

    const TexturedQuads& getQuads() const { return quads_; }
    // System font: the inked bands of the picture (empty when they would not leave out a tenth
    // of it): rows of half a line each, from the first to the last column holding ink in them
    // or the rows beside them, a pixel wider on each side.
    const TexturedQuads& getInkedQuads() const { return inked_; }

protected:
    Label() = default;
    friend CreateAccess;
    void relayout();
    void layoutSystemFont();
    // The view's text scale (1 without a view).
    static float currentTextScale();
    void layoutCharMap();

private:
    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
    int lines_ = 0;

    RefPtr<Texture2D> texture_;  // system font: the rasterised text
    float rasterScale_ = 1;      // the text scale texture_ was made for
    RefPtr<Texture2D> charMap_;  // character map: the cell picture
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int startChar_ = 0;
    TexturedQuads quads_;
    TexturedQuads inked_;
};

}  // namespace pf
