/*
 * Draws textured triangles and strips through GL, collecting triangles into one batch for as long
 * as texture and blend stay the same. GL state is chosen when flush() draws the batch, so methods
 * that change the target, viewport, stencil or scissor flush first; otherwise earlier triangles
 * would be drawn under the later state. targets_ is a stack whose entries carry their own matrix,
 * clips and scissors, with the window at the bottom while a frame is open. The bound texture,
 * program, blend and scissor switch are mirrored in members to skip repeated calls, so direct GL
 * calls must keep those mirrors right.
 */
#include "platform/backend/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/backend/gl/FragmentCounter.h"
#include "platform/base/Log.h"
#include "platform/resources/Image.h"
#include "platform/resources/Texture2D.h"

namespace pf {

// drawTriangles() hands its vertices to the batch as raw memory, so size and field offsets of the
// two structs have to agree.
static_assert(sizeof(Vertex) == sizeof(GlBatch::Vertex), "Vertex layout must match the batch's");
static_assert(offsetof(Vertex, u) == offsetof(GlBatch::Vertex, u), "Vertex layout must match the batch's");
static_assert(offsetof(Vertex, r) == offsetof(GlBatch::Vertex, r), "Vertex layout must match the batch's");

namespace {

// Shared by the plain and the threshold program. The attribute and uniform names must match the
// strings that GlProgram binds and looks up.
const char* kColoredVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_matrix;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = u_matrix * vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Solid submissions sample the white texel, which leaves the vertex colour as it is.
const char* kColoredFragment = R"(
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Clip masks with an alpha threshold: fragments at or below it leave the stencil alone.
const char* kThresholdFragment = R"(
uniform sampler2D u_texture;
uniform float u_threshold;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    if (c.a <= u_threshold) discard;
    gl_FragColor = c;
}
)";

// Reads no vertex colour, so a strip needs only four floats per vertex.
const char* kStripVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_matrix;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_matrix * vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";

// Opacity scales alpha alone: colours are straight alpha, and the blend function multiplies them
// by alpha later.
const char* kStripFragment = R"(
uniform sampler2D u_texture;
uniform float u_opacity;
varying vec2 v_texCoord;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(c.rgb, c.a * u_opacity);
}
)";

}  // namespace

// Deletes GL objects if the renderer was initialised, so the context must still be current at this
// point.
GlRenderer::~GlRenderer() {
    shutdown();
}

// Fills a column-major matrix that maps left to -1 and right to 1, likewise bottom and top. For 0
// to 960, m[0] is 2/960 and m[12] is -1, so x = 480 gives 0 and x = 960 gives 1. Passing a bottom
// larger than top makes m[5] negative and turns the picture over, which beginRenderTarget() uses.
void GlRenderer::ortho(float* m, float left, float right, float bottom, float top) {
    std::fill(m, m + 16, 0.0f);
    float w = right - left, h = top - bottom;
    // An empty range would divide by zero.
    if (w == 0) w = 1;
    if (h == 0) h = 1;
    m[0] = 2.0f / w;
    m[5] = 2.0f / h;
    m[10] = -1.0f;
    m[12] = -(right + left) / w;
    m[13] = -(top + bottom) / h;
    m[15] = 1.0f;
}

bool GlRenderer::init(bool esContext, GlProcLoader loader, const std::string& programCacheFolder) {
    // A repeated init() starts from nothing; objects of the earlier one are deleted through the
    // old function table before it is replaced.
    shutdown();
    if (!gl_.load(esContext, loader)) return false;
    GlProgramCache cache;
    if (!programCacheFolder.empty() && gl_.ProgramBinary) {
        auto text = [this](GLenum e) {
            // GetString may return null, and a std::string must not be built from a null pointer.
            const GLubyte* s = gl_.GetString(e);
            return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
        };
        cache = GlProgramCache(programCacheFolder,
                               text(GL_VENDOR) + "\n" + text(GL_RENDERER) + "\n" + text(GL_VERSION));
    }
    // Stops at the first part that fails; shutdown() then frees those already built and empties
    // the function table.
    if (!colored_.build(gl_, "colored", kColoredVertex, kColoredFragment, cache) ||
        !coloredThreshold_.build(gl_, "threshold", kColoredVertex, kThresholdFragment, cache) ||
        !strip_.build(gl_, "strip", kStripVertex, kStripFragment, cache) || !batch_.init(gl_)) {
        shutdown();
        return false;
    }
    // The texture of solid submissions: one opaque white texel.
    const uint8_t white[4] = {255, 255, 255, 255};
    gl_.GenTextures(1, &white_);
    gl_.BindTexture(GL_TEXTURE_2D, white_);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Bound directly, so the record is set by hand; bindTexture() relies on it to skip binds.
    boundTexture_ = white_;
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    // Building the programs left the last one bound. Null forces the first useProgram() to bind
    // its own, and blendKnown_ = false does the same for the first setBlend().
    program_ = nullptr;
    blendKnown_ = false;
    stencil_ = StencilState{};
    gl_.Disable(GL_STENCIL_TEST);
    gl_.Disable(GL_SCISSOR_TEST);
    scissorOn_ = false;
    ready_ = true;
    return true;
}

