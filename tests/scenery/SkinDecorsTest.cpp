// The skins' scenery: the edge and box layout frames on narrow and wide screens, which pieces
// each skin lays out where, and the single ripple node of every skin but the rain skin.

#include <cctype>
#include <string>
#include <vector>

#include "app/Utils.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/Scene.h"
#include "scenery/Ripple.h"
#include "scenery/SkinDecors.h"
#include "tests/harness/SceneryTestEnv.h"

namespace {

// One screen size with the frame values expected for it: left and right bound the edge frame,
// boxLeft and boxBottom are the lower left corner of the 1000 x 1624 box.
struct ScreenCase {
    const char* name;
    pf::Size visible;
    float left, right, boxLeft, boxBottom;
};

// Both frames are centred on the screen, so they overhang a smaller one by half the difference.
// For the phone, (750 - 1000) / 2 = -125, -125 + 1000 = 875 and (1334 - 1624) / 2 = -145; for the
// tablet, (1333 - 1624) / 2 = -145.5.
const ScreenCase kScreens[] = {
    {"phone 750 x 1334", pf::Size(750, 1334), -125, 875, -125, -145},
    {"tablet 1000 x 1333", pf::Size(1000, 1333), 0, 1000, 0, -145.5f},
    {"tall 1000 x 1624", pf::Size(1000, 1624), 0, 1000, 0, 0},
};

class SkinDecorsLayout : public SceneryTest, public ::testing::WithParamInterface<ScreenCase> {};

// start has to come first: current() takes no argument, and its result depends on the screen that
// start sets up.
TEST_P(SkinDecorsLayout, FramesFollowTheScreenWidth) {
    const ScreenCase& c = GetParam();
    start(0, c.visible);
    const SceneryLayout l = SceneryLayout::current();
    EXPECT_FLOAT_EQ(l.left, c.left);
    EXPECT_FLOAT_EQ(l.right, c.right);
    EXPECT_FLOAT_EQ(l.boxLeft, c.boxLeft);
    EXPECT_FLOAT_EQ(l.boxBottom, c.boxBottom);
}

// Lotus pieces mix two references: sideways they follow the edge frame, which may lie outside the
// screen, but up and down they follow the real screen, 0 to H, and not the box.
TEST_P(SkinDecorsLayout, LotusPiecesHangOnTheEdgeFrame) {
    const ScreenCase& c = GetParam();
    start(0, c.visible);
    createSkinDecors(holder_);
    run();
    const float H = c.visible.height;
    // The flags choose which side of the sprite is measured: x is its left side if leftEdge is
    // set, else its right side; y is its bottom if bottomEdge is set, else its top. For example,
    // the left side of lotus_3 is expected at -125 + 268 = 143 on the phone and at 268 on the
    // wider screens.
    struct Piece {
        const char* frame;
        bool leftEdge;
        float x;
        bool bottomEdge;
        float y;
    };
    const Piece pieces[] = {
        {"lotus_1.png", true, c.left, true, 370},       {"lotus_2.png", true, c.left, true, 0},
        {"lotus_3.png", true, c.left + 268, true, 0},   {"lotus_4.png", false, c.right, true, 0},
        {"lotus_5.png", false, c.right, true, 256},     {"lotus_main_1.png", true, c.left, false, H},
        {"lotus_main_2.png", false, c.right, false, H},
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.frame);
        pf::Sprite* s = spriteWithFrame(holder_, p.frame);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getLocalZOrder(), 10);
        EXPECT_NEAR(p.leftEdge ? getLeft(s) : getRight(s), p.x, 1e-3);
        EXPECT_NEAR(p.bottomEdge ? getBottom(s) : getTop(s), p.y, 1e-3);
    }
}

