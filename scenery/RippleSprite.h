#pragma once
// RippleSprite: a picture drawn as a water surface that ripples where the player touches it.
//
// The picture is cut into a grid of quadCountX x quadCountY quads (32 x 16). Each row is one
// triangle strip of verticesPrStrip = 2 x quadCountX + 2 vertices alternating the row's lower
// and upper edge, so neighbouring rows repeat their shared line; buffSize counts the vertices
// of all strips. While ripples live, every frame pushes the texture coordinates of the inner
// vertices away from (or towards) each ripple's centre by a circular wave that spreads from the
// centre at radius / lifespan points per second and fades out over its life; vertices on the
// border of the grid never move, so the picture's outline stays still. Displaced coordinates
// are clamped to the picture (0..maxS, 0..maxT).
//
// Ripples are kept oldest first, at most kMaxRipples; further addRipple calls are dropped
// until one dies. Each ripple's pass works on the coordinates already displaced by the older
// ones. A ripple's front radius is computed from its age before the frame's dt is added, so
// it is 0 after its first update and starts spreading from the second.
//
// Drawing: one textured strip per row through Renderer::drawTexturedStrip (position and
// texture coordinate per vertex, no colour), at the node's displayed opacity. Rest coordinates
// are drawn while no ripple lives. While covers (getCovers: sprites drawn over the water) hide
// part of it and the surface is drawn without turning, it is drawn instead as one submission
// of triangles of the same texture, white at the same opacity, that leaves the hidden parts
// out and shows at every point what the strips show there: at rest (no ripple, the grid as
// tesselated) the whole picture as one quad cut around the hiding rectangles
// (TexturedQuads::submitWithout), since the rest coordinates are one affine map; while
// ripples live, the grid's cells, a cell partly hidden cut along the rectangles' edges and its
// diagonal, each piece taking the coordinates of its cell's triangle at its corners. The cut
// is kept row by row: a frame cuts again only the rows whose hiding rectangles changed.
//
// Geometry: the content size is the texture's size in points; the anchor is the lower-left
// corner (a plain node's). Ripple centres and grid positions are in the node's own space.
//
// Ownership: the surface retains its texture while it holds it; it owns its arrays and its
// ripples. The grid arrays are allocated only by tesselate(); a frame allocates nothing
// unless a cut grows past what the kept one held.
// Created autoreleased by create(); owned by the scene graph once added. Game thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/base/Vec2.h"
#include "platform/nodes/CoverList.h"
#include "platform/nodes/TexturedQuads.h"
#include "platform/render/Vertex.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Node.h"

// The shape of a ripple's wave. Values outside the list behave as DampedWave.
enum RippleType : int {
    Pulse = 0,       // every vertex inside the front moves in phase
    Wave = 1,        // a wave train behind the front
    DampedWave = 2,  // full amplitude within one wavelength behind the front, falling behind it
};

// One live ripple; created by RippleSprite::addRipple, owned by its list.
struct RippleData {
    RippleType rippleType = DampedWave;
    pf::Vec2 center;             // centre in the surface's own space, points
    pf::Vec2 centerCoordinate;   // the centre as a texture coordinate
    float radius = 600.0f;       // front radius reached at the end of the life, points
    float strength = 1.0f;       // amplitude factor
    float runningTime = 0.0f;    // seconds lived
    float currentRadius = 0.0f;  // radius of the wave front, points
    float rippleCycle = 0.25f;   // period of one wave, seconds
    float lifespan = 1.8f;       // life, seconds
};

class RippleSprite : public pf::Node {
public:
    static constexpr int kMaxRipples = 10;

    // A surface of the picture file (loaded through the texture cache); null when the picture
    // cannot be had. Autoreleased.
    static RippleSprite* create(const std::string& file);
    // The same from a loaded texture; null for a null texture.
    static RippleSprite* create(pf::Texture2D* texture);

    ~RippleSprite() override;

    // False for a null texture. Otherwise holds the texture, sets the grid to 32 x 16,
    // tesselates, schedules the per-frame update and takes the texture's size.
    bool initWithTexture(pf::Texture2D* texture);

    // Rebuilds the four grid arrays from the quad counts and the texture.
    void tesselate();

    // Starts a ripple at position (the surface's own space) with the given wave shape and
    // amplitude; does nothing when kMaxRipples ripples already live.
    void addRipple(const pf::Vec2& position, RippleType type, float strength);
    // Deletes every live ripple (the rest coordinates are drawn again).
    void clearRipples();

    // Advances the ripples by dt seconds and recomputes the displaced coordinates.
    void update(float dt) override;
    void draw(pf::Renderer& renderer, const pf::AffineTransform& transform) override;

    // The sprites drawn over the surface whose opaque parts it leaves out (see Drawing).
    pf::CoverList& getCovers() { return covers_; }

