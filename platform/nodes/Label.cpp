/*
 * Turns text into textured quads in node space and keeps the content size in step with them.
 * Setters that affect the layout end in relayout, which empties both quad sets and then takes the
 * character-map or the system-font path. Drawing normally just picks a quad set and a tint; only a
 * changed text scale makes it rasterise again first.
 */
#include "platform/nodes/Label.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/View.h"
#include "platform/resources/TextureCache.h"

namespace pf {

Label* Label::create() {
    return pf::create<Label>();
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    Label* label = create();
    if (label == nullptr) return nullptr;
    // The fields are written directly, not through the setters, so the text is laid out and
    // rasterised once, by the relayout at the end.
    label->fontName_ = font;
    label->fontSize_ = fontSize > 0 ? fontSize : 12;
    label->dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    label->hAlign_ = hAlignment;
    label->vAlign_ = vAlignment;
    label->text_ = text;
    label->relayout();
    return label;
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                int startCharMap) {
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("Label: bad character-map cell %dx%d for \"%s\"", itemWidth, itemHeight, charMapFile.c_str());
        return nullptr;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    if (texture == nullptr) {
        log("Label: cannot load character map \"%s\"", charMapFile.c_str());
        return nullptr;
    }
    // At least one whole cell has to fit, so layoutCharMap counts one cell or more and cuts inside
    // the picture.
    if (texture->getPixelsWide() < itemWidth || texture->getPixelsHigh() < itemHeight) {
        log("Label: character map \"%s\" (%dx%d) is smaller than one %dx%d cell", charMapFile.c_str(),
            texture->getPixelsWide(), texture->getPixelsHigh(), itemWidth, itemHeight);
        return nullptr;
    }
    Label* label = create();
    if (label == nullptr) return nullptr;
    label->charMap_ = texture;
    label->cellWidth_ = itemWidth;
    label->cellHeight_ = itemHeight;
    label->startChar_ = startCharMap;
    label->relayout();
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Label::setString(const std::string& text) {
    // Equal text is skipped only when there is a picture to keep or nothing to show. A system-font
    // label whose rasterising failed has no texture_, so setting the same text tries again.
    if (text == text_ && (texture_ || charMap_ || text.empty())) return;
    text_ = text;
    relayout();
}

void Label::setSystemFontSize(float size) {
    // Written as a negated test so that NaN is turned away along with zero and negative sizes.
    if (!(size > 0) || size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    Size d(std::max(0.0f, width), std::max(0.0f, height));
    if (d == dimensions_) return;
    dimensions_ = d;
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

float Label::getLineHeight() const {
    if (charMap_) return float(cellHeight_);
    return FontEngine::getInstance()->lineHeight(fontSize_);
}

void Label::relayout() {
    quads_.clear();
    inked_.clear();
    if (charMap_)
        layoutCharMap();
    else
        layoutSystemFont();
}

void Label::layoutSystemFont() {
    // Dropped first, so that each early return below leaves the label without a picture instead of
    // with the old text.
    texture_ = nullptr;
    FontEngine* fonts = FontEngine::getInstance();
    FontEngine::TextLayout lay = fonts->layout(text_, fontSize_, dimensions_.width);
    lines_ = int(lay.lines.size());
    // A fixed dimension wins; a measured one is rounded up to whole units, so a width of 40.2
    // gives a box of 41.
    Size content(dimensions_.width > 0 ? dimensions_.width : std::ceil(lay.width),
                 dimensions_.height > 0 ? dimensions_.height : std::ceil(lay.height));
    if (text_.empty()) content.height = dimensions_.height;
    Node::setContentSize(content);
    if (text_.empty() || content.width <= 0 || content.height <= 0) return;

    Image image;
    // Recorded before rendering can fail, so draw does not repeat a failed attempt every frame at
    // the same scale.
    rasterScale_ = currentTextScale();
    if (!fonts->render(text_, fontSize_, content.width, content.height, hAlign_, vAlign_, image,
                       rasterScale_))
        return;
    texture_ = Texture2D::createWithImage(image);
    if (!texture_) return;
    // The picture is the content box rounded up to whole pixels (of the text scale); its top
    // row is the box's top.
    float w = float(image.width()), h = float(image.height());
    // At scale 1.5 a box 15 high takes 23 rows, or 15.33 units; the quad then starts at y = -0.33
    // and the excess hangs below the box.
    float bw = w / rasterScale_, bh = h / rasterScale_;
    quads_.addQuad(Rect(0, content.height - bh, bw, bh), TexturedQuads::uprightUV(Rect(0, 0, w, h), w, h),
                   Color4B::WHITE);

    // The inked bands; a band's columns take the rows beside it too, so that filtering at its
    // edges reads nothing it leaves out.
    const int iw = image.width(), ih = image.height();
    // Half a line in picture pixels: a line height of 15 at scale 2 gives bands of 15 rows. The
    // minimum of 1 keeps the loop below advancing.
    const int band = std::max(1, int(std::ceil(fonts->lineHeight(fontSize_) * rasterScale_ / 2)));
    const uint8_t* px = image.data();
    long inkedArea = 0;
    for (int y0 = 0; y0 < ih; y0 += band) {
        const int y1 = std::min(ih, y0 + band);
        int x0 = iw, x1 = -1;
        for (int y = std::max(0, y0 - 1); y < std::min(ih, y1 + 1); ++y)
            for (int x = 0; x < iw; ++x)
                if (px[(size_t(y) * iw + x) * 4 + 3]) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                }
        // Still -1 when no pixel had any alpha: a blank band gets no quad.
        if (x1 < 0) continue;
        x0 = std::max(0, x0 - 1);
        x1 = std::min(iw - 1, x1 + 1);
        const Rect pixels(float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0));
        // Picture rows count downwards while node y grows upwards, so the lower edge comes from
        // y1. With a height of 20 and scale 2, rows 10 to 20 start at y = 10 and are 5 high.
        inked_.addQuad(Rect(pixels.origin.x / rasterScale_, content.height - float(y1) / rasterScale_,
                            pixels.size.width / rasterScale_, pixels.size.height / rasterScale_),
                       TexturedQuads::uprightUV(pixels, w, h), Color4B::WHITE);
        inkedArea += long(x1 - x0 + 1) * (y1 - y0);
    }
    // Above nine tenths of the picture the bands are dropped, and draw falls back to the single
    // quad. For 100x40 pixels, an inked area of 3600 keeps them and 3601 does not.
    if (inkedArea * 10 > long(iw) * ih * 9) inked_.clear();
}

void Label::layoutCharMap() {
    // Whole cells only: a picture 105 wide with cells of 10 has 10 of them, and the strip left
    // over is never used.
    const int cells = charMap_->getPixelsWide() / cellWidth_;
    const float tw = float(charMap_->getPixelsWide()), th = float(charMap_->getPixelsHigh());
    float x = 0;
    // Text is read byte by byte, unsigned so that bytes above 127 stay positive; a multi-byte
    // UTF-8 character therefore advances one cell per byte. With a start of 48, the byte 51 ('3')
    // takes cell 3.
    for (unsigned char c : text_) {
        int index = int(c) - startChar_;
        if (index >= 0 && index < cells) {
            Rect cell(float(index * cellWidth_), 0, float(cellWidth_), float(cellHeight_));
            quads_.addQuad(Rect(x, 0, float(cellWidth_), float(cellHeight_)),
                           TexturedQuads::uprightUV(cell, tw, th), Color4B::WHITE);
        }
        x += float(cellWidth_);
    }
    lines_ = text_.empty() ? 0 : 1;
    Node::setContentSize(Size(x, float(cellHeight_)));
}

float Label::currentTextScale() {
    const Director* director = Director::getInstance();
    const View* view = director->getView();
    return view ? view->getTextScale() : 1.0f;
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!charMap_ && !text_.empty() && currentTextScale() != rasterScale_) {
        // layoutSystemFont only appends quads, so both sets have to be emptied here, as relayout
        // does.
        quads_.clear();
        inked_.clear();
        layoutSystemFont();
    }
    const Texture2D* texture = getTexture();
    if (texture == nullptr) return;
    Color3B c = getDisplayedColor();
    // Adding 127 rounds to the nearest value, and a factor of 255 leaves the other one unchanged.
    auto mul = [](uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); };
    Color4B tint(mul(c.r, textColor_.r), mul(c.g, textColor_.g), mul(c.b, textColor_.b),
                 mul(getDisplayedOpacity(), textColor_.a));
    // Character-map labels never fill inked_, so they use quads_ whatever the transform.
    const bool upright = transform.b == 0 && transform.c == 0;
    (upright && !inked_.empty() ? inked_ : quads_)
        .submit(renderer, transform, texture, BlendMode::Alpha, tint);
}

void Label::addDescriptionFields(Json::Value& fields) const {
    Node::addDescriptionFields(fields);
    fields["text"] = text_;
    if (charMap_) fields["charMap"] = charMap_->getPath();
}

}  // namespace pf
