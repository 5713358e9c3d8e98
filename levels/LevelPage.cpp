/*
 * Turns a page index into widgets in nested steps: show() asks createLine() for rows, createLine()
 * asks createLevel() for buttons, and a null from the inner step ends the loop of the outer one.
 * Level indices count from 0 and only the printed number is one higher. A button keeps its level
 * in its tag, from which the click handler reads it back. Pictures and marks are fixed when the
 * button is built, while the lock is asked again on the click.
 */
#include "levels/LevelPage.h"

#include <json/value.h>

#include "app/AppDelegate.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "platform/base/Log.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/HBox.h"
#include "platform/ui/LinearLayoutParameter.h"
#include "ui/Strings.h"

namespace {

// Four buttons and three gaps take 4 x 118 + 3 x 52 = 628, so a view 750 wide leaves 61 on each
// side.
constexpr float kButtonSize = 118;
constexpr float kButtonGap = 52;
// Seven rows take 7 x 118 + 6 x 40 = 1066, so the last one ends 1168 below the top of the page, or
// 1288 with the tall value.
constexpr float kFirstRowTop = 102;
constexpr float kFirstRowTopTall = 222;
constexpr float kRowGap = 40;
const pf::Color4B kLockedNumberColor(0x3A, 0x89, 0x90, 255);

pf::LinearLayoutParameter* margins(float left, float top) {
    pf::LinearLayoutParameter* p = pf::LinearLayoutParameter::create();
    p->setMargin(pf::Margin(left, top, 0, 0));
    return p;
}

}  // namespace

LevelPage* LevelPage::create(bool senior, int pageIndex) {
    return pf::create<LevelPage>(senior, pageIndex);
}

bool LevelPage::init(bool senior, int pageIndex) {
    if (!pf::VBox::init()) return false;
    senior_ = senior;
    pageIndex_ = pageIndex;
    // Set here and not left to the rows, so that a page still without buttons already has its full
    // size.
    setContentSize(pf::Size(getVisibleWidth(), getVisibleHeight()));
    return true;
}

void LevelPage::show() {
    if (loaded_) return;
    for (int row = 0; row < kRowsPerPage; ++row) {
        // A null row means the pack has ended, and later rows would lie further beyond it.
        pf::HBox* line = createLine(row);
        if (!line) break;
        const float top = row > 0 ? kRowGap : (isIPhoneX() ? kFirstRowTopTall : kFirstRowTop);
        line->setLayoutParameter(margins(0, top));
        addChild(line);
    }
    loaded_ = true;
}

pf::HBox* LevelPage::createLine(int row) {
    // Page 2, row 3 starts at 28 x 2 + 4 x 3 = level 68.
    const int first = kLevelsPerPage * pageIndex_ + kButtonsPerRow * row;
    if (first >= LevelManager::getInstance()->getNumOfLevels(senior_)) return nullptr;
    const float vw = getVisibleWidth();
    pf::HBox* line = pf::HBox::create(pf::Size(vw, kButtonSize));
    for (int column = 0; column < kButtonsPerRow; ++column) {
        pf::Widget* button = createLevel(first + column);
        // A short last row keeps its buttons at the left, since the margin is worked out for four.
        if (!button) break;
        // Four buttons with three gaps, centred: (vw - 4 x 118 - 3 x 52) / 2 on the left.
        const float left = column == 0 ? (vw - 4 * kButtonSize - 3 * kButtonGap) / 2 : kButtonGap;
        button->setLayoutParameter(margins(left, 0));
        line->addChild(button);
    }
    return line;
}

pf::Widget* LevelPage::createLevel(int level) {
    LevelManager* levels = LevelManager::getInstance();
    if (level < 0 || level >= levels->getNumOfLevels(senior_)) return nullptr;
    const bool locked = levels->isLocked(senior_, level);
    // The current level is tested before the lock, so it gets its own picture whatever isLocked()
    // says.
    const char* picture = level == levels->getCurrentLevel(senior_) ? "lvs/lvs_working.png"
                          : !locked                                 ? "lvs/lvs_done.png"
                                                                    : "lvs/lvs_undo.png";
    pf::Button* button = pf::Button::create(picture, "", "", pf::Button::TextureResType::PLIST);
    if (!button) return nullptr;
    button->setTag(level);
    const pf::Vec2 centre = getCenter(button);

    pf::Label* number = pf::Label::createWithSystemFont(to_string(level + 1), "", 40);
    number->setTextColor(locked ? kLockedNumberColor : pf::Color4B::WHITE);
    number->setPosition(centre);
    button->addChild(number, 1);

    // isPerfect() is not told the pack, so senior_ must be tested first to keep the mark off
    // classic levels.
    if (senior_ && levels->isPerfect(level)) {
        if (pf::Sprite* mark = pf::Sprite::createWithSpriteFrameName(
                isChineseVersion() ? "lvs/perfect_cn.png" : "lvs/perfect_en.png")) {
            mark->setPosition(centre.x, mark->getContentSize().height / 2 + 4);
            button->addChild(mark, 2);
        }
    }
    button->addClickEventListener([this](pf::Ref* sender) { onLevelClick(sender); });
    return button;
}

void LevelPage::onLevelClick(pf::Ref* sender) {
    auto* button = dynamic_cast<pf::Node*>(sender);
    if (!button) return;
    const int level = button->getTag();
    if (LevelManager::getInstance()->isLocked(senior_, level)) {
        Sounds::playEffect(Sounds::kEffectClick);
        return;
    }
    Sounds::playEffect(Sounds::kEffectStart);
    switch2Scene(Game::createScene(level, senior_), 0.8f);
}

void LevelPage::addDescriptionFields(Json::Value& fields) const {
    pf::VBox::addDescriptionFields(fields);
    fields["page"] = pageIndex_;
    fields["loaded"] = loaded_;
}
