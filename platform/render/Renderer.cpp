/*
 * Builds the rectangle clip from the backend's stencil clip, leaving one level open until
 * endClipRect pops it.
 */
#include "platform/render/Renderer.h"

namespace pf {

void Renderer::beginClipRect(const Rect& world) {
    beginClip(1);
    Vertex v[4];
    const float xs[4] = {world.getMinX(), world.getMaxX(), world.getMinX(), world.getMaxX()};
    const float ys[4] = {world.getMinY(), world.getMinY(), world.getMaxY(), world.getMaxY()};
    // Alpha 255 meets the threshold of 1, so the mask keeps the whole quad.
    for (int i = 0; i < 4; ++i) v[i] = Vertex{xs[i], ys[i], 0, 0, 255, 255, 255, 255};
    // Both triangles wind counter-clockwise, sharing the diagonal 1-2.
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(nullptr, v, 4, idx, 6, BlendMode::Alpha);
    beginClipContent(false);
}

void Renderer::endClipRect() {
    endClip();
}

}  // namespace pf
