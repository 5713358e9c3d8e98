#include "platform/backend/headless/HeadlessRenderer.h"

#include <algorithm>

#include "platform/resources/Image.h"
#include "platform/resources/Texture2D.h"

namespace pf {

void HeadlessRenderer::beginFrame(const Color4F&, const Rect& visibleDesignRect) {
    current_ = Counters();
    current_.frames = 1;
    visibleRect_ = visibleDesignRect;
    viewport_ = viewportDesign_ = Rect();
}

void HeadlessRenderer::setViewport(const Rect& pixels, const Rect& designRect) {
    viewport_ = pixels;
    viewportDesign_ = designRect;
}

void HeadlessRenderer::endFrame() {
    last_ = current_;
    totals_.frames += current_.frames;
    totals_.triangleSubmissions += current_.triangleSubmissions;
    totals_.stripSubmissions += current_.stripSubmissions;
    totals_.vertices += current_.vertices;
    totals_.clips += current_.clips;
    totals_.renderTargets += current_.renderTargets;
    totals_.texturedSubmissions += current_.texturedSubmissions;
}

void HeadlessRenderer::drawTriangles(const Texture2D* tex, const Vertex*, size_t nv, const uint16_t*, size_t,
                                     BlendMode) {
    ++current_.triangleSubmissions;
    current_.vertices += nv;
    if (tex) ++current_.texturedSubmissions;
}

void HeadlessRenderer::drawTexturedStrip(const Texture2D* tex, const float*, size_t nVerts, float) {
    ++current_.stripSubmissions;
    current_.vertices += nVerts;
    if (tex) ++current_.texturedSubmissions;
}

void HeadlessRenderer::beginClip(float) {
    ++clipDepth_;
    ++current_.clips;
}

void HeadlessRenderer::beginClipContent(bool) {}

void HeadlessRenderer::endClip() {
    if (clipDepth_ > 0) --clipDepth_;
}

void HeadlessRenderer::beginRenderTarget(Texture2D* target, const Color4F& clear) {
    ++targetDepth_;
    ++current_.renderTargets;
    if (target) targetClear_[target] = clear;
}

void HeadlessRenderer::endRenderTarget() {
    if (targetDepth_ > 0) --targetDepth_;
}

bool HeadlessRenderer::readRenderTarget(Texture2D* target, Image& out) {
    if (!target || target->getPixelsWide() <= 0 || target->getPixelsHigh() <= 0) return false;
    auto it = targetClear_.find(target);
    Color4B c = it != targetClear_.end() ? Color4B(it->second) : Color4B(0, 0, 0, 0);
    int w = target->getPixelsWide(), h = target->getPixelsHigh();
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return out.initWithRGBA(w, h, std::move(px), true);
}

void HeadlessRenderer::releaseTexture(Texture2D* tex) {
    targetClear_.erase(tex);
}

}  // namespace pf
