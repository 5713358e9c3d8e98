/*
 * Builds four demo scenes from nodes, textures made in memory and, where they exist, asset files.
 * Apart from the fade, a scene lays its content out in a 750 × 1334 node that designRoot fits into
 * the visible rectangle, so those coordinates are design units with y going up. The render check
 * pairs its nodes with invisible probes whose names carry an expected colour, which ties a node's
 * position and size to the probes near it. The bench and the fade go on working after they are
 * returned, through callbacks scheduled on the scene.
 */
#include "tests/scenes/DemoScenes.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "platform/core/Director.h"
#include "platform/core/TransitionFade.h"
#include "platform/io/FileUtils.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/DrawNode.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/Image.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/Texture2D.h"
#include "platform/resources/TextureCache.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "tests/scenes/StripSurface.h"
#if __has_include("platform/nodes/RenderTexture.h")
#include "platform/nodes/RenderTexture.h"
// Without the header this stays undefined, and the render check leaves out its render texture
// together with the two probes that belong to it.
#define LUMO_HAVE_RENDER_TEXTURE 1
#endif

using namespace pf;

namespace {

// Serves both as the fill behind the render check and as the colour its probes expect where
// nothing may be drawn, so the two can't drift apart.
const Color4B kBackground(40, 40, 40, 255);

// A texture drawn pixel by pixel; rows from the top, like every picture.
Texture2D* makeTexture(int w, int h, const std::function<Color4B(int x, int y)>& pixel) {
    // The cast comes first so that the product is computed in size_t, not int.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The callback has done its work when this function returns, so callers may pass
            // lambdas that capture their locals by reference.
            Color4B c = pixel(x, y);
            // Row by row, four bytes a pixel: in a picture 160 wide, pixel (3, 2) starts at byte
            // (2 × 160 + 3) × 4 = 1292.
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    Image image;
    image.initWithRGBA(w, h, std::move(rgba), true);
    return Texture2D::createWithImage(image);
}

Texture2D* solidTexture(int w, int h, const Color4B& c) {
    return makeTexture(w, h, [c](int, int) { return c; });
}

// Six lower-case digits without the alpha: kBackground, with 40 in its three colours, gives
// "282828". The eight bytes have room for the digits and the closing zero.
std::string hex(const Color4B& c) {
    char s[8];
    std::snprintf(s, sizeof s, "%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

// An invisible marker whose centre is where the screenshot test expects `color`.
void addProbe(Node* parent, const std::string& what, const Vec2& at, const Color4B& color) {
    // The centre anchor makes `at` the middle of the 6 × 6 box, in the parent's coordinates, and
    // an invisible node can't colour the spot it marks. The name carries the expectation: the
    // cascade probe becomes "probe:cascade:808080".
    Node* probe = Node::create();
    probe->setContentSize(Size(6, 6));
    probe->setAnchorPoint(Vec2(0.5f, 0.5f));
    probe->setPosition(at);
    probe->setVisible(false);
    probe->setName("probe:" + what + ":" + hex(color));
    parent->addChild(probe, 1000);
}

LayerColor* rectLayer(const Color4B& c, float x, float y, float w, float h) {
    // x and y are the lower-left corner, so the rectangle spans x to x + w and y to y + h in its
    // parent. The overlaps in the clipping checks are worked out from this.
    LayerColor* layer = LayerColor::create(c, w, h);
    layer->setPosition(Vec2(x, y));
    return layer;
}

// Puts content designed for a 750 × 1334 portrait space into the visible rectangle.
Node* designRoot(Scene* scene) {
    Director* d = Director::getInstance();
    Vec2 origin = d->getVisibleOrigin();
    Size size = d->getVisibleSize();
    Node* root = Node::create();
    root->setContentSize(Size(750, 1334));
    // The smaller ratio keeps the whole design in view, and the position below splits what is left
    // over. A visible size of 1000 × 1334 gives the ratios 1.33 and 1, so the scale is 1 and the
    // root starts 125 to the right of the origin.
    float s = std::min(size.width / 750.0f, size.height / 1334.0f);
    root->setScale(s);
    root->setPosition(Vec2(origin.x + (size.width - 750 * s) / 2, origin.y + (size.height - 1334 * s) / 2));
    scene->addChild(root);
    return root;
}

}  // namespace

std::vector<std::string> DemoScenes::names() {
    // Repeats the strings that create() compares with; a scene added to one has to be added to the
    // other.
    return {"shapes", "render-check", "bench", "fade"};
}

Scene* DemoScenes::create(const std::string& name) {
    if (name == "shapes") return createShapes();
    if (name == "render-check") return createRenderCheck();
    if (name == "bench") return createBench();
    if (name == "fade") return createFade();
    return nullptr;
}

Scene* DemoScenes::createShapes() {
    Scene* scene = Scene::create();
    Director* d = Director::getInstance();
    const Rect visible = d->getVisibleRect();
    // At z-order -10 this lies behind the picture at -5, so the view is filled even when the
    // picture is missing or fails to load.
    LayerColor* water =
        LayerColor::create(Color4B(24, 92, 120, 255), visible.size.width, visible.size.height);
    water->setPosition(visible.origin);
    water->setName("water");
    scene->addChild(water, -10);

    FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist("res/bg_default.png")) {
        if (Sprite* bg = Sprite::create("res/bg_default.png")) {
            bg->setPosition(Vec2(visible.getMidX(), visible.getMidY()));
            Size s = bg->getContentSize();
            // The larger ratio makes the picture cover the view, cropped in one direction if the
            // shapes differ: 750 × 1334 in a view of 1500 × 1334 is drawn at twice its size. The
            // sides are divisors, hence the check for zero.
            if (s.width > 0 && s.height > 0)
                bg->setScale(std::max(visible.size.width / s.width, visible.size.height / s.height));
            bg->setName("background");
            scene->addChild(bg, -5);
        }
    }
    Node* root = designRoot(scene);

    // The board's frame and a grid of cells, drawn.
    DrawNode* board = DrawNode::create(4);
    board->setName("board");
    // Lower-left corner of the board: 6 cells of 112 make 672, which leaves 39 units on either
    // side of the 750-wide design.
    const Vec2 o(39, 330);
    board->drawSolidRect(o - Vec2(12, 12), o + Vec2(672 + 12, 672 + 12), Color4F(0.36f, 0.22f, 0.12f, 0.85f));
    board->drawSolidRect(o, o + Vec2(672, 672), Color4F(0.1f, 0.35f, 0.45f, 0.45f));
    // Draws the five inner lines in each direction; the outer edges are already marked by the
    // 12-unit frame.
    for (int i = 1; i < 6; ++i) {
        board->drawSegment(o + Vec2(112.0f * i, 0), o + Vec2(112.0f * i, 672), 1, Color4F(1, 1, 1, 0.15f));
        board->drawSegment(o + Vec2(0, 112.0f * i), o + Vec2(672, 112.0f * i), 1, Color4F(1, 1, 1, 0.15f));
    }
    // Covers the frame's right edge beside the fourth row from the bottom, from 3 × 112 = 336 to
    // 448, so it must come after the frame's rectangle. The fish sits in the middle of that row,
    // at 392, which puts the opening straight ahead of it.
    board->drawSolidRect(o + Vec2(672, 336), o + Vec2(672 + 12, 448), Color4F(0.1f, 0.35f, 0.45f, 1));
    board->drawSolidCircle(Vec2(640, 1230), 50, 0, 48, Color4F(1, 0.85f, 0.3f, 1));
    root->addChild(board);

    // Blocks from the main sheet when the assets are there, else drawn ones.
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Loading is tried only if the file is there. When either step fails the loop below doesn't
    // ask for frames and draws its blocks.
    bool sheet = files->isFileExist("res/main.plist") && frames->addSpriteFramesWithFile("res/main.plist");
    // cx and cy give the lower-left cell, counted from 0 at the board's lower-left corner; w and h
    // are the size in cells.
    struct Block {
        const char* frame;
        int cx, cy, w, h;
    };
    const Block blocks[] = {{"1x2_nor.png", 0, 3, 1, 2},
                            {"2x1_nor.png", 1, 5, 2, 1},
                            {"1x3_nor.png", 4, 0, 1, 3},
                            {"3x1_nor.png", 1, 0, 3, 1},
                            {"1x2_nor.png", 5, 4, 1, 2}};
    for (const Block& b : blocks) {
        // Half a cell is 56, so the first block, at cell (0, 3) and 1 × 2 cells large, is centred
        // at (39 + 56, 330 + 336 + 112) = (95, 778).
        Vec2 centre = o + Vec2(112.0f * b.cx + 56.0f * b.w, 112.0f * b.cy + 56.0f * b.h);
        Node* node = nullptr;
        if (sheet && frames->findSpriteFrame(b.frame)) node = Sprite::createWithSpriteFrameName(b.frame);
        // Still null if the sheet, this frame or the sprite is missing. The choice is made block
        // by block, so sprites and drawn blocks can stand side by side.
        if (!node) {
            DrawNode* drawn = DrawNode::create();
            // Keeps the corners 5 units inside the cells: a 1 × 2 block reaches 51 units sideways
            // and 107 up and down from its centre.
            Vec2 half(56.0f * b.w - 5, 56.0f * b.h - 5);
            // Corners run counter-clockwise from the lower left. The temporary vector lives until
            // the end of this statement, so its pointer is good for this call and no longer.
            drawn->drawPolygon(
                std::vector<Vec2>{-half, Vec2(half.x, -half.y), half, Vec2(-half.x, half.y)}.data(), 4,
                Color4F(0.78f, 0.56f, 0.32f, 1), 3, Color4F(0.45f, 0.28f, 0.12f, 1));
            node = drawn;
        }
        node->setPosition(centre);
        // Not a unique key: two of the blocks use the same frame and so get the same name.
        node->setName(std::string("block:") + b.frame);
        root->addChild(node);
    }
    Node* fish = nullptr;
    if (files->isFileExist("res/T1.png")) fish = Sprite::create("res/T1.png");
    if (!fish) {
        DrawNode* drawn = DrawNode::create();
        // The scales 1.8 and 1 turn the circle into a body reaching 90 units sideways and 50 up
        // and down. The tail's tip at -80 lies inside it, so no gap shows between them.
        drawn->drawSolidCircle(Vec2::ZERO, 50, 0, 40, 1.8f, 1.0f, Color4F(0.9f, 0.2f, 0.15f, 1));
        drawn->drawTriangle(Vec2(-80, 0), Vec2(-112, 40), Vec2(-112, -40), Color4F(0.9f, 0.2f, 0.15f, 1));
        fish = drawn;
    }
    fish->setPosition(o + Vec2(112.0f * 3, 112.0f * 3 + 56));
    fish->setName("fish");
    root->addChild(fish);

    Label* title = Label::createWithSystemFont("Lumo", "", 96);
    title->setPosition(Vec2(375, 1180));
    title->setTextColor(Color4B(255, 255, 255, 255));
    title->setName("title");
    root->addChild(title);
    Label* zh = Label::createWithSystemFont("滑动木块，让小红鱼游出去", "", 40);
    zh->setPosition(Vec2(375, 230));
    zh->setName("subtitle-zh");
    root->addChild(zh);
    Label* en = Label::createWithSystemFont("Slide the blocks, let the red fish swim out", "", 30);
    en->setPosition(Vec2(375, 170));
    en->setName("subtitle-en");
    root->addChild(en);
    return scene;
}

Scene* DemoScenes::createRenderCheck() {
    Scene* scene = Scene::create();
    const Rect visible = Director::getInstance()->getVisibleRect();
    LayerColor* bg = LayerColor::create(kBackground, visible.size.width, visible.size.height);
    bg->setPosition(visible.origin);
    bg->setName("background");
    scene->addChild(bg, -10);
    Node* root = designRoot(scene);

    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), yellow(255, 255, 0, 255),
        white(255, 255, 255, 255), magenta(255, 0, 255, 255), cyan(0, 255, 255, 255), black(0, 0, 0, 255);

