/*
 * Builds a skin's scenery by placing sprites, particle systems and a ripple under one node.
 * createSkinDecors picks a branch by skin index, and its builders compute positions in
 * visible-area coordinates; place() and addParticles() add the visible origin, while the tree and
 * the bottom band set their positions themselves. coverBehindScenery later reads the finished
 * children back and records which sprites hide which, so it has to run after the scenery is
 * filled. The play scene's falling particles and its effect factory are set up separately, from
 * the same skin index.
 */
#include "scenery/SkinDecors.h"

#include <algorithm>
#include <string>

#include "app/Utils.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/nodes/CoverList.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "scenery/NightSkinEffect.h"
#include "scenery/Ripple.h"
#include "shop/SkinManager.h"

namespace {

constexpr float kEdgeOverhang = 125;  // edge pieces hang past narrow screens by this much
constexpr float kWideScreen = 1000;
// Within one parent the ripple and rain rings (9) lie under the edge pieces (10), and corner
// pieces and falling particles (11) lie on top. Corners and particles share 11, so the corners are
// placed first to keep the particles in front.
constexpr int kDecorZ = 10;
constexpr int kCornerZ = 11;
constexpr int kRippleZ = 9;
// Counts among the children of the play scene's layer, not of the scenery node, so its being equal
// to kCornerZ ties the two to nothing.
constexpr int kGameEffectZ = 11;

// Which side of a sprite a coordinate names.
enum class Side { Low, Centre, High };  // left/bottom edge, centre, right/top edge

pf::Vec2 origin() {
    return pf::Director::getInstance()->getVisibleOrigin();
}

// A sprite of frame `name` added to parent at z with the given side at (x, y) (visible-area
// coordinates). Null (logged by the cache) when the sheet has no such frame.
pf::Sprite* place(pf::Node* parent, const char* name, int z, float x, Side sx, float y, Side sy) {
    pf::Sprite* s = pf::Sprite::createWithSpriteFrameName(name);
    if (s == nullptr) return nullptr;
    const pf::Size size = s->getContentSize();
    // The position set below is the sprite's centre, so a named edge has to be moved by half the
    // sprite's size. A sprite 200 wide with its Low side at x = -125 gets its centre at -25; with
    // its High side at 875 it gets 775.
    const auto shift = [](Side side, float extent) {
        return side == Side::Low ? extent / 2 : side == Side::High ? -extent / 2 : 0.0f;
    };
    const pf::Vec2 o = origin();
    s->setPosition(o.x + x + shift(sx, size.width), o.y + y + shift(sy, size.height));
    parent->addChild(s, z);
    return s;
}

// The node particle systems and the ripple go to. Our platform has no batch node that could
// refuse them, so it is always `parent` itself.
pf::Node* holderOf(pf::Node* parent) {
    return parent;
}

// Adds the visible origin to `at` itself, so callers pass visible-area coordinates; one that
// starts from getCenter() must first subtract origin().
void addParticles(pf::Node* holder, const char* file, pf::Vec2 at, int z) {
    pf::ParticleSystem* ps = pf::ParticleSystem::create(file);
    if (ps == nullptr) return;  // logged by the particle system
    ps->setPosition(origin() + at);
    holder->addChild(ps, z);
}

// The four corner pieces of the box layout, in the order top-left, top-right, bottom-left,
// bottom-right.
void placeCorners(pf::Node* parent, const char* const names[4]) {
    // Reads exactly four names: the 4 in the parameter is not enforced, since an array parameter
    // is a pointer.
    const SceneryLayout l = SceneryLayout::current();
    const float top = l.boxBottom + SceneryLayout::kBoxHeight;
    const float right = l.boxLeft + SceneryLayout::kBoxWidth;
    place(parent, names[0], kCornerZ, l.boxLeft, Side::Low, top, Side::High);
    place(parent, names[1], kCornerZ, right, Side::High, top, Side::High);
    place(parent, names[2], kCornerZ, l.boxLeft, Side::Low, l.boxBottom, Side::Low);
    place(parent, names[3], kCornerZ, right, Side::High, l.boxBottom, Side::Low);
}

// Stones 1-3 of skins 2, 3 and 4: top-left, bottom-left, bottom-right.
void placeThreeStones(pf::Node* parent) {
    const SceneryLayout l = SceneryLayout::current();
    const float h = getVisibleHeight();
    place(parent, "stone_1.png", kDecorZ, l.left, Side::Low, h, Side::High);
    place(parent, "stone_2.png", kDecorZ, l.left, Side::Low, 0, Side::Low);
    place(parent, "stone_3.png", kDecorZ, l.right, Side::High, 0, Side::Low);
}

// A tree hanging from the top edge, 150 right of the centre.
void placeTopTree(pf::Node* parent, const char* name) {
    pf::Sprite* s = pf::Sprite::createWithSpriteFrameName(name);
    if (s == nullptr) return;
    // Anchored at its top middle, the tree hangs down from the top edge whatever its height, which
    // is why it does not go through place().
    s->setAnchorPoint(pf::Vec2(0.5f, 1));
    // getCenter() already contains the visible origin, so the origin is added to the height alone.
    s->setPosition(getCenter().x + 150, origin().y + getVisibleHeight());
    parent->addChild(s, kDecorZ);
}

// The winter skin's frosted band along the bottom of the screen, beside the scenery node.
void placeMenuMask(pf::Node* parent) {
    // The scenery node must already be attached to its screen here. The band then becomes its
    // sibling, so it is not among the children that coverBehindScenery walks.
    pf::Node* scene = parent->getParent();
    if (scene == nullptr) {
        pf::log("createSkinDecors: the scenery node has no parent; the bottom band goes into it");
        scene = parent;
    }
    // The 342 here, in the content size and in the halved y position is the same height; change
    // them together, or the band no longer sits on the bottom edge.
    pf::Scale9Sprite* band =
        pf::Scale9Sprite::createWithSpriteFrameName("menu_mask.png", pf::Rect(1, 0, 1, 342));
    if (band == nullptr) return;
    const float w = getVisibleWidth();
    band->setContentSize(pf::Size(w, 342));
    band->setPosition(origin() + pf::Vec2(w / 2, 342.0f / 2));
    scene->addChild(band, kDecorZ);
}

}  // namespace