TEST_P(SkinDecorsLayout, CornerPiecesSitInTheBoxCorners) {
    const ScreenCase& c = GetParam();
    // Each skin gets a fresh environment through start and the TearDown at the end of the pass.
    // gtest calls TearDown once more after the body, so it must cope with being called twice. Skin
    // 8 is left out because it has no set of four corner pieces.
    for (int skin : {5, 6, 7, 9}) {
        SCOPED_TRACE(skin);
        start(skin, c.visible);
        createSkinDecors(holder_);
        run();
        const char* names[4][4] = {{"bamboo_1.png", "bamboo_2.png", "bamboo_3.png", "bamboo_4.png"},
                                   {"gingko_1.png", "gingko_2.png", "gingko_3.png", "gingko_4.png"},
                                   {"rain_1.png", "rain_2.png", "rain_3.png", "rain_4.png"},
                                   {"dec_1.png", "dec_2.png", "dec_3.png", "dec_4.png"}};
        // Skins 5, 6 and 7 map to rows 0, 1 and 2; skin 9 would give 4 by the same subtraction, so
        // it is sent to row 3.
        const int row = skin == 9 ? 3 : skin - 5;
        // On the phone this gives a top of -145 + 1624 = 1479 and a right side of -125 + 1000 =
        // 875, both beyond the 750 x 1334 screen.
        const float top = c.boxBottom + 1624, right = c.boxLeft + 1000;
        pf::Sprite* tl = spriteWithFrame(holder_, names[row][0]);
        pf::Sprite* tr = spriteWithFrame(holder_, names[row][1]);
        pf::Sprite* bl = spriteWithFrame(holder_, names[row][2]);
        pf::Sprite* br = spriteWithFrame(holder_, names[row][3]);
        // A failed ASSERT leaves the test body at once, so the measurements below never see a null
        // sprite.
        ASSERT_TRUE(tl && tr && bl && br);
        EXPECT_NEAR(getLeft(tl), c.boxLeft, 1e-3);
        EXPECT_NEAR(getTop(tl), top, 1e-3);
        EXPECT_NEAR(getRight(tr), right, 1e-3);
        EXPECT_NEAR(getTop(tr), top, 1e-3);
        EXPECT_NEAR(getLeft(bl), c.boxLeft, 1e-3);
        EXPECT_NEAR(getBottom(bl), c.boxBottom, 1e-3);
        EXPECT_NEAR(getRight(br), right, 1e-3);
        EXPECT_NEAR(getBottom(br), c.boxBottom, 1e-3);
        for (pf::Sprite* s : {tl, tr, bl, br}) EXPECT_EQ(s->getLocalZOrder(), 11);
        TearDown();
    }
}

// gtest accepts only letters, digits and underscores in these names, and they must be unique.
// "phone 750 x 1334" becomes "phone_750_x_1334". The cast to unsigned char matters because isalnum
// is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Screens, SkinDecorsLayout, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// What each skin lays out: its frames (all in the scenery node), its particle files with
// their z-orders, and whether it has the ripple node.
struct SkinCase {
    int skin;
    std::vector<const char*> frames;
    std::vector<std::pair<const char*, int>> particles;
    bool ripple;
};

// The table is built on the first call and then shared by reference. It covers children of the
// scenery node only, which is why the frosted band of skin 4, a child of the scene, is not listed.
const std::vector<SkinCase>& skinCases() {
    static const std::vector<SkinCase> cases = {
        {0,
         {"lotus_1.png", "lotus_2.png", "lotus_3.png", "lotus_4.png", "lotus_5.png", "lotus_main_1.png",
          "lotus_main_2.png"},
         {},
         true},
        {1,
         {"lotus_1.png", "lotus_2.png", "lotus_3.png", "lotus_4.png", "lotus_5.png", "lotus_main_1.png",
          "lotus_main_2.png"},
         {},
         true},
        {2, {"stone_1.png", "stone_2.png", "stone_3.png", "toptree.png"}, {}, true},
        {3, {"stone_1.png", "stone_2.png", "stone_3.png", "stone_4.png"}, {}, true},
        {4, {"stone_1.png", "stone_2.png", "stone_3.png", "tree.png"}, {}, true},
        {5, {"bamboo_1.png", "bamboo_2.png", "bamboo_3.png", "bamboo_4.png"}, {}, true},
        {6,
         {"gingko_1.png", "gingko_2.png", "gingko_3.png", "gingko_4.png"},
         {{"res/gingko_fall.plist", 11}},
         true},
        {7,
         {"rain_1.png", "rain_2.png", "rain_3.png", "rain_4.png"},
         {{"res/rain_fall.plist", 11}, {"res/rain_round.plist", 9}},
         false},
        {8, {"dec_1.png", "dec_2.png", "dec_3.png"}, {{"res/lumo_summer.plist", 11}}, true},
        {9, {"dec_1.png", "dec_2.png", "dec_3.png", "dec_4.png"}, {{"res/flower_palace.plist", 11}}, true},
    };
    return cases;
}

using SkinDecorsContent = SceneryTest;