    // Rotation: a square turned 45° covers a diamond, not its bounding box.
    Sprite* rotated = Sprite::createWithTexture(solidTexture(200, 200, red));
    rotated->setPosition(Vec2(150, 1180));
    rotated->setRotation(45);
    rotated->setName("rotated");
    root->addChild(rotated);
    addProbe(root, "rotated-centre", Vec2(150, 1180), red);
    // The diamond reaches 141 units along the axes and covers points whose two offsets add up to
    // no more than that. Here they add up to 180, so background shows, while an unturned square,
    // reaching 100 each way, would be red.
    addProbe(root, "rotated-corner", Vec2(150 - 90, 1180 - 90), kBackground);

    // Scale: 100 × 100 drawn at twice the size.
    Sprite* scaled = Sprite::createWithTexture(solidTexture(100, 100, green));
    scaled->setPosition(Vec2(400, 1180));
    scaled->setScale(2);
    scaled->setName("scaled");
    root->addChild(scaled);
    // At twice the size the square reaches 100 from its centre. An offset of 80 is green only if
    // the scale was applied, since unscaled it would end at 50; 115 catches a scale that is too
    // large.
    addProbe(root, "scaled-inside", Vec2(400 + 80, 1180 + 80), green);
    addProbe(root, "scaled-outside", Vec2(400 + 115, 1180), kBackground);

