// Sprite sheets: frame rectangles, rotation, trimming, and the sprite quads made from them.

#include <gtest/gtest.h>

#include "platform/nodes/Sprite.h"
#include "platform/nodes/TexturedQuads.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/TextureCache.h"
#include "tests/resources/Fixtures.h"

using namespace pf;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kClear(0, 0, 0, 0);

// One frame's record in the sheet plist.
std::string frameXml(const std::string& name, int x, int y, int w, int h, bool rotated, float ox, float oy,
                     int sw, int sh) {
    auto i = [](const char* k, int v) {
        return "<key>" + std::string(k) + "</key><integer>" + std::to_string(v) + "</integer>";
    };
    auto r = [](const char* k, float v) {
        return "<key>" + std::string(k) + "</key><real>" + std::to_string(v) + "</real>";
    };
    return "<key>" + name + "</key><dict>" + i("x", x) + i("y", y) + i("w", w) + i("h", h) +
           "<key>rotated</key>" + (rotated ? "<true/>" : "<false/>") + r("offsetX", ox) + r("offsetY", oy) +
           i("sourceW", sw) + i("sourceH", sh) + "</dict>";
}

std::string sheetXml(const std::string& texture, int w, int h, const std::string& frames) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST "
           "1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><dict>"
           "<key>texture</key><string>" +
           texture + "</string><key>width</key><integer>" + std::to_string(w) +
           "</integer><key>height</key><integer>" + std::to_string(h) + "</integer><key>frames</key><dict>" +
           frames + "</dict></dict></plist>";
}

class SpriteSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 64 × 64 sheet. Frame "up.png" (10 × 20 upright) at (0, 0): its top-left pixel is red.
        // Frame "turned.png" (upright 10 wide, 30 tall) stored turned clockwise at (20, 0), so it
        // covers 30 × 10 there; its upright top-left pixel lands on the stored top-right (49, 0),
        // which is green, and its upright bottom-left on the stored top-left (20, 0), blue.
        Image image = restest::solidImage(64, 64, kClear);
        auto put = [&image](int x, int y, const Color4B& c) {
            uint8_t* p = image.data() + (size_t(y) * 64 + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        };
        put(0, 0, kRed);
        put(49, 0, kGreen);
        put(20, 0, kBlue);
        fx.writeImage("res/sheet.png", image);
        fx.write("res/sheet.plist",
                 sheetXml("sheet.png", 64, 64,
                          frameXml("up.png", 0, 0, 10, 20, false, 1, -2, 14, 26) +
                              frameXml("turned.png", 20, 0, 10, 30, true, 0, 0, 10, 30) +
                              frameXml("outside.png", 60, 60, 10, 10, false, 0, 0, 10, 10) +
                              frameXml("turnedOutside.png", 40, 0, 10, 30, true, 0, 0, 10, 30)));
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/sheet.plist"));
    }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }

    restest::Fixture fx;
};

TEST_F(SpriteSheetTest, FramesKeepRectangleRotationOffsetAndOriginalSize) {
    SpriteFrame* up = SpriteFrameCache::getInstance()->getSpriteFrameByName("up.png");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->getRect(), Rect(0, 0, 10, 20));
    EXPECT_FALSE(up->isRotated());
    EXPECT_EQ(up->getOffset(), Vec2(1, -2));
    EXPECT_EQ(up->getOriginalSize(), Size(14, 26));

    SpriteFrame* turned = SpriteFrameCache::getInstance()->getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getRect(), Rect(20, 0, 10, 30));
    EXPECT_EQ(turned->getOriginalSize(), Size(10, 30));
}