void GlRenderer::shutdown() {
    if (!gl_.DeleteTextures) return;  // never initialised
    // Only framebuffers and stencil buffers are freed here. The colour textures of render targets
    // are also listed in textures_ and go with the rest below.
    for (auto& entry : offscreens_) {
        if (entry.second.framebuffer) gl_.DeleteFramebuffers(1, &entry.second.framebuffer);
        if (entry.second.stencil) gl_.DeleteRenderbuffers(1, &entry.second.stencil);
    }
    offscreens_.clear();
    if (!textures_.empty()) gl_.DeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    textures_.clear();
    if (white_) gl_.DeleteTextures(1, &white_);
    white_ = 0;
    batch_.destroy(gl_);
    colored_.destroy(gl_);
    coloredThreshold_.destroy(gl_);
    strip_.destroy(gl_);
    targets_.clear();
    ready_ = false;
    // Must come last, since every deletion above goes through this table. The empty table also
    // makes another shutdown() return at its first line.
    gl_ = GlApi{};
}

// An open frame keeps the size its window target was given; beginFrame() picks up the new one. The
// minimum of 1 keeps a minimised window from giving an empty viewport.
void GlRenderer::setDrawableSize(int width, int height) {
    drawableW_ = std::max(1, width);
    drawableH_ = std::max(1, height);
}

// --- GL state -------------------------------------------------------------------------

void GlRenderer::useProgram(ProgramKind kind) {
    const GlProgram* p = kind == ProgramKind::Strip              ? &strip_
                         : kind == ProgramKind::ColoredThreshold ? &coloredThreshold_
                                                                 : &colored_;
    // The uniforms set below go to the program in use, so the switch has to come before them.
    if (p != program_) {
        gl_.UseProgram(p->id());
        program_ = p;
    }
    // The matrix belongs to the target being drawn; it is cheap enough to set per draw.
    if (!targets_.empty()) gl_.UniformMatrix4fv(p->uMatrix, 1, GL_FALSE, targets_.back().proj);
    // Sent at each use, because the threshold changes with the clip level while the program may
    // stay the same.
    if (kind == ProgramKind::ColoredThreshold) gl_.Uniform1f(p->uThreshold, currentThreshold());
}

// Code that binds a 2D texture directly must update boundTexture_ itself, or a later call here
// could skip a bind that is needed.
void GlRenderer::bindTexture(GLuint id) {
    if (id == boundTexture_) return;
    gl_.BindTexture(GL_TEXTURE_2D, id);
    boundTexture_ = id;
}

// Opaque pixels still add to what lies beneath, so the opaque flag matters for alpha blending
// only.
GlRenderer::Blend GlRenderer::blendFor(BlendMode mode, bool opaque) {
    if (mode == BlendMode::Additive) return Blend::Additive;
    return opaque ? Blend::Opaque : Blend::Alpha;
}