    // Flip: left half yellow, right half blue, mirrored.
    Sprite* flipped =
        Sprite::createWithTexture(makeTexture(160, 80, [&](int x, int) { return x < 80 ? yellow : blue; }));
    flipped->setPosition(Vec2(620, 1180));
    flipped->setFlippedX(true);
    flipped->setName("flipped");
    root->addChild(flipped);
    // The probes sit in the middle of the halves, and the expected colours are the picture's own
    // in swapped order.
    addProbe(root, "flipped-left", Vec2(620 - 40, 1180), blue);
    addProbe(root, "flipped-right", Vec2(620 + 40, 1180), yellow);

    // Cascading opacity: a white child of a half-transparent parent over black.
    root->addChild(rectLayer(black, 40, 890, 220, 140));
    Node* parent = Node::create();
    // Without this the child would ignore its parent's opacity and show plain white.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    parent->setName("cascade-parent");
    Sprite* child = Sprite::createWithTexture(solidTexture(160, 80, white));
    child->setPosition(Vec2(150, 960));
    child->setName("cascade-child");
    parent->addChild(child);
    root->addChild(parent);
    // White at 128 of 255 over black gives 128. The black rectangle matters: over the grey
    // background the sum would be about 128 + 20 = 148.
    addProbe(root, "cascade", Vec2(150, 960), Color4B(128, 128, 128, 255));

