#pragma once
// HeadlessRenderer: a renderer that draws nothing. It counts what it is given (frames,
// submissions, vertices, clips, render targets) so tests can see that drawing happened, and
// keeps each render target's clear colour so that reading one back gives a picture of the
// target's size filled with that colour. Game thread only.

#include <cstddef>
#include <map>

#include "platform/render/Renderer.h"

namespace pf {

class HeadlessRenderer : public Renderer {
public:
    struct Counters {
        unsigned long frames = 0;
        unsigned long triangleSubmissions = 0;
        unsigned long stripSubmissions = 0;
        unsigned long vertices = 0;
        unsigned long clips = 0;
        unsigned long renderTargets = 0;
        unsigned long texturedSubmissions = 0;
    };

    void beginFrame(const Color4F& clear, const Rect& visibleDesignRect) override;
    void endFrame() override;
    void setViewport(const Rect& pixels, const Rect& designRect) override;
    void drawTriangles(const Texture2D* tex, const Vertex* v, size_t nv, const uint16_t* idx, size_t ni,
                       BlendMode mode) override;
    void drawTexturedStrip(const Texture2D* tex, const float* xyuv, size_t nVerts, float opacity) override;
    void beginClip(float alphaThreshold) override;
    void beginClipContent(bool inverted) override;
    void endClip() override;
    void beginRenderTarget(Texture2D* target, const Color4F& clear) override;
    void endRenderTarget() override;
    bool readRenderTarget(Texture2D* target, Image& out) override;
    void releaseTexture(Texture2D* tex) override;

    // Counts of the last completed frame, and totals since creation.
    const Counters& lastFrame() const { return last_; }
    const Counters& totals() const { return totals_; }
    const Rect& lastVisibleRect() const { return visibleRect_; }
    // The viewport of the last setViewport in the frame (pixels), and its design rectangle;
    // a zero rectangle when the frame drew on the whole target.
    const Rect& lastViewport() const { return viewport_; }
    const Rect& lastViewportDesignRect() const { return viewportDesign_; }
    int getClipDepth() const { return clipDepth_; }
    int getRenderTargetDepth() const { return targetDepth_; }

private:
    Counters current_, last_, totals_;
    Rect visibleRect_;
    Rect viewport_, viewportDesign_;
    int clipDepth_ = 0;
    int targetDepth_ = 0;
    std::map<const Texture2D*, Color4F> targetClear_;
};

}  // namespace pf
