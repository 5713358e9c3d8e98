// The GL renderer drawn for real (offscreen SDL window, Mesa's software rasteriser) and read
// back: colours, blending, texture orientation, batching, nested and inverted clips, the
// alpha threshold, render targets and the custom strip command.
#include "platform/backend/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/resources/Image.h"
#include "platform/resources/Texture2D.h"

using namespace pf;

namespace {

// With the frame's design rectangle and the window both this size, a quad's coordinates are also
// pixel coordinates, which is what lets the tests name single pixels as probes.
constexpr int kSize = 100;  // window and design space: one unit per pixel

struct Rgb {
    int r, g, b;
};

// One hidden window and its renderer serve the whole suite. A test brackets its quad() calls with
// begin() and end(), then probes the returned image with at(). Renderer state and GL textures
// outlive a test, so each one releases the textures it made.
class SdlRendererTest : public ::testing::Test {
protected:
    // Opens the window once, before the first test. The environment variables must be set before
    // open(), because SDL picks its video driver while initialising.
    static void SetUpTestSuite() {
        // Overwrite flag 0 keeps a driver already chosen in the environment; the software
        // rasteriser on the next line is forced with 1.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        backend_ = new SdlBackend();
        SdlBackend::Config config;
        config.width = kSize;
        config.height = kSize;
        config.hidden = true;
        config.vsync = false;
        config.audio = false;
        // A null backend_ is the signal for "no GL here": SetUp() turns it into a skip instead of
        // a failure.
        if (!backend_->open(config)) {
            delete backend_;
            backend_ = nullptr;
        }
    }
    // Also runs when open() failed; deleting the null pointer then does nothing.
    static void TearDownTestSuite() {
        delete backend_;
        backend_ = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp() keeps the test body from running, so r() is not reached with a null
        // backend_.
        if (!backend_) GTEST_SKIP() << "no GL context on this machine";
        r().setDrawableSize(kSize, kSize);
    }

    static GlRenderer& r() { return backend_->renderer(); }

    void begin(const Color4F& clear = Color4F(0, 0, 0, 1)) {
        r().beginFrame(clear, Rect(0, 0, kSize, kSize));
    }
    // Ends the frame before reading it back, so the image holds all that was submitted. It uses
    // EXPECT_TRUE because gtest's ASSERT macros only work in functions returning void. Frame
    // statistics are read after this call.
    Image end() {
        r().endFrame();
        Image shot;
        EXPECT_TRUE(r().readFramebuffer(shot));
        return shot;
    }

    // An axis-aligned quad in design units; v = 0 at the top edge.
    static void quad(float x0, float y0, float x1, float y1, const Color4B& c, const Texture2D* tex = nullptr,
                     BlendMode mode = BlendMode::Alpha) {
        // Position, texture coordinate, colour, going round from the bottom-left corner. Design y
        // points up while image rows run down, so the bottom edge takes v = 1 and the top edge v =
        // 0.
        Vertex v[4] = {{x0, y0, 0, 1, c.r, c.g, c.b, c.a},
                       {x1, y0, 1, 1, c.r, c.g, c.b, c.a},
                       {x1, y1, 1, 0, c.r, c.g, c.b, c.a},
                       {x0, y1, 0, 0, c.r, c.g, c.b, c.a}};
        // Two triangles sharing the diagonal from corner 0 (bottom left) to corner 2 (top right).
        const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
        r().drawTriangles(tex, v, 4, idx, 6, mode);
    }

    // Image rows start at the top, so y is flipped: y = 90 reads row 100 - 1 - 90 = 9. There is no
    // clamping; x and y must lie within 0 .. 99.
    static Rgb at(const Image& img, int x, int y) {  // design coordinates, y up
        const uint8_t* p = img.data() + (static_cast<size_t>(kSize - 1 - y) * img.width() + x) * 4;
        return Rgb{p[0], p[1], p[2]};
    }