    // Colour: a white picture tinted orange.
    Sprite* tinted = Sprite::createWithTexture(solidTexture(160, 80, white));
    tinted->setPosition(Vec2(400, 960));
    // White is the neutral base for a tint, so the expected colour is the tint itself.
    tinted->setColor(Color3B(255, 128, 0));
    tinted->setName("tinted");
    root->addChild(tinted);
    addProbe(root, "tinted", Vec2(400, 960), Color4B(255, 128, 0, 255));

    // Text in both scripts: the test looks for ink inside the label.
    Label* label = Label::createWithSystemFont("Lumo 鱼", "", 56);
    label->setPosition(Vec2(620, 960));
    // Glyph shapes depend on the font, so this node gets the "ink:" prefix and no probe with an
    // exact colour.
    label->setName("ink:label");
    root->addChild(label);

    // Nested clipping: only where both rectangles overlap shows the magenta content.
    ClippingNode* outer = ClippingNode::create(rectLayer(white, 40, 440, 340, 280));
    outer->setName("clip-outer");
    ClippingNode* inner = ClippingNode::create(rectLayer(white, 200, 560, 300, 300));
    inner->setName("clip-inner");
    // Larger than both stencils together, so a clip that fails shows up as magenta at the probes
    // that expect background.
    inner->addChild(rectLayer(magenta, 0, 400, 520, 500));
    outer->addChild(inner);
    root->addChild(outer);
    // The outer stencil spans 40 to 380 by 440 to 720, the inner one 200 to 500 by 560 to 860.
    // They share 200 to 380 by 560 to 720, and this is its centre.
    addProbe(root, "clip-both", Vec2(290, 640), magenta);
    addProbe(root, "clip-outer-only", Vec2(100, 500), kBackground);
    addProbe(root, "clip-inner-only", Vec2(450, 800), kBackground);
    addProbe(root, "clip-neither", Vec2(100, 800), kBackground);

