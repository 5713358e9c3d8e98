#pragma once
// SpriteFrame: one picture inside a texture — the rectangle of its stored pixels, whether it
// is stored turned 90° clockwise, and how it was trimmed.
//
// Units are pixels (= design units). `rect` has a top-left origin in the texture and the
// frame's upright trimmed size (when rotated, the stored pixels cover rect.size.height wide
// and rect.size.width tall). `offset` is the centre of the trimmed rectangle minus the centre
// of the original, y up; `originalSize` the untrimmed size, which is what a sprite of the
// frame measures. The frame retains its texture. Game thread only.

#include <string>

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

    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace pf
