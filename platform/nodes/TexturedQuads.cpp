/*
 * Stores quads as runs of four vertices in the order bottom-left, bottom-right, top-left,
 * top-right, and sends them to the renderer as indexed triangles. Positions stay in node space
 * until submission, when the transform and the tint are applied to a scratch copy. Quads can also
 * be submitted with hidden rectangles cut out; that result is cached until a quad is added or the
 * rectangles differ. The const methods write to shared scratch members, so one object must not be
 * submitted from two threads at once.
 */
#include "platform/nodes/TexturedQuads.h"

#include <algorithm>

#include "platform/render/Renderer.h"

namespace pf {

namespace {

// Indices are 16 bits wide and a quad takes four vertices: the last of 16384 quads starts at 65532
// and ends at 65535, the largest index that fits.
constexpr size_t kMaxQuadsPerSubmission = 65536 / 4;

// Adding 127 rounds to nearest instead of down: 10 * 20 gives 327 / 255 = 1 where plain division
// gives 0. Multiplying by 255 returns the other value unchanged.
uint8_t mul(uint8_t a, uint8_t b) {
    return uint8_t((unsigned(a) * unsigned(b) + 127) / 255);
}

Vertex corner(const Vec2& p, const Vec2& uv, const Color4B& c) {
    return Vertex{p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a};
}

}  // namespace

// Texture rows run down, so the bottom corners take the larger v. A 32 x 16 rectangle at (64, 32)
// in a 256 x 128 texture spans 0.25 to 0.375 both ways, with its top-left corner at (0.25, 0.25).
TexturedQuads::UV TexturedQuads::uprightUV(const Rect& r, float tw, float th) {
    float u0 = r.origin.x / tw, u1 = (r.origin.x + r.size.width) / tw;
    float v0 = r.origin.y / th, v1 = (r.origin.y + r.size.height) / th;
    return UV{Vec2(u0, v1), Vec2(u1, v1), Vec2(u0, v0), Vec2(u1, v0)};
}

// The rectangle's size is that of the upright picture, so width and height trade places in the
// texture: 60 x 40 at (10, 20) occupies columns 10 to 50 and rows 20 to 80.
TexturedQuads::UV TexturedQuads::rotatedUV(const Rect& r, float tw, float th) {
    // Turning the upright picture 90° clockwise puts its top-left corner at the stored
    // top-right, its bottom-left at the stored top-left, and so on.
    float x0 = r.origin.x / tw, x1 = (r.origin.x + r.size.height) / tw;
    float y0 = r.origin.y / th, y1 = (r.origin.y + r.size.width) / th;
    return UV{Vec2(x0, y0), Vec2(x0, y1), Vec2(x1, y0), Vec2(x1, y1)};
}

// The fractions count from the bottom-left corner, with y up.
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

void TexturedQuads::addQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const UV& uv,
                            const Color4B& color) {
    // The cached cut was made from the old set of quads.
    cutValid_ = false;
    corners_.push_back(corner(bl, uv.bl, color));
    corners_.push_back(corner(br, uv.br, color));
    corners_.push_back(corner(tl, uv.tl, color));
    corners_.push_back(corner(tr, uv.tr, color));
}

void TexturedQuads::submit(Renderer& renderer, const AffineTransform& transform, const Texture2D* texture,
                           BlendMode mode, const Color4B& tint) const {
    submitCorners(corners_, renderer, transform, texture, mode, tint);
}

void TexturedQuads::submitWithout(Renderer& renderer, const AffineTransform& transform,
                                  const Texture2D* texture, BlendMode mode, const Color4B& tint,
                                  const std::vector<Rect>& hidden) const {
    if (tint.a == 0) return;
    // The hidden rectangles are compared by value, so covers that stay put relative to the quads
    // cost no new cutting from one frame to the next. They must be in the quads' own space, before
    // the transform.
    if (!cutValid_ || hidden != cutBy_) {
        cut_.clear();
        for (size_t q = 0; q < quadCount(); ++q) cut(q, hidden);
        cutBy_ = hidden;
        cutValid_ = true;
    }
    submitCorners(cut_, renderer, transform, texture, mode, tint);
}

