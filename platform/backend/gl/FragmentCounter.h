#pragma once
// FragmentCounter: how many pixels of a render target a triangle covers, for the renderer's
// overdraw figure (fragments shaded per frame over the target's pixels). A triangle given in
// design space is mapped to pixels with the target's projection (an orthographic matrix,
// column-major, as the renderer builds it), clipped to the target and measured; pixels a
// stencil or an alpha test later throws away still count, as the fragment shader runs for
// them. Pure functions; any thread.

#include <cstddef>
#include <cstdint>

namespace pf {

class FragmentCounter {
public:
    // The area in pixels of the triangle (x, y pairs in design space) inside the target.
    static double triangle(const float* proj, int width, int height, const float* a, const float* b,
                           const float* c, const int* scissor = nullptr);
    // The sum over a triangle list: positions are the first two floats of each vertex,
    // `stride` floats apart; with indices, every three indices make a triangle, otherwise
    // every three vertices.
    static double triangles(const float* proj, int width, int height, const float* xy, size_t stride,
                            size_t vertexCount, const uint16_t* indices, size_t indexCount,
                            const int* scissor = nullptr);
    // The sum over a triangle strip (positions as above).
    static double strip(const float* proj, int width, int height, const float* xy, size_t stride,
                        size_t vertexCount, const int* scissor = nullptr);
};

}  // namespace pf
