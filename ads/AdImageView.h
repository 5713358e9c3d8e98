#pragma once
// AdImageView: the pressable picture of a house ad. Its content size is the picture's size,
// the picture centred on it; while pressed, a white tint at alpha 0x66 covers the picture's
// opaque pixels only (a clipping node whose stencil is a second copy of the picture, alpha
// threshold 0.5). Clicks are reported through the widget's click listener.
//
// The picture is a downloaded file: it is decoded by the platform's texture cache within its
// pixel budget, and a file that does not decode gives no view (create answers null).
// Owned by the scene graph; game thread only.

#include <string>

#include "platform/ui/Widget.h"

namespace pf {
class ClippingNode;
class Sprite;
}  // namespace pf

class AdImageView : public pf::Widget {
public:
    static AdImageView* create(const std::string& imagePath);

    bool init(const std::string& imagePath);
    using pf::Widget::init;

    pf::Sprite* getPicture() const { return picture_; }
    pf::ClippingNode* getHighlight() const { return highlight_; }

    std::string getDescriptionKind() const override { return "AdImageView"; }

protected:
    AdImageView() = default;
    friend pf::CreateAccess;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    pf::Sprite* picture_ = nullptr;          // child
    pf::ClippingNode* highlight_ = nullptr;  // child
};
