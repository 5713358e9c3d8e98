#pragma once
// UrlSprite: a sprite that shows a picture from a URL (UrlImageLoader), fitted into a box
// with its aspect kept, once the picture has arrived. Until then, and for good when the
// download fails or the file does not decode, it is an empty sprite of the box's size.
//
// The sprite keeps itself alive until the loader answers: one removed from the scene before
// then lives until the answer and then goes away without being shown. The file is decoded by
// the platform's texture cache, within its pixel budget. Owned by the scene graph; game
// thread only.

#include <string>

#include "platform/nodes/Sprite.h"

class UrlSprite : public pf::Sprite {
public:
    static UrlSprite* create(const pf::Size& box, const std::string& url);

    bool init(const pf::Size& box, const std::string& url);
    using pf::Sprite::init;

    // The loader has answered (whatever the answer).
    bool isAnswered() const { return answered_; }
    // A picture is shown.
    bool hasPicture() const { return getTexture() != nullptr; }

    std::string getDescriptionKind() const override { return "UrlSprite"; }

protected:
    UrlSprite() = default;
    friend pf::CreateAccess;
    void onAnswer(bool ok, const std::string& path);

    bool answered_ = false;
};
