// The pixels a triangle covers in a render target, through the renderer's orthographic
// projection: whole, clipped at the edges, outside, and triangle lists and strips.
#include "platform/backend/gl/FragmentCounter.h"

#include <gtest/gtest.h>

#include <cstdint>

using pf::FragmentCounter;

namespace {

// Design space (0, 0)-(200, 100) onto a target of 400 × 200 pixels: 4 pixels per unit²
// (the projection is single precision, hence the tolerance of the comparisons).
void projection(float* m) {
    for (int i = 0; i < 16; ++i) m[i] = 0;
    m[0] = 2.0f / 200;
    m[5] = 2.0f / 100;
    m[10] = -1;
    m[12] = -1;
    m[13] = -1;
    m[15] = 1;
}

TEST(FragmentCounterTest, MeasuresTheCoveredPixelsInsideTheTarget) {
    float m[16];
    projection(m);
    struct Case {
        const char* what;
        float a[2], b[2], c[2];
        double pixels;
    };
    const Case cases[] = {
        {"inside", {10, 10}, {30, 10}, {10, 30}, 200 * 4},
        {"wound the other way", {10, 10}, {10, 30}, {30, 10}, 200 * 4},
        {"a quarter inside, across the left edge", {-10, 0}, {10, 0}, {-10, 20}, 50 * 4},
        {"covering the whole target", {-1000, -1000}, {3000, -1000}, {-1000, 3000}, 400 * 200},
        {"outside", {300, 10}, {320, 10}, {300, 30}, 0},
        {"degenerate", {10, 10}, {20, 20}, {30, 30}, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FragmentCounter::triangle(m, 400, 200, c.a, c.b, c.c), c.pixels, 0.01) << c.what;
}

TEST(FragmentCounterTest, AScissorBoxClipsTheCount) {
    float m[16];
    projection(m);
    // The 20 × 20 unit right triangle at (10, 10): 40 × 40 pixels from (20, 20).
    const float a[2] = {10, 10}, b[2] = {30, 10}, c[2] = {10, 30};
    struct Case {
        const char* what;
        int box[4];
        double pixels;
    };
    const Case cases[] = {
        {"holding the triangle", {0, 0, 400, 200}, 800},
        {"the lower-left quarter of its square", {20, 20, 20, 20}, 400},
        {"past the target", {-50, -50, 1000, 1000}, 800},
        {"beside it", {100, 100, 50, 50}, 0},
        {"empty", {20, 20, 0, 40}, 0},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(FragmentCounter::triangle(m, 400, 200, a, b, c, k.box), k.pixels, 0.01) << k.what;
}

TEST(FragmentCounterTest, SumsTriangleListsAndStrips) {
    float m[16];
    projection(m);
    // A 20 × 10 quad at (0, 0), 5 floats a vertex (x, y, u, v and a packed colour).
    const float quad[] = {0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 20, 10, 0, 0, 0, 0, 10, 0, 0, 0};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3, 0, 1, 9};  // the last triangle names no vertex
    EXPECT_NEAR(FragmentCounter::triangles(m, 400, 200, quad, 5, 4, indices, 9), 200 * 4, 0.01);
    EXPECT_NEAR(FragmentCounter::triangles(m, 400, 200, quad, 5, 4, nullptr, 0), 100 * 4, 0.01);
    const float strip[] = {0, 0, 0, 10, 20, 0, 20, 10};  // x, y pairs
    EXPECT_NEAR(FragmentCounter::strip(m, 400, 200, strip, 2, 4), 200 * 4, 0.01);
    EXPECT_EQ(FragmentCounter::strip(m, 400, 200, strip, 2, 2), 0);
}

}  // namespace
