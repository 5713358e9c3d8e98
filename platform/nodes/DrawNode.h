#pragma once
// DrawNode: a node that draws solid shapes it was given — segments with round ends, lines of
// a set width, polygons (filled, with or without border), circles, rectangles, dots.
//
// Shapes accumulate in node space until clear(); each is turned into triangles when drawn
// into the node (so drawing every frame costs only the transform). Colours are straight-alpha
// Color4F and are multiplied by the node's displayed colour and opacity. Polygons are filled
// as a fan from their first vertex (convex shapes, as the game uses). The line width applies
// to drawLine, drawRect, drawPoly and drawCircle. Game thread only.

#include <cstdint>
#include <vector>

#include "platform/render/BlendMode.h"
#include "platform/render/Vertex.h"
#include "platform/scene/Node.h"

namespace pf {

class DrawNode : public Node {
public:
    static DrawNode* create(float defaultLineWidth = 1.0f);

    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    // A thick segment with round ends of the given radius (half its width).
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPoly(const Vec2* vertices, size_t count, bool closed, const Color4F& color);
    void drawSolidPoly(const Vec2* vertices, size_t count, const Color4F& color);
    // Filled polygon with a border of borderWidth (centred on the edges) in borderColor.
    void drawPolygon(const Vec2* vertices, size_t count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                    bool drawLineToCenter, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                         const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void clear();

    void setLineWidth(float width) { lineWidth_ = width > 0 ? width : 0; }
    float getLineWidth() const { return lineWidth_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }

    // Triangles in node space, three vertices each (for tests).
    const std::vector<Vertex>& getTriangles() const { return triangles_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getDescriptionKind() const override { return "DrawNode"; }

protected:
    DrawNode() = default;
    friend CreateAccess;

private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);
    void addThickLine(const Vec2& from, const Vec2& to, float width, const Color4F& color);
    void addDisc(const Vec2& center, float rx, float ry, float angle, unsigned int segments,
                 const Color4F& color);

    std::vector<Vertex> triangles_;
    mutable std::vector<Vertex> scratch_;
    mutable std::vector<uint16_t> indices_;
    float lineWidth_ = 1;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace pf
