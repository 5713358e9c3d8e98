/*
 * Puts a message and up to two buttons on the base dialog's panel and reports which one was
 * pressed. The create and show overloads all lead to init, which needs Dialog::init to have made
 * the panel first; show then hands the dialog to showDelayed. A press goes through onClick to the
 * callback and on to dismiss, whose flag shuts out later presses.
 */
#include "ui/ConfirmDialog.h"

#include "app/Utils.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "ui/TextButton.h"

namespace {
const pf::Size kPanelSize(630, 485);
}  // namespace

ConfirmDialog* ConfirmDialog::create(const std::string& message, const std::string& leftLabel,
                                     const std::string& rightLabel, const Callback& callback) {
    return pf::create<ConfirmDialog>(message, leftLabel, rightLabel, callback);
}

ConfirmDialog* ConfirmDialog::create(const std::string& message, const std::string& label) {
    // The empty left label selects the single-button layout, and the callback ignores the index it
    // gets.
    return create(message, "", label, [](int) {});
}

ConfirmDialog* ConfirmDialog::show(const std::string& message, const std::string& leftLabel,
                                   const std::string& rightLabel, const Callback& callback) {
    ConfirmDialog* dialog = create(message, leftLabel, rightLabel, callback);
    if (dialog) dialog->showDelayed(0);
    return dialog;
}

ConfirmDialog* ConfirmDialog::show(const std::string& message, const Callback& callback) {
    return show(message, "取消", "确定", callback);
}

bool ConfirmDialog::init(const std::string& message, const std::string& leftLabel,
                         const std::string& rightLabel, const Callback& callback) {
    if (!Dialog::init(kPanelSize)) return false;
    setDismissible(false);
    callback_ = callback;

    const float panelW = panel_->getContentSize().width;
    if (pf::Sprite* smile = makeSprite(panel_, "icon_smile.png")) smile->setPosition(315, 392);
    pf::Label* text =
        pf::Label::createWithSystemFont(message, "", 28, pf::Size(480, 0), pf::TextHAlignment::CENTER);
    if (text) {
        text->setTextColor(pf::Color4B(0x94, 0x94, 0x94, 255));
        // Subtracting half the height pins the top edge at 300, so longer messages grow downwards:
        // a text 60 high is centred at 270.
        text->setPosition(panelW / 2, 300 - text->getContentSize().height / 2);
        panel_->addChild(text);
    }

    // True when exactly one label is empty.
    const bool single = leftLabel.empty() != rightLabel.empty();
    const pf::Size buttonSize = single ? pf::Size(300, 90) : pf::Size(240, 90);
    auto addButton = [&](int style, const std::string& label, int tag, float x) {
        TextButton* button = TextButton::create(style, buttonSize, label);
        if (!button) return false;
        button->setTag(tag);
        // Two buttons 240 wide at 170 and 460 cover 50..290 and 340..580, leaving 50 at each side
        // and between them. A single button ignores x.
        button->setPosition(single ? panelW / 2 : x, 108);
        button->addClickEventListener([this](pf::Ref* sender) { onClick(sender); });
        panel_->addChild(button);
        return true;
    };
    // A button that cannot be made fails the whole init, so no dialog appears with a choice
    // lacking.
    if (!leftLabel.empty() && !addButton(TextButton::kStyleGray, leftLabel, kLeftTag, 170)) return false;
    if (!rightLabel.empty() && !addButton(TextButton::kStyleGreen, rightLabel, kRightTag, 460)) return false;
    return true;
}

void ConfirmDialog::onClick(pf::Ref* sender) {
    auto* node = dynamic_cast<pf::Node*>(sender);
    if (!node || isDismissing()) return;
    // The callback may remove the dialog from its scene; this reference keeps it alive for the
    // dismiss() that follows.
    pf::RefPtr<ConfirmDialog> keep(this);
    if (callback_) callback_(node->getTag());
    dismiss();
}
