/*
 * Maps rectangles through 2D affine transforms, and composes, inverts and builds the transforms
 * themselves. No operation changes its operands: each returns a new value.
 */
#include "platform/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace pf {

const AffineTransform AffineTransform::IDENTITY(1, 0, 0, 1, 0, 0);

Rect AffineTransform::apply(const Rect& r) const {
    if (b == 0 && c == 0) {  // upright: two corners are enough
        float x0 = a * r.getMinX() + tx, x1 = a * r.getMaxX() + tx;
        float y0 = d * r.getMinY() + ty, y1 = d * r.getMaxY() + ty;
        // A negative scale swaps the edges: a = -1 takes x 0..2 to 0..-2, and without the swap the
        // width would be -2.
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // Under rotation or shear any corner may become the outermost, so all four are mapped and then
    // bounded.
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    // (this ∘ o)(p) = this(o(p))
    return AffineTransform(a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                           a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty);
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    // The test is for exactly zero: scaling(0, 1) yields the identity, while a tiny determinant is
    // still divided by.
    if (det == 0 || !std::isfinite(det)) return IDENTITY;
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone in the inverse's own scale: a = 2, tx = 6 gives ia = 0.5 and tx =
    // -3, so 1 maps to 8 and back to 1.
    return AffineTransform(ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty));
}

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    // Negated because positive angles turn anticlockwise with y up: 90 degrees takes (1, 0) to (0,
    // -1).
    double rad = -degrees * M_PI / 180.0;
    float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    return AffineTransform(cs, sn, -sn, cs, 0, 0);
}

}  // namespace pf
