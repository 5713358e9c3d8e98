#pragma once
// AffineTransform: a 2D affine map  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
// Nodes use it for node-to-parent and node-to-world transforms. A plain value.

#include "platform/base/Rect.h"
#include "platform/base/Vec2.h"

namespace pf {

struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(float a_, float b_, float c_, float d_, float tx_, float ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    Vec2 apply(const Vec2& p) const { return Vec2(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty); }
    void apply(float x, float y, float& outX, float& outY) const {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }
    // Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this ∘ other: first `other`, then this (parent.concat(child) maps child space to
    // the grandparent's).
    AffineTransform concat(const AffineTransform& other) const;
    // The inverse map; the identity when this one is not invertible.
    AffineTransform invert() const;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

    static AffineTransform translation(float x, float y) { return AffineTransform(1, 0, 0, 1, x, y); }
    static AffineTransform scaling(float sx, float sy) { return AffineTransform(sx, 0, 0, sy, 0, 0); }
    // Clockwise rotation by `degrees` (the scene graph's rotation sense).
    static AffineTransform rotationClockwise(float degrees);

    static const AffineTransform IDENTITY;
};

}  // namespace pf