    // Builds a texture by asking pixel(x, y) for each texel, y = 0 being the top row. The
    // reference taken here belongs to the caller, who ends with releaseTexture() for the GL side
    // and then release() for the object.
    static Texture2D* texture(int w, int h, const std::function<Color4B(int, int)>& pixel) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color4B c = pixel(x, y);
                uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        Image image;
        image.initWithRGBA(w, h, std::move(rgba), true);
        Texture2D* t = Texture2D::createWithImage(image);
        t->retain();
        return t;
    }

    // Shared by all tests of the suite; null before it is opened, after a failed open and after
    // teardown.
    static SdlBackend* backend_;
};

SdlBackend* SdlRendererTest::backend_ = nullptr;

// A macro, so that a failure names the line of the probe. The argument is copied into a_ first, so
// at(end(), 50, 50) ends the frame just once. The tolerance of 2 levels absorbs rounding in
// blending, and do/while lets it stand as one statement in an if/else without braces.
#define EXPECT_RGB(actual, R, G, B)                                                                         \
    do {                                                                                                    \
        Rgb a_ = (actual);                                                                                  \
        EXPECT_TRUE(std::abs(a_.r - (R)) <= 2 && std::abs(a_.g - (G)) <= 2 && std::abs(a_.b - (B)) <= 2)    \
            << "got " << a_.r << "," << a_.g << "," << a_.b << " want " << (R) << "," << (G) << "," << (B); \
    } while (0)

}  // namespace

TEST_F(SdlRendererTest, SolidColoursAndBothBlendModes) {
    begin(Color4F(0, 0, 1, 1));
    quad(10, 10, 60, 60, Color4B(255, 0, 0, 255));
    // Alpha 128 is about half: over red it gives 255, 128, 128 and over the blue clear colour 128,
    // 128, 255.
    quad(40, 40, 90, 90, Color4B(255, 255, 255, 128));                            // half over red and blue
    quad(10, 70, 30, 90, Color4B(0, 255, 0, 255), nullptr, BlendMode::Additive);  // green + blue
    Image img = end();
    EXPECT_RGB(at(img, 20, 20), 255, 0, 0);
    EXPECT_RGB(at(img, 5, 5), 0, 0, 255);
    EXPECT_RGB(at(img, 50, 50), 255, 128, 128);
    EXPECT_RGB(at(img, 80, 80), 128, 128, 255);
    EXPECT_RGB(at(img, 20, 80), 0, 255, 255);
}

TEST_F(SdlRendererTest, TexturesShowTheirTopRowAtTheTop) {
    Texture2D* t =
        texture(4, 4, [](int, int y) { return y < 2 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255); });
    begin();
    quad(0, 0, 100, 100, Color4B(255, 255, 255, 255), t);
    Image img = end();
    // Both probes lie far from the seam between the colours at y = 50, so filtering between rows
    // cannot tint them.
    EXPECT_RGB(at(img, 50, 90), 255, 0, 0);
    EXPECT_RGB(at(img, 50, 10), 0, 0, 255);
    // Drawing uploaded the pixels, which set the handle and cleared dirty. releaseTexture() zeroes
    // the handle again, while the object itself stays until release().
    EXPECT_NE(t->backendHandle, 0u);
    EXPECT_FALSE(t->dirty);
    r().releaseTexture(t);
    EXPECT_EQ(t->backendHandle, 0u);
    t->release();
}