    // Alpha threshold: a round stencil from a picture with transparent corners.
    Sprite* disc = Sprite::createWithTexture(makeTexture(160, 160, [&](int x, int y) {
        // Measures from the middle of the pixel, which keeps the disc symmetric about the centre
        // at 80.
        float dx = x + 0.5f - 80, dy = y + 0.5f - 80;
        // Corner pixels are white as well, so the alpha alone tells them from the disc.
        return dx * dx + dy * dy <= 80.0f * 80.0f ? white : Color4B(255, 255, 255, 0);
    }));
    disc->setPosition(Vec2(630, 760));
    ClippingNode* round = ClippingNode::create(disc);
    round->setAlphaThreshold(0.5f);
    round->setName("clip-threshold");
    round->addChild(rectLayer(cyan, 550, 680, 160, 160));
    root->addChild(round);
    addProbe(root, "threshold-centre", Vec2(630, 760), cyan);
    // Inside the 160 × 160 picture but outside its disc: 70² + 70² = 9800 is more than 80² = 6400.
    // A stencil that took the whole rectangle would leave cyan here.
    addProbe(root, "threshold-corner", Vec2(630 - 70, 760 - 70), kBackground);

    // Inverted clipping: the content shows everywhere but inside the stencil.
    ClippingNode* hole = ClippingNode::create(rectLayer(white, 590, 480, 80, 80));
    hole->setInverted(true);
    hole->setName("clip-inverted");
    hole->addChild(rectLayer(yellow, 550, 440, 160, 160));
    root->addChild(hole);
    // The stencil spans 590 to 670 by 480 to 560, in the middle of the yellow square; a clip that
    // wasn't inverted would swap the results of these two probes.
    addProbe(root, "inverted-inside", Vec2(630, 520), kBackground);
    addProbe(root, "inverted-outside", Vec2(565, 455), yellow);

#ifdef LUMO_HAVE_RENDER_TEXTURE
    // Render texture: yellow above blue, drawn into a texture, then shown by a sprite.
    RenderTexture* rt = RenderTexture::create(200, 200);
    if (rt) {
        LayerColor* top = rectLayer(yellow, 0, 100, 200, 100);
        LayerColor* bottom = rectLayer(blue, 0, 0, 200, 100);
        // The two layers are never added to the scene; they are rendered between begin and end and
        // fill the texture completely, so nothing of the transparent clear remains.
        rt->beginWithClear(0, 0, 0, 0);
        rt->render(top);
        rt->render(bottom);
        rt->end();
        rt->setAnchorPoint(Vec2(0.5f, 0.5f));
        rt->setPosition(Vec2(160, 200));
        rt->setName("render-texture");
        root->addChild(rt);
        // Centred at (160, 200), the texture spans 100 to 300 upwards, so 250 and 150 are the
        // middles of its halves. A picture shown upside down would swap them.
        addProbe(root, "rt-top", Vec2(160, 250), yellow);
        addProbe(root, "rt-bottom", Vec2(160, 150), blue);
    }
#endif

    // Custom strips: white above red, through the colourless strip program.
    StripSurface* strip =
        StripSurface::create(makeTexture(200, 200, [&](int, int y) { return y < 100 ? white : red; }), 8, 4);
    if (strip) {
        // The strip surface draws from its lower-left corner, so it covers 320 to 520 by 100 to
        // 300. Wobble stays off, which keeps the picture fixed.
        strip->setPosition(Vec2(320, 100));
        strip->setName("strip");
        root->addChild(strip);
        addProbe(root, "strip-top", Vec2(420, 250), white);
        addProbe(root, "strip-bottom", Vec2(420, 150), red);
    }

