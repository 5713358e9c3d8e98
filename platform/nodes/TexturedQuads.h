#pragma once
// TexturedQuads: a list of quads in a node's own space, each with texture coordinates and a
// colour per corner, that a node builds when its geometry changes and submits every frame
// (transformed to world space on the CPU) as indexed triangles. Sprite, Scale9Sprite,
// character-map labels and particles draw through it. Submissions are split so indices fit
// 16 bits. A plain value owned by its node; game thread only.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/Types.h"
#include "platform/render/BlendMode.h"
#include "platform/render/Vertex.h"

namespace pf {

class Renderer;
class Texture2D;

class TexturedQuads {
public:
    // Texture coordinates of a quad's corners (v = 0 at the texture's top row).
    struct UV {
        Vec2 bl, br, tl, tr;
    };
    // Upright coordinates of a pixel rectangle (top-left origin) of a texture of tw × th.
    static UV uprightUV(const Rect& pixels, float tw, float th);
    // The same rectangle stored turned 90° clockwise (it covers h wide and w tall in the
    // texture, rect.size being the upright w × h).
    static UV rotatedUV(const Rect& pixels, float tw, float th);
    // The part [fx0, fx1] × [fy0, fy1] (fractions of an upright picture, y up) of `uv`.
    static UV subUV(const UV& uv, float fx0, float fy0, float fx1, float fy1);

    void clear() {
        corners_.clear();
        cutValid_ = false;
    }
    bool empty() const { return corners_.empty(); }
    size_t quadCount() const { return corners_.size() / 4; }

    // An axis-aligned quad covering `rect` in node space.
    void addQuad(const Rect& rect, const UV& uv, const Color4B& color);
    // A quad with free corners (rotated particles).
    void addQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const UV& uv,
                 const Color4B& color);
    // Node-space corners of quad i, in the order bl, br, tl, tr.
    const Vertex* quad(size_t i) const { return &corners_[i * 4]; }

    // Submits every quad, transformed by `transform`; each corner's colour is multiplied by
    // `tint` (the node's displayed colour and opacity).
    void submit(Renderer& renderer, const AffineTransform& transform, const Texture2D* texture,
                BlendMode mode, const Color4B& tint) const;
    // The same without the parts inside `hidden` (rectangles of node space): an axis-aligned
    // quad of one colour is cut into horizontal bands at the rectangles' top and bottom edges,
    // each band drawn as its stretches between the hidden rectangles, a stretch joined to the
    // one of the band below with the same ends; any other quad is drawn whole. The texture
    // coordinates of the pieces are those of the whole quad at their corners. The pieces are
    // kept until the quads or the rectangles change, so a still frame cuts nothing.
    void submitWithout(Renderer& renderer, const AffineTransform& transform, const Texture2D* texture,
                       BlendMode mode, const Color4B& tint, const std::vector<Rect>& hidden) const;

private:
    void submitCorners(const std::vector<Vertex>& corners, Renderer& renderer,
                       const AffineTransform& transform, const Texture2D* texture, BlendMode mode,
                       const Color4B& tint) const;
    // Appends quad `q` to cut_ less the hidden rectangles.
    void cut(size_t q, const std::vector<Rect>& hidden) const;

    // A piece of a cut quad still growing upwards.
    struct Open {
        float x0, x1, y0, y1;
    };

    std::vector<Vertex> corners_;
    mutable std::vector<Vertex> cut_;  // the pieces of the last cut, and what they were cut by
    mutable std::vector<Rect> cutBy_;
    mutable bool cutValid_ = false;
    mutable std::vector<float> xs_, ys_;
    mutable std::vector<const Rect*> meeting_;
    mutable std::vector<std::pair<float, float>> spans_, hiddenSpans_;
    mutable std::vector<Open> open_, next_;
    mutable std::vector<Vertex> scratch_;
    mutable std::vector<uint16_t> indices_;
};

}  // namespace pf
