/*
 * Maps file keys to textures and feeds them with pictures that may have been decoded ahead.
 * Background work sits in pending_ as futures, collect() moves a finished picture to prefetched_,
 * and takeImage() looks there before it decodes the file itself. Textures are made on the calling
 * thread; the workers only read files, decode and shrink. A cached texture that is still deferred
 * counts as not loaded, which lets its picture be prefetched after the texture is in the map.
 */
#include "platform/resources/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"
#include "platform/resources/ImageReleaser.h"

namespace pf {

namespace {
Texture2D::PixelFormat gDefaultFormat = Texture2D::PixelFormat::RGBA8888;
// Atomic because decodeForTexture() reads it on worker threads while setTextureScale() may write
// it.
std::atomic<float> gTextureScale{1.0f};

// A texture stored at a scale this much below the current one is decoded again: less is
// not seen, and a window dragged larger does not decode everything at each step.
constexpr float kSharperBy = 1.125f;

// Whether image was kept at (or above) the texture scale.
bool isSharpEnough(const Image& image) {
    // Only the width is compared, against what the picture's own source width would shrink to at
    // the current scale.
    return image.width() >= Image::shrunkSide(image.sourceWidth(), TextureCache::getTextureScale());
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();  // process lifetime
    return cache;
}

void TextureCache::setDefaultAlphaPixelFormat(Texture2D::PixelFormat format) {
    gDefaultFormat = format;
}

Texture2D::PixelFormat TextureCache::getDefaultAlphaPixelFormat() {
    return gDefaultFormat;
}

void TextureCache::setTextureScale(float scale) {
    // The lower bound keeps the scale above zero, so a host passing 0 gets 1/64.
    scale = std::clamp(scale, 1.0f / 64, 1.0f);
    // Stored before the loop because reloadLater() starts workers at once, and they must shrink to
    // the new scale.
    gTextureScale.store(scale);
    for (auto& entry : textures_) {
        Texture2D* texture = entry.second.get();
        // A deferred texture will be decoded at a later scale check anyway, and one without a path
        // has no file to read again.
        if (texture->isDeferred() || texture->getPath().empty()) continue;
        // A texture stored at 0.5 is left alone at scale 0.55, since 0.5 * 1.125 = 0.5625, but is
        // decoded again at 0.6. Lowering the scale reloads nothing.
        if (texture->getStoredScale() * kSharperBy < scale)
            texture->reloadLater(picturesOf(entry.first, texture->getPath()));
    }
}

void TextureCache::resetTextureScale() {
    gTextureScale.store(1.0f);
}

float TextureCache::getTextureScale() {
    return gTextureScale.load();
}

bool TextureCache::decodeForTexture(const std::string& bytes, Image& out) {
    if (!out.initWithData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return false;
    out.shrink(getTextureScale());
    return true;
}

// A path that does not resolve serves as its own key, so a missing file still has a usable key and
// fails later, where the reading is logged.
std::string TextureCache::keyFor(const std::string& path) const {
    if (path.empty()) return path;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("TextureCache: empty picture path");
        return nullptr;
    }
    const std::string key = keyFor(path);
    // A cached texture comes back as it is, even if still deferred; its picture is not decoded
    // here.
    if (Texture2D* cached = find(key)) return cached;
    Image image;
    if (!takeImage(key, path, image)) return nullptr;  // Image logged why
    auto* texture = Texture2D::createWithImage(std::move(image), gDefaultFormat);
    if (texture == nullptr) return nullptr;
    texture->setPath(path);
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImageDeferred(const std::string& path, int width, int height) {
    if (path.empty()) {
        log("TextureCache: empty picture path");
        return nullptr;
    }
    const std::string key = keyFor(path);
    // For a file already cached, width and height are ignored and the existing texture keeps its
    // size.
    if (Texture2D* cached = find(key)) return cached;
    auto* texture = Texture2D::createDeferred(width, height, gDefaultFormat, picturesOf(key, path));
    if (texture == nullptr) return nullptr;
    texture->setPath(path);
    textures_[key] = texture;
    return texture;
}

// The lambdas copy key and path because they are kept in the texture and run long after this call.
// They reach the cache through getInstance().
Texture2D::DeferredPixels TextureCache::picturesOf(const std::string& key, const std::string& path) {
    Texture2D::DeferredPixels pixels;
    pixels.start = [key] { getInstance()->prefetchAsync({key}); };
    pixels.take = [key, path](Image& out) { return getInstance()->takeImage(key, path, out); };
    return pixels;
}

Texture2D* TextureCache::find(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

bool TextureCache::isLoaded(const std::string& key) const {
    const Texture2D* texture = find(key);
    return texture && !texture->isDeferred();
}

bool TextureCache::takeImage(const std::string& key, const std::string& path, Image& out) {
    collect(key);
    auto pre = prefetched_.find(key);
    if (pre != prefetched_.end()) {
        // The entry leaves the map whether or not it is used: one kept at too low a scale is
        // dropped, and the file is decoded again below.
        out = std::move(pre->second);
        prefetched_.erase(pre);
        if (isSharpEnough(out)) return true;
    }
    if (!out.initWithFile(path)) return false;
    out.shrink(getTextureScale());
    return true;
}

void TextureCache::prefetch(const std::vector<std::string>& paths) {
    struct Job {
        std::string key;
        std::string data;
        Image image;
        bool decoded = false;
    };
    std::vector<Job> jobs;
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        std::string key = keyFor(path);
        // Brings in a picture a background worker is already making, so the check below sees it
        // and the file is not decoded twice.
        collect(key);
        if (isLoaded(key) || prefetched_.count(key) != 0) continue;
        bool queued = false;
        // The same file can be listed twice, or under two paths with one key; the second mention
        // is dropped.
        for (const Job& job : jobs) queued = queued || job.key == key;
        if (queued) continue;
        // Files are read here on the game thread; only the decoding runs on the workers.
        std::string data = FileUtils::getInstance()->getDataFromFile(path);
        if (data.empty()) continue;
        jobs.push_back(Job{std::move(key), std::move(data), Image(), false});
    }
    std::vector<std::thread> workers;
    workers.reserve(jobs.size());
    // Each worker holds a reference into jobs, so the vector must be complete before the first
    // thread starts: a later push_back could move the elements.
    for (Job& job : jobs) {
        workers.emplace_back([&job] { job.decoded = decodeForTexture(job.data, job.image); });
    }
    // The results may be read only after the joins, and prefetched_ is then filled on the calling
    // thread alone, so the map needs no lock.
    for (std::thread& worker : workers) worker.join();
    for (Job& job : jobs)
        if (job.decoded) prefetched_[job.key] = std::move(job.image);
}

void TextureCache::prefetchAsync(const std::vector<std::string>& paths) {
    // The pictures decoded ahead are uploaded soon: their releaser should be running by then.
    if (!paths.empty()) ImageReleaser::start();
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        std::string key = keyFor(path);
        // One worker per key at most: files loaded, decoded ahead or still being decoded are
        // passed over, so repeating a request costs nothing.
        if (isLoaded(key) || prefetched_.count(key) != 0 || pending_.count(key) != 0) continue;
        // The worker reads the resolved path itself: FileUtils reads are thread-safe.
        pending_[key] = std::async(std::launch::async, [key] {
            Decoded d;
            const std::string data = FileUtils::getInstance()->getDataFromFile(key);
            d.ok = !data.empty() && decodeForTexture(data, d.image);
            return d;
        });
    }
}

void TextureCache::waitForPrefetches() {
    // wait() leaves the result in its future, so the entries stay in pending_ until collect()
    // takes them.
    for (auto& entry : pending_) entry.second.wait();
}

void TextureCache::keepDecoded(const std::string& path, Image image) {
    if (path.empty() || image.empty()) return;
    std::string key = keyFor(path);
    // Finishes any worker of this key first; otherwise its result would later overwrite the
    // picture kept here.
    collect(key);
    if (!isLoaded(key)) prefetched_[key] = std::move(image);
}

void TextureCache::collect(const std::string& key) {
    auto it = pending_.find(key);
    if (it == pending_.end()) return;
    // get() blocks until this file's worker is done and may be called only once per future, so the
    // entry is erased right after.
    Decoded d = it->second.get();
    pending_.erase(it);
    // A file that cannot be read or decoded is left to addImage, which logs why.
    if (d.ok && !isLoaded(key)) prefetched_[key] = std::move(d.image);
}

// The key is stored as given, without resolving it. The image is copied, so the caller keeps its
// own. A texture already under the key loses only the cache's reference.
Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    auto* texture = Texture2D::createWithImage(image, gDefaultFormat);
    if (texture == nullptr) return nullptr;
    texture->setPath(key);
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    // The literal key goes first, since textures added from an image are stored under unresolved
    // keys; file textures are then found by full path.
    if (Texture2D* texture = find(path)) return texture;
    return find(keyFor(path));
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    if (textures_.erase(path) == 0) textures_.erase(keyFor(path));
}

void TextureCache::removeAllTextures() {
    // Workers are waited for and their pictures dropped, so nothing decoded before this call turns
    // up in the cache afterwards.
    for (auto& entry : pending_) entry.second.wait();
    pending_.clear();
    textures_.clear();
    prefetched_.clear();
}

// Counts four bytes per stored pixel, also for RGB888, so 1024x512 gives 2097152. The stored size
// outlives releaseImage(), so textures whose CPU copy was freed still count.
size_t TextureCache::getTextureBytes() const {
    size_t bytes = 0;
    for (const auto& entry : textures_)
        if (entry.second)
            bytes += static_cast<size_t>(entry.second->getStoredWide()) * entry.second->getStoredHigh() * 4;
    return bytes;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. erase() returns the next entry, so the
        // iterator advances only when nothing was removed.
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

}  // namespace pf
