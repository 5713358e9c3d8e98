// Value types: rectangles (edges inclusive), transforms, colours.
#include <gtest/gtest.h>

#include "platform/base/Types.h"

namespace {

using pf::Rect;
using pf::Vec2;

// The table pins the inclusive edges: a gap of 0.01, or a right side ending at -5 + 4.9 = -0.1,
// already separates two rectangles, while a zero-sized one still counts as a point.
TEST(Rect, TouchingRectanglesIntersectAndSeparatedOnesDoNot) {
    struct Case {
        Rect a, b;
        bool intersects;
    } cases[] = {
        {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), true},   // shared edge
        {Rect(0, 0, 10, 10), Rect(10, 10, 5, 5), true},  // shared corner
        {Rect(0, 0, 10, 10), Rect(10.01f, 0, 5, 5), false},
        {Rect(0, 0, 10, 10), Rect(2, 2, 1, 1), true},  // inside
        {Rect(0, 0, 10, 10), Rect(-5, -5, 4.9f, 20), false},
        {Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), true},  // two points at the same place
    };
    for (const auto& c : cases) {
        // Asking both ways round makes a comparison that is inclusive on one side only fail on the
        // shared edge and corner rows.
        EXPECT_EQ(c.a.intersectsRect(c.b), c.intersects);
        EXPECT_EQ(c.b.intersectsRect(c.a), c.intersects);
    }
}

TEST(Rect, ContainsPointOnTheBorderAndUnion) {
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint(Vec2(10, 20)));
    // The far corner is origin plus size, (10 + 30, 20 + 40).
    EXPECT_TRUE(r.containsPoint(Vec2(40, 60)));
    EXPECT_FALSE(r.containsPoint(Vec2(40.5f, 60)));
    Rect u = r.unionWithRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(u, Rect(0, 0, 40, 60));
    // The overlap starts at the larger origin and stops at r's far corner (40, 60), which leaves
    // 10 by 10.
    EXPECT_EQ(r.intersection(Rect(30, 50, 100, 100)), Rect(30, 50, 10, 10));
}

TEST(AffineTransform, ConcatAppliesRightThenLeftAndInvertUndoes) {
    // Scaling comes first: (1, 1) becomes (2, 3), then moves to (7, 10). The opposite order would
    // give (12, 24).
    auto t = pf::AffineTransform::translation(5, 7).concat(pf::AffineTransform::scaling(2, 3));
    Vec2 p = t.apply(Vec2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.y, 10);
    Vec2 back = t.invert().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
    Vec2 r = pf::AffineTransform::rotationClockwise(90).apply(Vec2(1, 0));
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, -1, 1e-6);
    // A singular transform inverts to the identity instead of infinities.
    EXPECT_TRUE(pf::AffineTransform::scaling(0, 1).invert().isIdentity());
}

TEST(Color, ConversionsRoundTrip) {
    pf::Color4B c(255, 128, 0, 51);
    pf::Color4F f(c);
    EXPECT_NEAR(f.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(pf::Color4B(f), c);
    EXPECT_EQ(pf::Color3B(c), pf::Color3B(255, 128, 0));
}

}  // namespace
