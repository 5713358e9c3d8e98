/*
 * Keeps textures by key, along with decoded images waiting to become textures. prefetch reads
 * files on the calling thread and decodes them in parallel; a later addImage for the same key uses
 * the waiting image instead of loading the file. Both maps are used without a lock, and the
 * decoding threads do not touch them.
 */
#include "platform/resources/TextureCache.h"

#include <thread>
#include <utility>

#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"

namespace pf {

namespace {
Texture2D::PixelFormat gDefaultFormat = Texture2D::PixelFormat::RGBA8888;
}

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();  // process lifetime
    return cache;
}

void TextureCache::setDefaultAlphaPixelFormat(Texture2D::PixelFormat format) {
    // Affects only textures created afterwards; a cached texture keeps its format and is returned
    // as it is.
    gDefaultFormat = format;
}

Texture2D::PixelFormat TextureCache::getDefaultAlphaPixelFormat() {
    return gDefaultFormat;
}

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
    std::string key = keyFor(path);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    Image image;
    auto pre = prefetched_.find(key);
    if (pre != prefetched_.end()) {
        // A waiting image is used once: its pixels are moved out and the entry erased.
        image = std::move(pre->second);
        prefetched_.erase(pre);
    } else if (!image.initWithFile(path)) {
        return nullptr;  // Image logged why
    }
    auto* texture = Texture2D::createWithImage(image, gDefaultFormat);
    if (texture == nullptr) return nullptr;
    texture->setPath(path);
    textures_[key] = texture;
    return texture;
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
        if (textures_.count(key) != 0 || prefetched_.count(key) != 0) continue;
        bool queued = false;
        // The maps are not filled until the end, so a path repeated within this batch has to be
        // caught by searching the queue.
        for (const Job& job : jobs) queued = queued || job.key == key;
        if (queued) continue;
        // Files are read here on the game thread; only the decoding runs on the workers.
        std::string data = FileUtils::getInstance()->getDataFromFile(path);
        if (data.empty()) continue;
        jobs.push_back(Job{std::move(key), std::move(data), Image(), false});
    }
    std::vector<std::thread> workers;
    workers.reserve(jobs.size());
    // Each worker holds a reference to its own element, so jobs must not grow or move once the
    // first thread has started.
    for (Job& job : jobs) {
        workers.emplace_back([&job] {
            job.decoded =
                job.image.initWithData(reinterpret_cast<const uint8_t*>(job.data.data()), job.data.size());
        });
    }
    // Blocks until the slowest decode ends; results are read only after every worker has been
    // joined.
    for (std::thread& worker : workers) worker.join();
    // Pictures that failed to decode are dropped, so a later addImage goes back to the file.
    for (Job& job : jobs)
        if (job.decoded) prefetched_[job.key] = std::move(job.image);
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    auto* texture = Texture2D::createWithImage(image, gDefaultFormat);
    if (texture == nullptr) return nullptr;
    texture->setPath(key);
    // The key is stored exactly as given, without path resolution, and replaces a texture already
    // held under it.
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    // The literal key is tried first because textures added from an Image are stored under
    // unresolved keys; the resolved path then finds those loaded from files.
    if (it == textures_.end()) it = textures_.find(keyFor(path));
    return it == textures_.end() ? nullptr : it->second.get();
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
    textures_.clear();
    prefetched_.clear();
}

// Counts four bytes per pixel whatever the format, so a 256x128 texture adds 131072. Waiting
// prefetched images are not included.
size_t TextureCache::getTextureBytes() const {
    size_t bytes = 0;
    for (const auto& entry : textures_)
        if (entry.second)
            bytes += static_cast<size_t>(entry.second->getPixelsWide()) * entry.second->getPixelsHigh() * 4;
    return bytes;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the cache holds the only reference; a texture still used by a
        // SpriteFrame has more and stays.
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

}  // namespace pf