TEST_F(SdlRendererTest, BatchesConsecutiveSubmissionsOfOneTexture) {
    // Both textures hold the same white pixels, so only their identity can split a batch.
    Texture2D* a = texture(2, 2, [](int, int) { return Color4B(255, 255, 255, 255); });
    Texture2D* b = texture(2, 2, [](int, int) { return Color4B(255, 255, 255, 255); });
    struct Case {
        const char* what;
        std::function<const Texture2D*(int)> pick;
        int drawCalls;
    };
    // Each case submits 40 quads. A change of texture starts a new draw call: alternating changes
    // at every quad and gives 40, while 20 of one and then 20 of the other give 2.
    const Case cases[] = {
        {"one texture", [&](int) { return a; }, 1},
        {"solid only", [&](int) { return nullptr; }, 1},
        {"alternating", [&](int i) { return i % 2 ? a : b; }, 40},
        {"two runs", [&](int i) { return i < 20 ? a : b; }, 2},
    };
    for (const Case& c : cases) {
        begin();
        for (int i = 0; i < 40; ++i)
            quad(float(i), 0, float(i) + 2, 2, Color4B(255, 255, 255, 255), c.pick(i));
        end();
        EXPECT_EQ(r().lastFrameStats().drawCalls, c.drawCalls) << c.what;
        EXPECT_EQ(r().lastFrameStats().submissions, 40) << c.what;
    }
    r().releaseTexture(a);
    r().releaseTexture(b);
    a->release();
    b->release();
}

