/*
 * Provides float vector arithmetic and the geometry built on it. Distances, for instance, subtract
 * two points and measure the result, and lerp() combines the same operators. Apart from set() and
 * the compound assignments, operations leave their operands unchanged and return new values.
 */
#pragma once
// Vec2: a point or a vector in design units (y grows upward). A plain value.

#include <cmath>

namespace pf {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    void set(float x_, float y_) {
        x = x_;
        y = y_;
    }
    float length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root; enough for comparing lengths, provided the limit is squared too.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    // Zero for perpendicular vectors, negative when they point more than 90 degrees apart.
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector: (1, 0) with (0, 1) gives 1, and
    // swapping them gives -1.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // Unit vector in the same direction; the zero vector stays zero.
    Vec2 getNormalized() const {
        float l = length();
        return l > 0 ? Vec2(x / l, y / l) : Vec2();
    }
    // Angle from the x axis, radians, counter-clockwise.
    float getAngle() const { return std::atan2(y, x); }
    Vec2 getMidpoint(const Vec2& o) const { return Vec2((x + o.x) / 2, (y + o.y) / 2); }
    // t is not clamped: from (0, 0) to (10, 0), 0.5 gives (5, 0) and 1.5 overshoots to (15, 0).
    Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    bool isZero() const { return x == 0 && y == 0; }
    // Tests each axis on its own, limit included: (0, 0) and (1, 1) match with eps 1 although they
    // are about 1.41 apart.
    bool fuzzyEquals(const Vec2& o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }

    Vec2 operator+(const Vec2& o) const { return Vec2(x + o.x, y + o.y); }
    Vec2 operator-(const Vec2& o) const { return Vec2(x - o.x, y - o.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    // Zero is not checked; on IEEE floats it yields infinities or NaN.
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison; use fuzzyEquals() for computed values that may carry rounding.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    // Only declared here, because the type is still incomplete inside its own body.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;         // (0.5, 0.5)
    static const Vec2 ANCHOR_BOTTOM_LEFT;    // (0, 0)
    static const Vec2 ANCHOR_TOP_LEFT;       // (0, 1)
    static const Vec2 ANCHOR_BOTTOM_RIGHT;   // (1, 0)
    static const Vec2 ANCHOR_TOP_RIGHT;      // (1, 1)
    static const Vec2 ANCHOR_MIDDLE_LEFT;    // (0, 0.5)
    static const Vec2 ANCHOR_MIDDLE_RIGHT;   // (1, 0.5)
    static const Vec2 ANCHOR_MIDDLE_TOP;     // (0.5, 1)
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;  // (0.5, 0)
};

inline Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

}  // namespace pf
