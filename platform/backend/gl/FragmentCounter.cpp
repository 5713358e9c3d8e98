/*
 * Measures covered area analytically instead of rasterising, so results are fractional pixel
 * areas. The list and strip functions only pick vertex triples and add up what the single-triangle
 * function returns for each; overlapping triangles are therefore counted once per layer. That
 * function projects the corners, cuts the polygon against four sides in turn and takes the area of
 * what is left. No state is kept between calls.
 */
#include "platform/backend/gl/FragmentCounter.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

struct P {
    double x, y;
};

// Clips a convex polygon to one side (keep where the coordinate `axis` is >= bound when
// `keepAbove`, <= bound otherwise).
int clipSide(const P* in, int n, P* out, int axis, double bound, bool keepAbove) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const P& a = in[i];
        const P& b = in[(i + 1) % n];
        const double va = axis == 0 ? a.x : a.y, vb = axis == 0 ? b.x : b.y;
        const bool ina = keepAbove ? va >= bound : va <= bound;
        const bool inb = keepAbove ? vb >= bound : vb <= bound;
        if (ina) out[m++] = a;
        // The edge crosses the bound, so va and vb differ and the division is safe from zero. With
        // va = -5, vb = 15 and bound 0, t is 0.25.
        if (ina != inb) {
            const double t = (bound - va) / (vb - va);
            out[m++] = P{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return m;
}

}  // namespace

double FragmentCounter::triangle(const float* m, int width, int height, const float* a, const float* b,
                                 const float* c, const int* scissor) {
    // Design -> normalised device coordinates -> pixels.
    auto toPixels = [&](const float* v) {
        const double nx = m[0] * v[0] + m[4] * v[1] + m[12];
        const double ny = m[1] * v[0] + m[5] * v[1] + m[13];
        return P{(nx + 1) * 0.5 * width, (ny + 1) * 0.5 * height};
    };
    // Each of the four cuts adds at most one corner to a convex polygon, so a triangle grows to 7
    // at most and fits in 9.
    P poly[2][9];
    poly[0][0] = toPixels(a);
    poly[0][1] = toPixels(b);
    poly[0][2] = toPixels(c);
    double x0 = 0, y0 = 0, x1 = width, y1 = height;
    if (scissor) {
        x0 = std::max(x0, double(scissor[0]));
        y0 = std::max(y0, double(scissor[1]));
        x1 = std::min(x1, double(scissor[0] + scissor[2]));
        y1 = std::min(y1, double(scissor[1] + scissor[3]));
        if (x1 <= x0 || y1 <= y0) return 0;
    }
    int n = 3;
    // The cuts alternate between the two buffers; their even number leaves the result in poly[0],
    // which the area loop reads. A polygon cut away entirely gives n = 0 and area 0.
    n = clipSide(poly[0], n, poly[1], 0, x0, true);
    n = clipSide(poly[1], n, poly[0], 0, x1, false);
    n = clipSide(poly[0], n, poly[1], 1, y0, true);
    n = clipSide(poly[1], n, poly[0], 1, y1, false);
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const P& p = poly[0][i];
        const P& q = poly[0][(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    // The shoelace sum is twice the area, signed by winding; fabs makes both windings count, which
    // strips need because theirs alternates. Corners (0,0), (10,0), (0,10) sum to 100, giving 50.
    return std::fabs(area) * 0.5;
}

double FragmentCounter::triangles(const float* proj, int width, int height, const float* xy, size_t stride,
                                  size_t vertexCount, const uint16_t* indices, size_t indexCount,
                                  const int* scissor) {
    double sum = 0;
    if (indices) {
        for (size_t i = 0; i + 2 < indexCount; i += 3) {
            // One out-of-range index drops the whole triangle, before any vertex is read.
            if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
                continue;
            sum += triangle(proj, width, height, xy + indices[i] * stride, xy + indices[i + 1] * stride,
                            xy + indices[i + 2] * stride, scissor);
        }
    } else {
        for (size_t i = 0; i + 2 < vertexCount; i += 3)
            sum += triangle(proj, width, height, xy + i * stride, xy + (i + 1) * stride,
                            xy + (i + 2) * stride, scissor);
    }
    return sum;
}

double FragmentCounter::strip(const float* proj, int width, int height, const float* xy, size_t stride,
                              size_t vertexCount, const int* scissor) {
    double sum = 0;
    for (size_t i = 0; i + 2 < vertexCount; ++i)
        sum += triangle(proj, width, height, xy + i * stride, xy + (i + 1) * stride, xy + (i + 2) * stride,
                        scissor);
    return sum;
}

}  // namespace pf
