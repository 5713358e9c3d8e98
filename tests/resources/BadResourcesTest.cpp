// Bad resources never crash: each gives a null object or an empty result and a log line.

#include <gtest/gtest.h>

#include <functional>

#include "platform/nodes/Label.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/Image.h"
#include "platform/resources/Plist.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/TextureCache.h"
#include "platform/text/FontEngine.h"
#include "platform/ui/MenuItemImage.h"
#include "tests/resources/Fixtures.h"

using namespace pf;

namespace {

// Feeds missing, damaged and out-of-range resources to the loaders and checks that each answers
// with nothing and logs why. The test first writes the bad files into the fixture's folder, then
// builds a table of named operations, and last runs them one by one against a cleared log. The
// operations go through shared caches and a shared font engine, so state changed by one case can
// reach the next.
struct BadCase {
    const char* name;
    // Returns true when the operation answered "nothing" (null, false, empty).
    std::function<bool()> gaveNothing;
};

TEST(BadResourcesTest, TableOfBrokenFiles) {
    restest::Fixture fx;
    std::vector<uint8_t> png = restest::solidImage(8, 8, Color4B::WHITE).encode(Image::Format::Png);
    std::string pngBytes(png.begin(), png.end());
    // Half of a valid PNG: the start of the file is genuine, so the failure has to be noticed
    // while reading on.
    fx.write("truncated.png", pngBytes.substr(0, pngBytes.size() / 2));
    fx.write("garbage.png", "this is not a picture at all");
    fx.write("empty.png", "");
    // A valid 8 by 8 picture. The char map cases use it too: a 10 by 10 cell does not fit into it
    // even once, and a cell of width 0 is refused although the file is fine.
    fx.write("good.png", pngBytes);
    fx.write("res/notxml.plist", "{ not: xml }");
    // The text stops with dict and plist still open; what comes before the end is well formed.
    fx.write("res/unclosed.plist",
             "<plist version=\"1.0\"><dict><key>texture</key><string>good.png</string>");
    fx.write("res/noframes.plist",
             "<plist version=\"1.0\"><dict><key>texture</key><string>good.png</string></dict></plist>");
    fx.write("res/notexture.plist",
             "<plist version=\"1.0\"><dict><key>texture</key><string>missing.png</string>"
             "<key>frames</key><dict/></dict></plist>");
    // The sheet lies in res/, so the ../ leads back to the garbage.png written above: the file is
    // found but cannot be decoded.
    fx.write("res/badtexture.plist",
             "<plist version=\"1.0\"><dict><key>texture</key><string>../garbage.png</string>"
             "<key>frames</key><dict/></dict></plist>");
    // The plist itself is well formed and -3 is a proper integer; it is the value that is out of
    // range for a particle count.
    fx.write("res/particles-bad.plist",
             "<plist version=\"1.0\"><dict><key>maxParticles</key><integer>-3</integer></dict></plist>");
    // Here the value cannot be read as a number at all, unlike the case above.
    fx.write("res/particles-broken.plist", "<plist><dict><key>life</key><real>x1</real></dict></plist>");
    std::string deep = "<plist version=\"1.0\">";
    // As many arrays are closed as opened, so the document is balanced and its 100 levels of
    // nesting are the reason for refusing it.
    for (int i = 0; i < 100; ++i) deep += "<array>";
    for (int i = 0; i < 100; ++i) deep += "</array>";
    fx.write("res/deep.plist", deep + "</plist>");

    // Nothing is loaded while the table is built; each lambda runs in the loop below, after all
    // files are written.
    const BadCase cases[] = {
        {"missing picture", [] { return Sprite::create("nope.png") == nullptr; }},
        {"truncated png", [] { return Sprite::create("truncated.png") == nullptr; }},
        {"garbage png", [] { return TextureCache::getInstance()->addImage("garbage.png") == nullptr; }},
        {"empty png",
         [] {
             Image i;
             // The failed load must also leave the image empty, not just return false.
             return !i.initWithFile("empty.png") && i.empty();
         }},
        {"empty name", [] { return Sprite::create("") == nullptr; }},
        {"unknown frame", [] { return Sprite::createWithSpriteFrameName("nothing.png") == nullptr; }},
        {"unknown nine-slice frame",
         [] { return Scale9Sprite::createWithSpriteFrameName("nothing.png") == nullptr; }},
        {"missing nine-slice file",
         [] { return Scale9Sprite::create("nope.png", Rect(1, 1, 1, 1)) == nullptr; }},
        {"menu item from a missing file",
         [] { return MenuItemImage::create("nope.png", "", nullptr) == nullptr; }},
        {"missing sheet",
         [] { return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/nope.plist"); }},
        {"sheet not xml",
         [] { return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/notxml.plist"); }},
        {"sheet unclosed",
         [] { return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/unclosed.plist"); }},
        {"sheet without frames",
         [] { return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/noframes.plist"); }},
        {"sheet texture missing",
         [] { return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/notexture.plist"); }},
        {"sheet texture corrupt",
         [] { return !SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/badtexture.plist"); }},
        {"missing particles", [] { return ParticleSystem::create("res/nope.plist") == nullptr; }},
        {"particles out of range",
         [] { return ParticleSystem::create("res/particles-bad.plist") == nullptr; }},
        {"particles malformed",
         [] { return ParticleSystem::create("res/particles-broken.plist") == nullptr; }},
        {"plist nested too deep",
         [] {
             PlistValue v;
             // A refused document must leave the output value null, with no partly built tree in
             // it.
             return !Plist::readFile("res/deep.plist", v) && v.isNull();
         }},
        {"missing char map", [] { return Label::createWithCharMap("nope.png", 10, 10, '0') == nullptr; }},
        {"char map smaller than a cell",
         [] { return Label::createWithCharMap("good.png", 10, 10, '0') == nullptr; }},
        {"char map zero cell", [] { return Label::createWithCharMap("good.png", 0, 8, '0') == nullptr; }},
        {"missing font",
         [] {
             FontEngine::getInstance()->setFontFile("/nonexistent/font.ttf");
             Label* l = Label::createWithSystemFont("hello", "", 30);
             // A label differs from the other cases: it is still created without a usable font,
             // and "nothing" means that it has zero size and no texture. The answer is kept in a
             // variable so that the font setting can be changed back before returning.
             bool nothing = l != nullptr && l->getContentSize() == Size::ZERO && l->getTexture() == nullptr;
             FontEngine::getInstance()->setFontFile("");
             return nothing;
         }},
        {"corrupt font",
         [] {
             FontEngine::getInstance()->setFontFile("/work/main/platform/README.md");
             Label* l = Label::createWithSystemFont("hello", "", 30);
             bool nothing = l != nullptr && l->getContentSize() == Size::ZERO;
             // The font file is set on the shared engine, so it would otherwise stay in force for
             // whatever makes labels afterwards.
             FontEngine::getInstance()->setFontFile("");
             return nothing;
         }},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line logged by an earlier case would satisfy the check below for a case
        // that failed silently.
        fx.harness().clearLog();
        EXPECT_TRUE(c.gaveNothing());
        EXPECT_FALSE(fx.harness().logLines().empty()) << "no log line";
    }
    // Both caches outlive this test's fixture, so anything loaded from its folder is dropped here.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
}

}  // namespace
