#pragma once
// MenuItemImage: a MenuItemSprite whose pictures are sprites made from picture files or
// sprite-frame names. An empty name means "no such picture". A normal picture that cannot be
// loaded makes create return null (with a log line). Game thread only.

#include <string>

#include "platform/ui/MenuItemSprite.h"

namespace pf {

class MenuItemImage : public MenuItemSprite {
public:
    // From picture files.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const Callback& callback);
    // From sprite-frame names.
    static MenuItemImage* createWithFrameNames(const std::string& normalFrame,
                                               const std::string& selectedFrame,
                                               const std::string& disabledFrame, const Callback& callback);

    void setNormalSpriteFrame(const std::string& frameName);
    void setSelectedSpriteFrame(const std::string& frameName);
    void setDisabledSpriteFrame(const std::string& frameName);
    std::string getDescriptionKind() const override { return "MenuItemImage"; }

protected:
    MenuItemImage() = default;
    friend CreateAccess;
};

}  // namespace pf
