/*
 * Builds a small panel of key hints and tells the scene when it is closed. create refuses when the
 * stored setting says the panel was dismissed; otherwise init gathers the lines that apply,
 * measures the text, sizes the panel from it and places the close button. Pressing that button
 * leads to close, which stores the setting, runs the callback and then fades the node out. The
 * setting is the link between games: once it is written, later create calls return null.
 */
#include "game/KeyLegend.h"

#include "app/Settings.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "platform/actions/Actions.h"
#include "platform/nodes/DrawNode.h"
#include "platform/nodes/Label.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemLabel.h"
#include "ui/Strings.h"

const char* const KeyLegend::kName = "keyLegend";

namespace {
constexpr float kMargin = 16;     // from the screen's top and right edges
constexpr float kPadding = 14;    // inside the panel, around the text
constexpr float kCloseRoom = 40;  // the "×" column on the right
constexpr float kFontSize = 22;
}  // namespace

KeyLegend* KeyLegend::create(const Lines& lines, const std::function<void()>& onClosed) {
    if (isDismissed()) return nullptr;
    return pf::create<KeyLegend>(lines, onClosed);
}

bool KeyLegend::isDismissed() {
    return Settings::getBool(Settings::kDidDismissKeyLegend, false);
}

bool KeyLegend::init(const Lines& lines, const std::function<void()>& onClosed) {
    if (!pf::Node::init()) return false;
    onClosed_ = onClosed;
    setName(kName);
    // Lets the fade in close reach the label, panel and button, which are drawn by children of
    // this node.
    setCascadeOpacityEnabled(true);
    lines_ = {STR(kStrKeysSlide), STR(kStrKeysSelect)};
    if (lines.undo) lines_.push_back(STR(kStrKeysUndo));
    if (lines.reset) lines_.push_back(STR(kStrKeysReset));
    if (lines.hint) lines_.push_back(STR(kStrKeysHint));
    lines_.push_back(STR(kStrKeysBack));
    std::string text;
    for (const std::string& line : lines_) text += (text.empty() ? "" : "\n") + line;

    label_ = pf::Label::createWithSystemFont(text, "", kFontSize);
    if (!label_) return false;
    label_->setAlignment(pf::TextHAlignment::LEFT);
    const pf::Size textSize = label_->getContentSize();
    // The panel follows the text: a label of 200 x 150 gives 268 x 178 (28 for padding, 40 for the
    // button). On a screen 640 wide it spans x 356 to 624.
    const float w = textSize.width + 2 * kPadding + kCloseRoom;
    const float h = textSize.height + 2 * kPadding;
    const float right = getVisibleWidth() - kMargin;
    const float top = getVisibleHeight() - kMargin;

    // A dark, see-through panel with a light rim: white text reads on every skin's water.
    pf::DrawNode* panel = pf::DrawNode::create(1);
    panel->drawSolidRect(pf::Vec2(right - w, top - h), pf::Vec2(right, top),
                         pf::Color4F(0.f, 0.f, 0.f, 0.55f));
    panel->drawRect(pf::Vec2(right - w, top - h), pf::Vec2(right, top), pf::Color4F(1.f, 1.f, 1.f, 0.35f));
    addChild(panel);
    label_->setPosition(right - w + kPadding + textSize.width / 2, top - kPadding - textSize.height / 2);
    addChild(label_);

    pf::Label* cross = pf::Label::createWithSystemFont("×", "", 36);
    if (!cross) return false;
    auto* item = pf::MenuItemLabel::create(cross, [this](pf::Ref*) {
        Sounds::playEffect(Sounds::kEffectClick);
        close();
    });
    if (!item) return false;
    // A menu's origin is the screen centre.
    item->setPosition(right - kCloseRoom / 2 - getVisibleWidth() / 2,
                      top - kPadding - getHeight(cross) / 2 + 4 - getVisibleHeight() / 2);
    pf::Menu* menu = pf::Menu::create(item);
    if (!menu) return false;
    addChild(menu);
    close_ = item;
    return true;
}

void KeyLegend::close() {
    // A second press during the 0.2 s fade must not run the callback again.
    if (closing_) return;
    closing_ = true;
    Settings::set(Settings::kDidDismissKeyLegend, true);
    if (onClosed_) {
        std::function<void()> closed = onClosed_;
        closed();
    }
    runAction(pf::Sequence::create(pf::FadeOut::create(0.2f), pf::RemoveSelf::create()));
}
