#pragma once
// GlRenderer: the Renderer of the window backends (SDL, EGL), on OpenGL ES 2 (or desktop GL 2.1).
//
// Drawing follows submission order exactly (the scene graph's order). Consecutive triangle
// submissions with the same texture, blend mode and clip phase join one batch and become
// one draw call; anything that changes GL state (another texture, blend mode, a custom
// strip, a clip or render-target boundary) first draws the pending batch.
//
// Programs: textured-and-coloured triangles (a solid submission samples a 1×1 white
// texture, so it batches with nothing else only when the texture changes); the same with an
// alpha-threshold discard, used while a clip mask with a threshold below 1 is drawn; and the
// colourless position + texture-coordinate program of custom strips, scaled by an opacity.
// Given a cache folder, init() loads the programs from their stored binaries where it can
// (GlProgramCache) and compiles them otherwise.
//
// Opaque submissions are drawn with blending off, which gives the same pixels for less work:
// a strip of a texture without alpha at full opacity (the water), and triangles of such a
// texture (or solid ones) whose vertices are all fully opaque, in the ordinary blend mode.
//
// Clipping uses one stencil bit per nesting level (StencilClipStack); a clip to an
// axis-aligned rectangle (beginClipRect) uses the scissor box instead, narrowed by the
// rectangle clips around it, and draws no mask: the pixels whose centres lie inside, as the
// mask would have covered. Render targets are framebuffer objects with their own stencil; each
// keeps its own clip stacks, so a render target opened inside a clip is not clipped by it, and
// the outer clip resumes after it.
//
// Textures are uploaded on first use (and again when marked dirty); the CPU copy is dropped
// after upload, and after a frame that uploaded, the freed heap is given back to the system
// (malloc_trim). The renderer owns every GL object it made; call shutdown() while the context
// is current. Game thread only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/gl/GlApi.h"
#include "platform/backend/gl/GlBatch.h"
#include "platform/backend/gl/GlProgram.h"
#include "platform/backend/gl/StencilClipStack.h"
#include "platform/render/Renderer.h"

namespace pf {

class GlRenderer : public Renderer {
public:
    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer() override;

    // Loads GL through the backend's loader, builds the programs and buffers. The context
    // must be current. programCacheFolder (absolute; empty: none) keeps the linked programs
    // between runs where the driver offers program binaries (GlProgramCache).
    bool init(bool esContext, GlProcLoader loader, const std::string& programCacheFolder = std::string());
    void shutdown();

    // Size in pixels of the window's (or surface's) framebuffer, the default target.
    void setDrawableSize(int width, int height);

    // The Renderer contract.
    void beginFrame(const Color4F& clear, const Rect& visibleDesignRect) override;
    void endFrame() override;
    void setViewport(const Rect& pixels, const Rect& designRect) override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, BlendMode mode) override;
    void drawTexturedStrip(const Texture2D* texture, const float* xyuv, size_t vertexCount,
                           float opacity) override;
    void beginClip(float alphaThreshold) override;
    void beginClipContent(bool inverted) override;
    void endClip() override;
    void beginClipRect(const Rect& world) override;
    void endClipRect() override;
    void beginRenderTarget(Texture2D* target, const Color4F& clear) override;
    void endRenderTarget() override;
    bool readRenderTarget(Texture2D* target, Image& out) override;
    void releaseTexture(Texture2D* texture) override;

    // Reads the default framebuffer as it is now (after endFrame, before the swap): RGBA,
    // top row first. False when nothing was drawn yet.
    bool readFramebuffer(Image& out);

    // Waits until GL has finished every command issued so far (benchmarks time whole frames).
    void finish();