// Opaque switches blending off and leaves the blend function alone. A change between Alpha and
// Additive only sets the function, as blending is already on.
void GlRenderer::setBlend(Blend blend) {
    if (blendKnown_ && blend == blend_) return;
    if (blend == Blend::Opaque) {
        gl_.Disable(GL_BLEND);
    } else {
        if (!blendKnown_ || blend_ == Blend::Opaque) gl_.Enable(GL_BLEND);
        // Colours are straight alpha; the destination alpha accumulates coverage so that a
        // render target keeps a meaningful alpha channel.
        if (blend == Blend::Additive)
            gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    blend_ = blend;
    blendKnown_ = true;
}

// Sets the whole state each time, without comparing it to the last. The copy in stencil_ lets
// recordDraw() tell mask draws from visible ones.
void GlRenderer::applyStencil(const StencilState& s) {
    if (s.test) {
        gl_.Enable(GL_STENCIL_TEST);
        gl_.StencilFunc(s.func == StencilState::Func::Always ? GL_ALWAYS : GL_EQUAL, s.ref, s.readMask);
        gl_.StencilMask(s.writeMask);
        gl_.StencilOp(GL_KEEP, GL_KEEP, s.replaceOnPass ? GL_REPLACE : GL_KEEP);
    } else {
        gl_.Disable(GL_STENCIL_TEST);
        // With the test off draws do not touch the stencil, but glClear still obeys this mask.
        // Code that clears the stencil must therefore open the mask first, as beginFrame() does.
        gl_.StencilMask(0);
    }
    GLboolean c = s.writeColor ? GL_TRUE : GL_FALSE;
    gl_.ColorMask(c, c, c, c);
    stencil_ = s;
}

// Restores everything that belongs to a target except its stencil state, which callers set with
// applyStencil(). An empty sub-viewport stands for the whole target.
void GlRenderer::bindTarget(const Target& t) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    if (t.vw > 0 && t.vh > 0)
        gl_.Viewport(t.vx, t.vy, t.vw, t.vh);
    else
        gl_.Viewport(0, 0, t.width, t.height);
    applyScissor(t);
}

// The scissor box is in pixels of the given target, so it has to be set again on each change of
// target as well as on each change of the stack.
void GlRenderer::applyScissor(const Target& t) {
    if (t.scissors.empty()) {
        if (scissorOn_) gl_.Disable(GL_SCISSOR_TEST);
        scissorOn_ = false;
        return;
    }
    const PixelBox& b = t.scissors.back();
    if (!scissorOn_) gl_.Enable(GL_SCISSOR_TEST);
    scissorOn_ = true;
    gl_.Scissor(b.x, b.y, b.w, b.h);
}

// Returns 1 when no threshold applies, and flush() then takes the plain program. A threshold
// counts only while the mask itself is drawn, that is while colour writes are off: with 0.5 on the
// stack the mask uses 0.5 and the content after it 1.
float GlRenderer::currentThreshold() const {
    if (targets_.empty()) return 1.0f;
    const Target& t = targets_.back();
    if (t.thresholds.empty() || t.clips.current().writeColor) return 1.0f;
    return t.thresholds.back();
}

// --- textures -------------------------------------------------------------------------

GLuint GlRenderer::textureFor(const Texture2D* texture) {
    // A clean texture with a handle returns at once. The result is 0 only when there are neither
    // pixels nor an earlier handle, and callers then draw nothing or allocate storage.
    GLuint handle = static_cast<GLuint>(texture->backendHandle);
    if (handle && !texture->dirty) return handle;
    const Image& image = texture->getImage();
    if (image.empty()) {
        // Nothing new to upload: keep what the GPU has (a render target's drawing).
        texture->dirty = false;
        return handle;
    }
    if (!handle) {
        gl_.GenTextures(1, &handle);
        // Listed so that shutdown() can delete it; releaseTexture() takes it off the list again.
        textures_.push_back(handle);
        texture->backendHandle = handle;
    }
    gl_.BindTexture(GL_TEXTURE_2D, handle);
    boundTexture_ = handle;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   image.data());
    texture->dirty = false;
    texture->releaseImage();
    ++stats_.textureUploads;
    return handle;
}