    // Nine-slice: a 30 × 30 picture with a 10-pixel red border stretched to 160 × 80 keeps its
    // border 10 units wide.
    Texture2D* framed = makeTexture(
        30, 30, [&](int x, int y) { return x < 10 || x >= 20 || y < 10 || y >= 20 ? red : green; });
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(framed, Rect(0, 0, 30, 30)), Rect(10, 10, 10, 10));
    if (nine) {
        nine->setPreferredSize(Size(160, 80));
        nine->setPosition(Vec2(640, 260));
        nine->setName("nine-slice");
        root->addChild(nine);
        addProbe(root, "nine-centre", Vec2(640, 260), green);
        addProbe(root, "nine-left-border", Vec2(565, 260), red);
        // The slice starts at 560, so this point is 20 units in. Stretched as one piece, the
        // border would be 10 × 160 / 30 = 53 units wide and still red here.
        addProbe(root, "nine-inside-border", Vec2(580, 260), green);
    }

    // Character map: cells "0" (red) and "1" (green), 20 × 30 each, from a picture written to
    // the writable folder; "01" shows red then green.
    Image cells;
    std::vector<uint8_t> cellPixels(40 * 30 * 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            uint8_t* p = &cellPixels[static_cast<size_t>(y * 40 + x) * 4];
            p[0] = x < 20 ? 255 : 0;
            p[1] = x < 20 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    cells.initWithRGBA(40, 30, std::move(cellPixels), true);
    const std::string cellFile = FileUtils::getInstance()->getWritablePath() + "render-check-charmap.png";
    // The character map is loaded from a path, so the picture has to be on disk first. If it can't
    // be written, the label and both its probes are left out and the rest of the scene stands.
    if (cells.saveToFile(cellFile, Image::Format::Png)) {
        // '0' is the character of the first cell, so "1" takes the next one.
        if (Label* digits = Label::createWithCharMap(cellFile, 20, 30, '0')) {
            digits->setString("01");
            digits->setScale(2);
            digits->setPosition(Vec2(640, 60));
            digits->setName("charmap");
            root->addChild(digits);
            // Two cells of 20 at twice the size make 80 units, from 600 to 680, so the digits are
            // centred at 620 and 660.
            addProbe(root, "charmap-first", Vec2(620, 60), red);
            addProbe(root, "charmap-second", Vec2(660, 60), green);
        }
    }

    // Batching: many sprites of one texture in a row, drawn as one call.
    Texture2D* dot = solidTexture(16, 16, green);
    // The texture is made once, outside the loop, because separate textures would rule out a
    // shared call. Sprites 8 units wide stand 14 apart, in two rows of five.
    for (int i = 0; i < 10; ++i) {
        Sprite* s = Sprite::createWithTexture(dot);
        s->setPosition(Vec2(580 + 14.0f * (i % 5), 120 + 40.0f * (i / 5)));
        s->setScale(0.5f);
        root->addChild(s);
    }
    return scene;
}