    // Counters of the last finished frame (benchmarks and logs).
    struct Stats {
        int drawCalls = 0;
        int submissions = 0;
        int vertices = 0;
        int textureUploads = 0;
        // Pixels covered by the draws (fragments shaded), counted only while
        // setCountFragments(true): the frame's overdraw is fragments over the target's pixels.
        double fragments = 0;
    };
    const Stats& lastFrameStats() const { return lastStats_; }
    // Counts the pixels each draw covers into Stats::fragments (FragmentCounter); off by
    // default, as it costs CPU per triangle.
    void setCountFragments(bool on) { countFragments_ = on; }
    // One submission of the last frame, kept while setRecordDraws(true) (which counts
    // fragments too): what it sampled, how it was combined with the target, what it covered.
    struct DrawRecord {
        std::string texture;     // the texture's path; "(solid)", "(render target)" or "(no path)"
        const char* blend = "";  // "opaque", "alpha", "additive", or "mask" (a clip's stencil)
        bool offscreen = false;  // drawn into a render target
        double fragments = 0;
        int vertices = 0;
        Rect bounds;  // of the vertices, design space
    };
    const std::vector<DrawRecord>& lastFrameDraws() const { return lastDraws_; }
    void setRecordDraws(bool on) { recordDraws_ = on; }

private:
    // A box of target pixels (GL: origin bottom-left).
    struct PixelBox {
        int x = 0, y = 0, w = 0, h = 0;  // in this order: read as an array by scissorOf
    };
    struct Target {
        GLuint framebuffer = 0;  // 0: the window
        int width = 0, height = 0;
        // The drawn part of the target (GL pixels, origin bottom-left): all of it but for a
        // narrowed window viewport.
        int vx = 0, vy = 0, vw = 0, vh = 0;
        float proj[16] = {};
        StencilClipStack clips;
        std::vector<float> thresholds;   // alpha threshold of each open clip level
        std::vector<PixelBox> scissors;  // open rectangle clips, innermost last (already narrowed)
    };
    struct Offscreen {
        GLuint framebuffer = 0;
        GLuint stencil = 0;
        int width = 0, height = 0;
    };
    enum class ProgramKind { Colored, ColoredThreshold, Strip };

    GLuint textureFor(const Texture2D* texture);
    Offscreen* offscreenFor(Texture2D* texture);
    void flush();
    void useProgram(ProgramKind kind);
    void bindTexture(GLuint id);
    // How a draw combines with the target: a blend mode, or Opaque (blending off).
    enum class Blend { Alpha, Additive, Opaque };
    static Blend blendFor(BlendMode mode, bool opaque);
    void setBlend(Blend blend);
    void applyStencil(const StencilState& s);
    // Binds the target's framebuffer, viewport and scissor box.
    void bindTarget(const Target& t);
    void applyScissor(const Target& t);
    // The target's scissor box as x, y, w, h (FragmentCounter's clip), or null.
    static const int* scissorOf(const Target& t);
    float currentThreshold() const;
    void recordDraw(const Texture2D* texture, Blend blend, double fragments, const float* xy, size_t stride,
                    size_t vertexCount);
    static void ortho(float* m, float left, float right, float bottom, float top);

    GlApi gl_;
    bool ready_ = false;
    GlProgram colored_, coloredThreshold_, strip_;
    GlBatch batch_;
    GLuint white_ = 0;
    int drawableW_ = 0, drawableH_ = 0;

    std::vector<Target> targets_;  // [0] is the window while a frame is open
    std::unordered_map<const Texture2D*, Offscreen> offscreens_;
    std::vector<GLuint> textures_;  // every texture name made here (for shutdown)

    // Current GL state, to skip redundant calls.
    const GlProgram* program_ = nullptr;
    ProgramKind programKind_ = ProgramKind::Colored;
    GLuint boundTexture_ = 0;
    Blend blend_ = Blend::Alpha;
    bool blendKnown_ = false;
    bool scissorOn_ = false;
    StencilState stencil_;
    // Batch key: what the pending batch was submitted with.
    GLuint batchTexture_ = 0;
    Blend batchBlend_ = Blend::Alpha;

    Stats stats_, lastStats_;
    std::vector<DrawRecord> draws_, lastDraws_;
    bool recordDraws_ = false;
    bool frameOpen_ = false;
    bool warnedOverflow_ = false;
    bool countFragments_ = false;
};

}  // namespace pf