// Returns the framebuffer entry of a texture, making or rebuilding it when the size changed, the
// texture lost its handle or it has new pixels. The pointer refers into offscreens_ and must not
// be kept once the entry is erased. Null means an empty size or a framebuffer the driver does not
// accept.
GlRenderer::Offscreen* GlRenderer::offscreenFor(Texture2D* texture) {
    int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    if (w <= 0 || h <= 0) return nullptr;
    auto it = offscreens_.find(texture);
    if (it != offscreens_.end() && it->second.width == w && it->second.height == h &&
        texture->backendHandle && !texture->dirty)
        return &it->second;

    GLuint tex = textureFor(texture);
    if (!tex) {
        // A target without pixels of its own yet: give it storage of its size.
        gl_.GenTextures(1, &tex);
        textures_.push_back(tex);
        texture->backendHandle = tex;
        texture->dirty = false;
        gl_.BindTexture(GL_TEXTURE_2D, tex);
        boundTexture_ = tex;
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With no source data the texels are undefined until something is drawn;
        // beginRenderTarget() clears the target right after this.
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    // Creates the entry on first use. After a change of size the same framebuffer and renderbuffer
    // names are kept and only their storage and attachments are set anew.
    Offscreen& o = offscreens_[texture];
    if (o.framebuffer == 0) gl_.GenFramebuffers(1, &o.framebuffer);
    if (o.stencil == 0) gl_.GenRenderbuffers(1, &o.stencil);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, o.framebuffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, o.stencil);
    // A packed depth + stencil buffer is what drivers support best; a bare stencil buffer
    // is the fallback.
    gl_.RenderbufferStorage(GL_RENDERBUFFER, kGlDepth24Stencil8, w, h);
    // One renderbuffer serves both attachment points, because core ES 2.0 has no combined depth
    // and stencil point.
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, o.stencil);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, o.stencil);
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Depth has to be detached first: a buffer with stencil bits alone is not valid as a depth
        // attachment and would keep the framebuffer incomplete.
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, o.stencil);
    }
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The setup changed the framebuffer binding, so the target that was being drawn is bound
    // again, on failure too.
    if (!targets_.empty())
        bindTarget(targets_.back());
    else
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    o.width = w;
    o.height = h;
    if (!complete) {
        log("GL: render target of %dx%d is not usable", w, h);
        gl_.DeleteFramebuffers(1, &o.framebuffer);
        gl_.DeleteRenderbuffers(1, &o.stencil);
        // Erased so that a later request tries again from the start; the texture itself stays.
        offscreens_.erase(texture);
        return nullptr;
    }
    return &o;
}

void GlRenderer::releaseTexture(Texture2D* texture) {
    if (!ready_ || !texture) return;
    GLuint handle = static_cast<GLuint>(texture->backendHandle);
    // Submissions waiting in the batch still refer to this handle, so they are drawn before it is
    // deleted.
    if (handle && handle == batchTexture_ && !batch_.empty()) flush();
    auto it = offscreens_.find(texture);
    if (it != offscreens_.end()) {
        gl_.DeleteFramebuffers(1, &it->second.framebuffer);
        gl_.DeleteRenderbuffers(1, &it->second.stencil);
        offscreens_.erase(it);
    }
    if (handle) {
        gl_.DeleteTextures(1, &handle);
        textures_.erase(std::remove(textures_.begin(), textures_.end(), handle), textures_.end());
        // GL drops the binding of a deleted texture and may hand out the same name again. A stale
        // record would then make bindTexture() skip the bind of the new texture.
        if (boundTexture_ == handle) boundTexture_ = 0;
    }
    texture->backendHandle = 0;
    // Makes the next use upload the texture again if it still has pixels.
    texture->dirty = true;
}

// --- frames ---------------------------------------------------------------------------

void GlRenderer::beginFrame(const Color4F& clear, const Rect& visible) {
    if (!ready_) return;
    // A frame left open is closed first, so its clips are dropped and its statistics published.
    if (frameOpen_) endFrame();
    frameOpen_ = true;
    stats_ = Stats{};
    draws_.clear();
    targets_.clear();
    Target window;
    window.framebuffer = 0;
    window.width = drawableW_;
    window.height = drawableH_;
    ortho(window.proj, visible.getMinX(), visible.getMaxX(), visible.getMinY(), visible.getMaxY());
    targets_.push_back(window);
    bindTarget(targets_.back());
    applyStencil(StencilState{});
    // glClear is limited by the stencil mask, so all eight bits are opened for the clear and
    // closed again afterwards.
    gl_.StencilMask(0xFF);
    gl_.ClearColor(clear.r, clear.g, clear.b, clear.a);
    gl_.ClearStencil(0);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl_.StencilMask(0);
}

// Restricts the window to a part of its pixels and gives that part its own design rectangle.
void GlRenderer::setViewport(const Rect& pixels, const Rect& design) {
    if (!ready_ || !frameOpen_ || targets_.empty()) return;
    // Waiting triangles were submitted for the old matrix and viewport.
    flush();
    Target& window = targets_.front();
    window.vx = static_cast<int>(std::lround(pixels.origin.x));
    window.vw = static_cast<int>(std::lround(pixels.size.width));
    window.vh = static_cast<int>(std::lround(pixels.size.height));
    // The rectangle is measured from the top, GL's viewport from the bottom. In a window 720 high,
    // a top of 40 and a height of 600 give vy = 720 - 40 - 600 = 80.
    window.vy = window.height - static_cast<int>(std::lround(pixels.origin.y)) - window.vh;
    ortho(window.proj, design.getMinX(), design.getMaxX(), design.getMinY(), design.getMaxY());
    // With a render target open the values are only stored; endRenderTarget() binds them when the
    // window is current again.
    if (targets_.size() == 1) bindTarget(window);
}