TEST_F(SdlRendererTest, NestedClipsCombineNormalAndInverted) {
    // Outer mask: left half (x < 50); inner mask: bottom half (y < 50); content: everything.
    struct Case {
        bool outerInverted, innerInverted;
        bool bottomLeft, bottomRight, topLeft, topRight;
    };
    // A quarter is shown when it passes both masks, an inverted mask passing what lies outside it.
    // For example, outer normal and inner inverted leave x < 50 and y > 50, the top left.
    const Case cases[] = {
        {false, false, true, false, false, false},
        {false, true, false, false, true, false},
        {true, false, false, true, false, false},
        {true, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        begin();
        // The order for each level is beginClip(), the mask's quads, beginClipContent(), the
        // content, endClip(). The masks are white on a black frame, so a black probe also shows
        // that they leave no colour of their own.
        r().beginClip(1);
        quad(0, 0, 50, 100, Color4B(255, 255, 255, 255));
        r().beginClipContent(c.outerInverted);
        // Opened while the outer clip's content is being drawn, so both masks apply to the magenta
        // quad.
        r().beginClip(1);
        quad(0, 0, 100, 50, Color4B(255, 255, 255, 255));
        r().beginClipContent(c.innerInverted);
        quad(0, 0, 100, 100, Color4B(255, 0, 255, 255));
        r().endClip();
        r().endClip();
        // Kept to a 5 x 5 corner, clear of the four probes. Where the top left is hidden, green
        // can appear here only once both clips have ended.
        quad(0, 95, 5, 100, Color4B(0, 255, 0, 255));  // after the clips: drawn anywhere
        Image img = end();
        auto expect = [&](int x, int y, bool shown) {
            if (shown)
                EXPECT_RGB(at(img, x, y), 255, 0, 255);
            else
                EXPECT_RGB(at(img, x, y), 0, 0, 0);
        };
        SCOPED_TRACE(testing::Message()
                     << "outer inverted " << c.outerInverted << ", inner " << c.innerInverted);
        expect(25, 25, c.bottomLeft);
        expect(75, 25, c.bottomRight);
        expect(25, 75, c.topLeft);
        expect(75, 75, c.topRight);
        EXPECT_RGB(at(img, 2, 98), 0, 255, 0);
    }
}

TEST_F(SdlRendererTest, AStaleMaskOfTheSameLevelDoesNotLeakIntoTheNextClip) {
    begin();
    r().beginClip(1);
    quad(0, 0, 50, 100, Color4B(255, 255, 255, 255));
    r().beginClipContent(false);
    r().endClip();
    // The same nesting level again, now with the right half as mask. Had the first mask survived,
    // the red quad would also show at x = 25.
    r().beginClip(1);
    quad(50, 0, 100, 100, Color4B(255, 255, 255, 255));
    r().beginClipContent(false);
    quad(0, 0, 100, 100, Color4B(255, 0, 0, 255));
    r().endClip();
    Image img = end();
    EXPECT_RGB(at(img, 25, 50), 0, 0, 0);
    EXPECT_RGB(at(img, 75, 50), 255, 0, 0);
}

// With the integer division, texel 20 has alpha 255 - 51 = 204, about 0.8, and texel 80 has 255 -
// 206 = 49, about 0.19. The threshold of 0.5 falls between them, so only the left probe turns
// green.
TEST_F(SdlRendererTest, AlphaThresholdLeavesFaintStencilPixelsOut) {
    // Stencil alpha falls from 255 on the left to 0 on the right.
    Texture2D* ramp = texture(
        100, 1, [](int x, int) { return Color4B(255, 255, 255, static_cast<uint8_t>(255 - x * 255 / 99)); });
    begin();
    r().beginClip(0.5f);
    quad(0, 0, 100, 100, Color4B(255, 255, 255, 255), ramp);
    r().beginClipContent(false);
    quad(0, 0, 100, 100, Color4B(0, 255, 0, 255));
    r().endClip();
    Image img = end();
    EXPECT_RGB(at(img, 20, 50), 0, 255, 0);
    EXPECT_RGB(at(img, 80, 50), 0, 0, 0);
    r().releaseTexture(ramp);
    ramp->release();
}

// Rectangle clips (the scissor box) show exactly the pixels that the same rectangles drawn as
// stencil masks show, nested in each other and with stencil clips, with edges between and
// through pixel centres (a centre on the left or upper edge is inside) and past the window
// (there no edge through a centre: the mask's clipped triangles may take such a column or not); a render
// target inside one is not clipped by it, and after it the clip holds again. Shaded fragments are counted
// inside the box only.
TEST_F(SdlRendererTest, RectangleClipsShowWhatTheirStencilMasksShow) {
    using Draw = std::function<void(bool scissor)>;
    auto clipRect = [](bool scissor, const Rect& rect) {
        if (scissor)
            r().beginClipRect(rect);
        else
            r().Renderer::beginClipRect(rect);  // the mask of the contract's own version
    };
    auto endRect = [](bool scissor) {
        if (scissor)
            r().endClipRect();
        else
            r().Renderer::endClipRect();
    };
    Texture2D* target = Texture2D::createBlank(20, 20, Color4B(0, 0, 0, 0));
    target->retain();
    struct Case {
        const char* what;
        Draw draw;
    };
    const Case cases[] = {
        {"one, edges between pixel centres",
         [&](bool s) {
             clipRect(s, Rect(12.3f, 20.7f, 48.9f, 56.8f));
             quad(0, 0, 100, 100, Color4B(255, 0, 255, 255));
             endRect(s);
         }},
        {"one, edges through pixel centres",
         [&](bool s) {
             clipRect(s, Rect(12.5f, 20.5f, 48, 57));
             quad(0, 0, 100, 100, Color4B(255, 0, 255, 255));
             endRect(s);
         }},
        {"nested, the inner one partly outside the outer and the window",
         [&](bool s) {
             clipRect(s, Rect(10, 10, 60, 60));
             quad(0, 0, 100, 100, Color4B(0, 0, 255, 255));
             clipRect(s, Rect(40.3f, -20, 90, 50.2f));
             quad(0, 0, 100, 100, Color4B(255, 255, 0, 255));
             endRect(s);
             quad(0, 0, 30, 100, Color4B(0, 255, 0, 255));
             endRect(s);
         }},
        {"inside an inverted stencil clip, and one around a stencil clip",
         [&](bool s) {
             r().beginClip(1);
             quad(30, 30, 70, 70, Color4B(255, 255, 255, 255));
             r().beginClipContent(true);
             clipRect(s, Rect(20, 5, 60, 80));
             quad(0, 0, 100, 100, Color4B(255, 0, 0, 255));
             endRect(s);
             r().endClip();
             clipRect(s, Rect(60, 60, 35, 35));
             r().beginClip(1);
             quad(50, 50, 80, 80, Color4B(255, 255, 255, 255));
             r().beginClipContent(false);
             quad(0, 0, 100, 100, Color4B(0, 255, 255, 255));
             r().endClip();
             endRect(s);
         }},
        {"a render target inside one",
         [&](bool s) {
             clipRect(s, Rect(0, 0, 50, 50));
             r().beginRenderTarget(target, Color4F(1, 1, 0, 1));
             quad(0, 0, 20, 10, Color4B(0, 0, 255, 255));
             r().endRenderTarget();
             quad(0, 0, 100, 100, Color4B(255, 0, 0, 255));
             quad(30, 30, 90, 90, Color4B(255, 255, 255, 255), target);
             endRect(s);
         }},
    };
    for (const Case& c : cases) {
        begin();
        c.draw(false);
        const Image masked = end();
        begin();
        c.draw(true);
        const Image scissored = end();
        int differing = 0;
        for (size_t i = 0; i < size_t(kSize) * kSize * 4; ++i)
            differing += masked.data()[i] != scissored.data()[i];
        EXPECT_EQ(differing, 0) << c.what;
    }
    r().setCountFragments(true);
    begin();
    r().beginClipRect(Rect(10, 20, 30, 40));
    quad(0, 0, 100, 100, Color4B(255, 0, 0, 255));
    r().endClipRect();
    quad(0, 0, 100, 10, Color4B(255, 0, 0, 255));
    end();
    r().setCountFragments(false);
    EXPECT_NEAR(r().lastFrameStats().fragments, 30 * 40 + 100 * 10, 0.01);
    r().releaseTexture(target);
    target->release();
}

TEST_F(SdlRendererTest, RenderTargetsAreUprightAndIgnoreTheClipAroundThem) {
    Texture2D* target = Texture2D::createBlank(40, 40, Color4B(0, 0, 0, 0));
    target->retain();
    begin();
    r().beginClip(1);
    quad(0, 0, 50, 100, Color4B(255, 255, 255, 255));  // the screen is clipped to x < 50
    r().beginClipContent(false);
    // Inside the target, coordinates are its own 40 x 40 units with y up, and the screen's clip
    // must not cut what is drawn there.
    r().beginRenderTarget(target, Color4F(0, 0, 1, 1));
    quad(0, 20, 40, 40, Color4B(255, 255, 0, 255));  // top half yellow, bottom stays blue
    r().endRenderTarget();
    // Covers the whole screen on purpose: black at (75, 80) shows that leaving the target brought
    // back the clip as well as the screen.
    quad(0, 0, 100, 100, Color4B(255, 0, 0, 255));  // back on screen, clipped again
    r().endClip();
    // Shown at its own size, 10 units up: the probe at y = 40 is 30 units up the picture, in the
    // yellow half, and y = 20 is 10 units up, in the blue one.
    quad(60, 10, 100, 50, Color4B(255, 255, 255, 255), target);  // the picture, shown upright
    Image img = end();
    EXPECT_RGB(at(img, 25, 50), 255, 0, 0);
    EXPECT_RGB(at(img, 75, 80), 0, 0, 0);
    EXPECT_RGB(at(img, 80, 40), 255, 255, 0);
    EXPECT_RGB(at(img, 80, 20), 0, 0, 255);

    Image pixels;
    ASSERT_TRUE(r().readRenderTarget(target, pixels));
    ASSERT_EQ(pixels.width(), 40);
    ASSERT_EQ(pixels.height(), 40);
    // Rows 5 and 35 of 40, column 20. Red and blue tell the halves apart: yellow is 255, 255, 0
    // and blue 0, 0, 255.
    const uint8_t* top = pixels.data() + (5 * 40 + 20) * 4;
    const uint8_t* bottom = pixels.data() + (35 * 40 + 20) * 4;
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[2], 0);  // top row first: yellow
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[2], 255);  // then blue
    r().releaseTexture(target);
    target->release();
}

