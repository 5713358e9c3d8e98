#pragma once
// Sprite: a node that draws one picture — a whole texture, a rectangle of one, or a sprite
// frame of a sheet (rotated and trimmed frames included).
//
// Its content size is the frame's original (untrimmed) size; setContentSize afterwards
// stretches the picture to the new size. The anchor point is the centre. Colour and opacity
// come from Node (with cascading); flips mirror the picture inside its content rectangle.
// A sprite retains its texture and frame. Creation from a missing file or frame name gives
// null and a log line. Game thread only.
//
// Fewer pixels for the same picture: a frame that comes with pieces (SpriteFrame) is drawn as
// those pieces rather than its whole rectangle, and the parts that the sprite's covers hide
// (getCovers) are left out; both only while the sprite is drawn without turning or skew, so
// that the pieces meet along exact horizontal and vertical lines.
//
// Scene dump fields: "frame" (the frame's name) or "file" (the texture's path).

#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/nodes/CoverList.h"
#include "platform/nodes/TexturedQuads.h"
#include "platform/resources/SpriteFrame.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Node.h"

namespace pf {

class Sprite : public Node {
public:
    // An empty sprite (draws nothing until given a frame or texture).
    static Sprite* create();
    static Sprite* create(const std::string& file);
    // Part of a picture file; rect in pixels with a top-left origin.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the frame (content size becomes its original size). A null frame or unknown
    // name leaves the sprite as it was (with a log line).
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame shown (made from the texture and rectangle when none was given).
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // Shows the whole picture (from a file, through the TextureCache).
    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }

    // Shows a rectangle of the current texture, upright, untrimmed.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getDescriptionKind() const override { return "Sprite"; }
    void addDescriptionFields(Json::Value& fields) const override;

    // The quad in node space (for tests and subclasses), and the frame's pieces (empty when
    // the frame has none).
    const TexturedQuads& getQuads() const { return quads_; }
    const TexturedQuads& getPieces() const { return pieces_; }

    // Appends the parts of this sprite that are fully opaque on screen as rectangles of
    // `space`'s own coordinates: the frame's opaque rectangles, or the whole picture when its
    // texture has no alpha. Nothing unless the sprite is running and visible on stage, drawn
    // at full opacity in the ordinary blend mode, and neither turned nor skewed relative to
    // `space`, or nothing when the sprite does not reach `within` (a rectangle of space).
    // `worldToSpace` is space's world-to-node transform (one per collection). Within one
    // drawing pass the sprite's place in the tree is looked up once.
    void appendOpaqueRectsIn(const AffineTransform& worldToSpace, const Rect& within,
                             std::vector<Rect>& out) const;
    // The rectangle of node space the sprite's picture is drawn in.
    Rect getDrawnRect() const { return frameToNode(Rect(0, 0, rect_.size.width, rect_.size.height)); }
    // The sprites drawn over this one (CoverList) whose opaque parts it leaves out.
    CoverList& getCovers() { return covers_; }

protected:
    Sprite() = default;
    friend CreateAccess;
    void updateQuad();

private:
    friend class CoverList;
    // A rectangle of the frame's stored picture (pixels, top-left origin) in node space.
    Rect frameToNode(const Rect& pixels) const;

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    TexturedQuads quads_;
    TexturedQuads pieces_;
    CoverList covers_;
    std::vector<CoverList*> coverLists_;  // the lists this sprite is a cover in
    mutable std::vector<Rect> hidden_;    // scratch of draw
    // As a cover, what stays the same through one drawing pass (CoverList::drawingPass):
    // whether it is drawn under the pass's root and shown on stage, and its world transform.
    // Several lists ask in the same frame; the walk up the tree is made once.
    struct CoverState {
        unsigned pass = 0;
        bool counts = false;
        AffineTransform world;
    };
    mutable CoverState coverState_;
};

}  // namespace pf
