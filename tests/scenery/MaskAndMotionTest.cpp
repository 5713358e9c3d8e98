// The bobbing motion and the round mask.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/DrawNode.h"
#include "platform/scene/Scene.h"
#include "scenery/MaskAndMotion.h"
#include "tests/harness/SceneryTestEnv.h"

namespace {

using MaskAndMotionTest = SceneryTest;

// The duration passed to flutter is that of one leg, so a full swing takes 3 seconds. Sampling
// every 1.5 seconds hits the turning points, and three rounds show that the motion repeats.
TEST_F(MaskAndMotionTest, FlutterSwingsDownAndBackForever) {
    start(0);
    pf::Node* box = pf::Node::create();
    box->setPosition(100, 200);
    holder_->addChild(box);
    run();
    flutter(box, pf::Vec2(0, 15), 1.5f);
    const float expected[] = {185, 200, 185, 200, 185, 200};
    for (float y : expected) {
        advance(1.5f);
        EXPECT_NEAR(box->getPositionY(), y, 1e-3);
        EXPECT_NEAR(box->getPositionX(), 100, 1e-3);
    }
    // Half of a downward leg from 200 covers half of the 15 units: 200 - 7.5 = 192.5.
    advance(0.75f);
    EXPECT_NEAR(box->getPositionY(), 192.5f, 1e-3);  // linear halfway
    flutter(nullptr, pf::Vec2(0, 15), 1.5f);         // harmless
}

TEST_F(MaskAndMotionTest, RoundMaskIsADiscOfTwiceTheRadiusSegments) {
    start(0);
    pf::ClippingNode* clip = createRoundedMaskNode(26);
    ASSERT_NE(clip, nullptr);
    auto* disc = dynamic_cast<pf::DrawNode*>(clip->getStencil());
    ASSERT_NE(disc, nullptr);
    EXPECT_FLOAT_EQ(disc->getLineWidth(), 2);
    const auto& tris = disc->getTriangles();
    // Without this check an empty list would let the loop over the vertices pass with nothing
    // tested.
    ASSERT_FALSE(tris.empty());
    // Every vertex lies in the square (0, 0)..(52, 52), none outside the circle; the rim has
    // 52 distinct points, the first at angle 0.
    int rim = 0;
    bool angleZero = false;
    for (const pf::Vertex& v : tris) {
        EXPECT_GE(v.x, -1e-3);
        EXPECT_LE(v.x, 52 + 1e-3);
        EXPECT_GE(v.y, -1e-3);
        EXPECT_LE(v.y, 52 + 1e-3);
        // The disc's centre is (26, 26), not the origin, so its leftmost and lowest points touch
        // the axes.
        const float d = std::hypot(v.x - 26, v.y - 26);
        EXPECT_LE(d, 26 + 1e-3);
        EXPECT_EQ(v.r, 255);
        EXPECT_EQ(v.a, 255);
        // Angle 0 points right from the centre: (26 + 26, 26).
        if (std::fabs(v.x - 52) < 1e-3 && std::fabs(v.y - 26) < 1e-3) angleZero = true;
    }
    // Triangles share corners, so the same rim point turns up several times. Rounding to
    // hundredths makes the copies equal; neighbouring rim points lie about 3.1 apart, so distinct
    // ones do not merge.
    std::vector<std::pair<int, int>> rimPoints;
    for (const pf::Vertex& v : tris)
        if (std::fabs(std::hypot(v.x - 26, v.y - 26) - 26) < 1e-2)
            rimPoints.emplace_back(static_cast<int>(std::lround(v.x * 100)),
                                   static_cast<int>(std::lround(v.y * 100)));
    // std::unique drops only adjacent duplicates, hence the sort. What remains should be 2 * 26 =
    // 52 points.
    std::sort(rimPoints.begin(), rimPoints.end());
    rim = static_cast<int>(std::unique(rimPoints.begin(), rimPoints.end()) - rimPoints.begin());
    EXPECT_EQ(rim, 52);
    EXPECT_TRUE(angleZero);
}

}  // namespace
