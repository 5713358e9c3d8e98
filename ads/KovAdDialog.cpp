/*
 * Builds the ad's dialog in one pass: the picture goes on the panel, the close button on the
 * picture, and only when both exist is the ad reported as shown. The dialog keeps the ad
 * referenced, so its link and id are there for every later tap.
 */
#include "ads/KovAdDialog.h"

#include <algorithm>

#include "ads/AdImageView.h"
#include "app/Rovav.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "platform/base/Create.h"
#include "platform/nodes/Scale9Sprite.h"
#include "ui/KovButton.h"

KovAdDialog* KovAdDialog::create(KovAd* ad) {
    return pf::createWith<KovAdDialog>([ad](KovAdDialog* dialog) { return dialog->init(ad); });
}

KovAdDialog* KovAdDialog::show(KovAd* ad) {
    KovAdDialog* dialog = create(ad);
    if (dialog) dialog->showDelayed(0);
    return dialog;
}

bool KovAdDialog::init(KovAd* ad) {
    if (!ad) return false;
    ad_ = ad;
    if (!Dialog::init(pf::Size(0, 0))) return false;

    picture_ = AdImageView::create(ad->imagePath);
    if (!picture_) return false;
    // The panel has no size: its origin is the centre of the visible area.
    panel_->addChild(picture_);
    const pf::Size size = picture_->getContentSize();
    // The smaller ratio makes both sides fit: 1500 x 2000 in 750 x 1330 gives min(0.5, 0.665) =
    // 0.5.
    const float fit = std::min(getVisibleWidth() / size.width, getVisibleHeight() / size.height);
    if (fit < 1) picture_->setScale(fit);
    picture_->addClickEventListener([this](pf::Ref*) { onPictureClick(); });

    close_ = KovButton::create("ad_close");
    if (!close_) return false;
    // In the picture's own unscaled coordinates, so the button shrinks and moves with it.
    close_->setPosition(size.width - kCloseInset, size.height - kCloseInset);
    picture_->addChild(close_, kCloseZOrder);
    close_->addClickEventListener([this](pf::Ref*) {
        Sounds::playEffect(Sounds::kEffectClick);
        dismiss();
    });

    KovAd::sendFeedback(ad->id, KovAd::kAdEventShow);
    return true;
}

void KovAdDialog::onPictureClick() {
    Sounds::playEffect(Sounds::kEffectClick);
    Rovav::openLink(ad_->url);
    KovAd::sendFeedback(ad_->id, KovAd::kAdEventClick);
}