void GlRenderer::endFrame() {
    if (!ready_ || !frameOpen_) return;
    // Comes before the repairs below, so the last triangles still go to the target and clip they
    // were submitted under.
    flush();
    if (targets_.size() > 1) {
        log("Renderer: %zu render target(s) still open at the end of the frame", targets_.size() - 1);
        targets_.resize(1);
        bindTarget(targets_.back());
    }
    // Clips the caller did not close are dropped, so that the frame ends with clipping off.
    if (!targets_.back().clips.empty()) {
        targets_.back().clips.reset();
        targets_.back().thresholds.clear();
    }
    targets_.back().scissors.clear();
    applyScissor(targets_.back());
    applyStencil(StencilState{});
    frameOpen_ = false;
    // Without a target, draw calls are ignored until the next beginFrame() or beginRenderTarget().
    targets_.clear();
    lastStats_ = stats_;
    // Swapping avoids a copy; the older list lands in draws_ and is cleared by the next
    // beginFrame().
    lastDraws_.swap(draws_);
}

// Draws the waiting triangles with the batch's texture and blend, but with the matrix, threshold,
// stencil and scissor in force now. This is why callers flush before they change any of these, not
// after.
void GlRenderer::flush() {
    if (batch_.empty()) return;
    useProgram(currentThreshold() < 1.0f ? ProgramKind::ColoredThreshold : ProgramKind::Colored);
    bindTexture(batchTexture_);
    setBlend(batchBlend_);
    batch_.draw(gl_);
    ++stats_.drawCalls;
}

// Adds triangles to the batch; GL draws them at a later flush(). Unusable input is dropped before
// it can reach the batch.
void GlRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                               const uint16_t* indices, size_t indexCount, BlendMode mode) {
    if (!ready_ || targets_.empty() || !vertices || vertexCount == 0) return;
    if (indices && indexCount == 0) return;  // an empty index list draws nothing
    // More vertices than 16-bit indices can address would not fit even into an empty batch.
    if (vertexCount > GlBatch::kMaxVertices) {
        log("Renderer: a submission of %zu vertices is too large; skipped", vertexCount);
        return;
    }
    GLuint tex = texture ? textureFor(texture) : white_;
    if (!tex) return;  // a texture without pixels draws nothing
    // Blending may be left out only if neither the texture nor any vertex has transparency; the
    // picture is then the same without it. A single vertex with alpha 254 makes the whole
    // submission blend.
    bool opaque = mode == BlendMode::Alpha && (!texture || !texture->hasAlpha());
    for (size_t i = 0; opaque && i < vertexCount; ++i) opaque = vertices[i].a == 255;
    const Blend blend = blendFor(mode, opaque);
    // Drawing the old batch first keeps the order of submission. The size can force it as well:
    // 65000 waiting vertices and 600 new ones make 65600, above 65535.
    if (!batch_.empty() && (tex != batchTexture_ || blend != batchBlend_ || !batch_.fits(vertexCount)))
        flush();
    batchTexture_ = tex;
    batchBlend_ = blend;
    batch_.append(vertices, vertexCount, indices, indices ? indexCount : 0);
    if (countFragments_ || recordDraws_) {
        const Target& t = targets_.back();
        // Counted in floats, as the position is passed as a float pointer: 20 bytes per vertex
        // give a step of 5.
        const size_t stride = sizeof(Vertex) / sizeof(float);
        const double f =
            FragmentCounter::triangles(t.proj, t.width, t.height, &vertices[0].x, stride, vertexCount,
                                       indices, indices ? indexCount : 0, scissorOf(t));
        stats_.fragments += f;
        if (recordDraws_) recordDraw(texture, blend, f, &vertices[0].x, stride, vertexCount);
    }
    ++stats_.submissions;
    stats_.vertices += static_cast<int>(vertexCount);
}

