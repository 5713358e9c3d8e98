#pragma once
// Size: a width and a height in design units (or pixels where a header says so). A plain value.

#include "platform/base/Vec2.h"

namespace pf {

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    void setSize(float w, float h) {
        width = w;
        height = h;
    }
    bool equals(const Size& o) const { return width == o.width && height == o.height; }
    Size operator+(const Size& o) const { return Size(width + o.width, height + o.height); }
    Size operator-(const Size& o) const { return Size(width - o.width, height - o.height); }
    Size operator*(float s) const { return Size(width * s, height * s); }
    Size operator/(float s) const { return Size(width / s, height / s); }
    bool operator==(const Size& o) const { return equals(o); }
    bool operator!=(const Size& o) const { return !equals(o); }
    explicit operator Vec2() const { return Vec2(width, height); }

    static const Size ZERO;
};

}  // namespace pf
