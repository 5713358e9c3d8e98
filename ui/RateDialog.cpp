/*
 * Fills the general confirm dialog with the rating question and its answer, then adds a close
 * button that dismisses without recording anything.
 */
#include "ui/RateDialog.h"

#include "app/Rovav.h"
#include "app/SecureSettings.h"
#include "platform/nodes/Scale9Sprite.h"
#include "ui/KovButton.h"
#include "ui/Strings.h"

RateDialog* RateDialog::create() {
    return pf::create<RateDialog>();
}

void RateDialog::show() {
    if (RateDialog* dialog = create()) dialog->showDelayed(0);
}

bool RateDialog::init() {
    // The setting is stored right after the page is requested; no result of the rating is awaited.
    auto rate = [](int) {
        Rovav::rateApp();
        SecureSettings::setRated(true);
    };
    if (!ConfirmDialog::init(STR(kStrRateAsk), "", STR(kStrRateYes), rate)) return false;
    // Has to follow the base init, because the button is placed on panel_.
    KovButton* close = make<KovButton>(panel_, "btn/close");
    if (!close) return false;
    const pf::Size& size = panel_->getContentSize();
    close->setPosition(size.width - 8, size.height - 8);
    close->addClickEventListener([this](pf::Ref*) { dismiss(); });
    return true;
}
