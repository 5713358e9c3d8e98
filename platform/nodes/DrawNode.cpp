/*
 * Reduces every shape to filled triangles in node space and draws them later in batches. Lines
 * become quads, discs become fans, and all of them end in addTriangle, which appends to
 * triangles_. draw leaves that list as it is and writes transformed, tinted copies to scratch_, so
 * the same shapes serve each frame until clear.
 */
#include "platform/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"

namespace pf {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr unsigned int kRoundSegments = 16;
// Highest multiple of three up to 65535, which is 65535 itself. Indices then end at 65534 and fit
// uint16_t, and no triangle is split between two submissions.
constexpr size_t kMaxVerticesPerSubmission = 65535 / 3 * 3;

// Values outside 0..1 are clamped before scaling; 0.5 gives 127.5, which rounds to 128.
uint8_t toByte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
// Multiplies two bytes as fractions of 255, rounded to nearest. 255 leaves the other value
// unchanged; 128 by 128 gives (16384 + 127) / 255 = 64.
uint8_t mul(uint8_t a, uint8_t b) {
    return uint8_t((unsigned(a) * unsigned(b) + 127) / 255);
}

}  // namespace

DrawNode* DrawNode::create(float defaultLineWidth) {
    DrawNode* node = pf::create<DrawNode>();
    if (node) node->setLineWidth(defaultLineWidth);
    return node;
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    uint8_t r = toByte(color.r), g = toByte(color.g), bl = toByte(color.b), al = toByte(color.a);
    for (const Vec2* p : {&a, &b, &c}) triangles_.push_back(Vertex{p->x, p->y, 0, 0, r, g, bl, al});
}

// The corners must go round the outline in order, since the quad is split along the diagonal from
// a to c.
void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::addThickLine(const Vec2& from, const Vec2& to, float width, const Color4F& color) {
    Vec2 dir = (to - from).getNormalized();
    if (dir.isZero() || width <= 0) return;
    // n is perpendicular to the line and half its width long. From (0,0) to (10,0) with width 2, n
    // is (0,1) and the corners are (0,1), (0,-1), (10,-1) and (10,1).
    Vec2 n(-dir.y * width / 2, dir.x * width / 2);
    addQuad(from + n, from - n, to - n, to + n, color);
}

// Builds one triangle per segment around the centre, so 16 segments add 48 vertices. angle shifts
// where the rim points start; it does not turn the axes of an ellipse.
void DrawNode::addDisc(const Vec2& center, float rx, float ry, float angle, unsigned int segments,
                       const Color4F& color) {
    if (segments < 3) segments = 3;
    const float step = 2 * kPi / float(segments);
    Vec2 prev = center + Vec2(std::cos(angle) * rx, std::sin(angle) * ry);
    for (unsigned int i = 1; i <= segments; ++i) {
        float a = angle + step * float(i);
        Vec2 p = center + Vec2(std::cos(a) * rx, std::sin(a) * ry);
        addTriangle(center, prev, p, color);
        prev = p;
    }
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    if (radius > 0) addDisc(pos, radius, radius, 0, kRoundSegments, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    // If both ends coincide the line adds nothing, but the discs still leave a dot.
    addThickLine(from, to, radius * 2, color);
    addDisc(from, radius, radius, 0, kRoundSegments, color);
    addDisc(to, radius, radius, 0, kRoundSegments, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    addThickLine(from, to, lineWidth_, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 pts[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPoly(pts, 4, true, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addQuad(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawPoly(const Vec2* vertices, size_t count, bool closed, const Color4F& color) {
    if (vertices == nullptr || count < 2) return;
    for (size_t i = 0; i + 1 < count; ++i) addThickLine(vertices[i], vertices[i + 1], lineWidth_, color);
    // With two points the closing edge would only repeat the first line.
    if (closed && count > 2) addThickLine(vertices[count - 1], vertices[0], lineWidth_, color);
}

void DrawNode::drawSolidPoly(const Vec2* vertices, size_t count, const Color4F& color) {
    if (vertices == nullptr || count < 3) return;
    // Gives count - 2 triangles: five vertices make (0,1,2), (0,2,3) and (0,3,4).
    for (size_t i = 1; i + 1 < count; ++i) addTriangle(vertices[0], vertices[i], vertices[i + 1], color);
}

void DrawNode::drawPolygon(const Vec2* vertices, size_t count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // The fill goes in first so that the border lies on top of it.
    drawSolidPoly(vertices, count, fillColor);
    if (vertices == nullptr || count < 2 || borderWidth <= 0) return;
    for (size_t i = 0; i < count; ++i) {
        const Vec2& a = vertices[i];
        // The modulo joins the last vertex back to the first.
        const Vec2& b = vertices[(i + 1) % count];
        addThickLine(a, b, borderWidth, borderColor);
        // Square joins: a small disc at each corner closes the gaps between edges.
        addDisc(a, borderWidth / 2, borderWidth / 2, 0, 8, borderColor);
    }
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    addTriangle(p1, p2, p3, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, const Color4F& color) {
    if (segments < 3) segments = 3;
    const float step = 2 * kPi / float(segments);
    std::vector<Vec2> pts;
    for (unsigned int i = 0; i < segments; ++i) {
        float a = angle + step * float(i);
        pts.push_back(center + Vec2(std::cos(a) * radius, std::sin(a) * radius));
    }
    // The first point is not repeated in pts; the closed flag adds the last edge. At least three
    // segments are used, so pts[0] below exists.
    drawPoly(pts.data(), pts.size(), true, color);
    if (drawLineToCenter) addThickLine(center, pts[0], lineWidth_, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1, 1, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               float scaleX, float scaleY, const Color4F& color) {
    if (radius > 0) addDisc(center, radius * scaleX, radius * scaleY, angle, segments, color);
}

void DrawNode::clear() {
    triangles_.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    if (triangles_.empty()) return;
    const Color3B c = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    // 70002 vertices, for example, go out as 65535 and then 4467. Both buffers are members, so
    // their capacity is reused from frame to frame.
    for (size_t first = 0; first < triangles_.size(); first += kMaxVerticesPerSubmission) {
        size_t n = std::min(kMaxVerticesPerSubmission, triangles_.size() - first);
        scratch_.resize(n);
        indices_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Vertex& src = triangles_[first + i];
            Vertex& dst = scratch_[i];
            transform.apply(src.x, src.y, dst.x, dst.y);
            dst.u = dst.v = 0;
            dst.r = mul(src.r, c.r);
            dst.g = mul(src.g, c.g);
            dst.b = mul(src.b, c.b);
            dst.a = mul(src.a, opacity);
            // Triangles share no vertices, so the indices simply count up, starting at 0 again in
            // each batch.
            indices_[i] = uint16_t(i);
        }
        // The next batch overwrites these arrays, so their contents hold only until then.
        renderer.drawTriangles(nullptr, scratch_.data(), n, indices_.data(), n, blend_);
    }
}

}  // namespace pf
