#pragma once
// SpriteFrameCache: the frames of the loaded sprite sheets, by frame name.
//
// A sheet is a plist (the sprite-sheet format of docs/formats.md) naming its texture relative
// to the plist's folder. Loading a sheet twice is a no-op. A sheet that is missing, does not
// parse, or whose texture cannot be loaded adds nothing and returns false with a log line;
// a frame whose rectangle leaves the texture, or whose size is not positive, is skipped with
// a log line (the other frames load). Frame names are unique across sheets: a later sheet
// replaces an earlier sheet's frame of the same name.
//
// A sheet added deferred has its frames at once but its picture decoded only when needed: the
// first look-up of one of its frames starts decoding it in the background, and the first draw
// (or read of the pixels) takes it, so a screen that names a sheet without showing it pays
// neither the decoding nor the memory.
//
// The cache owns one reference to each frame (and each frame to its texture). Game thread.

#include <map>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/resources/SpriteFrame.h"

namespace pf {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the picture deferred (TextureCache::addImageDeferred). A sheet that does
    // not declare its texture's size loads as addSpriteFramesWithFile does.
    bool addSpriteFramesWithFileDeferred(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // The picture file a sheet's frames come from (as TextureCache takes it), or "" when the
    // plist cannot be read or names none. For TextureCache::prefetch.
    std::string getTextureFileOf(const std::string& plist) const;
    // Removes the frames that sheet added (its texture stays in the TextureCache).
    void removeSpriteFramesFromFile(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame, or null with a log line. A frame of a deferred picture starts its decoding.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The frame or null, silently (for probing); a deferred picture starts decoding as above.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool addSheet(const std::string& plist, bool deferred);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    // sheet key → the frames it added (to remove only those a later sheet did not replace)
    std::map<std::string, std::map<std::string, const SpriteFrame*>> framesOfSheet_;
};

}  // namespace pf
