#pragma once
// TextureCache: loads each picture file once and keeps the texture until removed.
//
// Keys are the full paths FileUtils resolves, so "res/a.png" and its full path name the same
// texture. A file that is missing or does not decode gives null and a log line and is not
// remembered (a later attempt tries again). New textures take the default pixel format:
// RGBA8888 keeps alpha, RGB888 drops it (opaque backgrounds).
//
// The cache owns one reference to each texture; nodes that draw a texture retain it, so a
// removed texture lives on while something still draws it. Game thread only (prefetch
// decodes on worker threads of its own and returns when they are done).

#include <map>
#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/resources/Image.h"
#include "platform/resources/Texture2D.h"

namespace pf {

class TextureCache {
public:
    static TextureCache* getInstance();

    // The cached texture of the file, loading it on first use; null when it cannot be had.
    Texture2D* addImage(const std::string& path);
    // Decodes the files in parallel, one worker thread each, and keeps the pictures until
    // addImage asks for them: a screen that loads several large pictures at once pays for
    // the slowest decode instead of their sum. Files already cached or missing are skipped
    // (addImage then behaves as without the prefetch).
    void prefetch(const std::vector<std::string>& paths);
    // Caches a texture made from an already decoded image under key (replacing one there).
    Texture2D* addImage(const Image& image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& path) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    // Drops textures nothing else holds.
    void removeUnusedTextures();
    size_t getTextureCount() const { return textures_.size(); }
    // The pixel memory of the cached textures (4 bytes per pixel), for memory reports.
    size_t getTextureBytes() const;

    static void setDefaultAlphaPixelFormat(Texture2D::PixelFormat format);
    static Texture2D::PixelFormat getDefaultAlphaPixelFormat();

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;

    std::map<std::string, RefPtr<Texture2D>> textures_;
    std::map<std::string, Image> prefetched_;  // decoded by prefetch, taken by addImage
};

}  // namespace pf
