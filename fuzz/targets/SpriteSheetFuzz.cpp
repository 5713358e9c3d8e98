// A sprite-sheet plist as a packaged file, loaded into the frame cache and removed again.
// Inputs may name "sheet.png" (64 x 64, in the asset folder) as their texture.
#include <string>

#include "fuzz/FuzzEnv.h"
#include "fuzz/FuzzTargets.h"
#include "platform/resources/Plist.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/Texture2D.h"

namespace lumofuzz {

// The sheet is loaded through the cache and then parsed a second time, here, only to learn which
// frame names to look up. The cache's answers are then held against the bounds of the texture each
// frame points to.
int spriteSheet(const uint8_t* data, size_t size) {
    FuzzEnv& env = FuzzEnv::get();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = env.assets() + "fuzz_sheet.plist";
    FuzzEnv::writeFile(path, text);

    pf::SpriteFrameCache* cache = pf::SpriteFrameCache::getInstance();
    // The cache is shared by successive inputs, so frames left from an earlier one would upset the
    // zero counts expected below.
    cache->removeSpriteFrames();
    const bool ok = cache->addSpriteFramesWithFile(path);
    fuzzCheck(ok || cache->getSpriteFrameCount() == 0, "a rejected sheet adds no frames");

    pf::PlistValue root;
    pf::Plist::parse(text, root, "fuzz input");
    for (const auto& entry : root["frames"].dict()) {
        const pf::SpriteFrame* frame = cache->findSpriteFrame(entry.first);
        // A name may be listed without having been loaded, as in a rejected sheet, so its absence
        // is no failure.
        if (frame == nullptr) continue;
        fuzzCheck(ok, "frames come only from a loaded sheet");
        const pf::Texture2D* texture = frame->getTexture();
        fuzzCheck(texture != nullptr, "a frame has its texture");
        const pf::Rect& r = frame->getRect();
        // The rectangle keeps the unrotated size, while a rotated frame occupies the texture with
        // its sides swapped. A 10 x 40 frame at x = 30 reaches 70 when rotated, outside a texture
        // 64 wide.
        const float w = frame->isRotated() ? r.size.height : r.size.width;
        const float h = frame->isRotated() ? r.size.width : r.size.height;
        fuzzCheck(r.origin.x >= 0 && r.origin.y >= 0 && r.size.width > 0 && r.size.height > 0 &&
                      r.origin.x + w <= float(texture->getPixelsWide()) &&
                      r.origin.y + h <= float(texture->getPixelsHigh()),
                  "a loaded frame lies inside its texture");
        const pf::Size& original = frame->getOriginalSize();
        fuzzCheck(original.width > 0 && original.height > 0, "a loaded frame has a positive original size");
    }
    cache->removeSpriteFramesFromFile(path);
    fuzzCheck(cache->getSpriteFrameCount() == 0, "removing the sheet removes its frames");
    fuzzCheck(!cache->isSpriteFramesWithFileLoaded(path), "the removed sheet is forgotten");
    return 0;
}

}  // namespace lumofuzz