TEST_F(SdlRendererTest, NestedRenderTargetsRestoreTheOuterTarget) {
    Texture2D* outer = Texture2D::createBlank(20, 20, Color4B(0, 0, 0, 0));
    Texture2D* inner = Texture2D::createBlank(10, 10, Color4B(0, 0, 0, 0));
    outer->retain();
    inner->retain();
    begin();
    r().beginRenderTarget(outer, Color4F(1, 0, 0, 1));
    r().beginRenderTarget(inner, Color4F(0, 1, 0, 1));
    r().endRenderTarget();
    // Lands in the outer target only if ending the inner one bound it again, with its 20 x 20
    // coordinates.
    quad(0, 0, 10, 20, Color4B(0, 0, 255, 255));  // into the outer target again
    r().endRenderTarget();
    end();
    Image o;
    ASSERT_TRUE(r().readRenderTarget(outer, o));
    // Index is (row * width + column) * 4 + channel: row 10, column 5, channel 2 is blue; the next
    // line reads column 15, channel 0, red.
    EXPECT_EQ(o.data()[(10 * 20 + 5) * 4 + 2], 255);   // left half blue
    EXPECT_EQ(o.data()[(10 * 20 + 15) * 4 + 0], 255);  // right half still red
    Image i;
    ASSERT_TRUE(r().readRenderTarget(inner, i));
    EXPECT_EQ(i.data()[1], 255);  // green
    for (Texture2D* t : {outer, inner}) {
        r().releaseTexture(t);
        t->release();
    }
}