// Appends what remains of one quad to cut_. Example: a quad from 0 to 100 both ways with 20 to 60
// by 30 to 70 hidden gives bands 0-30, 30-70 and 70-100. The outer two stay whole and the middle
// one leaves 0-20 and 60-100, four quads in all.
void TexturedQuads::cut(size_t q, const std::vector<Rect>& hidden) const {
    const Vertex* c = quad(q);  // bl, br, tl, tr
    const Vertex &bl = c[0], &br = c[1], &tl = c[2], &tr = c[3];
    auto sameColour = [](const Vertex& a, const Vertex& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    const bool axisAligned =
        bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x && bl.x < br.x && bl.y < tl.y;
    // Coordinates that are affine across the quad (a parallelogram) cut without changing.
    const bool affine = bl.u + tr.u == br.u + tl.u && bl.v + tr.v == br.v + tl.v;
    // Other quads go in uncut. Equal colours are required because new corners copy the colour of
    // bl, and the strict comparisons in axisAligned rule out a division by zero in at().
    if (!axisAligned || !affine || !sameColour(bl, br) || !sameColour(bl, tl) || !sameColour(bl, tr)) {
        cut_.insert(cut_.end(), c, c + 4);
        return;
    }
    const float x0 = bl.x, x1 = br.x, y0 = bl.y, y1 = tl.y;
    // The hidden rectangles that meet the quad, and the lines between horizontal bands.
    meeting_.clear();
    ys_.assign({y0, y1});
    for (const Rect& h : hidden) {
        // Rectangles that merely touch an edge hide nothing and would add needless lines.
        if (h.getMaxX() <= x0 || h.getMinX() >= x1 || h.getMaxY() <= y0 || h.getMinY() >= y1) continue;
        if (h.getMinX() <= x0 && h.getMaxX() >= x1 && h.getMinY() <= y0 && h.getMaxY() >= y1)
            return;  // all hidden
        // The pointers refer into the caller's vector and are used only during this call.
        meeting_.push_back(&h);
        for (float y : {h.getMinY(), h.getMaxY()})
            if (y > y0 && y < y1) ys_.push_back(y);
    }
    if (meeting_.empty()) {
        cut_.insert(cut_.end(), c, c + 4);
        return;
    }
    std::sort(ys_.begin(), ys_.end());
    // A line shared by two rectangles must appear once, or it would form a band of no height.
    ys_.erase(std::unique(ys_.begin(), ys_.end()), ys_.end());
    auto at = [&](float x, float y) {
        const float fx = (x - x0) / (x1 - x0), fy = (y - y0) / (y1 - y0);
        Vertex v = bl;
        v.x = x;
        v.y = y;
        // bl + fx (br - bl) + fy (tl - bl): the whole quad's coordinates at (x, y).
        v.u = bl.u + fx * (br.u - bl.u) + fy * (tl.u - bl.u);
        v.v = bl.v + fx * (br.v - bl.v) + fy * (tl.v - bl.v);
        return v;
    };
    // Band by band (every rectangle spans a band wholly or not at all), the stretches between
    // the hidden ones; a stretch with the same ends as one of the band below extends it.
    open_.clear();
    for (size_t j = 0; j + 1 < ys_.size(); ++j) {
        // Testing the band's middle avoids deciding on its edges, where rectangles begin and end.
        const float ya = ys_[j], yb = ys_[j + 1], ym = (ya + yb) / 2;
        xs_.clear();  // hidden intervals of the band, as pairs
        for (const Rect* h : meeting_)
            if (h->getMinY() < ym && h->getMaxY() > ym) {
                xs_.push_back(std::max(x0, h->getMinX()));
                xs_.push_back(std::min(x1, h->getMaxX()));
            }
        spans_.clear();
        if (xs_.empty()) {
            spans_.push_back({x0, x1});
        } else {
            hiddenSpans_.clear();
            for (size_t k = 0; k + 1 < xs_.size(); k += 2) hiddenSpans_.push_back({xs_[k], xs_[k + 1]});
            // Sorting by left end lets one sweep find the gaps.
            std::sort(hiddenSpans_.begin(), hiddenSpans_.end());
            float x = x0;
            for (const auto& span : hiddenSpans_) {
                if (span.first > x) spans_.push_back({x, span.first});
                // The maximum handles overlapping and nested intervals: after 10-50, an interval
                // 20-30 must not move x back to 30 and uncover 30-50.
                x = std::max(x, span.second);
            }
            if (x < x1) spans_.push_back({x, x1});
        }
        next_.clear();
        for (const auto& span : spans_) {
            auto same = std::find_if(open_.begin(), open_.end(), [&](const Open& o) {
                return o.x0 == span.first && o.x1 == span.second && o.y1 == ya;
            });
            if (same != open_.end()) {
                same->y1 = yb;
                next_.push_back(*same);
                // Zero width marks the entry as continued in next_, so the loop below doesn't emit
                // it a second time.
                same->x1 = same->x0;  // taken
            } else {
                next_.push_back(Open{span.first, span.second, ya, yb});
            }
        }
        // Whatever this band did not extend is finished and becomes a quad.
        for (const Open& o : open_)
            if (o.x1 > o.x0) {
                cut_.push_back(at(o.x0, o.y0));
                cut_.push_back(at(o.x1, o.y0));
                cut_.push_back(at(o.x0, o.y1));
                cut_.push_back(at(o.x1, o.y1));
            }
        open_.swap(next_);
    }
    // The stretches reaching the top edge have no further band to close them.
    for (const Open& o : open_) {
        cut_.push_back(at(o.x0, o.y0));
        cut_.push_back(at(o.x1, o.y0));
        cut_.push_back(at(o.x0, o.y1));
        cut_.push_back(at(o.x1, o.y1));
    }
}

void TexturedQuads::submitCorners(const std::vector<Vertex>& corners, Renderer& renderer,
                                  const AffineTransform& transform, const Texture2D* texture, BlendMode mode,
                                  const Color4B& tint) const {
    size_t quads = corners.size() / 4;
    if (quads == 0 || tint.a == 0) return;
    // Each batch numbers its vertices from zero again, which keeps the indices within 16 bits.
    for (size_t first = 0; first < quads; first += kMaxQuadsPerSubmission) {
        size_t n = std::min(kMaxQuadsPerSubmission, quads - first);
        scratch_.resize(n * 4);
        for (size_t i = 0; i < n * 4; ++i) {
            const Vertex& src = corners[first * 4 + i];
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
        // Both buffers are refilled by the next batch, so these pointers are good for this call
        // only.
        renderer.drawTriangles(texture, scratch_.data(), scratch_.size(), indices_.data(), indices_.size(),
                               mode);
    }
}

}  // namespace pf
