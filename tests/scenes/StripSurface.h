#pragma once
// StripSurface: a picture cut into a grid of triangle strips that draws itself through the
// renderer's custom strip command (position + texture coordinate, no colour) — the same
// kind of drawing as the game's water surface, for the demo, render-check and benchmark
// scenes (DemoScenes).
//
// The grid has `columns` quads per row and `rows` rows; each row is one strip of
// 2 × columns + 2 vertices (32 × 16 gives 1,056 vertices). With wobble on, the inner
// vertices' texture coordinates swing a little every frame, so the strips change each frame
// as the water's do. Opacity is the node's displayed opacity. Retains its texture.
// Game thread only.

#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Node.h"

class StripSurface : public pf::Node {
public:
    // Null for a null texture.
    static StripSurface* create(pf::Texture2D* texture, int columns = 32, int rows = 16);

    void setWobble(bool on) { wobble_ = on; }
    int vertexCount() const { return static_cast<int>(rest_.size() / 4); }

    void update(float dt) override;
    void draw(pf::Renderer& renderer, const pf::AffineTransform& transform) override;
    std::string getDescriptionKind() const override { return "StripSurface"; }

private:
    StripSurface() = default;
    friend pf::CreateAccess;
    bool initWithTexture(pf::Texture2D* texture, int columns, int rows);

    pf::RefPtr<pf::Texture2D> texture_;
    int columns_ = 0, rows_ = 0;
    std::vector<float> rest_;   // x, y, u, v per vertex, node space
    std::vector<float> world_;  // the same in world space, rebuilt per draw
    std::vector<bool> edge_;
    bool wobble_ = false;
    float time_ = 0;
};