TEST_F(SdlRendererTest, RenderTargetsCanBeDrawnOutsideAFrame) {
    Texture2D* target = Texture2D::createBlank(10, 10, Color4B(0, 0, 0, 0));
    target->retain();
    // No begin() comes before this: the target has to work without a frame around it.
    r().beginRenderTarget(target, Color4F(1, 1, 1, 1));
    quad(0, 0, 10, 5, Color4B(0, 255, 0, 255));  // bottom half green
    r().endRenderTarget();
    r().endRenderTarget();  // unbalanced: ignored
    Image pixels;
    ASSERT_TRUE(r().readRenderTarget(target, pixels));
    EXPECT_EQ(pixels.data()[(8 * 10 + 5) * 4 + 0], 0);    // a bottom row: green
    EXPECT_EQ(pixels.data()[(1 * 10 + 5) * 4 + 0], 255);  // a top row: the clear colour
    begin();
    quad(0, 0, 100, 100, Color4B(255, 255, 255, 255), target);
    Image img = end();
    EXPECT_RGB(at(img, 50, 20), 0, 255, 0);
    EXPECT_RGB(at(img, 50, 80), 255, 255, 255);
    r().releaseTexture(target);
    target->release();
}

TEST_F(SdlRendererTest, StripsDrawTheirTextureAtTheirOpacity) {
    Texture2D* t = texture(
        2, 2, [](int, int y) { return y == 0 ? Color4B(255, 255, 255, 255) : Color4B(255, 0, 0, 255); });
    // One row of two quads: x, y, u, v per vertex, alternating bottom and top.
    const float strip[] = {0,  0,   0,    1, 0,   100, 0, 0, 50,  0,   0.5f, 1,
                           50, 100, 0.5f, 0, 100, 0,   1, 1, 100, 100, 1,    0};
    begin();
    quad(0, 0, 100, 100, Color4B(0, 0, 0, 255));
    // The 6 counts vertices, four floats each. Over the black quad, half opacity turns white into
    // 128, 128, 128 and red into 128, 0, 0.
    r().drawTexturedStrip(t, strip, 6, 0.5f);
    Image img = end();
    EXPECT_RGB(at(img, 50, 90), 128, 128, 128);
    EXPECT_RGB(at(img, 50, 10), 128, 0, 0);
    EXPECT_EQ(r().lastFrameStats().drawCalls, 2);  // the quad's batch, then the strip
    r().releaseTexture(t);
    t->release();
}