TEST_F(SpriteSheetTest, FramesLeavingTheTextureAreSkipped) {
    // "outside" overruns the texture; "turnedOutside" fits only if its rotation is ignored.
    EXPECT_EQ(SpriteFrameCache::getInstance()->findSpriteFrame("outside.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->findSpriteFrame("turnedOutside.png"), nullptr);
    EXPECT_TRUE(fx.harness().logContains("outside.png"));
}

TEST_F(SpriteSheetTest, TrimmedSpriteMeasuresTheOriginalAndPlacesTheTrimAtItsOffset) {
    Sprite* s = Sprite::createWithSpriteFrameName("up.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(14, 26));
    ASSERT_EQ(s->getQuads().quadCount(), 1u);
    const Vertex* q = s->getQuads().quad(0);  // bl, br, tl, tr
    // Centre of the trim = (7 + 1, 13 − 2); a 10 × 20 quad around it.
    EXPECT_FLOAT_EQ(q[0].x, 3);
    EXPECT_FLOAT_EQ(q[0].y, 1);
    EXPECT_FLOAT_EQ(q[3].x, 13);
    EXPECT_FLOAT_EQ(q[3].y, 21);
}

TEST_F(SpriteSheetTest, RotatedFrameCornersSampleTheStoredPixelsTurnedBack) {
    Sprite* s = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(10, 30));
    const Vertex* q = s->getQuads().quad(0);
    TexturedQuads::UV uv{Vec2(q[0].u, q[0].v), Vec2(q[1].u, q[1].v), Vec2(q[2].u, q[2].v),
                         Vec2(q[3].u, q[3].v)};
    const Image& tex = s->getTexture()->getImage();
    // Upright top-left pixel centre and bottom-left pixel centre, as fractions of the picture.
    TexturedQuads::UV topLeft = TexturedQuads::subUV(uv, 0.5f / 10, 1 - 0.5f / 30, 0.5f / 10, 1 - 0.5f / 30);
    TexturedQuads::UV bottomLeft = TexturedQuads::subUV(uv, 0.5f / 10, 0.5f / 30, 0.5f / 10, 0.5f / 30);
    EXPECT_EQ(restest::pixelAt(tex, topLeft.bl.x, topLeft.bl.y), kGreen);
    EXPECT_EQ(restest::pixelAt(tex, bottomLeft.bl.x, bottomLeft.bl.y), kBlue);
}

TEST_F(SpriteSheetTest, UprightFrameTopLeftIsTheTexturesTopLeft) {
    Sprite* s = Sprite::createWithSpriteFrameName("up.png");
    const Vertex* q = s->getQuads().quad(0);
    EXPECT_EQ(restest::pixelAt(s->getTexture()->getImage(), q[2].u + 0.001f, q[2].v + 0.001f), kRed);
}

TEST_F(SpriteSheetTest, FlipMirrorsTheTrimInsideTheContentBox) {
    Sprite* s = Sprite::createWithSpriteFrameName("up.png");
    s->setFlippedX(true);
    const Vertex* q = s->getQuads().quad(0);
    EXPECT_FLOAT_EQ(q[0].x, 14 - 13);
    EXPECT_FLOAT_EQ(q[1].x, 14 - 3);
    // The picture's left edge now shows on the right.
    EXPECT_FLOAT_EQ(q[1].u, 0);
}

TEST_F(SpriteSheetTest, SetSpriteFrameByNameChangesSizeAndDump) {
    Sprite* s = Sprite::createWithSpriteFrameName("up.png");
    s->setSpriteFrame("turned.png");
    EXPECT_EQ(s->getContentSize(), Size(10, 30));
    EXPECT_EQ(s->getSpriteFrame()->getName(), "turned.png");
    s->setSpriteFrame("no-such.png");  // keeps the picture
    EXPECT_EQ(s->getSpriteFrame()->getName(), "turned.png");
}

TEST_F(SpriteSheetTest, RemovingASheetRemovesOnlyItsFrames) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFrame(SpriteFrame::create("res/sheet.png", Rect(0, 0, 4, 4)), "hand.png");
    cache->removeSpriteFramesFromFile("res/sheet.plist");
    EXPECT_EQ(cache->findSpriteFrame("up.png"), nullptr);
    EXPECT_NE(cache->findSpriteFrame("hand.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("res/sheet.plist"));
}

// A small sheet holding a copy of "up.png" replaces the big sheet's frame; raising a sheet puts
// its own frames back in front, and a sheet removed then takes only the frames it still owns.
TEST_F(SpriteSheetTest, RaisingASheetPutsItsFramesBackInFront) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    fx.writeImage("res/small.png", restest::solidImage(16, 32, kRed));
    fx.write("res/small.plist",
             sheetXml("small.png", 16, 32, frameXml("up.png", 0, 0, 10, 20, false, 1, -2, 14, 26)));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("res/small.plist"));
    Texture2D* big = TextureCache::getInstance()->getTextureForKey("res/sheet.png");
    Texture2D* small = TextureCache::getInstance()->getTextureForKey("res/small.png");
    ASSERT_TRUE(big && small);
    const struct {
        const char* raise;   // the sheet raised ("" for none)
        const char* remove;  // then the sheet removed ("" for none)
        Texture2D* up;       // the texture "up.png" then comes from (null: no frame)
        Texture2D* turned;   // and "turned.png"
    } cases[] = {
        {"", "", small, big},
        {"res/sheet.plist", "", big, big},
        {"res/small.plist", "", small, big},
        {"res/none.plist", "", small, big},  // not loaded: nothing changes
        {"res/sheet.plist", "res/small.plist", big, big},
        {"res/small.plist", "res/small.plist", nullptr, big},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(cache->addSpriteFramesWithFile("res/small.plist"));  // again after a removal
        if (*c.raise) cache->raiseSpriteFramesOfFile(c.raise);
        if (*c.remove) cache->removeSpriteFramesFromFile(c.remove);
        SpriteFrame* up = cache->findSpriteFrame("up.png");
        EXPECT_EQ(up ? up->getTexture() : nullptr, c.up) << c.raise << " / " << c.remove;
        EXPECT_EQ(cache->findSpriteFrame("turned.png")->getTexture(), c.turned)
            << c.raise << " / " << c.remove;
        cache->raiseSpriteFramesOfFile("res/small.plist");  // the next case starts as the first
    }
}

TEST_F(SpriteSheetTest, TextureRectShowsPartOfATextureUntrimmed) {
    Sprite* s = Sprite::create("res/sheet.png", Rect(8, 4, 16, 8));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    const Vertex* q = s->getQuads().quad(0);
    EXPECT_FLOAT_EQ(q[2].u, 8.0f / 64);
    EXPECT_FLOAT_EQ(q[2].v, 4.0f / 64);
    EXPECT_FLOAT_EQ(q[1].u, 24.0f / 64);
    EXPECT_FLOAT_EQ(q[1].v, 12.0f / 64);
}

}  // namespace