// Draws a strip at once, without the batch. xyuv holds x, y, u, v per vertex, and the array must
// last only for this call.
void GlRenderer::drawTexturedStrip(const Texture2D* texture, const float* xyuv, size_t vertexCount,
                                   float opacity) {
    if (!ready_ || targets_.empty() || !texture || !xyuv || vertexCount < 3) return;
    GLuint tex = textureFor(texture);
    if (!tex) return;
    // Triangles submitted earlier lie beneath the strip, so they have to be drawn before it.
    flush();
    useProgram(ProgramKind::Strip);
    gl_.Uniform1f(strip_.uOpacity, std::min(1.0f, std::max(0.0f, opacity)));
    bindTexture(tex);
    // An opaque texture at full opacity needs no blending; any lower opacity does.
    setBlend(blendFor(BlendMode::Alpha, !texture->hasAlpha() && opacity >= 1.0f));
    // Client-side arrays: the strip's own buffer, read in place.
    gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl_.EnableVertexAttribArray(GlProgram::kPosition);
    gl_.EnableVertexAttribArray(GlProgram::kTexCoord);
    // The strip program reads no colour, and an array left enabled would still point at data set
    // up for other draws.
    gl_.DisableVertexAttribArray(GlProgram::kColor);
    gl_.VertexAttribPointer(GlProgram::kPosition, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), xyuv);
    // Same step of 16 bytes as the position, starting two floats later at u.
    gl_.VertexAttribPointer(GlProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), xyuv + 2);
    gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertexCount));
    if (countFragments_ || recordDraws_) {
        const Target& t = targets_.back();
        const double f =
            FragmentCounter::strip(t.proj, t.width, t.height, xyuv, 4, vertexCount, scissorOf(t));
        stats_.fragments += f;
        // blend_ is what setBlend() has just recorded for this strip.
        if (recordDraws_) recordDraw(texture, blend_, f, xyuv, 4, vertexCount);
    }
    ++stats_.drawCalls;
    ++stats_.submissions;
    stats_.vertices += static_cast<int>(vertexCount);
}

// The box is passed on as a pointer to its first int, so x, y, w and h must stay next to each
// other in PixelBox. Null stands for no scissor.
const int* GlRenderer::scissorOf(const Target& t) {
    return t.scissors.empty() ? nullptr : &t.scissors.back().x;
}

// Describes one submission for the draw list, not one GL call; several records may end up in the
// same batch.
void GlRenderer::recordDraw(const Texture2D* texture, Blend blend, double fragments, const float* xy,
                            size_t stride, size_t vertexCount) {
    DrawRecord r;
    r.texture = !texture                     ? "(solid)"
                : offscreens_.count(texture) ? "(render target)"
                : texture->getPath().empty() ? "(no path)"
                                             : texture->getPath();
    // Tested first, because a draw with colour writes off changes the stencil and its blend does
    // not matter.
    r.blend = !stencil_.writeColor       ? "mask"
              : blend == Blend::Opaque   ? "opaque"
              : blend == Blend::Additive ? "additive"
                                         : "alpha";
    // In a frame the window is the bottom entry, so more than one target means offscreen. Outside
    // a frame any target is a render target.
    r.offscreen = targets_.size() > (frameOpen_ ? 1u : 0u);
    r.fragments = fragments;
    r.vertices = static_cast<int>(vertexCount);
    // The bounds cover all vertices passed, including ones no index uses, in the submitted
    // coordinates and before any clipping. The stride counts floats.
    float x0 = xy[0], y0 = xy[1], x1 = xy[0], y1 = xy[1];
    for (size_t i = 1; i < vertexCount; ++i) {
        x0 = std::min(x0, xy[i * stride]);
        x1 = std::max(x1, xy[i * stride]);
        y0 = std::min(y0, xy[i * stride + 1]);
        y1 = std::max(y1, xy[i * stride + 1]);
    }
    r.bounds = Rect(x0, y0, x1 - x0, y1 - y0);
    draws_.push_back(std::move(r));
}

// --- clipping -------------------------------------------------------------------------

void GlRenderer::beginClip(float alphaThreshold) {
    if (!ready_ || targets_.empty()) return;
    // Waiting triangles belong to the surrounding clip and must not end up in the new mask.
    flush();
    Target& t = targets_.back();
    StencilState s = t.clips.beginMask();
    // Pushed along with the clip level and popped in endClip(), so the two stacks keep the same
    // depth.
    t.thresholds.push_back(alphaThreshold);
    if (t.clips.overflowed() && !warnedOverflow_) {
        log("Renderer: clipping nested deeper than %d levels; the inner levels do not clip",
            StencilClipStack::kMaxLevels);
        warnedOverflow_ = true;
    }
    uint8_t bit = t.clips.bitToClear();
    if (bit) {
        // The level's bit may hold an earlier clip's mask: clear it in the whole buffer.
        gl_.StencilMask(bit);
        // With only this bit writable the clear leaves the masks of the outer levels alone: for
        // bit 4, a stencil value of 7 becomes 3.
        gl_.ClearStencil(0);
        gl_.Clear(GL_STENCIL_BUFFER_BIT);
    }
    // Comes after the clear because it sets the stencil mask for drawing the mask and would be
    // overwritten by the one above.
    applyStencil(s);
}

