#pragma once
// SpriteFrameCache: the frames of the loaded sprite sheets, by frame name.
//
// A sheet is a plist (the sprite-sheet format of docs/formats.md) naming its texture relative
// to the plist's folder. Loading a sheet twice is a no-op. A sheet that is missing, does not
// parse, or whose texture cannot be loaded adds nothing and returns false with a log line;
// a frame whose rectangle leaves the texture, or whose size is not positive, is skipped with
// a log line (the other frames load). Frame names are unique across sheets: a later sheet
// replaces an earlier sheet's frame of the same name, and raiseSpriteFramesOfFile puts a
// sheet's frames back in front (a screen that draws the same picture from a small sheet of
// its own hands the names back to the big sheet that the next screen batches with).
//
// A sheet added deferred has its frames at once but its picture decoded only when needed: the
// first look-up of one of its frames starts decoding it in the background, and the first draw
// (or read of the pixels) takes it, so a screen that names a sheet without showing it pays
// neither the decoding nor the memory.
//
// prefetchAsync reads and parses sheets and decodes their pictures on worker threads of its
// own, so that a host can have them ready while it makes its window; the loading then takes
// that work instead of doing it.
//
// The cache owns one reference to each frame (and each frame to its texture). Game thread.

#include <future>
#include <map>
#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/resources/Image.h"
#include "platform/resources/Plist.h"
#include "platform/resources/SpriteFrame.h"

namespace pf {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the picture deferred (TextureCache::addImageDeferred). A sheet that does
    // not declare its texture's size loads as addSpriteFramesWithFile does.
    bool addSpriteFramesWithFileDeferred(const std::string& plist);
    // Starts reading and parsing each sheet and decoding its picture on a worker thread of
    // its own and returns at once; adding one of these sheets waits for its worker only and
    // takes what it made (a deferred add keeps the decoded picture for the first use). Sheets
    // loaded or started already are skipped.
    void prefetchAsync(const std::vector<std::string>& plists);
    // Waits for every sheet's worker (joined); what it read stays for the adding.
    void waitForPrefetches();
    // How many sheets prefetchAsync started that have not been added yet.
    size_t getPendingCount() const { return pending_.size(); }
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // The picture file a sheet's frames come from (as TextureCache takes it), or "" when the
    // plist cannot be read or names none. For TextureCache::prefetch.
    std::string getTextureFileOf(const std::string& plist) const;
    // Removes the frames that sheet added (its texture stays in the TextureCache).
    void removeSpriteFramesFromFile(const std::string& plist);
    // Makes every frame a loaded sheet added the one its name finds again, over frames of the
    // same name that sheets added later; nothing for a sheet that is not loaded.
    void raiseSpriteFramesOfFile(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame, or null with a log line. A frame of a deferred picture starts its decoding.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The frame or null, silently (for probing); a deferred picture starts decoding as above.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Removes every frame (waiting for sheets still being read in the background, then
    // dropping them).
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool addSheet(const std::string& plist, bool deferred);
    // The parsed sheet of a prefetch (waited for), or the sheet read now; false when it
    // cannot be read (logged).
    bool readSheet(const std::string& key, const std::string& plist, PlistValue& root);

    // What a sheet's worker made: the parsed sheet and its decoded picture.
    struct Prefetched {
        bool parsed = false;
        PlistValue root;
        std::string texturePath;
        Image image;
        bool decoded = false;
    };
    std::map<std::string, std::future<Prefetched>> pending_;  // sheet key → its worker

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    // sheet key → the frames it added, kept while a later sheet replaces them (to remove only
    // those a later sheet did not replace, and to raise them again)
    std::map<std::string, std::map<std::string, RefPtr<SpriteFrame>>> framesOfSheet_;
};

}  // namespace pf
