/*
 * Holds a picture either as decoded pixels or as a deferred source that can supply them later.
 * Making, updating and late fetching all end in keep(), which stores the pixels and sets dirty so
 * that a backend uploads them. A read through getImage() or getMutableImage() settles a deferred
 * source first. The logical size comes from the picture's source size and the stored size from the
 * pixels really held, so the two differ for a shrunk picture.
 */
#include "platform/resources/Texture2D.h"

#include <utility>

#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/render/Renderer.h"
#include "platform/resources/ImageReleaser.h"

namespace pf {

Texture2D* Texture2D::createWithImage(Image image, PixelFormat format) {
    return pf::createWith<Texture2D>(&Texture2D::initWithImage, std::move(image), format);
}

Texture2D* Texture2D::createBlank(int width, int height, const Color4B& fill) {
    if (width <= 0 || height <= 0) {
        log("Texture2D: bad blank texture size %dx%d", width, height);
        return nullptr;
    }
    // Widening to size_t before multiplying keeps a large size from overflowing int; 100x50 gives
    // 20000 bytes.
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
    Image image;
    if (!image.initWithRGBA(width, height, std::move(pixels), true)) return nullptr;
    return createWithImage(std::move(image), PixelFormat::RGBA8888);
}

Texture2D* Texture2D::createDeferred(int width, int height, PixelFormat format, DeferredPixels pixels) {
    if (width <= 0 || height <= 0) {
        log("Texture2D: bad deferred texture size %dx%d", width, height);
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->autorelease();
    texture->format_ = format;
    texture->pixelsWide_ = width;
    texture->pixelsHigh_ = height;
    texture->deferred_ = std::make_unique<DeferredPixels>(std::move(pixels));
    return texture;
}

Texture2D::~Texture2D() {
    if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->releaseTexture(this);
}

bool Texture2D::initWithImage(Image image, PixelFormat format) {
    if (image.empty()) {
        log("Texture2D: cannot make a texture from an empty image");
        return false;
    }
    format_ = format;
    // A source left from before would replace the new pixels at the next read. The format is set
    // above because keep() reads it.
    deferred_.reset();
    maxS_ = maxT_ = 1;
    // A 1000x500 picture shrunk to 600x300 still reports 1000x500 here, while keep() records
    // 600x300, so getStoredScale() gives 0.6.
    pixelsWide_ = image.sourceWidth();
    pixelsHigh_ = image.sourceHeight();
    keep(std::move(image));
    return true;
}

void Texture2D::keep(Image image) const {
    storedWide_ = image.width();
    storedHigh_ = image.height();
    image_ = std::move(image);
    if (format_ == PixelFormat::RGB888) image_.dropAlpha();
    dirty = true;
}

const Image& Texture2D::getImage() const {
    if (deferred_) takeDeferred();
    return image_;
}

Image& Texture2D::getMutableImage() {
    if (deferred_) takeDeferred();
    return image_;
}

void Texture2D::releaseImage() const {
    ImageReleaser::release(image_);
}

void Texture2D::preparePixels() const {
    if (deferred_ && deferred_->start) {
        // Runs while deferred_ is still set, because TextureCache::prefetchAsync skips a texture
        // that is no longer deferred. Clearing start afterwards makes later calls do nothing.
        deferred_->start();
        deferred_->start = nullptr;
    }
}

void Texture2D::takeDeferred() const {
    const std::unique_ptr<DeferredPixels> pixels = std::move(deferred_);
    Image image;
    if (!pixels->take || !pixels->take(image)) {
        log("Texture2D: the picture of \"%s\" cannot be had; the texture stays empty", path_.c_str());
        return;
    }
    // Source sizes are compared, so a 512x512 picture shrunk to 256x256 passes, while a 512x256
    // file declared as 512x512 is refused.
    if (image.sourceWidth() != pixelsWide_ || image.sourceHeight() != pixelsHigh_) {
        log("Texture2D: the picture of \"%s\" is %dx%d, not %dx%d; the texture stays empty", path_.c_str(),
            image.sourceWidth(), image.sourceHeight(), pixelsWide_, pixelsHigh_);
        return;
    }
    keep(std::move(image));
}

void Texture2D::reloadLater(DeferredPixels pixels) {
    deferred_ = std::make_unique<DeferredPixels>(std::move(pixels));
    dirty = true;
    preparePixels();
}

// An empty image changes nothing. The pixel format stays, so an RGB888 texture drops the new
// picture's alpha too.
bool Texture2D::updateWithImage(Image image) {
    if (image.empty()) return false;
    deferred_.reset();
    pixelsWide_ = image.sourceWidth();
    pixelsHigh_ = image.sourceHeight();
    keep(std::move(image));
    return true;
}

}  // namespace pf