void GlRenderer::beginClipContent(bool inverted) {
    if (!ready_ || targets_.empty()) return;
    // Sends the mask's triangles into the stencil before the state changes to testing against it.
    flush();
    applyStencil(targets_.back().clips.beginContent(inverted));
}

void GlRenderer::endClip() {
    if (!ready_ || targets_.empty()) return;
    Target& t = targets_.back();
    // An endClip() without a matching beginClip() is ignored.
    if (t.clips.empty()) return;
    // The content must be drawn while its level is still being tested; end() then gives the state
    // of the level around it.
    flush();
    StencilState s = t.clips.end();
    if (!t.thresholds.empty()) t.thresholds.pop_back();
    applyStencil(s);
}

// Clips to a rectangle with the scissor instead of the stencil, choosing the pixels that a mask
// quad of the same rectangle would fill. Nested rectangles intersect, and endClipRect() returns to
// the outer one.
void GlRenderer::beginClipRect(const Rect& world) {
    if (!ready_ || targets_.empty()) return;
    flush();
    Target& t = targets_.back();
    const bool narrowed = t.vw > 0 && t.vh > 0;
    const int vx = narrowed ? t.vx : 0, vy = narrowed ? t.vy : 0;
    const int vw = narrowed ? t.vw : t.width, vh = narrowed ? t.vh : t.height;
    // The rectangle's corners in target pixels, then the pixels whose centres lie inside.
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    // All four corners are projected and their extremes taken, because a render target's matrix
    // turns y over and the lower corner may come out on top.
    for (float x : {world.getMinX(), world.getMaxX()})
        for (float y : {world.getMinY(), world.getMaxY()}) {
            const double nx = t.proj[0] * x + t.proj[4] * y + t.proj[12];
            const double ny = t.proj[1] * x + t.proj[5] * y + t.proj[13];
            // Snapped to a 256th of a pixel, as the rasteriser snaps the mask's corners.
            const double px = std::round((vx + (nx + 1) * 0.5 * vw) * 256) / 256;
            // A coordinate of 10.001 times 256 is 2560.256, which rounds to 2560 and gives exactly
            // 10. Small float errors therefore do not move an edge across a pixel centre.
            const double py = std::round((vy + (ny + 1) * 0.5 * vh) * 256) / 256;
            x0 = std::min(x0, px);
            x1 = std::max(x1, px);
            y0 = std::min(y0, py);
            y1 = std::max(y1, py);
        }
    // A centre on the left or the upper edge (GL's y up) is inside, as the rasteriser fills
    // the quad of the mask.
    int bx0 = static_cast<int>(std::ceil(x0 - 0.5)), bx1 = static_cast<int>(std::ceil(x1 - 0.5));
    // In y the lower edge is outside and the upper one inside, the reverse of x. A range of 10.5
    // to 20.5 gives rows 11 to 20 here, while the same range in x gives columns 10 to 19.
    int by0 = static_cast<int>(std::floor(y0 - 0.5)) + 1, by1 = static_cast<int>(std::floor(y1 - 0.5)) + 1;
    // Within the viewport and the rectangle clips around this one.
    const PixelBox outer = t.scissors.empty() ? PixelBox{vx, vy, vw, vh} : t.scissors.back();
    bx0 = std::max(bx0, outer.x);
    by0 = std::max(by0, outer.y);
    bx1 = std::min(bx1, outer.x + outer.w);
    by1 = std::min(by1, outer.y + outer.h);
    // Rectangles that do not meet give a size of 0, which hides everything; a negative size would
    // be a GL error and leave the old box in force.
    t.scissors.push_back(PixelBox{bx0, by0, std::max(0, bx1 - bx0), std::max(0, by1 - by0)});
    applyScissor(t);
}

void GlRenderer::endClipRect() {
    if (!ready_ || targets_.empty() || targets_.back().scissors.empty()) return;
    // The content has to be drawn inside its own box before that box is removed.
    flush();
    targets_.back().scissors.pop_back();
    applyScissor(targets_.back());
}

