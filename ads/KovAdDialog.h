#pragma once
// KovAdDialog: the house ad on screen — a dialog (dim, zero-sized panel) showing the ad's
// downloaded picture (AdImageView) at the centre of the visible area, scaled down to fit it
// when larger, with a close button ("ad_close", a KovButton) at the picture's top right
// corner. A tap on the picture plays the click sound, opens the ad's link and reports
// "click", every time, and the dialog stays open; the close button plays the click sound and
// dismisses it. Building the dialog reports "show". A picture that cannot be shown gives no
// dialog and no report.
//
// Holds a counted reference to its KovAd. Owned by the scene graph; game thread only.

#include "ads/KovAd.h"
#include "platform/base/RefPtr.h"
#include "ui/Dialog.h"

class AdImageView;
class KovButton;

class KovAdDialog : public Dialog {
public:
    // Creates the dialog of ad and shows it at once; null when it cannot be built.
    static KovAdDialog* show(KovAd* ad);
    static KovAdDialog* create(KovAd* ad);

    bool init(KovAd* ad);
    using Dialog::init;

    static constexpr int kCloseZOrder = 10;
    static constexpr float kCloseInset = 40;

    KovAd* getAd() const { return ad_.get(); }
    AdImageView* getPicture() const { return picture_; }
    KovButton* getCloseButton() const { return close_; }

    std::string getDescriptionKind() const override { return "KovAdDialog"; }

protected:
    KovAdDialog() = default;
    friend pf::CreateAccess;
    void onPictureClick();

    pf::RefPtr<KovAd> ad_;
    AdImageView* picture_ = nullptr;  // on the panel
    KovButton* close_ = nullptr;      // on the picture
};
