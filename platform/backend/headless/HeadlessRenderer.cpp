/*
 * Counts what a frame submits and rasterises on the CPU only what goes into an open render target;
 * drawing to the window changes counters and no pixels. Each target gets a canvas of RGBA bytes,
 * top row first, plus a stencil byte per pixel, which outlives the frame until releaseTexture.
 * Both draw calls cut their input into triangles for raster, which samples the texture, applies
 * the innermost clip and blends. A stencil byte holds how many nested clips admit the pixel, so
 * beginClip, mask drawing, beginClipContent, content drawing and endClip must come in that order.
 */
#include "platform/backend/headless/HeadlessRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/resources/Image.h"
#include "platform/resources/Texture2D.h"

namespace pf {

namespace {

// Clamps before scaling, so blend sums above 1 saturate instead of wrapping; 0.5 gives 127.5 and
// rounds to 128. NaN ends as 0 because of the argument order in max.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f));
}

// Edge function of the pixel-space edge a -> b at p: positive on one side, zero on the edge.
float edge(float ax, float ay, float bx, float by, float px, float py) {
    // The value is twice the signed area of a, b, p. With y down, a (0,0), b (4,0), p (0,4) gives
    // 16, positive for a clockwise triangle.
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Whether a pixel centre that lies exactly on edge a -> b belongs to this triangle (the
// top-left rule, for triangles made clockwise in pixel space, y down): two triangles that
// share an edge then draw each of its pixels once.
bool ownsEdge(float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // Neighbouring clockwise triangles run their shared edge in opposite directions, so exactly
    // one of them passes: (0,0) to (4,0) is owned, (4,0) to (0,0) is not. Without this,
    // translucent seams would blend twice.
    return (dy == 0 && dx > 0) || dy < 0;
}

}  // namespace

void HeadlessRenderer::beginFrame(const Color4F&, const Rect& visibleDesignRect) {
    current_ = Counters();
    // Set to 1 here so that endFrame can add it to the totals like the other counters.
    current_.frames = 1;
    visibleRect_ = visibleDesignRect;
    viewport_ = viewportDesign_ = Rect();
}

void HeadlessRenderer::setViewport(const Rect& pixels, const Rect& designRect) {
    viewport_ = pixels;
    viewportDesign_ = designRect;
}

void HeadlessRenderer::endFrame() {
    // current_ is not cleared until the next beginFrame, so a second endFrame would add the same
    // frame to the totals again.
    last_ = current_;
    totals_.frames += current_.frames;
    totals_.triangleSubmissions += current_.triangleSubmissions;
    totals_.stripSubmissions += current_.stripSubmissions;
    totals_.vertices += current_.vertices;
    totals_.clips += current_.clips;
    totals_.renderTargets += current_.renderTargets;
    totals_.texturedSubmissions += current_.texturedSubmissions;
}

HeadlessRenderer::OpenTarget* HeadlessRenderer::drawingTarget() {
    // Null means count but do not draw: either no render target is open, or the innermost one has
    // no canvas. The pointer refers into open_, so it must not be kept across beginRenderTarget or
    // endRenderTarget.
    if (open_.empty() || open_.back().canvas == nullptr) return nullptr;
    return &open_.back();
}

void HeadlessRenderer::drawTriangles(const Texture2D* tex, const Vertex* v, size_t nv, const uint16_t* idx,
                                     size_t ni, BlendMode mode) {
    // Counting comes before the early return, so window submissions and those with null data still
    // show in the counters.
    ++current_.triangleSubmissions;
    current_.vertices += nv;
    if (tex) ++current_.texturedSubmissions;
    OpenTarget* t = drawingTarget();
    if (!t || !v || !idx) return;
    auto corner = [&](uint16_t i) {
        const Vertex& s = v[i];
        return Corner{s.x, s.y, s.u, s.v, s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.a / 255.0f};
    };
    // Leftover indices that make no full triangle are ignored: 7 indices draw two triangles.
    // Writing the test as i + 2 < ni avoids the unsigned wrap that ni - 2 would have for short
    // input.
    for (size_t i = 0; i + 2 < ni; i += 3) {
        if (idx[i] >= nv || idx[i + 1] >= nv || idx[i + 2] >= nv) continue;
        raster(*t, tex, corner(idx[i]), corner(idx[i + 1]), corner(idx[i + 2]), mode);
    }
}

void HeadlessRenderer::drawTexturedStrip(const Texture2D* tex, const float* xyuv, size_t nVerts,
                                         float opacity) {
    ++current_.stripSubmissions;
    current_.vertices += nVerts;
    if (tex) ++current_.texturedSubmissions;
    OpenTarget* t = drawingTarget();
    if (!t || !tex || !xyuv || nVerts < 3) return;
    const float a = std::min(1.0f, std::max(0.0f, opacity));
    auto corner = [&](size_t i) {
        const float* p = xyuv + i * 4;
        return Corner{p[0], p[1], p[2], p[3], 1, 1, 1, a};
    };
    // Each vertex after the second closes a triangle with the two before it, so 4 vertices give 2.
    // Their winding alternates, which raster evens out.
    for (size_t i = 0; i + 2 < nVerts; ++i)
        raster(*t, tex, corner(i), corner(i + 1), corner(i + 2), BlendMode::Alpha);
}

void HeadlessRenderer::sample(const Texture2D* tex, float u, float v, float out[4]) const {
    out[0] = out[1] = out[2] = out[3] = 1;
    if (!tex) return;
    const uint8_t* px = nullptr;
    int w = 0, h = 0;
    // A texture that has been a render target is read from its canvas, which takes precedence over
    // its own image.
    auto canvas = canvases_.find(tex);
    if (canvas != canvases_.end()) {
        px = canvas->second.rgba.data();
        w = canvas->second.width;
        h = canvas->second.height;
    } else {
        const Image& image = tex->getImage();
        if (image.empty()) return;
        px = image.data();
        w = image.width();
        h = image.height();
    }
    // Nearest texel, clamped to the border: with w = 4, u = 0.6 reads column 2, and u = 1 would
    // give column 4 but is held at 3.
    const int x = std::min(w - 1, std::max(0, static_cast<int>(std::floor(u * float(w)))));
    const int y = std::min(h - 1, std::max(0, static_cast<int>(std::floor(v * float(h)))));
    const uint8_t* p = px + (static_cast<size_t>(y) * w + x) * 4;
    for (int k = 0; k < 4; ++k) out[k] = p[k] / 255.0f;
}

void HeadlessRenderer::raster(OpenTarget& t, const Texture2D* tex, const Corner& c0, const Corner& c1,
                              const Corner& c2, BlendMode mode) {
    Canvas& cv = *t.canvas;
    const float H = float(cv.height);
    // Pixel space: x to the right, y down from the top row.
    const Corner* c[3] = {&c0, &c1, &c2};
    float X[3], Y[3];
    // Vertices have y up from the bottom while canvas rows run down: at height 10, y = 9.5 becomes
    // 0.5, the centre of the first row.
    for (int k = 0; k < 3; ++k) X[k] = c[k]->x, Y[k] = H - c[k]->y;
    float area = edge(X[0], Y[0], X[1], Y[1], X[2], Y[2]);
    // Rejects degenerate triangles and NaN or infinite corners before area is used as a divisor
    // and the bounds are cast to int.
    if (area == 0 || !std::isfinite(area)) return;
    // Both windings are drawn. The corner pointers are swapped together with the coordinates, or
    // colours and texture coordinates would be interpolated from the wrong corners.
    if (area < 0) {  // make it clockwise (positive area with y down)
        std::swap(c[1], c[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }
    // The bounding box is cut to the canvas, which keeps the pixel and stencil indexing below in
    // range; the box may be a pixel too wide, as the edge tests decide coverage.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({X[0], X[1], X[2]}))));
    const int x1 = std::min(cv.width - 1, static_cast<int>(std::ceil(std::max({X[0], X[1], X[2]}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({Y[0], Y[1], Y[2]}))));
    const int y1 = std::min(cv.height - 1, static_cast<int>(std::ceil(std::max({Y[0], Y[1], Y[2]}))));
    if (x0 > x1 || y0 > y1) return;
    // Entry k is the edge opposite corner k, the same order as w0, w1 and w2 below.
    const bool own[3] = {ownsEdge(X[1], Y[1], X[2], Y[2]), ownsEdge(X[2], Y[2], X[0], Y[0]),
                         ownsEdge(X[0], Y[0], X[1], Y[1])};

    const int depth = static_cast<int>(t.clips.size());
    const Clip* clip = depth > 0 ? &t.clips.back() : nullptr;
    const bool mask = clip && !clip->content;

    for (int py = y0; py <= y1; ++py) {
        const float sy = float(py) + 0.5f;
        for (int px = x0; px <= x1; ++px) {
            const float sx = float(px) + 0.5f;
            const float w0 = edge(X[1], Y[1], X[2], Y[2], sx, sy);
            const float w1 = edge(X[2], Y[2], X[0], Y[0], sx, sy);
            const float w2 = edge(X[0], Y[0], X[1], Y[1], sx, sy);
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            if ((w0 == 0 && !own[0]) || (w1 == 0 && !own[1]) || (w2 == 0 && !own[2])) continue;
            const size_t at = static_cast<size_t>(py) * cv.width + px;
            uint8_t& stencil = cv.stencil[at];
            // At depth 2 a mask may mark only pixels at exactly 1, those inside the outer clip and
            // not yet marked, while content needs at least 2.
            if (mask ? stencil != depth - 1 : (depth > 0 && stencil < depth)) continue;

            // The three edge values add up to area, so these weights sum to 1 and each is 1 at its
            // own corner.
            const float b0 = w0 / area, b1 = w1 / area, b2 = w2 / area;
            auto lerp = [&](float Corner::*f) { return c[0]->*f * b0 + c[1]->*f * b1 + c[2]->*f * b2; };
            float texel[4];
            sample(tex, lerp(&Corner::u), lerp(&Corner::v), texel);
            const float sr = texel[0] * lerp(&Corner::r), sg = texel[1] * lerp(&Corner::g),
                        sb = texel[2] * lerp(&Corner::b), sa = texel[3] * lerp(&Corner::a);
            if (mask) {
                // A threshold of 1 or more marks every covered pixel whatever its alpha; below
                // that, alpha must exceed it strictly, so 0.5 does not pass 0.5. Mask drawing
                // leaves the colours alone.
                if (clip->threshold >= 1 || sa > clip->threshold) stencil = static_cast<uint8_t>(depth);
                continue;
            }
            uint8_t* d = &cv.rgba[at * 4];
            const float dr = d[0] / 255.0f, dg = d[1] / 255.0f, db = d[2] / 255.0f, da = d[3] / 255.0f;
            // Source colour is multiplied by its alpha here, not beforehand. Additive keeps the
            // whole destination colour: 0.5 alpha white over 0.25 grey gives 0.75, where Alpha
            // gives 0.625. Destination alpha accumulates the same way in both modes.
            const float keep = mode == BlendMode::Additive ? 1.0f : 1.0f - sa;
            d[0] = toByte(sr * sa + dr * keep);
            d[1] = toByte(sg * sa + dg * keep);
            d[2] = toByte(sb * sa + db * keep);
            d[3] = toByte(sa + da * (1.0f - sa));
        }
    }
}

void HeadlessRenderer::beginClip(float alphaThreshold) {
    ++clipDepth_;
    ++current_.clips;
    if (OpenTarget* t = drawingTarget()) {
        // The limit keeps the depth within what a stencil byte can hold.
        if (t->clips.size() < 255) t->clips.push_back(Clip{alphaThreshold, false, false});
    }
}

void HeadlessRenderer::beginClipContent(bool inverted) {
    OpenTarget* t = drawingTarget();
    if (!t || t->clips.empty()) return;
    Clip& clip = t->clips.back();
    clip.content = true;
    clip.inverted = inverted;
    if (!inverted) return;
    // Inverted: the pixels inside the enclosing clips but outside this mask are the ones to
    // draw. Swapping the two levels lets the content test and the pop stay the same.
    const uint8_t d = static_cast<uint8_t>(t->clips.size());
    // With one clip open, mask pixels go from 1 to 0 and the rest from 0 to 1. Pixels below d - 1
    // are outside an enclosing clip and stay excluded.
    for (uint8_t& s : t->canvas->stencil) {
        if (s == d - 1)
            s = d;
        else if (s == d)
            s = static_cast<uint8_t>(d - 1);
    }
}

void HeadlessRenderer::endClip() {
    if (clipDepth_ > 0) --clipDepth_;
    OpenTarget* t = drawingTarget();
    if (!t || t->clips.empty()) return;
    const uint8_t d = static_cast<uint8_t>(t->clips.size());
    // Lowering this level's pixels to d - 1 gives back the enclosing clip's state and leaves no
    // marks for the next clip at this depth. It must use the depth before the pop.
    for (uint8_t& s : t->canvas->stencil)
        if (s >= d) s = static_cast<uint8_t>(d - 1);
    t->clips.pop_back();
}

void HeadlessRenderer::beginRenderTarget(Texture2D* target, const Color4F& clear) {
    ++targetDepth_;
    ++current_.renderTargets;
    OpenTarget open;
    if (target && target->getPixelsWide() > 0 && target->getPixelsHigh() > 0) {
        // Opening a target again reuses its canvas but overwrites every pixel with the clear
        // colour and zeroes the stencil, so no clip carries over.
        Canvas& cv = canvases_[target];
        cv.width = target->getPixelsWide();
        cv.height = target->getPixelsHigh();
        const size_t n = static_cast<size_t>(cv.width) * cv.height;
        const Color4B c(clear);
        cv.rgba.resize(n * 4);
        for (size_t i = 0; i < n; ++i) {
            cv.rgba[i * 4] = c.r;
            cv.rgba[i * 4 + 1] = c.g;
            cv.rgba[i * 4 + 2] = c.b;
            cv.rgba[i * 4 + 3] = c.a;
        }
        cv.stencil.assign(n, 0);
        open.target = target;
        open.canvas = &cv;
    }
    // Pushed even when the target is null or has no size, so that the matching endRenderTarget
    // removes this entry and not the enclosing target.
    open_.push_back(std::move(open));
}

void HeadlessRenderer::endRenderTarget() {
    if (targetDepth_ > 0) --targetDepth_;
    if (!open_.empty()) open_.pop_back();
}

bool HeadlessRenderer::readRenderTarget(Texture2D* target, Image& out) {
    if (!target || target->getPixelsWide() <= 0 || target->getPixelsHigh() <= 0) return false;
    auto it = canvases_.find(target);
    if (it == canvases_.end()) return false;  // never drawn into: the texture's own pixels stand
    return out.initWithRGBA(it->second.width, it->second.height, it->second.rgba, true);
}

void HeadlessRenderer::releaseTexture(Texture2D* tex) {
    // Open targets point into canvases_, so their pointers are cleared before the erase frees the
    // canvas. The entry itself stays on the stack for its endRenderTarget.
    for (OpenTarget& t : open_)
        if (t.target == tex) t.canvas = nullptr;  // destroyed while open: its drawing goes nowhere
    canvases_.erase(tex);
}

}  // namespace pf
