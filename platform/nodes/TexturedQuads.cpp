/*
 * Collects quads as untransformed, coloured vertices and turns them into indexed triangles on
 * submission. The corner order bottom-left, bottom-right, top-left, top-right is shared by UV, the
 * stored vertices and the index pattern, so all three must change together. Submitting leaves the
 * stored quads alone and writes to scratch_ and indices_, so one object must not be submitted from
 * two threads at once.
 */
#include "platform/nodes/TexturedQuads.h"

#include <algorithm>

#include "platform/render/Renderer.h"

namespace pf {

namespace {

// Indices are 16-bit: 16384 quads use vertices 0 to 65535, and one more would wrap round.
constexpr size_t kMaxQuadsPerSubmission = 65536 / 4;

// Multiplies with 255 standing for 1, rounding to nearest: 255 leaves the other value unchanged,
// and 128 by 128 gives 64.
uint8_t mul(uint8_t a, uint8_t b) {
    return uint8_t((unsigned(a) * unsigned(b) + 127) / 255);
}

Vertex corner(const Vec2& p, const Vec2& uv, const Color4B& c) {
    return Vertex{p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a};
}

}  // namespace

// v grows downward in the texture, so the bottom corners take the larger value, v1.
TexturedQuads::UV TexturedQuads::uprightUV(const Rect& r, float tw, float th) {
    float u0 = r.origin.x / tw, u1 = (r.origin.x + r.size.width) / tw;
    float v0 = r.origin.y / th, v1 = (r.origin.y + r.size.height) / th;
    return UV{Vec2(u0, v1), Vec2(u1, v1), Vec2(u0, v0), Vec2(u1, v0)};
}

// The rectangle's size is that of the upright picture, so width and height trade places in the
// sheet. A 40 × 20 picture at (0, 0) of a 100 × 100 texture occupies 20 × 40 there: its
// bottom-left is (0, 0) and its top-right (0.2, 0.4).
TexturedQuads::UV TexturedQuads::rotatedUV(const Rect& r, float tw, float th) {
    // Turning the upright picture 90° clockwise puts its top-left corner at the stored
    // top-right, its bottom-left at the stored top-left, and so on.
    float x0 = r.origin.x / tw, x1 = (r.origin.x + r.size.height) / tw;
    float y0 = r.origin.y / th, y1 = (r.origin.y + r.size.width) / th;
    return UV{Vec2(x0, y0), Vec2(x0, y1), Vec2(x1, y0), Vec2(x1, y1)};
}

// Fractions count from the picture's bottom-left corner; (0, 0, 1, 1) returns the mapping
// unchanged.
TexturedQuads::UV TexturedQuads::subUV(const UV& uv, float fx0, float fy0, float fx1, float fy1) {
    // Bilinear in the corners: exact for both upright and rotated mappings.
    auto at = [&uv](float fx, float fy) {
        Vec2 bottom = uv.bl.lerp(uv.br, fx);
        Vec2 top = uv.tl.lerp(uv.tr, fx);
        return bottom.lerp(top, fy);
    };
    return UV{at(fx0, fy0), at(fx1, fy0), at(fx0, fy1), at(fx1, fy1)};
}

void TexturedQuads::addQuad(const Rect& rect, const UV& uv, const Color4B& color) {
    float x0 = rect.getMinX(), x1 = rect.getMaxX(), y0 = rect.getMinY(), y1 = rect.getMaxY();
    addQuad(Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1), Vec2(x1, y1), uv, color);
}

// The corners need not form an upright rectangle, but they must come in this order.
void TexturedQuads::addQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const UV& uv,
                            const Color4B& color) {
    corners_.push_back(corner(bl, uv.bl, color));
    corners_.push_back(corner(br, uv.br, color));
    corners_.push_back(corner(tl, uv.tl, color));
    corners_.push_back(corner(tr, uv.tr, color));
}

void TexturedQuads::submit(Renderer& renderer, const AffineTransform& transform, const Texture2D* texture,
                           BlendMode mode, const Color4B& tint) const {
    size_t quads = quadCount();
    // With a tint alpha of 0, every resulting vertex alpha would be 0 as well.
    if (quads == 0 || tint.a == 0) return;
    // 20000 quads go out as batches of 16384 and 3616.
    for (size_t first = 0; first < quads; first += kMaxQuadsPerSubmission) {
        size_t n = std::min(kMaxQuadsPerSubmission, quads - first);
        scratch_.resize(n * 4);
        for (size_t i = 0; i < n * 4; ++i) {
            const Vertex& src = corners_[first * 4 + i];
            Vertex& dst = scratch_[i];
            transform.apply(src.x, src.y, dst.x, dst.y);
            dst.u = src.u;
            dst.v = src.v;
            dst.r = mul(src.r, tint.r);
            dst.g = mul(src.g, tint.g);
            dst.b = mul(src.b, tint.b);
            dst.a = mul(src.a, tint.a);
        }
        indices_.resize(n * 6);
        for (size_t q = 0; q < n; ++q) {
            // Numbering restarts in each batch, because indices refer to scratch_ and not to
            // corners_.
            auto base = uint16_t(q * 4);
            uint16_t* idx = &indices_[q * 6];
            // The two triangles share the diagonal from bottom-right to top-left and wind the same
            // way.
            idx[0] = base;
            idx[1] = uint16_t(base + 1);
            idx[2] = uint16_t(base + 2);
            idx[3] = uint16_t(base + 2);
            idx[4] = uint16_t(base + 1);
            idx[5] = uint16_t(base + 3);
        }
        renderer.drawTriangles(texture, scratch_.data(), scratch_.size(), indices_.data(), indices_.size(),
                               mode);
    }
}

}  // namespace pf
