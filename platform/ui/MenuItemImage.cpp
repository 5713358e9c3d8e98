/*
 * Turns file names or sprite-frame names into sprites and hands them to MenuItemSprite, which owns
 * the logic of showing them. Both naming schemes end in the same initWithNormalSprite call, with
 * null standing for a picture that is not wanted.
 */
#include "platform/ui/MenuItemImage.h"

#include "platform/nodes/Sprite.h"

namespace pf {

namespace {

// An empty name gives null without a load attempt, so optional pictures can be left out.
Node* spriteFromFile(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}
Node* spriteFromFrame(const std::string& name) {
    return name.empty() ? nullptr : Sprite::createWithSpriteFrameName(name);
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const Callback& callback) {
    return create(normalFile, selectedFile, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const Callback& callback) {
    // The sprites are made inside the init step, and a null normal sprite makes that step fail.
    return pf::createWith<MenuItemImage>([&](MenuItemImage* item) {
        return item->initWithNormalSprite(spriteFromFile(normalFile), spriteFromFile(selectedFile),
                                          spriteFromFile(disabledFile), callback);
    });
}

MenuItemImage* MenuItemImage::createWithFrameNames(const std::string& normalFrame,
                                                   const std::string& selectedFrame,
                                                   const std::string& disabledFrame,
                                                   const Callback& callback) {
    return pf::createWith<MenuItemImage>([&](MenuItemImage* item) {
        return item->initWithNormalSprite(spriteFromFrame(normalFrame), spriteFromFrame(selectedFrame),
                                          spriteFromFrame(disabledFrame), callback);
    });
}

// An empty name or a failed lookup keeps the present normal picture, since the item cannot do
// without one.
void MenuItemImage::setNormalSpriteFrame(const std::string& frameName) {
    if (Node* image = spriteFromFrame(frameName)) setNormalImage(image);
}

// Unlike the normal picture, a null result here removes the current picture, and the item falls
// back to the normal one.
void MenuItemImage::setSelectedSpriteFrame(const std::string& frameName) {
    setSelectedImage(spriteFromFrame(frameName));
}

void MenuItemImage::setDisabledSpriteFrame(const std::string& frameName) {
    setDisabledImage(spriteFromFrame(frameName));
}

}  // namespace pf
