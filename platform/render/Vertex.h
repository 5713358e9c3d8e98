#pragma once
// Vertex: one corner of a submitted triangle: world (design) position, texture coordinate
// (0..1, v = 0 at the top row of the texture) and straight-alpha colour. A plain value.

#include <cstdint>

namespace pf {

struct Vertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

}  // namespace pf