Scene* DemoScenes::createBench() {
    Scene* scene = Scene::create();
    const Rect visible = Director::getInstance()->getVisibleRect();
    Node* root = designRoot(scene);

    // The water: a 32 × 16 strip surface over the whole design space.
    Texture2D* bgTexture = nullptr;
    if (FileUtils::getInstance()->isFileExist("res/bg_default.png"))
        bgTexture = TextureCache::getInstance()->addImage("res/bg_default.png");
    // Also taken when the file exists but can't be loaded.
    if (!bgTexture)
        bgTexture = makeTexture(750, 1334, [](int x, int y) {
            // The last pixel gives 20 + 124 = 144 and 80 + 111 = 191, so the casts to a byte lose
            // nothing.
            return Color4B(static_cast<uint8_t>(20 + x / 6), static_cast<uint8_t>(80 + y / 12), 140, 255);
        });
    StripSurface* water = StripSurface::create(bgTexture, 32, 16);
    if (water) {
        water->setWobble(true);
        // Stretches the surface to the design size whatever the picture's own size and proportions
        // are.
        water->setScale(750.0f / water->getContentSize().width, 1334.0f / water->getContentSize().height);
        water->setName("water");
        root->addChild(water);
    }

    // 300 sprites of one sheet texture, moving and turning every frame.
    Texture2D* sheet = makeTexture(128, 64, [](int x, int y) {
        bool left = x < 64;
        // Column within the tile: x = 70 is column 6 of the right one, past its 4-pixel edge.
        int lx = left ? x : x - 64;
        bool edge = lx < 4 || lx >= 60 || y < 4 || y >= 60;
        return left ? (edge ? Color4B(110, 70, 30, 255) : Color4B(200, 145, 80, 255))
                    : (edge ? Color4B(120, 20, 20, 255) : Color4B(230, 60, 40, 230));
    });
    // Plain pointers: the sprites are kept alive by `root`, so they must stay its children for as
    // long as the motion callback runs.
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 300; ++i) {
        // Even sprites show the left tile and odd ones the right, two parts of one texture.
        Sprite* s = Sprite::createWithTexture(sheet, Rect(i % 2 ? 64.0f : 0.0f, 0, 64, 64));
        s->setPosition(Vec2(randomReal(40, 710), randomReal(60, 1270)));
        s->setRotation(randomReal(0, 360));
        s->setScale(randomReal(0.6f, 1.4f));
        s->setOpacity(static_cast<uint8_t>(randomInt(160, 255)));
        root->addChild(s);
        sprites.push_back(s);
    }
    for (int i = 0; i < 20; ++i) {
        Label* l = Label::createWithSystemFont(
            i % 2 ? "关卡 " + std::to_string(i + 1) : "Level " + std::to_string(i + 1), "", 28);
        // Four columns and five rows, from (110, 160) for the first label to (638, 1120) for the
        // last.
        l->setPosition(Vec2(110.0f + 176.0f * (i % 4), 160.0f + 240.0f * (i / 4)));
        root->addChild(l, 5);
    }
    for (int k = 0; k < 2; ++k) {
        ParticleSystem* p = ParticleSystem::createWithTotalParticles(150);
        if (!p) continue;
        p->setDuration(ParticleSystem::DURATION_INFINITY);
        // 75 particles a second living about 2 seconds make 150, the total the system was created
        // with, so it stays about full.
        p->setEmissionRate(75);
        p->setLife(2);
        p->setLifeVar(0.5f);
        p->setSpeed(120);
        p->setSpeedVar(40);
        // The first system rises from near the bottom, the second falls from near the top.
        p->setAngle(k == 0 ? 90 : 270);
        p->setAngleVar(30);
        p->setStartSize(24);
        p->setEndSize(8);
        p->setPosVar(Vec2(300, 20));
        p->setStartColor(k == 0 ? Color4F(1, 1, 1, 0.9f) : Color4F(1, 0.8f, 0.3f, 0.9f));
        p->setEndColor(Color4F(1, 1, 1, 0));
        p->setBlendAdditive(k == 1);
        p->setPosition(Vec2(375, k == 0 ? 100 : 1234));
        root->addChild(p, 10);
    }
    (void)visible;
    float time = 0;
    // The callback owns copies of the list and of `time`; `mutable` lets its clock add up from one
    // frame to the next.
    scene->schedule(
        [sprites, time](float dt) mutable {
            time += dt;
            for (size_t i = 0; i < sprites.size(); ++i) {
                Sprite* s = sprites[i];
                // Steps are multiplied by dt, so the speed doesn't depend on the frame rate: 40
                // degrees a second.
                s->setRotation(s->getRotation() + 40 * dt);
                Vec2 p = s->getPosition();
                // The index shifts the phase, so neighbours move differently. As the sine changes
                // sign the steps cancel out, and a sprite stays within about 60 units of its
                // starting x.
                p.x += std::sin(time + static_cast<float>(i)) * 30 * dt;
                p.y += std::cos(time * 0.7f + static_cast<float>(i)) * 30 * dt;
                s->setPosition(p);
            }
        },
        "bench-motion");
    return scene;
}

Scene* DemoScenes::createFade() {
    auto fullScreen = [](Scene* scene, const Color4B& c) {
        const Rect visible = Director::getInstance()->getVisibleRect();
        LayerColor* layer = LayerColor::create(c, visible.size.width, visible.size.height);
        layer->setPosition(visible.origin);
        layer->setName("background");
        scene->addChild(layer);
    };
    Scene* first = Scene::create();
    fullScreen(first, Color4B(255, 0, 0, 255));
    // Starts at 0.2 s and fades for 1 s, so blue stands alone from about 1.2 s on. The helper is
    // captured by value because the callback runs after this function has returned.
    first->scheduleOnce(
        [fullScreen](float) {
            // Created here and not up front: the scene is autoreleased, and nothing would hold it
            // during the wait.
            Scene* second = Scene::create();
            fullScreen(second, Color4B(0, 0, 255, 255));
            Director::getInstance()->replaceScene(
                TransitionFade::create(1.0f, second, Color3B(255, 255, 255)));
        },
        0.2f, "fade-start");
    return first;
}
