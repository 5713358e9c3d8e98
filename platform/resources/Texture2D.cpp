/*
 * Holds its own copy of a decoded picture with its size and format, and sets the dirty flag
 * whenever the pixels are replaced. Both ways of creating a texture end in initWithImage, and
 * destruction notifies the renderer.
 */
#include "platform/resources/Texture2D.h"

#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/render/Renderer.h"

namespace pf {

Texture2D* Texture2D::createWithImage(const Image& image, PixelFormat format) {
    return pf::createWith<Texture2D>(&Texture2D::initWithImage, image, format);
}

Texture2D* Texture2D::createBlank(int width, int height, const Color4B& fill) {
    if (width <= 0 || height <= 0) {
        log("Texture2D: bad blank texture size %dx%d", width, height);
        return nullptr;
    }
    // Widening width first makes the whole product size_t arithmetic instead of int.
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
    Image image;
    if (!image.initWithRGBA(width, height, std::move(pixels), true)) return nullptr;
    return createWithImage(image, PixelFormat::RGBA8888);
}

Texture2D::~Texture2D() {
    // There may be no renderer at this point, hence the test.
    if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->releaseTexture(this);
}

bool Texture2D::initWithImage(const Image& image, PixelFormat format) {
    if (image.empty()) {
        log("Texture2D: cannot make a texture from an empty image");
        return false;
    }
    format_ = format;
    image_ = image;
    // Alpha is dropped from the member copy, so the caller's image is unchanged.
    if (format == PixelFormat::RGB888) image_.dropAlpha();
    pixelsWide_ = image.width();
    pixelsHigh_ = image.height();
    maxS_ = maxT_ = 1;
    dirty = true;
    return true;
}

bool Texture2D::updateWithImage(const Image& image) {
    if (image.empty()) return false;
    image_ = image;
    // The format chosen at initialisation persists, so replacement pixels get the same alpha
    // treatment.
    if (format_ == PixelFormat::RGB888) image_.dropAlpha();
    pixelsWide_ = image.width();
    pixelsHigh_ = image.height();
    dirty = true;
    return true;
}

}  // namespace pf
