#pragma once
// WindowBackdrop: what a desktop window shows around the game when its shape is not one the
// layout fills (a landscape window, a very tall one): the current skin's background picture,
// blurred and darkened, covering the whole window, with a soft shadow along the game's edges,
// so that the game reads as a lit phone-shaped frame lying on its own water.
//
// The host hands it to the Director as the backdrop (Director::setBackdrop); the Director
// draws it only while the viewport leaves part of the frame uncovered. It is not part of a
// scene: at each visit it checks the skin's picture and the frame's design rectangle
// (View::getFrameDesignRect) and rebuilds its picture or re-places it when either changed
// (a skin bought or tried, the window resized). The blurred picture is made on the CPU from
// the decoded file (a box-filtered eighth, twice smoothed), once per picture. A picture that
// cannot be read leaves the plain clear colour. Game thread only.

#include <string>

#include "platform/base/Rect.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"

namespace pf {
class Image;
class Sprite;
class Texture2D;
}  // namespace pf

class WindowBackdrop : public pf::Node {
public:
    // How much of the picture's brightness is kept (0..255 per channel).
    static constexpr int kBrightness = 150;
    // Width of the shadow along the game's edges, design units.
    static constexpr float kShadowWidth = 48;

    static WindowBackdrop* create();
    bool init() override;

    void visit(pf::Renderer& renderer, const pf::AffineTransform& parentTransform) override;
    // Brings picture and placement up to date (visit does it; tests call it directly).
    void sync();

    // The picture it shows ("" before the first sync or when there is none).
    const std::string& getPicture() const { return picture_; }
    // The design rectangle the picture was last placed to cover.
    const pf::Rect& getArea() const { return area_; }
    pf::Sprite* getPictureSprite() const { return sprite_.get(); }

    // The blurred, darkened copy of an RGBA picture (empty for an empty one).
    static pf::Image blurred(const pf::Image& picture);

    std::string getDescriptionKind() const override { return "WindowBackdrop"; }

private:
    friend pf::CreateAccess;
    WindowBackdrop() = default;
    void rebuildPicture(const std::string& picture);
    void place(const pf::Rect& area, const pf::Rect& visible);

    std::string picture_;
    pf::Rect area_;
    pf::Rect visible_;
    pf::RefPtr<pf::Sprite> sprite_;
    pf::RefPtr<pf::Sprite> shadows_[4];
};