// --- render targets -------------------------------------------------------------------

void GlRenderer::beginRenderTarget(Texture2D* target, const Color4F& clear) {
    // Render targets may be drawn outside a frame too (a scene prepares a picture while it is
    // being built): then the target stack simply starts empty.
    if (!ready_) return;
    // Waiting triangles belong to the target that was current until now.
    flush();
    Offscreen* o = target ? offscreenFor(target) : nullptr;
    Target t;
    if (!o) {
        // Keep begin/end balanced: what is drawn goes nowhere useful, but nothing breaks.
        if (!targets_.empty()) t = targets_.back();
        // The copy starts with empty clip stacks, so clips opened and closed inside do not disturb
        // those of the target around it.
        t.clips.reset();
        t.thresholds.clear();
        targets_.push_back(t);
        applyStencil(StencilState{});
        return;
    }
    t.framebuffer = o->framebuffer;
    t.width = o->width;
    t.height = o->height;
    // Top row first, like every uploaded picture: world y = height lands on texel row 0, so a
    // render texture samples the same way as a texture made from an Image.
    ortho(t.proj, 0, static_cast<float>(o->width), static_cast<float>(o->height), 0);
    targets_.push_back(t);
    // The new entry has no scissors, so this also switches off an outer scissor, which would
    // otherwise limit the clear below.
    bindTarget(targets_.back());
    applyStencil(StencilState{});
    gl_.StencilMask(0xFF);
    gl_.ClearColor(clear.r, clear.g, clear.b, clear.a);
    gl_.ClearStencil(0);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl_.StencilMask(0);
}

void GlRenderer::endRenderTarget() {
    // The window's own entry (while a frame is open) is never popped.
    const size_t floor = frameOpen_ ? 1 : 0;
    // A surplus call does nothing, so the stack cannot lose the window while a frame is open.
    if (!ready_ || targets_.size() <= floor) return;
    flush();
    targets_.pop_back();
    if (targets_.empty()) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        applyStencil(StencilState{});
        // applyScissor() needs a target and none is left, so the scissor is switched off here by
        // hand.
        if (scissorOn_) gl_.Disable(GL_SCISSOR_TEST);
        scissorOn_ = false;
        return;
    }
    bindTarget(targets_.back());
    // The target returned to may be in the middle of a clip; its own stack still holds that state.
    applyStencil(targets_.back().clips.current());
}

// Copies a render target's pixels to memory and then binds the target that was current again, so
// it may be called in the middle of a frame.
bool GlRenderer::readRenderTarget(Texture2D* target, Image& out) {
    if (!ready_ || !target) return false;
    // The target may be the one being drawn, with triangles still waiting in the batch.
    flush();
    auto it = offscreens_.find(target);
    if (it == offscreens_.end()) {
        // Never drawn into: its own pixels are the answer.
        const Image& image = target->getImage();
        if (image.empty()) return false;
        out = image;
        return true;
    }
    const Offscreen& o = it->second;
    // The cast comes first so that the product is computed in size_t and cannot overflow an int.
    std::vector<uint8_t> pixels(static_cast<size_t>(o.width) * o.height * 4);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, o.framebuffer);
    gl_.ReadPixels(0, 0, o.width, o.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (!targets_.empty())
        bindTarget(targets_.back());
    else
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Texel row 0 is the picture's top row (see beginRenderTarget): no flip needed.
    return out.initWithRGBA(o.width, o.height, std::move(pixels), true);
}

void GlRenderer::finish() {
    if (ready_) gl_.Finish();
}

// Reads the window at its full drawable size, even while a render target is open.
bool GlRenderer::readFramebuffer(Image& out) {
    if (!ready_ || drawableW_ <= 0 || drawableH_ <= 0) return false;
    flush();
    int w = drawableW_, h = drawableH_;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (!targets_.empty()) bindTarget(targets_.back());
    // The window's rows come bottom first: turn them over.
    size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> line(row);
    // Swaps rows from both ends towards the middle. With 5 rows, 0 and 4 then 1 and 3 change
    // places, and row 2 stays where it is.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* b = pixels.data() + static_cast<size_t>(h - 1 - y) * row;
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    if (!out.initWithRGBA(w, h, std::move(pixels), false)) return false;
    out.dropAlpha();  // a screen is opaque
    return true;
}

}  // namespace pf
