/*
 * Shows a brief message over the current scene and cleans up after itself. show() finds the scene
 * and attaches a new toast to it; init() sizes the background around the text and starts the
 * action sequence that ends in removal, so callers neither keep nor dismiss it.
 */
#include "ui/Toast.h"

#include "app/Utils.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/scene/Scene.h"

namespace {
constexpr float kFontSize = 48;
constexpr float kMaxWidth = 700;
constexpr float kWrapWidth = 660;
}  // namespace

void Toast::show(kString id) {
    show(STR(id));
}

void Toast::show(const std::string& text) {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    // With no scene the message is dropped, not queued.
    if (!scene) return;
    if (Toast* toast = create(text)) scene->addChild(toast, kZOrder);
}

Toast* Toast::create(const std::string& text) {
    return pf::create<Toast>(text);
}

bool Toast::init(const std::string& text) {
    if (!pf::Node::init()) return false;
    pf::log("toast:%s", text.c_str());
    pf::Label* label = pf::Label::createWithSystemFont(text, "", kFontSize);
    if (!label) return false;
    // A text 700 wide stays on one line; at 701 it wraps at 660. The height of 0 lets the label
    // grow with its lines.
    if (label->getContentSize().width > kMaxWidth) {
        label->setAlignment(pf::TextHAlignment::CENTER);
        label->setDimensions(kWrapWidth, 0);
    }
    // Read after wrapping, which changes the size. A label of 300 x 56 gets a background of 380 x
    // 88: 40 free at each side, 16 above and below.
    const pf::Size labelSize = label->getContentSize();
    pf::Scale9Sprite* background = pf::Scale9Sprite::create("res/toast_bg.png", pf::Rect(50, 40, 8, 2));
    if (!background) return false;
    background->setContentSize(pf::Size(labelSize.width + 80, labelSize.height + 32));
    const pf::Vec2 centre = getCenter();
    background->setPosition(centre.x, centre.y - 210);
    label->setPosition(getCenter(background));
    background->addChild(label);
    addChild(background);
    background_ = background;

    setCascadeOpacityEnabled(true);
    // The fade runs on the toast, two levels above the label. Both nodes must pass opacity down,
    // or the text would not fade.
    background->setCascadeOpacityEnabled(true);
    // Starts invisible so that the toast cannot flash at full opacity before the fade begins.
    setOpacity(0);
    // 0.2 + 1.2 + 0.2 adds up to kLifetime, 1.6, which must be changed together with these times.
    // Removal has to come last.
    runAction(pf::Sequence::create(pf::FadeIn::create(0.2f), pf::DelayTime::create(1.2f),
                                   pf::FadeOut::create(0.2f), pf::RemoveSelf::create()));
    return true;
}