TEST_F(SdlRendererTest, ADirtyTextureIsUploadedAgain) {
    Texture2D* t = texture(2, 2, [](int, int) { return Color4B(255, 0, 0, 255); });
    begin();
    quad(0, 0, 100, 100, Color4B(255, 255, 255, 255), t);
    EXPECT_RGB(at(end(), 50, 50), 255, 0, 0);
    Image green;
    // Starts as 16 zero bytes, four transparent black pixels; the loop then raises green and alpha
    // to 255.
    green.initWithRGBA(2, 2, std::vector<uint8_t>(16, 0), true);
    for (int i = 0; i < 4; ++i) green.data()[i * 4 + 1] = green.data()[i * 4 + 3] = 255;
    // The texture already has a GL copy from the first frame, so the second frame shows green only
    // if that copy is replaced.
    t->updateWithImage(green);
    begin();
    quad(0, 0, 100, 100, Color4B(255, 255, 255, 255), t);
    EXPECT_RGB(at(end(), 50, 50), 0, 255, 0);
    r().releaseTexture(t);
    t->release();
}

TEST_F(SdlRendererTest, ADeferredTextureIsDecodedAtItsFirstDrawAndItsCopyDropped) {
    int taken = 0;
    Texture2D::DeferredPixels pixels;
    pixels.take = [&taken](Image& out) {
        ++taken;
        std::vector<uint8_t> rgba(4 * 4 * 4, 0);
        for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 3] = 255;
        return out.initWithRGBA(4, 4, std::move(rgba), true);
    };
    Texture2D* t = Texture2D::createDeferred(4, 4, Texture2D::PixelFormat::RGBA8888, std::move(pixels));
    ASSERT_NE(t, nullptr);
    t->retain();
    EXPECT_EQ(taken, 0);
    for (int frame = 0; frame < 2; ++frame) {
        begin();
        quad(0, 0, 100, 100, Color4B(255, 255, 255, 255), t);
        EXPECT_RGB(at(end(), 50, 50), 255, 0, 0);
        EXPECT_EQ(taken, 1);
        EXPECT_FALSE(t->isDeferred());
        EXPECT_TRUE(t->getImage().empty());  // uploaded, and the CPU copy is gone
    }
    r().releaseTexture(t);
    t->release();
}

TEST_F(SdlRendererTest, OpaqueDrawsGiveTheSamePixelsAndLeaveBlendingOnForTheRest) {
    // A texture kept without alpha (a background), drawn opaque, then translucent: the
    // translucent draws after an opaque one must still blend.
    Image redImage;
    // All bytes 255 make opaque white; clearing green and blue in the loop leaves opaque red.
    redImage.initWithRGBA(2, 2, std::vector<uint8_t>(16, 255), true);
    for (int i = 0; i < 4; ++i) redImage.data()[i * 4 + 1] = redImage.data()[i * 4 + 2] = 0;
    Texture2D* red = Texture2D::createWithImage(redImage, Texture2D::PixelFormat::RGB888);
    red->retain();
    const float strip[] = {0, 50, 0, 1, 0, 100, 0, 0, 100, 50, 1, 1, 100, 100, 1, 0};  // the top half
    begin(Color4F(0, 0, 1, 1));
    quad(0, 0, 50, 50, Color4B(255, 255, 255, 255), red);    // opaque
    quad(50, 0, 100, 50, Color4B(255, 255, 255, 128), red);  // half over blue
    quad(0, 0, 25, 25, Color4B(0, 255, 0, 128));             // solid, half over red
    r().drawTexturedStrip(red, strip, 4, 1.0f);              // opaque strip
    quad(75, 75, 100, 100, Color4B(255, 255, 255, 128));     // white, half over red
    r().drawTexturedStrip(red, strip, 4, 0.5f);              // red at half over the rest
    Image img = end();
    EXPECT_RGB(at(img, 40, 40), 255, 0, 0);
    EXPECT_RGB(at(img, 75, 25), 128, 0, 128);
    EXPECT_RGB(at(img, 10, 10), 128, 128, 0);
    EXPECT_RGB(at(img, 50, 60), 255, 0, 0);
    // White at half over the red strip gives 255, 128, 128; the last strip, red at half, brings
    // that down to 255, 64, 64.
    EXPECT_RGB(at(img, 90, 90), 255, 64, 64);
    // The opaque and the translucent quads of one texture are separate draws.
    EXPECT_EQ(r().lastFrameStats().drawCalls, 6);
    r().releaseTexture(red);
    red->release();
}