TEST_F(SkinDecorsContent, EverySkinLaysOutItsPiecesParticlesAndRipple) {
    for (const SkinCase& c : skinCases()) {
        SCOPED_TRACE("skin " + std::to_string(c.skin));
        start(c.skin);
        createSkinDecors(holder_);
        run();
        // This proves presence only. A second copy of a piece would pass here and is caught by the
        // total child count at the end of the pass.
        for (const char* f : c.frames) EXPECT_NE(spriteWithFrame(holder_, f), nullptr) << f;
        int ripples = 0, particles = 0;
        for (pf::Node* child : holder_->getChildren()) {
            if (dynamic_cast<Ripple*>(child)) {
                ++ripples;
                EXPECT_EQ(child->getLocalZOrder(), 9);
            }
            if (auto* ps = dynamic_cast<pf::ParticleSystem*>(child)) {
                ++particles;
                bool listed = false;
                // File and z-order must match in the same entry: for skin 7, rain_fall at z 9
                // fails although 9 is a valid order for rain_round.
                for (const auto& p : c.particles)
                    if (ps->getFile() == p.first && child->getLocalZOrder() == p.second) listed = true;
                EXPECT_TRUE(listed) << ps->getFile() << " at z " << child->getLocalZOrder();
            }
        }
        EXPECT_EQ(ripples, c.ripple ? 1 : 0);
        EXPECT_EQ(particles, static_cast<int>(c.particles.size()));
        // Nothing else: every child is one of the listed pieces, particles or the ripple.
        EXPECT_EQ(holder_->getChildrenCount(), c.frames.size() + c.particles.size() + (c.ripple ? 1 : 0));
        TearDown();
    }
}

TEST_F(SkinDecorsContent, StonesAndTreesOfTheAutumnAndWinterSkins) {
    start(4);
    createSkinDecors(holder_);
    run();
    pf::Sprite* tree = spriteWithFrame(holder_, "tree.png");
    ASSERT_NE(tree, nullptr);
    // With the anchor at the top, the y position checked below is the tree's top edge, so 1334
    // hangs it from the top of the screen.
    EXPECT_FLOAT_EQ(tree->getAnchorPoint().y, 1);
    EXPECT_FLOAT_EQ(tree->getPositionX(), 375 + 150);
    EXPECT_FLOAT_EQ(tree->getPositionY(), 1334);
    EXPECT_NEAR(getLeft(spriteWithFrame(holder_, "stone_1.png")), -125, 1e-3);
    EXPECT_NEAR(getRight(spriteWithFrame(holder_, "stone_3.png")), 875, 1e-3);
    // The frosted band lies in the scene beside the scenery node, across the whole width.
    pf::Scale9Sprite* band = nullptr;
    // Only direct children of the scene are searched, so a band placed inside the scenery node
    // would not be found and the ASSERT below would fail.
    for (pf::Node* child : scene_->getChildren())
        if (auto* s = dynamic_cast<pf::Scale9Sprite*>(child)) band = s;
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->getLocalZOrder(), 10);
    // Unlike the stones, which reach out to -125 and 875, the band spans just the visible width, 0
    // to 750.
    EXPECT_FLOAT_EQ(band->getContentSize().width, 750);
    EXPECT_FLOAT_EQ(band->getContentSize().height, 342);
    EXPECT_NEAR(getLeft(band), 0, 1e-3);
    EXPECT_NEAR(getBottom(band), 0, 1e-3);
    // The stretchable middle is a single column as tall as the band, so widening the band
    // stretches that column alone and keeps both side parts unscaled.
    EXPECT_EQ(band->getCapInsets(), pf::Rect(1, 0, 1, 342));
}

// The stone hangs on the edge frame: its right side is 125 points past the 750 wide screen, but
// its top meets the screen's top at 1334, not the box top at 1479.
TEST_F(SkinDecorsContent, ThirdSkinHasItsFourthStoneTopRight) {
    start(3);
    createSkinDecors(holder_);
    run();
    pf::Sprite* s = spriteWithFrame(holder_, "stone_4.png");
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(getRight(s), 875, 1e-3);
    EXPECT_NEAR(getTop(s), 1334, 1e-3);
}

TEST_F(SkinDecorsContent, SummerCrestIsCentredOnTheBoxTop) {
    // At this size the box coincides with the screen, with its corner at 0, 0, so its middle is x
    // = 500 and its top is y = 1624.
    start(8, pf::Size(1000, 1624));
    createSkinDecors(holder_);
    run();
    pf::Sprite* s = spriteWithFrame(holder_, "dec_1.png");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->getPositionX(), 500);
    EXPECT_NEAR(getTop(s), 1624, 1e-3);
}

TEST_F(SkinDecorsContent, NullParentAndUnknownSkinAreHarmless) {
    start(0);
    // There is nothing to compare after these two calls; the test passes this point if both return
    // without crashing.
    createSkinDecors(nullptr);
    createSkinGameEffect(nullptr);
    // A stored index outside the catalogue shows skin 0, as the catalogue does.
    TearDown();
    // The stored index is read from a new environment, so the first one is torn down before start
    // runs again. Finding lotus_1.png shows the fallback, since only skins 0 and 1 list that
    // frame.
    start(42);
    createSkinDecors(holder_);
    run();
    EXPECT_NE(spriteWithFrame(holder_, "lotus_1.png"), nullptr);
}

}  // namespace
