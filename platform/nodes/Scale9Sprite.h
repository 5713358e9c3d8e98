#pragma once
// Scale9Sprite: a picture stretched in nine slices, so that its corners keep their size and
// only the edges and the centre stretch (panels, buttons, badges).
//
// Cap insets are a rectangle in the picture's own pixels with a top-left origin: x = the left
// column's width, y = the top row's height, width × height = the stretchable centre. A zero
// rectangle means "the middle third". The preferred size is the content size; when it is
// smaller than the two caps together, the caps shrink in proportion (no centre). Trimmed and
// rotated frames are handled (the slices are cut from the frame's original picture).
// Anchor point: the centre. Retains its frame. Creation from a missing file or frame gives
// null and a log line. Game thread only.
//
// Scene dump fields: "frame" or "file", and "capInsets" [x, y, w, h].

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/nodes/TexturedQuads.h"
#include "platform/resources/SpriteFrame.h"
#include "platform/scene/Node.h"

namespace pf {

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = Rect::ZERO);

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    // Changes the picture; cap insets and preferred size stay as they are.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The picture's untrimmed size.
    Size getOriginalSize() const;

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getDescriptionKind() const override { return "Scale9Sprite"; }
    void addDescriptionFields(Json::Value& fields) const override;

    // The slices in node space (for tests): at most nine quads, empty slices left out.
    const TexturedQuads& getQuads() const { return quads_; }

private:
    Scale9Sprite() = default;
    friend CreateAccess;
    void rebuild();

    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    TexturedQuads quads_;
};

}  // namespace pf
