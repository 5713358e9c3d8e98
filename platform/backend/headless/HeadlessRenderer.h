#pragma once
// HeadlessRenderer: the renderer of the headless backend. Frames draw nothing: it counts what
// it is given (frames, submissions, vertices, clips, render targets) so tests can see that
// drawing happened.
//
// Render targets are drawn for real, on the CPU, so that a picture made with a RenderTexture
// (a share screenshot) holds what the scene graph says even without a window: triangles with
// their texture (nearest texel) and vertex colour, the custom strips, both blend modes (the
// same equations as the GL renderer), and clips through a stencil of its own (the alpha
// threshold included). A target's canvas starts as its clear colour; reading it back gives
// the canvas, top row first (false for a target never drawn into: its texture's own pixels
// stand). A texture sampled while drawing is read from its decoded image
// (the headless backend never uploads, so every texture keeps it) or, for another render
// target, from that target's canvas. Drawing outside a render target stays free.
// Game thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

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
    // The pixels of one render target: RGBA top row first, and the stencil (how many of the
    // open clip masks cover each pixel).
    struct Canvas {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        std::vector<uint8_t> stencil;
    };
    // An open clip level of the target being drawn.
    struct Clip {
        float threshold = 1;
        bool content = false;  // false while its mask is drawn
        bool inverted = false;
    };
    // A render target between begin and end (null canvas: a null target, drawn nowhere).
    struct OpenTarget {
        const Texture2D* target = nullptr;
        Canvas* canvas = nullptr;
        std::vector<Clip> clips;
    };
    // One corner of a triangle to raster: position, texture coordinate, colour (0..1).
    struct Corner {
        float x, y, u, v;
        float r, g, b, a;
    };

    OpenTarget* drawingTarget();
    void raster(OpenTarget& t, const Texture2D* tex, const Corner& c0, const Corner& c1, const Corner& c2,
                BlendMode mode);
    // The texel at (u, v) as 0..1 components; white for no texture.
    void sample(const Texture2D* tex, float u, float v, float out[4]) const;

    Counters current_, last_, totals_;
    Rect visibleRect_;
    Rect viewport_, viewportDesign_;
    int clipDepth_ = 0;
    int targetDepth_ = 0;
    std::map<const Texture2D*, Canvas> canvases_;
    std::vector<OpenTarget> open_;
};

}  // namespace pf