    // --- grid and state; setters store the value only (no re-tesselation) ---
    pf::Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(pf::Texture2D* texture) { texture_ = texture; }
    int getQuadCountX() const { return quadCountX_; }
    void setQuadCountX(int n) { quadCountX_ = n; }
    int getQuadCountY() const { return quadCountY_; }
    void setQuadCountY(int n) { quadCountY_ = n; }
    int getVerticesPrStrip() const { return verticesPrStrip_; }
    void setVerticesPrStrip(int n) {
        verticesPrStrip_ = n;
        cutValid_ = false;
    }
    int getBuffSize() const { return buffSize_; }
    void setBuffSize(int n) {
        buffSize_ = n;
        cutValid_ = false;
    }

    // Rest positions of the vertices (points, own space), rest texture coordinates, and the
    // displaced texture coordinates of the last update with live ripples.
    const std::vector<pf::Vec2>& getVertice() const { return vertice_; }
    void setVertice(const std::vector<pf::Vec2>& v) {
        vertice_ = v;
        restGrid_ = false;
        cutValid_ = false;
    }
    const std::vector<pf::Vec2>& getTextureCoordinate() const { return textureCoordinate_; }
    void setTextureCoordinate(const std::vector<pf::Vec2>& v) {
        textureCoordinate_ = v;
        restGrid_ = false;
    }
    const std::vector<pf::Vec2>& getRippleCoordinate() const { return rippleCoordinate_; }
    void setRippleCoordinate(const std::vector<pf::Vec2>& v) { rippleCoordinate_ = v; }
    // Non-zero for vertices on the border of the grid (they never move).
    const std::vector<uint8_t>& getEdgeVertice() const { return edgeVertice_; }
    // Live ripples, oldest first.
    const std::vector<RippleData>& getRippleList() const { return rippleList_; }

    std::string getDescriptionKind() const override { return "RippleSprite"; }
    // Adds "file" (the texture's path) and "ripples" (how many live).
    void addDescriptionFields(Json::Value& fields) const override;

protected:
    RippleSprite() = default;
    friend pf::CreateAccess;

private:
    // Displaces rippleCoordinate_ by one ripple's wave (vertex pass of one ripple).
    void applyRipple(const RippleData& ripple);
    // Draws the grid less the hidden rectangles (own space) as triangles; false (nothing
    // drawn) when that needs more vertices than 16-bit indices reach.
    bool drawCut(pf::Renderer& renderer, const pf::AffineTransform& transform,
                 const std::vector<pf::Vec2>& coords, uint8_t alpha);
    struct CutRow;
    // Cuts the first n vertices' cells by hidden_ (the rows whose rectangles changed) and
    // fills cutIndices_ and cutPoints_.
    void cutGeometry(size_t n, size_t strip);
    // Cuts one row's cells by its rectangles.
    void cutRow(size_t first, size_t strip, CutRow& row);
    // Adds to the row the pieces of cell `cell` outside the rectangles of meeting_.
    void cutCell(size_t cell, CutRow& row);

    pf::RefPtr<pf::Texture2D> texture_;
    int quadCountX_ = 0;
    int quadCountY_ = 0;
    int verticesPrStrip_ = 0;
    int buffSize_ = 0;
    std::vector<pf::Vec2> vertice_;
    std::vector<pf::Vec2> textureCoordinate_;
    std::vector<pf::Vec2> rippleCoordinate_;
    std::vector<uint8_t> edgeVertice_;
    std::vector<RippleData> rippleList_;
    // x, y, u, v per vertex in world space: scratch of draw, sized by tesselate.
    std::vector<float> drawBuffer_;
    pf::CoverList covers_;
    // The picture at rest as one quad, and whether the grid still holds tesselate's rest
    // positions and coordinates (the setters may replace them).
    pf::TexturedQuads restQuad_;
    bool restGrid_ = false;
    // The cut drawing: the hidden rectangles of this frame, and the cut of the last change of
    // them (the grid's triangles kept, and the pieces' corners with the cell and triangle
    // whose coordinates they take), kept while the rectangles and the grid stay the same.
    struct CutPoint {
        pf::Vec2 position;
        size_t cell;
        bool upper;  // in the cell's upper-right triangle, not its lower-left one
    };
    // One row of cells as last cut: by which rectangles, its triangles (grid vertices, or its
    // own pieces' corners from kPieceIndex on) and those corners.
    struct CutRow {
        bool valid = false;
        std::vector<pf::Rect> by;
        std::vector<uint32_t> indices;
        std::vector<CutPoint> points;
    };
    std::vector<pf::Rect> hidden_;
    std::vector<CutRow> rows_;
    std::vector<CutPoint> cutPoints_;  // the rows' pieces put together, and their triangles
    std::vector<uint16_t> cutIndices_;
    bool cutValid_ = false;  // rows_ fit the grid (its size and positions)
    bool cutTooLarge_ = false;
    std::vector<pf::Vertex> cutVertices_;
    // Scratch of cutGeometry.
    std::vector<pf::Rect> rowRects_;
    std::vector<const pf::Rect*> meeting_;
    std::vector<float> cellXs_, cellYs_;
};