std::vector<pf::Sprite*> spritesInDrawingOrder(const pf::Node* node) {
    // Works on a copy, so sorting leaves the node's own child list alone; a null node gives an
    // empty result.
    std::vector<pf::Node*> children(node ? node->getChildren() : std::vector<pf::Node*>());
    // The sort must be stable: pieces often share a z (all four corners have 11), and swapping
    // equals would make a sprite count as covered by one drawn beneath it.
    std::stable_sort(children.begin(), children.end(), [](const pf::Node* a, const pf::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    std::vector<pf::Sprite*> sprites;
    for (pf::Node* child : children)
        if (auto* sprite = dynamic_cast<pf::Sprite*>(child)) sprites.push_back(sprite);
    return sprites;
}

// For sprites A, B, C the background gets all three, A gets B and C, B gets C, and C gets none.
// Entries are only added here, never cleared, so call it once for a given set.
void coverInDrawingOrder(const std::vector<pf::Sprite*>& order, pf::CoverList* background) {
    for (size_t i = 0; i < order.size(); ++i) {
        if (background) background->add(order[i]);
        for (size_t j = i + 1; j < order.size(); ++j) order[i]->getCovers().add(order[j]);
    }
}

void coverBehindScenery(const pf::Node* decors, pf::CoverList* background) {
    coverInDrawingOrder(spritesInDrawingOrder(decors), background);
}

SceneryLayout SceneryLayout::current() {
    const float w = getVisibleWidth();
    const float h = getVisibleHeight();
    SceneryLayout l;
    // The frame jumps at the threshold: a width of 999 gives -125 to 1124, while 1000 gives 0 to
    // 1000.
    if (w < kWideScreen) {
        l.left = -kEdgeOverhang;
        l.right = w + kEdgeOverhang;
    } else {
        l.left = 0;
        l.right = w;
    }
    // Both offsets go negative when the screen is smaller than the box. At 750 x 1334 they are
    // -125 and -145, so the box's top lies at 1479 and the corner pieces hang off the screen.
    l.boxLeft = (w - kBoxWidth) / 2;
    l.boxBottom = (h - kBoxHeight) / 2;
    return l;
}

void createLotus(pf::Node* parent) {
    if (parent == nullptr) return;
    const SceneryLayout l = SceneryLayout::current();
    const float h = getVisibleHeight();
    // These pieces share one z, so the order of the calls decides which overlaps which; the two
    // main pieces come last and lie in front.
    place(parent, "lotus_1.png", kDecorZ, l.left, Side::Low, 370, Side::Low);
    place(parent, "lotus_2.png", kDecorZ, l.left, Side::Low, 0, Side::Low);
    place(parent, "lotus_3.png", kDecorZ, l.left + 268, Side::Low, 0, Side::Low);
    place(parent, "lotus_4.png", kDecorZ, l.right, Side::High, 0, Side::Low);
    place(parent, "lotus_5.png", kDecorZ, l.right, Side::High, 256, Side::Low);
    place(parent, "lotus_main_1.png", kDecorZ, l.left, Side::Low, h, Side::High);
    place(parent, "lotus_main_2.png", kDecorZ, l.right, Side::High, h, Side::High);
}

void createStones(pf::Node* parent) {
    if (parent == nullptr) return;
    placeThreeStones(parent);
    placeTopTree(parent, "toptree.png");
}

void createPalaceDecors(pf::Node* parent) {
    if (parent == nullptr) return;
    static const char* const kPalace[4] = {"dec_1.png", "dec_2.png", "dec_3.png", "dec_4.png"};
    placeCorners(parent, kPalace);
    addParticles(holderOf(parent), "res/flower_palace.plist",
                 pf::Vec2(getVisibleWidth() / 2, getVisibleHeight()), kCornerZ);
}

void createSkinDecors(pf::Node* parent) {
    if (parent == nullptr) return;
    int skin = SkinManager::getInstance()->getSkinIndex();
    // An index outside the catalogue shows skin 0, as SkinManager::getSkin() does.
    if (skin < 0 || skin >= SkinManager::kNumOfSkins) skin = 0;
    const SceneryLayout l = SceneryLayout::current();
    const float w = getVisibleWidth();
    const float h = getVisibleHeight();
    pf::Node* holder = holderOf(parent);
    switch (skin) {
        case 0:
        case 1:
            createLotus(parent);
            break;
        case 2:
            createStones(parent);
            break;
        case 3:
            placeThreeStones(parent);
            // Fills the top right corner, where skins 2 and 4 have a tree hanging from the top
            // edge instead.
            place(parent, "stone_4.png", kDecorZ, l.right, Side::High, h, Side::High);
            break;
        case 4:
            placeThreeStones(parent);
            placeTopTree(parent, "tree.png");
            placeMenuMask(parent);
            break;
        case 5: {
            static const char* const kBamboo[4] = {"bamboo_1.png", "bamboo_2.png", "bamboo_3.png",
                                                   "bamboo_4.png"};
            placeCorners(parent, kBamboo);
            break;
        }
        case 6: {
            static const char* const kGingko[4] = {"gingko_1.png", "gingko_2.png", "gingko_3.png",
                                                   "gingko_4.png"};
            placeCorners(parent, kGingko);
            addParticles(holder, "res/gingko_fall.plist", pf::Vec2(w / 2, h), kCornerZ);
            break;
        }
        case 7: {
            static const char* const kRain[4] = {"rain_1.png", "rain_2.png", "rain_3.png", "rain_4.png"};
            placeCorners(parent, kRain);
            // Emits from 100 above the top edge, so the drops start outside the visible area.
            addParticles(holder, "res/rain_fall.plist", pf::Vec2(w / 2, h + 100), kCornerZ);
            // addParticles adds the origin again, so it is taken off the centre first; otherwise
            // it would count twice.
            addParticles(holder, "res/rain_round.plist", getCenter() - origin(), kRippleZ);
            break;
        }
        case 8:
            // One centred top piece replaces the two upper corners, so placeCorners does not fit.
            // w / 2 is also the middle of the box: at w = 750, -125 + 500 = 375.
            place(parent, "dec_1.png", kCornerZ, w / 2, Side::Centre, l.boxBottom + SceneryLayout::kBoxHeight,
                  Side::High);
            place(parent, "dec_2.png", kCornerZ, l.boxLeft, Side::Low, l.boxBottom, Side::Low);
            place(parent, "dec_3.png", kCornerZ, l.boxLeft + SceneryLayout::kBoxWidth, Side::High,
                  l.boxBottom, Side::Low);
            addParticles(holder, "res/lumo_summer.plist", pf::Vec2(w / 2, h), kCornerZ);
            break;
        case 9:
            createPalaceDecors(parent);
            break;
        // An index within the catalogue but without a case gets no pieces, yet still the ripple
        // below.
        default:
            break;
    }
    // The rain skin's rain rings stand in for the ripple bursts.
    if (skin != 7) {
        if (Ripple* ripple = Ripple::create()) holder->addChild(ripple, kRippleZ);
    }
}

void registerSkinEffects() {
    // The lambda captures nothing, so registering again swaps in an identical maker. A null result
    // stands for a skin without an effect.
    SkinManager::getInstance()->setSkinEffectFactory(
        [](int skin) -> SkinEffect* { return skin == 1 ? NightSkinEffect::create() : nullptr; });
}

void createSkinGameEffect(pf::Node* game) {
    if (game == nullptr) return;
    const pf::Vec2 c = getCenter() - origin();
    const float h = getVisibleHeight();
    // The index is not clamped as in createSkinDecors, because one outside the catalogue ends in
    // the default branch, just as skin 0 does.
    switch (SkinManager::getInstance()->getSkinIndex()) {
        case 2:
            // The same 150 right of the centre as placeTopTree uses, so the petals fall from the
            // tree; move both together.
            addParticles(game, "res/flower_lumo.plist", pf::Vec2(c.x + 150, h), kGameEffectZ);
            break;
        case 3:
            addParticles(game, "res/flower_leves.plist", pf::Vec2(c.x, h), kGameEffectZ);
            break;
        case 4:
            addParticles(game, "res/snow.plist", pf::Vec2(0, h), kGameEffectZ);
            break;
        default:
            break;
    }
}
