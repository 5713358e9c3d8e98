/*
 * Gathers triangle submissions in two arrays in memory and sends them to GL as one indexed draw.
 * Appending copies the vertices and shifts their indices by the number of vertices already held;
 * drawing uploads both arrays, points the attributes at them, issues the call and empties them, so
 * the next batch counts from zero again. Appending does not check the 16-bit index limit, so the
 * caller asks fits() first and draws when there is no room.
 */
#include "platform/backend/gl/GlBatch.h"

#include <cstring>

#include "platform/backend/gl/GlProgram.h"

namespace pf {

bool GlBatch::init(const GlApi& gl) {
    gl.GenBuffers(1, &vbo_);
    gl.GenBuffers(1, &ibo_);
    vertices_.reserve(4096);
    indices_.reserve(6144);
    return vbo_ != 0 && ibo_ != 0;
}

void GlBatch::destroy(const GlApi& gl) {
    if (vbo_) gl.DeleteBuffers(1, &vbo_);
    if (ibo_) gl.DeleteBuffers(1, &ibo_);
    vbo_ = ibo_ = 0;
    vboCapacity_ = iboCapacity_ = 0;
    clear();
}

void GlBatch::append(const void* vertices, size_t nv, const uint16_t* indices, size_t ni) {
    if (nv == 0) return;
    size_t base = vertices_.size();
    vertices_.resize(base + nv);
    std::memcpy(&vertices_[base], vertices, nv * sizeof(Vertex));
    size_t at = indices_.size();
    if (indices && ni > 0) {
        indices_.resize(at + ni);
        uint16_t* out = &indices_[at];
        for (size_t i = 0; i < ni; ++i) {
            // An index past the submitted vertices would read another node's geometry:
            // clamp it onto the submission instead.
            size_t k = indices[i] < nv ? indices[i] : nv - 1;
            // With 4 vertices already held, submitted index 2 becomes 6. The narrowing cast keeps
            // the value only while base + nv stays within kMaxVertices.
            out[i] = static_cast<uint16_t>(base + k);
        }
    } else {
        // An incomplete last triangle gets no indices: 7 vertices give 6. The seventh stays in the
        // array and still shifts the base of the next submission.
        size_t n = nv - nv % 3;
        indices_.resize(at + n);
        for (size_t i = 0; i < n; ++i) indices_[at + i] = static_cast<uint16_t>(base + i);
    }
}

void GlBatch::draw(const GlApi& gl) {
    if (indices_.empty()) return;
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    size_t vbytes = vertices_.size() * sizeof(Vertex);
    size_t ibytes = indices_.size() * sizeof(uint16_t);
    // Re-specify the store each draw (orphaning): the driver need not wait for the
    // previous draw from the same buffer.
    if (vbytes > vboCapacity_) vboCapacity_ = vbytes * 2;
    // Growing to twice the need means a slowly growing batch seldom changes the store size. The
    // capacity falls back to zero only in destroy.
    if (ibytes > iboCapacity_) iboCapacity_ = ibytes * 2;
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices_.data());
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboCapacity_), nullptr, GL_STREAM_DRAW);
    gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices_.data());

    const GLsizei stride = sizeof(Vertex);
    gl.EnableVertexAttribArray(GlProgram::kPosition);
    gl.EnableVertexAttribArray(GlProgram::kTexCoord);
    gl.EnableVertexAttribArray(GlProgram::kColor);
    gl.VertexAttribPointer(GlProgram::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, x)));
    gl.VertexAttribPointer(GlProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, u)));
    gl.VertexAttribPointer(GlProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, r)));
    // With an element buffer bound, the null pointer is byte offset 0 into it.
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    // Unbinding matters to later code that passes client memory: with a buffer bound, its pointers
    // would be taken as offsets.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    clear();
}

void GlBatch::clear() {
    vertices_.clear();
    indices_.clear();
}

}  // namespace pf
