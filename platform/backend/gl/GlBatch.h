#pragma once
// GlBatch: the growing vertex and index arrays of one batched draw call.
//
// The renderer appends every triangle submission that shares the current texture, blend
// mode and program; indices are rebased onto the batch. When the state changes or the
// 16-bit index range would overflow, the renderer draws the batch (one glDrawElements
// from a streamed buffer pair) and clears it. The arrays keep their capacity between
// frames, so a steady scene allocates nothing per frame.
//
// The vertex layout is the platform's Vertex (x, y, u, v floats, r, g, b, a bytes; 20 bytes).
// Owns its GL buffers (created by init, freed by destroy with the context current).
// Game thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/backend/gl/GlApi.h"

namespace pf {

class GlBatch {
public:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    static constexpr size_t kMaxVertices = 65535;

    bool init(const GlApi& gl);
    void destroy(const GlApi& gl);

    // True when nv more vertices fit under the 16-bit index limit.
    bool fits(size_t nv) const { return vertices_.size() + nv <= kMaxVertices; }
    // Appends vertices (layout of Vertex) and their indices, rebased. With no indices the
    // vertices are taken as a plain triangle list.
    void append(const void* vertices, size_t nv, const uint16_t* indices, size_t ni);
    bool empty() const { return indices_.empty(); }
    size_t vertexCount() const { return vertices_.size(); }

    // Uploads and draws with the bound program; the attribute arrays are set up here.
    void draw(const GlApi& gl);
    void clear();

private:
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    size_t vboCapacity_ = 0;
    size_t iboCapacity_ = 0;
};

}  // namespace pf
