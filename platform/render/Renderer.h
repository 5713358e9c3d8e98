#pragma once
// Renderer: the drawing contract every backend implements. Nodes transform their vertices to
// world (design) space on the CPU and submit them here during `Director::mainLoop`'s draw
// step; the renderer maps the visible design rectangle onto the whole target and may batch
// consecutive submissions with the same texture and blend mode.
//
// Textures (`Texture2D`, in resources/) keep their decoded image until the backend uploads
// them; the backend owns whatever it creates for a texture (in `backendHandle`) and frees it in
// `releaseTexture`. Clipping: `beginClip` starts drawing the stencil shape (nothing visible is
// drawn; pixels below the alpha threshold are left out), `beginClipContent` draws the content
// masked by it (or outside it when inverted), `endClip` pops; clips nest. Render targets
// redirect drawing into a texture until `endRenderTarget`; they nest too.
// Game thread only.

#include <cstddef>
#include <cstdint>

#include "platform/base/Color.h"
#include "platform/base/Rect.h"
#include "platform/render/BlendMode.h"
#include "platform/render/Vertex.h"

namespace pf {

class Image;
class Texture2D;

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame: clears to `clear`; `visibleDesignRect` is the design-space rectangle
    // that fills the target.
    virtual void beginFrame(const Color4F& clear, const Rect& visibleDesignRect) = 0;
    virtual void endFrame() = 0;
    // From here to the end of the frame, `designRect` maps onto the part `pixels` of the
    // window (in pixels, origin top-left) and nothing is drawn outside it; beginFrame maps
    // onto the whole window. A host that draws a backdrop around the game draws it first,
    // then narrows the drawing to the game's viewport. Render targets are not affected.
    virtual void setViewport(const Rect& pixels, const Rect& designRect) {
        (void)pixels;
        (void)designRect;
    }

    // Triangles in world space; tex null = solid colour. idx indexes v.
    virtual void drawTriangles(const Texture2D* tex, const Vertex* v, size_t nv, const uint16_t* idx,
                               size_t ni, BlendMode mode) = 0;
    // A triangle strip with x, y, u, v per vertex (world space), drawn with the texture at the
    // given opacity (0..1): the custom command of the water surface.
    virtual void drawTexturedStrip(const Texture2D* tex, const float* xyuv, size_t nVerts, float opacity) = 0;

    virtual void beginClip(float alphaThreshold) = 0;
    virtual void beginClipContent(bool inverted) = 0;
    virtual void endClip() = 0;
    // A clip to an axis-aligned rectangle of world space: what is drawn until endClipRect
    // shows only inside it. It nests with the clips above like one of them. Here it is one of
    // them, its mask a solid quad (corners bottom-left, bottom-right, top-left, top-right); a
    // backend may clip without drawing a mask (the GL renderer uses the scissor box).
    virtual void beginClipRect(const Rect& world);
    virtual void endClipRect();

    // Draws into target (its size in pixels maps to the design rectangle (0, 0, w, h)) after
    // clearing it to `clear`.
    virtual void beginRenderTarget(Texture2D* target, const Color4F& clear) = 0;
    virtual void endRenderTarget() = 0;
    // The target's pixels as RGBA, top row first. False when it has none.
    virtual bool readRenderTarget(Texture2D* target, Image& out) = 0;

    // The texture is being destroyed: free what the backend made for it.
    virtual void releaseTexture(Texture2D* tex) = 0;
};

}  // namespace pf
