/*
 * Asks the loader for a picture during init and swaps it in when onAnswer is called. For a cached
 * or local file, or a refused address, that happens inside init itself, so the box size must be
 * set before loadUrl: onAnswer reads the box back from the content size.
 */
#include "net/UrlSprite.h"

#include <algorithm>

#include "net/UrlImageLoader.h"
#include "platform/base/Create.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/resources/TextureCache.h"

UrlSprite* UrlSprite::create(const pf::Size& box, const std::string& url) {
    return pf::createWith<UrlSprite>([&](UrlSprite* sprite) { return sprite->init(box, url); });
}

bool UrlSprite::init(const pf::Size& box, const std::string& url) {
    if (!pf::Sprite::init()) return false;
    setContentSize(box);
    // The closure's reference keeps the sprite until the loader answers (or is destroyed).
    pf::RefPtr<UrlSprite> self(this);
    UrlImageLoader::getInstance()->loadUrl(
        url, [self](bool ok, const std::string& path) { self->onAnswer(ok, path); });
    return true;
}

void UrlSprite::onAnswer(bool ok, const std::string& path) {
    answered_ = true;
    if (!ok) return;
    const pf::Size box = getContentSize();
    pf::Texture2D* texture = pf::TextureCache::getInstance()->addImage(path);
    if (!texture) {
        pf::log("UrlSprite: the downloaded picture does not decode");
        setTextureRect(pf::Rect());
        setContentSize(box);
        return;
    }
    const pf::Size picture = texture->getContentSize();
    setTexture(texture);
    setTextureRect(pf::Rect(0, 0, picture.width, picture.height));
    // The smaller ratio keeps the whole picture inside the box: 200x200 in a 100x50 box gets
    // min(0.5, 0.25) = 0.25 and shows as 50x50. A picture smaller than the box is enlarged. The
    // test avoids dividing by zero.
    if (picture.width > 0 && picture.height > 0)
        setScale(std::min(box.width / picture.width, box.height / picture.height));
}