TEST_F(SpriteSheetTest, TheTextureFileOfASheetIsFoundWithoutLoadingIt) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    EXPECT_EQ(cache->getTextureFileOf("res/sheet.plist"), "res/sheet.png");
    EXPECT_EQ(cache->getTextureFileOf("res/missing.plist"), "");
    fx.write("res/notexture.plist", sheetXml("", 8, 8, ""));
    EXPECT_EQ(cache->getTextureFileOf("res/notexture.plist"), "");
}

TEST_F(SpriteSheetTest, AddImageTakesThePrefetchedPictureOnce) {
    TextureCache* textures = TextureCache::getInstance();
    fx.writePng("res/a.png", 8, 4, kRed);
    fx.writePng("res/b.png", 4, 8, kGreen);
    textures->prefetch({"res/a.png", "res/b.png", "res/missing.png", "res/a.png", ""});
    // Changed on disk after the prefetch: the decoded picture of before is the one used.
    fx.writePng("res/a.png", 2, 2, kBlue);
    Texture2D* a = textures->addImage("res/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 8);
    EXPECT_EQ(a->getPixelsHigh(), 4);
    Texture2D* b = textures->addImage("res/b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPixelsWide(), 4);
    EXPECT_EQ(textures->addImage("res/missing.png"), nullptr);
    // Taken once: after removal the file is read again.
    textures->removeTextureForKey("res/a.png");
    Texture2D* again = textures->addImage("res/a.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPixelsWide(), 2);
}

TEST_F(SpriteSheetTest, AddImageWaitsForTheBackgroundDecodingOfItsFile) {
    TextureCache* textures = TextureCache::getInstance();
    fx.writePng("res/a.png", 8, 4, kRed);
    fx.writePng("res/b.png", 4, 8, kGreen);
    fx.write("res/broken.png", "not a picture");
    textures->prefetchAsync({"res/a.png", "res/b.png", "res/broken.png", "res/missing.png", "res/a.png", ""});
    // One worker a file, the repeated and the empty names left out; a missing file is found
    // missing by its worker.
    EXPECT_EQ(textures->getPendingCount(), 4u);
    Texture2D* a = textures->addImage("res/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 8);
    EXPECT_EQ(a->getImage().width(), 8);
    EXPECT_EQ(textures->getPendingCount(), 3u);
    // A file that does not decode gives null and the decoder's log line, as without prefetch.
    EXPECT_EQ(textures->addImage("res/broken.png"), nullptr);
    EXPECT_EQ(textures->addImage("res/missing.png"), nullptr);
    // A blocking prefetch of a file still decoding in the background waits for it.
    textures->prefetch({"res/b.png"});
    EXPECT_EQ(textures->getPendingCount(), 1u);
    Texture2D* b = textures->addImage("res/b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPixelsHigh(), 8);
    EXPECT_EQ(textures->getPendingCount(), 0u);
    // Already cached: nothing is started again.
    textures->prefetchAsync({"res/a.png", "res/b.png"});
    EXPECT_EQ(textures->getPendingCount(), 0u);
    // Removing everything waits for what is still decoding and drops it.
    fx.writePng("res/c.png", 2, 2, kBlue);
    textures->prefetchAsync({"res/c.png"});
    textures->removeAllTextures();
    EXPECT_EQ(textures->getPendingCount(), 0u);
}

TEST_F(SpriteSheetTest, ADeferredSheetDecodesItsPictureOnlyWhenAFrameIsUsed) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    // The same picture as the eager sheet's, under another name.
    fx.writeImage("res/later.png", textures->addImage("res/sheet.png")->getImage());
    fx.write("res/later.plist", sheetXml("later.png", 64, 64,
                                         frameXml("later_up.png", 0, 0, 10, 20, false, 0, 0, 10, 20) +
                                             frameXml("later_out.png", 60, 60, 10, 10, false, 0, 0, 10, 10)));
    ASSERT_TRUE(cache->addSpriteFramesWithFileDeferred("res/later.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("res/later.plist"));
    EXPECT_TRUE(fx.harness().logContains("later_out.png"));  // checked against the declared size

    // Cached with its declared size, nothing decoded or decoding yet.
    Texture2D* later = textures->getTextureForKey("res/later.png");
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->isDeferred());
    EXPECT_EQ(later->getPixelsWide(), 64);
    EXPECT_EQ(later->getPixelsHigh(), 64);
    EXPECT_EQ(textures->getPendingCount(), 0u);
    EXPECT_EQ(textures->addImage("res/later.png"), later);

    // Looking a frame up starts the decoding in the background, once.
    SpriteFrame* frame = cache->findSpriteFrame("later_up.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), later);
    EXPECT_EQ(textures->getPendingCount(), 1u);
    cache->getSpriteFrameByName("later_up.png");
    EXPECT_EQ(textures->getPendingCount(), 1u);

    // The pixels are the picture's, taken from that decoding.
    Sprite* s = Sprite::createWithSpriteFrameName("later_up.png");
    ASSERT_NE(s, nullptr);
    const Vertex* q = s->getQuads().quad(0);
    EXPECT_EQ(restest::pixelAt(later->getImage(), q[2].u + 0.001f, q[2].v + 0.001f), kRed);
    EXPECT_FALSE(later->isDeferred());
    EXPECT_TRUE(later->dirty);
    EXPECT_EQ(textures->getPendingCount(), 0u);
}

TEST_F(SpriteSheetTest, ADeferredPictureThatCannotBeHadLeavesItsTextureEmpty) {
    TextureCache* textures = TextureCache::getInstance();
    fx.writePng("res/small.png", 8, 8, kRed);
    fx.write("res/broken.png", "not a picture");
    const struct {
        const char* file;
        bool prepared;  // decoded in the background first
        const char* logged;
    } cases[] = {
        {"res/small.png", false, "is 8x8, not 16x16"},
        {"res/small.png", true, "is 8x8, not 16x16"},
        {"res/broken.png", false, "cannot be had"},
        {"res/missing.png", true, "cannot be had"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.prepared ? ", prepared" : ""));
        textures->removeAllTextures();
        fx.harness().clearLog();
        Texture2D* texture = textures->addImageDeferred(c.file, 16, 16);
        ASSERT_NE(texture, nullptr);
        if (c.prepared) texture->preparePixels();
        EXPECT_TRUE(texture->getImage().empty());
        EXPECT_TRUE(fx.harness().logContains(c.logged));
        EXPECT_FALSE(texture->isDeferred());
        EXPECT_EQ(texture->getPixelsWide(), 16);
        EXPECT_EQ(textures->getPendingCount(), 0u);
    }
    EXPECT_EQ(textures->addImageDeferred("res/small.png", 0, 8), nullptr);
    EXPECT_EQ(textures->addImageDeferred("", 8, 8), nullptr);
}

TEST_F(SpriteSheetTest, ASheetWithoutADeclaredSizeIsLoadedAtOnceEvenWhenDeferred) {
    fx.writePng("res/plain.png", 16, 16, kGreen);
    fx.write("res/plain.plist",
             sheetXml("plain.png", 0, 0, frameXml("plain.png", 0, 0, 4, 4, false, 0, 0, 4, 4)));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFileDeferred("res/plain.plist"));
    Texture2D* plain = TextureCache::getInstance()->getTextureForKey("res/plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isDeferred());
    EXPECT_EQ(plain->getImage().width(), 16);
}

TEST_F(SpriteSheetTest, ATextureTakesAMovedPictureWithoutCopyingAndGivesItsMemoryBack) {
    for (auto format : {Texture2D::PixelFormat::RGBA8888, Texture2D::PixelFormat::RGB888}) {
        Image image = restest::solidImage(256, 128, kClear);
        const uint8_t* pixels = image.data();
        Texture2D* texture = Texture2D::createWithImage(std::move(image), format);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getImage().data(), pixels);
        EXPECT_EQ(restest::pixelAt(texture->getImage(), 0.5f, 0.5f).a,
                  format == Texture2D::PixelFormat::RGB888 ? 255 : 0);
        // What a backend does once the pixels are uploaded: the memory is freed, not kept.
        texture->releaseImage();
        EXPECT_TRUE(texture->getImage().empty());
        EXPECT_EQ(texture->getImage().pixels().capacity(), 0u);
        EXPECT_EQ(texture->getPixelsWide(), 256);
    }
}

TEST_F(SpriteSheetTest, ASheetReadInTheBackgroundIsTakenByItsLoading) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    fx.writePng("res/bg_sheet.png", 32, 16, kRed);
    fx.write("res/bg_sheet.plist",
             sheetXml("bg_sheet.png", 32, 16, frameXml("bg_a.png", 0, 0, 8, 8, false, 0, 0, 8, 8)));
    fx.write("res/bg_later.plist",
             sheetXml("bg_sheet.png", 32, 16, frameXml("bg_b.png", 8, 0, 8, 8, false, 0, 0, 8, 8)));
    fx.write("res/bg_broken.plist", "<plist><dict>");
    cache->prefetchAsync(
        {"res/bg_sheet.plist", "res/bg_broken.plist", "res/sheet.plist", "res/bg_sheet.plist", ""});
    // One worker a sheet not loaded yet.
    EXPECT_EQ(cache->getPendingCount(), 2u);
    ASSERT_TRUE(cache->addSpriteFramesWithFile("res/bg_sheet.plist"));
    EXPECT_EQ(cache->getPendingCount(), 1u);
    EXPECT_NE(cache->findSpriteFrame("bg_a.png"), nullptr);
    Texture2D* texture = textures->getTextureForKey("res/bg_sheet.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(restest::pixelAt(texture->getImage(), 0.5f, 0.5f), kRed);
    EXPECT_EQ(textures->getPendingCount(), 0u);  // the worker's picture was taken, not kept
    // A sheet that does not parse fails as when read on the spot, with the parser's log line.
    EXPECT_FALSE(cache->addSpriteFramesWithFile("res/bg_broken.plist"));
    EXPECT_TRUE(fx.harness().logContains("bg_broken.plist"));
    EXPECT_EQ(cache->getPendingCount(), 0u);
    // Loaded already: nothing is started again; removing everything waits for the workers.
    cache->prefetchAsync({"res/bg_sheet.plist"});
    EXPECT_EQ(cache->getPendingCount(), 0u);
    cache->prefetchAsync({"res/bg_later.plist"});
    cache->removeSpriteFrames();
    EXPECT_EQ(cache->getPendingCount(), 0u);
}

TEST_F(SpriteSheetTest, PicturesDecodedAtATextureScaleKeepTheFilesSizeAndAreDecodedAgainWhenItRises) {
    TextureCache* textures = TextureCache::getInstance();
    const Image sheet = textures->addImage("res/sheet.png")->getImage();
    fx.writeImage("res/small.png", sheet);
    fx.write("res/small.plist",
             sheetXml("small.png", 64, 64, frameXml("small_up.png", 0, 0, 10, 20, false, 0, 0, 10, 20)));
    fx.writeImage("res/alone.png", sheet);
    textures->setTextureScale(0.5f);

    // Loaded at once, prefetched, and as a deferred sheet's picture: 64 x 64 as in the file,
    // with 32 x 32 pixels stored, and the frames' texture coordinates as at full size.
    textures->prefetch({"res/alone.png"});
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFileDeferred("res/small.plist"));
    Texture2D* alone = textures->addImage("res/alone.png");
    Sprite* up = Sprite::createWithSpriteFrameName("small_up.png");
    ASSERT_NE(alone, nullptr);
    ASSERT_NE(up, nullptr);
    Texture2D* small = up->getTexture();
    for (Texture2D* t : {alone, small}) {
        const Image& stored = t->getImage();
        EXPECT_EQ(t->getPixelsWide(), 64);
        EXPECT_EQ(t->getPixelsHigh(), 64);
        EXPECT_EQ(stored.width(), 32);
        EXPECT_EQ(stored.height(), 32);
        EXPECT_FLOAT_EQ(t->getStoredScale(), 0.5f);
    }
    const Vertex* q = up->getQuads().quad(0);
    EXPECT_FLOAT_EQ(q[2].u, 0.0f);
    EXPECT_FLOAT_EQ(q[1].u, 10.0f / 64);
    // The red pixel at (0, 0) is a quarter of the stored pixel that holds it.
    EXPECT_EQ(restest::pixelAt(small->getImage(), 0.001f, 0.001f), Color4B(255, 0, 0, 64));

    // A little sharper is not worth decoding again; whole is.
    textures->setTextureScale(0.55f);
    EXPECT_FALSE(alone->isDeferred());
    textures->setTextureScale(1.0f);
    for (Texture2D* t : {alone, small}) {
        EXPECT_TRUE(t->isDeferred());
        EXPECT_TRUE(t->dirty);
        EXPECT_EQ(t->getImage().width(), 64);
        EXPECT_FLOAT_EQ(t->getStoredScale(), 1.0f);
        EXPECT_EQ(restest::pixelAt(t->getImage(), 0.001f, 0.001f), kRed);
    }
    // Textures made from pictures decoded elsewhere are never shrunk or decoded again.
    textures->setTextureScale(0.25f);
    Texture2D* made = textures->addImage(sheet, "made");
    textures->setTextureScale(1.0f);
    EXPECT_FALSE(made->isDeferred());
    EXPECT_EQ(made->getImage().width(), 64);
}
