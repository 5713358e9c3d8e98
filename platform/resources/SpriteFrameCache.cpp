/*
 * Turns sprite sheet descriptions into named frames, kept in two indexes: one by frame name across
 * sheets, and one by sheet, recording what each sheet added. A sheet may first be prefetched,
 * which parses it and decodes its picture on another thread; adding it later collects that result,
 * obtains the texture and registers the frames. When sheets share a frame name, the last one
 * registered wins the name index, while the per-sheet index still holds the earlier frame so it
 * can be raised again.
 */
#include "platform/resources/SpriteFrameCache.h"

#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"
#include "platform/resources/Plist.h"
#include "platform/resources/TextureCache.h"

namespace pf {

namespace {

// The resolved path serves as key, so different spellings that resolve to one file count as the
// same sheet. A name that does not resolve is its own key.
std::string sheetKey(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // The slash stays, so a file name can be appended directly: "ui/menu.plist" gives "ui/", and a
    // bare "menu.plist" gives an empty folder.
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The texture path a sheet names, relative to the sheet's folder unless absolute; "" if none.
std::string texturePathIn(const std::string& plist, const PlistValue& root) {
    std::string textureName = root["texture"].asString();
    if (textureName.empty()) return "";
    return textureName[0] == '/' ? textureName : folderOf(plist) + textureName;
}

// A flat array of integers, four per rectangle (x, y, w, h); a short tail is ignored.
std::vector<Rect> rectList(const PlistValue& value) {
    std::vector<Rect> rects;
    const PlistValue::Array& a = value.array();
    // Testing i + 3 keeps the last read inside the array: ten numbers give two rectangles and the
    // last two are dropped.
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        rects.emplace_back(a[i].asFloat(), a[i + 1].asFloat(), a[i + 2].asFloat(), a[i + 3].asFloat());
    return rects;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();  // process lifetime
    return cache;
}

std::string SpriteFrameCache::getTextureFileOf(const std::string& plist) const {
    PlistValue root;
    if (!Plist::readFile(plist, root) || !root.isDict()) return "";
    return texturePathIn(plist, root);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSheet(plist, false);
}

bool SpriteFrameCache::addSpriteFramesWithFileDeferred(const std::string& plist) {
    return addSheet(plist, true);
}

void SpriteFrameCache::prefetchAsync(const std::vector<std::string>& plists) {
    for (const std::string& plist : plists) {
        if (plist.empty()) continue;
        std::string key = sheetKey(plist);
        // Skips sheets already loaded or in flight, including repeats within the list. Replacing a
        // running std::async future would also block here until its task ended.
        if (framesOfSheet_.count(key) != 0 || pending_.count(key) != 0) continue;
        // Plist reading, FileUtils and decoding are thread-safe; the worker touches no cache.
        pending_[key] = std::async(std::launch::async, [plist] {
            Prefetched p;
            p.parsed = Plist::readFile(plist, p.root);
            if (!p.parsed || !p.root.isDict()) return p;
            p.texturePath = texturePathIn(plist, p.root);
            if (p.texturePath.empty()) return p;
            const std::string data = FileUtils::getInstance()->getDataFromFile(p.texturePath);
            p.decoded = !data.empty() && TextureCache::decodeForTexture(data, p.image);
            return p;
        });
    }
}

void SpriteFrameCache::waitForPrefetches() {
    for (auto& entry : pending_) entry.second.wait();
}

// Gets the parsed sheet from a prefetch if there is one, otherwise from the file. It must run
// before the texture is requested, because it hands the decoded picture to the texture cache for
// that request to find.
bool SpriteFrameCache::readSheet(const std::string& key, const std::string& plist, PlistValue& root) {
    auto it = pending_.find(key);
    if (it == pending_.end()) return Plist::readFile(plist, root);
    // Blocks until the worker finishes. A future yields its result once, so the entry is erased
    // straight after; following a failed prefetch, another add reads the file afresh.
    Prefetched p = it->second.get();
    pending_.erase(it);
    if (!p.parsed) return false;  // the worker's read logged why
    root = std::move(p.root);
    // The picture waits in the texture cache for the texture the sheet names; one that did
    // not decode is left to the cache, which tries again and logs why.
    if (p.decoded) TextureCache::getInstance()->keepDecoded(p.texturePath, std::move(p.image));
    return true;
}

bool SpriteFrameCache::addSheet(const std::string& plist, bool deferred) {
    std::string key = sheetKey(plist);
    if (framesOfSheet_.count(key) != 0) return true;

    PlistValue root;
    if (!readSheet(key, plist, root)) return false;
    if (!root.isDict() || !root["frames"].isDict()) {
        log("SpriteFrameCache: \"%s\" is not a sprite sheet (no frames)", plist.c_str());
        return false;
    }
    const std::string texturePath = texturePathIn(plist, root);
    if (texturePath.empty()) {
        log("SpriteFrameCache: \"%s\" names no texture", plist.c_str());
        return false;
    }
    int declaredW = root["width"].asInt(0), declaredH = root["height"].asInt(0);
    TextureCache* textures = TextureCache::getInstance();
    // Deferring needs both declared sides, since they are passed in place of a decoded picture's
    // size; a sheet lacking either loads its texture at once.
    Texture2D* texture = deferred && declaredW > 0 && declaredH > 0
                             ? textures->addImageDeferred(texturePath, declaredW, declaredH)
                             : textures->addImage(texturePath);
    if (texture == nullptr) {
        log("SpriteFrameCache: texture \"%s\" of \"%s\" cannot be loaded", texturePath.c_str(),
            plist.c_str());
        return false;
    }
    const float tw = float(texture->getPixelsWide());
    const float th = float(texture->getPixelsHigh());
    // A mismatch is only logged. The frames below are checked against the texture's own size, not
    // the declared one.
    if ((declaredW != 0 && declaredW != int(tw)) || (declaredH != 0 && declaredH != int(th))) {
        log("SpriteFrameCache: \"%s\" declares %dx%d but its texture is %dx%d", plist.c_str(), declaredW,
            declaredH, int(tw), int(th));
    }

    // The entry is created before any frame is accepted, so a sheet whose frames are all skipped
    // still counts as loaded and is not read again.
    auto& added = framesOfSheet_[key];
    for (const auto& entry : root["frames"].dict()) {
        const std::string& name = entry.first;
        const PlistValue& f = entry.second;
        // A missing coordinate becomes -1, which the bounds test below rejects; a missing width or
        // height becomes 0 and fails there too.
        float x = f["x"].asFloat(-1), y = f["y"].asFloat(-1);
        float w = f["w"].asFloat(0), h = f["h"].asFloat(0);
        bool rotated = f["rotated"].asBool(false);
        // A rotated frame occupies its height across the texture. With w 30, h 50 and x 60 in a
        // texture 100 wide, it ends at 90 upright but at 110 rotated, so only the rotated one is
        // skipped.
        float storedW = rotated ? h : w, storedH = rotated ? w : h;
        if (!(w > 0 && h > 0) || x < 0 || y < 0 || x + storedW > tw || y + storedH > th) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" lies outside its %dx%d texture; skipped",
                name.c_str(), plist.c_str(), int(tw), int(th));
            continue;
        }
        Size original(f["sourceW"].asFloat(w), f["sourceH"].asFloat(h));
        if (!(original.width > 0 && original.height > 0)) original = Size(w, h);
        Vec2 offset(f["offsetX"].asFloat(0), f["offsetY"].asFloat(0));
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, Rect(x, y, w, h), rotated, offset, original);
        if (frame == nullptr) continue;
        frame->setShape(rectList(f["pieces"]), rectList(f["opaque"]));
        frame->setName(name);
        frames_[name] = frame;
        // The second reference lets removal and raising recognise this sheet's own frame after
        // another sheet has taken the name.
        added[name] = frame;
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesOfSheet_.count(sheetKey(plist)) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesOfSheet_.find(sheetKey(plist));
    if (it == framesOfSheet_.end()) return;
    for (const auto& added : it->second) {
        auto f = frames_.find(added.first);
        // The name is erased only while it still points to this sheet's frame, so a later sheet's
        // frame of the same name survives. Removing the later sheet instead leaves the name unset
        // until the earlier one is raised.
        if (f != frames_.end() && f->second.get() == added.second.get()) frames_.erase(f);
    }
    framesOfSheet_.erase(it);
}

void SpriteFrameCache::raiseSpriteFramesOfFile(const std::string& plist) {
    auto it = framesOfSheet_.find(sheetKey(plist));
    if (it == framesOfSheet_.end()) return;
    // Besides winning back names taken by other sheets, this restores ones dropped by
    // removeSpriteFrameByName(), which leaves the per-sheet index alone.
    for (const auto& added : it->second) frames_[added.first] = added.second;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr || name.empty()) return;
    frame->setName(name);
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (frame == nullptr) log("SpriteFrameCache: no frame named \"%s\"", name.c_str());
    return frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) return nullptr;
    // Runs on every successful lookup, so a frame's texture is asked to prepare before the frame
    // is handed out. The texture is not null, as the frame factory refuses a null one.
    it->second->getTexture()->preparePixels();
    return it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    // Prefetches are finished and their results discarded, so a sheet added after this is read
    // from its file again.
    waitForPrefetches();
    pending_.clear();
    frames_.clear();
    framesOfSheet_.clear();
}

}  // namespace pf
