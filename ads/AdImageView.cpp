/*
 * Shows a picture that lights up while pressed. init() creates two sprites of the image, one to
 * draw and one as the stencil that cuts a white tint to the picture's shape, and the widget's
 * press callbacks only switch that tint on and off.
 */
#include "ads/AdImageView.h"

#include "app/Utils.h"
#include "platform/base/Create.h"
#include "platform/base/Log.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/LayerColor.h"

AdImageView* AdImageView::create(const std::string& imagePath) {
    return pf::createWith<AdImageView>([&](AdImageView* view) { return view->init(imagePath); });
}

bool AdImageView::init(const std::string& imagePath) {
    if (!pf::Widget::init()) return false;
    picture_ = pf::Sprite::create(imagePath);
    // The stencil goes to the clipping node while picture_ becomes a child of the view, so one
    // sprite cannot serve as both.
    pf::Sprite* stencil = picture_ ? pf::Sprite::create(imagePath) : nullptr;
    if (!picture_ || !stencil) {
        pf::log("AdImageView: the picture cannot be shown");
        return false;
    }
    const pf::Size size = picture_->getContentSize();
    if (size.width <= 0 || size.height <= 0) return false;
    setContentSize(size);
    const pf::Vec2 centre(size.width / 2, size.height / 2);
    picture_->setPosition(centre);
    addChild(picture_);

    stencil->setPosition(centre);
    highlight_ = pf::ClippingNode::create(stencil);
    highlight_->setAlphaThreshold(0.5f);
    // Alpha 0x66 is 102 of 255, a tint of 40 percent.
    highlight_->addChild(pf::LayerColor::create(argb(0x66FFFFFF), size.width, size.height));
    highlight_->setVisible(false);
    addChild(highlight_, 1);

    setTouchEnabled(true);
    return true;
}

// The widget reports its first state before the highlight exists.
void AdImageView::onPressStateChangedToNormal() {
    if (highlight_) highlight_->setVisible(false);
}

void AdImageView::onPressStateChangedToPressed() {
    if (highlight_) highlight_->setVisible(true);
}

void AdImageView::onPressStateChangedToDisabled() {
    if (highlight_) highlight_->setVisible(false);
}
