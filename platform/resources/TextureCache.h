#pragma once
// TextureCache: loads each picture file once and keeps the texture until removed.
//
// Keys are the full paths FileUtils resolves, so "res/a.png" and its full path name the same
// texture. A file that is missing or does not decode gives null and a log line and is not
// remembered (a later attempt tries again). New textures take the default pixel format:
// RGBA8888 keeps alpha, RGB888 drops it (opaque backgrounds).
//
// A deferred texture (addImageDeferred) is cached at once with the size its caller knows; its
// picture is decoded when first needed (Texture2D::createDeferred), in the background from
// the moment it is prepared.
//
// Texture scale: pictures from files are kept at a scale of their size (1 by default). A
// window that shows a design unit as 0.6 pixels draws no more than 0.6 of a picture's pixels
// per side, so a host may set that scale: every file decoded from then on is shrunk to it
// (Image::shrink) on the thread that decodes it. Textures keep their size in the file's pixels.
// Raising the scale well above what a texture was stored at (a window made larger) decodes
// that texture again, in the background, for its next upload.
//
// The cache owns one reference to each texture; nodes that draw a texture retain it, so a
// removed texture lives on while something still draws it. Game thread only (prefetch
// decodes on worker threads of its own and returns when they are done; prefetchAsync reads
// and decodes on worker threads that addImage waits for).

#include <future>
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
    // The cached texture of the file, or a new deferred one of width x height pixels whose
    // picture is decoded only when first needed; null for an empty path or a bad size.
    Texture2D* addImageDeferred(const std::string& path, int width, int height);
    // Decodes the files in parallel, one worker thread each, and keeps the pictures until
    // addImage asks for them: a screen that loads several large pictures at once pays for
    // the slowest decode instead of their sum. Files already cached (not deferred) or missing are skipped
    // (addImage then behaves as without the prefetch).
    void prefetch(const std::vector<std::string>& paths);
    // The same, started in the background: reads and decodes on one worker thread per file and
    // returns at once, so a host can have a screen's pictures decoded while it creates the
    // window. addImage (or prefetch) of one of these files waits for that file's worker only.
    void prefetchAsync(const std::vector<std::string>& paths);
    // Keeps a picture decoded elsewhere (a sheet's worker) for addImage of path, as a prefetch
    // would; nothing when the file's texture has its pixels already.
    void keepDecoded(const std::string& path, Image image);
    // Waits for every background decoding (its worker joined); what it made stays for addImage.
    void waitForPrefetches();
    // How many prefetched files are held (decoding, or decoded and not yet taken by addImage).
    size_t getPendingCount() const { return pending_.size() + prefetched_.size(); }
    // Caches a texture made from an already decoded image under key (replacing one there).
    Texture2D* addImage(const Image& image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& path) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    // Drops textures nothing else holds.
    void removeUnusedTextures();
    size_t getTextureCount() const { return textures_.size(); }
    // The pixel memory of the cached textures as stored (4 bytes per pixel; nothing for a
    // deferred picture not yet taken), for memory reports.
    size_t getTextureBytes() const;

    // The scale at which pictures from files are kept, clamped to (0, 1]; see above.
    void setTextureScale(float scale);
    static float getTextureScale();
    // Back to whole pictures for what decodes from now on; textures keep what they have (the
    // platform's reset: no decoding started while it shuts down).
    static void resetTextureScale();
    // Decodes a picture file's bytes and shrinks it to the texture scale; any thread. False
    // (logged by Image) when the bytes do not decode.
    static bool decodeForTexture(const std::string& bytes, Image& out);

    static void setDefaultAlphaPixelFormat(Texture2D::PixelFormat format);
    static Texture2D::PixelFormat getDefaultAlphaPixelFormat();

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;

    std::map<std::string, RefPtr<Texture2D>> textures_;
    struct Decoded {
        Image image;
        bool ok = false;
    };
    // Waits for the background decoding of key (if any) and keeps its picture in prefetched_.
    void collect(const std::string& key);
    // The cached texture of key, or null.
    Texture2D* find(const std::string& key) const;
    // Whether key names a cached texture that has (or had) its pixels.
    bool isLoaded(const std::string& key) const;
    // The picture of the file: the prefetched one (waited for, unless it was kept at a lower
    // scale than the current one) or one decoded now.
    bool takeImage(const std::string& key, const std::string& path, Image& out);
    // Where a deferred texture of the file gets its picture from.
    Texture2D::DeferredPixels picturesOf(const std::string& key, const std::string& path);

    std::map<std::string, Image> prefetched_;              // decoded by prefetch, taken by addImage
    std::map<std::string, std::future<Decoded>> pending_;  // started by prefetchAsync
};

}  // namespace pf
