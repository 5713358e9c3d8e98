#pragma once
// SpriteFrame: one picture inside a texture — the rectangle of its stored pixels, whether it
// is stored turned 90° clockwise, and how it was trimmed.
//
// Units are pixels (= design units). `rect` has a top-left origin in the texture and the
// frame's upright trimmed size (when rotated, the stored pixels cover rect.size.height wide
// and rect.size.width tall). `offset` is the centre of the trimmed rectangle minus the centre
// of the original, y up; `originalSize` the untrimmed size, which is what a sprite of the
// frame measures. The frame retains its texture. Game thread only.
//
// A sheet may describe the frame's shape too (rectangles in pixels of the stored, upright
// picture, top-left origin, inside its rect's size): `pieces` hold every pixel that is not
// fully transparent (a sprite draws them instead of the whole rectangle; none = the whole
// rectangle), `opaqueRects` only fully opaque pixels, so that linear filtering anywhere in
// them gives opaque colour (what a sprite drawn over something hides of it).

#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/base/Types.h"
#include "platform/resources/Texture2D.h"

namespace pf {

class SpriteFrame : public Ref {
public:
    // The whole or part of a texture; originalSize zero means "the rect's size". Autoreleased;
    // null for a null texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false,
                                          const Vec2& offset = Vec2::ZERO,
                                          const Size& originalSize = Size::ZERO);
    // A picture file through the TextureCache; null when it cannot be loaded.
    static SpriteFrame* create(const std::string& file, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

    // The name the frame is cached under (empty for frames made by hand).
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    const std::vector<Rect>& getPieces() const { return pieces_; }
    const std::vector<Rect>& getOpaqueRects() const { return opaqueRects_; }
    // Rectangles outside the stored picture are clipped to it; empty ones are dropped.
    void setShape(std::vector<Rect> pieces, std::vector<Rect> opaqueRects);

    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
    std::vector<Rect> pieces_;
    std::vector<Rect> opaqueRects_;
};

}  // namespace pf