TEST_F(SdlRendererTest, CountsTheFragmentsOfItsDrawsOnlyWhenAsked) {
    const float strip[] = {0, 0, 0, 1, 0, 100, 0, 0, 100, 0, 1, 1, 100, 100, 1, 0};
    Texture2D* t = texture(2, 2, [](int, int) { return Color4B(255, 255, 255, 255); });
    struct Case {
        bool count;
        double fragments;
    };
    // Each draw adds its area inside the window, overlaps included: the full quad 10000, the
    // second cut to 50 x 100 = 5000, the third to 50 x 50 = 2500, the strip 10000.
    for (const Case c : {Case{true, 10000 + 5000 + 2500 + 10000}, Case{false, 0}}) {
        r().setCountFragments(c.count);
        begin();
        quad(0, 0, 100, 100, Color4B(255, 0, 0, 255));
        quad(50, 0, 150, 100, Color4B(0, 255, 0, 128));  // half of it outside the window
        quad(-50, -50, 50, 50, Color4B(0, 0, 255, 255), t);
        r().drawTexturedStrip(t, strip, 4, 1.0f);
        end();
        EXPECT_NEAR(r().lastFrameStats().fragments, c.fragments, 1e-6)
            << (c.count ? "counted" : "not counted");
    }
    // The renderer is shared with the other tests, so counting is left switched off.
    r().setCountFragments(false);
    r().releaseTexture(t);
    t->release();
}

TEST_F(SdlRendererTest, AViewportNarrowsDrawingAndRenderTargetsComeBackToIt) {
    // The backdrop in green over the whole window, then the game's 50 × 100 design space in
    // the middle half of the window (x 25..75 pixels, origin top-left): a red quad larger than
    // the game stays inside it; a render target drawn meanwhile does not lose the viewport.
    Texture2D* target = Texture2D::createBlank(10, 10, Color4B(0, 0, 0, 0));
    target->retain();
    begin();
    quad(0, 0, kSize, kSize, Color4B(0, 255, 0, 255));
    // First the rectangle in window pixels, then the design space mapped onto it. Both are 50 x
    // 100, so the scale stays 1 and design x appears at window x + 25.
    r().setViewport(Rect(25, 0, 50, 100), Rect(0, 0, 50, 100));
    quad(-100, -100, 200, 200, Color4B(255, 0, 0, 255));
    // Nothing is drawn into the target; entering and leaving it is the point, since the white quad
    // after it must still land in the narrowed viewport.
    r().beginRenderTarget(target, Color4F(0, 0, 1, 1));
    r().endRenderTarget();
    quad(0, 0, 25, 50, Color4B(255, 255, 255, 255));  // the game's lower-left quarter
    Image img = end();
    EXPECT_RGB(at(img, 10, 50), 0, 255, 0);      // backdrop left
    EXPECT_RGB(at(img, 90, 50), 0, 255, 0);      // and right
    EXPECT_RGB(at(img, 60, 80), 255, 0, 0);      // the game
    // Window (30, 10) is design (5, 10), inside the white quarter; (55, 10) is design (30, 10),
    // past its edge at 25, so red remains.
    EXPECT_RGB(at(img, 30, 10), 255, 255, 255);  // its lower-left, at the viewport's corner
    EXPECT_RGB(at(img, 55, 10), 255, 0, 0);      // right of that quarter
    // The next frame draws on the whole window again.
    begin();
    quad(0, 0, kSize, kSize, Color4B(0, 0, 255, 255));
    Image again = end();
    // This point lies left of the earlier viewport, so it is blue only if the new frame dropped
    // that viewport.
    EXPECT_RGB(at(again, 5, 5), 0, 0, 255);
    r().releaseTexture(target);
    target->release();
}
