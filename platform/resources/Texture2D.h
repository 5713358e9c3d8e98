#pragma once
// Texture2D: a picture ready to be drawn. It keeps its decoded Image until a backend has
// uploaded it (the headless backend never does, so the pixels stay readable in tests).
// A deferred texture (createDeferred) knows its size but decodes its picture only when the
// pixels are first needed: a backend's upload or a read of getImage() takes them (waiting for
// a background decode that preparePixels() started, else decoding on the spot).
//
// Sizes: in pixels (the picture) and in points (design units; one pixel is one point). A
// texture made from a shrunk Image has the size of the picture the image stands for (its
// source size), so frames and texture coordinates in the file's pixels stay right; only
// fewer pixels are stored (getStoredScale).
// maxS/maxT are the largest texture coordinates the picture covers (1 here: textures are
// never padded). The pixel format records whether alpha was kept (RGBA8888) or dropped
// (RGB888: every pixel opaque); the Image itself is always 4 bytes per pixel.
//
// Backends keep their own handle in `backendHandle` and re-upload when `dirty` is set.
// When a texture is destroyed it tells the current Renderer (releaseTexture), if any.
// Reference counted; TextureCache owns the textures it loaded. Game thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Create.h"
#include "platform/base/Ref.h"
#include "platform/base/Types.h"
#include "platform/resources/Image.h"

namespace pf {

class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888, RGB888 };

    // Autoreleased, like every create(); null (and a log line) when the image is empty. The
    // texture keeps the image as its CPU copy: pass it with std::move when the caller is done
    // with it, so that the pixels are not copied.
    static Texture2D* createWithImage(Image image, PixelFormat format = PixelFormat::RGBA8888);
    // A texture of the given size in pixels filled with one colour (render targets).
    static Texture2D* createBlank(int width, int height, const Color4B& fill);

    // Where a deferred texture's picture comes from: `start` begins decoding it in the
    // background (may be empty); `take` gives the decoded picture, waiting for what start
    // began, and answers false when there is none.
    struct DeferredPixels {
        std::function<void()> start;
        std::function<bool(Image& out)> take;
    };
    // A texture of width x height pixels whose picture is decoded when first needed. A
    // picture that cannot be had, or comes out of another size, leaves the texture without
    // pixels (logged). Autoreleased; null for a size that is not positive.
    static Texture2D* createDeferred(int width, int height, PixelFormat format, DeferredPixels pixels);

    ~Texture2D() override;

    bool initWithImage(Image image, PixelFormat format);
    // Replaces the pixels (same or different size) and marks the texture dirty.
    bool updateWithImage(Image image);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSizeInPixels() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
    Size getContentSize() const { return getContentSizeInPixels(); }
    float getMaxS() const { return maxS_; }
    float getMaxT() const { return maxT_; }
    PixelFormat getPixelFormat() const { return format_; }
    bool hasAlpha() const { return format_ == PixelFormat::RGBA8888; }

    // The stored pixels' share of each side (1 unless the picture was shrunk), and their
    // size (0 x 0 while a deferred picture is still to be taken).
    float getStoredScale() const { return pixelsWide_ > 0 ? float(storedWide_) / float(pixelsWide_) : 1.0f; }
    int getStoredWide() const { return storedWide_; }
    int getStoredHigh() const { return storedHigh_; }
    // Makes the texture deferred again, for a sharper copy of its picture: the next upload or
    // getImage() takes the picture from `pixels` (begun in the background at once); until
    // then a backend keeps drawing what it has.
    void reloadLater(DeferredPixels pixels);

    // The decoded pixels (decoded now if deferred), empty once a backend dropped them after
    // uploading.
    const Image& getImage() const;
    Image& getMutableImage();
    // Whether the picture of a deferred texture is still to be decoded.
    bool isDeferred() const { return deferred_ != nullptr; }
    // Whether a deferred texture's picture is still untouched: no look-up or draw has started
    // decoding it yet (false for a texture that is not deferred).
    bool isDecodeUnasked() const { return deferred_ != nullptr && deferred_->start != nullptr; }
    // Starts decoding a deferred texture's picture in the background; nothing otherwise.
    void preparePixels() const;
    // Lets a backend free the CPU copy after upload: the pixels are freed on the worker of
    // ImageReleaser, which gives the memory back to the system.
    void releaseImage() const;

    // Where the texture came from (a file path, or empty), for logs and the scene dump.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    mutable uintptr_t backendHandle = 0;
    mutable bool dirty = true;

protected:
    Texture2D() = default;
    friend CreateAccess;

private:
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    float maxS_ = 1;
    float maxT_ = 1;
    mutable int storedWide_ = 0;
    mutable int storedHigh_ = 0;
    void takeDeferred() const;
    // Keeps image as the texture's pixels (to upload), whose size the caller has set.
    void keep(Image image) const;

    PixelFormat format_ = PixelFormat::RGBA8888;
    mutable Image image_;
    mutable std::unique_ptr<DeferredPixels> deferred_;  // until the pixels are taken
    std::string path_;
};

}  // namespace pf
