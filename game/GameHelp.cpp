// The play scene's guidance, driven by the stored solutions: the tutorial of the first
// classic level, the paid hint's replay with the menu after it, and the introduction panel
// of the first senior level. Operations of Game (see Game.h).
#include <cstddef>

#include "ads/RewardAd.h"
#include "app/Stats.h"
#include "app/Utils.h"
#include "game/BlockSprite.h"
#include "game/BoardGeometry.h"
#include "game/Game.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/ui/Menu.h"
#include "shop/IapManager.h"
#include "ui/KeyFocus.h"
#include "ui/MenuItems.h"
#include "ui/Strings.h"
#include "ui/Toast.h"

namespace {

const int kHintPrice = 8;
const float kReplayStart = 0.1f;  // the reset's glide back to the start takes this long
// A replayed move lasts its number of cells times this, so blocks glide at one speed: 3 cells take
// 0.6 s.
const float kSecondsPerCell = 0.2f;
const float kPauseBetweenMoves = 0.2f;
// Measured on the play timer time_, not from the moment the panel appears.
const float kSeniorTipsMinSeconds = 2.0f;

// The block list's index of a stored solution's block number: 15 (the fish) is entry 0,
// number n is entry n + 1.
size_t listIndexOf(HintAction action) {
    const int n = hintBlock(action);
    return n == kHintGoalBlock ? 0 : static_cast<size_t>(n) + 1;
}

}  // namespace

// The bounds test turns a number beyond the layout into null. With 6 list entries, number 4 gives
// entry 5 and number 5 gives null.
BlockSprite* Game::blockOfHint(HintAction action) const {
    const size_t index = listIndexOf(action);
    return index < blocks_.size() ? blocks_[index] : nullptr;
}

// Looks the numbers up in blocks_, so the blocks must exist before this is asked. It checks block
// numbers alone, not whether the moves are free of collisions.
bool Game::isPlayable(const std::vector<HintAction>& solution) const {
    if (solution.empty()) return false;
    for (HintAction a : solution)
        if (!blockOfHint(a)) return false;
    return true;
}

// --- tutorial -------------------------------------------------------------------------------

void Game::initHelpState() {
    // The guidance walks the stored solution that init read and checked.
    help_.reset(new HelpState());
    // With an empty list help_ still exists, but the range tests on the step fail, so no block is
    // pointed at.
    help_->actions = solution_;
    if (help_->actions.empty()) return;  // init logged the missing solution
    showHelpAction(0);
}

// Shows the given step without changing help_->step. Arrow and ghost are placed from the block's
// present position, so call it when the block rests where this step begins; called during a glide,
// both would be shifted.
void Game::showHelpAction(int step) {
    if (!help_ || step < 0 || step >= static_cast<int>(help_->actions.size())) return;
    const HintAction a = help_->actions[step];
    BlockSprite* block = blockOfHint(a);
    // The keyboard's selection goes to the block the step teaches.
    if (block) {
        // While the outline is hidden the selection moves silently, because selectBlock would show
        // the outline to a player who has not used a play key.
        if (selectionShown_)
            selectBlock(block);
        else
            selected_ = block;
    }
    if (!block) return;
    const kMoveDirection direction = hintDirection(a);
    const bool vertical = direction == kMoveUp || direction == kMoveDown;
    // Two pictures serve four directions: left is the right arrow flipped in x, up the down arrow
    // flipped in y.
    const char* picture = vertical ? "res/arrow_down.png" : "res/arrow_right.png";

    if (!help_->arrow) {
        help_->arrow = pf::Sprite::create(picture);
        if (help_->arrow) addChild(help_->arrow, 11);
    } else {
        help_->arrow->setTexture(picture);
        help_->arrow->setVisible(true);
        // The sprite is reused, so flips left by the previous step are cleared; otherwise a right
        // step after a left one would still point left.
        help_->arrow->setFlippedX(false);
        help_->arrow->setFlippedY(false);
    }
    const pf::Vec2 start = block->getPosition();
    const pf::Vec2 end = start + toVec2(getMoveOffset(a));
    if (pf::Sprite* arrow = help_->arrow) {
        if (direction == kMoveLeft) arrow->setFlippedX(true);
        if (direction == kMoveUp) arrow->setFlippedY(true);
        // The previous step's loop repeats forever; left running, it would pull the arrow along
        // the old path as well.
        arrow->stopAllActions();
        arrow->setOpacity(0);
        // One round takes 0.5 + 1.0 + 0.3 + 0.2 = 2 s. It ends faded out, so the jump back to the
        // start by Place is not seen.
        arrow->runAction(pf::RepeatForever::create(pf::Sequence::create(
            pf::Place::create(start), pf::FadeIn::create(0.5f), pf::MoveTo::create(1.0f, end),
            pf::FadeOut::create(0.3f), pf::DelayTime::create(0.2f))));
    }

    // The ghost is a pale copy of the block on the step's target cell, at z 9 below the board's
    // 10. Its opacity is set once and kept when later steps change the frame.
    if (!help_->ghost) {
        help_->ghost = pf::Sprite::createWithSpriteFrame(block->getSpriteFrame());
        if (help_->ghost) {
            help_->ghost->setOpacity(100);
            addChild(help_->ghost, 9);
        }
    } else {
        help_->ghost->setVisible(true);
        help_->ghost->setSpriteFrame(block->getSpriteFrame());
    }
    if (help_->ghost) help_->ghost->setPosition(end);

    showHelpText(step);
}

void Game::showHelpText(int step) {
    // Texts exist for the first two steps; later steps leave the panel as it is.
    if (!help_ || (step != 0 && step != 1)) return;
    if (!help_->textPanel) {
        help_->textPanel = pf::Scale9Sprite::createWithSpriteFrameName("help/bg.png", pf::Rect(30, 46, 4, 4));
        if (!help_->textPanel) return;
        help_->textPanel->setContentSize(pf::Size(670, 96));
        // 48 is half the panel's height of 96, which puts its top edge 190 below the top of the
        // view.
        help_->textPanel->setPosition(getVisibleWidth() / 2, getVisibleHeight() - 190 - 48);
        help_->textPanel->setCascadeOpacityEnabled(true);
        addChild(help_->textPanel, 12);
    }
    // The text follows from whether the label exists, not from step: the first call creates it
    // with the move text, later calls switch to the axis text.
    if (!help_->text) {
        help_->text = pf::Label::createWithSystemFont(STR(kStrTutorialMove), "", 32);
        help_->text->setPosition(getCenter(help_->textPanel));
        help_->textPanel->addChild(help_->text);
    } else {
        help_->text->setString(STR(kStrTutorialAxis));
    }
    help_->textPanel->setOpacity(0);
    help_->textPanel->setVisible(true);
    help_->textPanel->runAction(pf::FadeIn::create(0.5f));
}

// Also null once step has passed the last action, so callers must expect null after the guidance
// has run out.
BlockSprite* Game::getHelpTargetBlock() const {
    if (!help_ || help_->step >= static_cast<int>(help_->actions.size())) return nullptr;
    return blockOfHint(help_->actions[help_->step]);
}

// Worked out from the block's start cell and the solution, not from where the block is now, so the
// result stays the same during a drag.
pf::Vec2 Game::getCurrentTargetPosition() const {
    if (!help_ || help_->step >= static_cast<int>(help_->actions.size())) return pf::Vec2::ZERO;
    const int n = hintBlock(help_->actions[help_->step]);
    const size_t index = listIndexOf(help_->actions[help_->step]);
    if (index >= blocks_.size()) return pf::Vec2::ZERO;
    pf::Vec2 p = startPositionOf(index);
    // Adds up this block's moves through the current step and skips those of other blocks. If it
    // goes 2 cells right in step 0 and 1 more in step 2, the target at step 2 is 3 cells right of
    // its start.
    for (int i = 0; i <= help_->step; ++i)
        if (hintBlock(help_->actions[i]) == n) p += toVec2(getMoveOffset(help_->actions[i]));
    return p;
}

// The nodes are hidden, not removed, so the pointers in help_ stay valid and showHelpAction can
// show them again.
void Game::dismissHelp() {
    if (!help_) return;
    if (help_->ghost) help_->ghost->setVisible(false);
    if (help_->arrow) {
        help_->arrow->setVisible(false);
        help_->arrow->stopAllActions();
    }
    if (help_->textPanel) help_->textPanel->setVisible(false);
}

// --- paid hint ------------------------------------------------------------------------------

bool Game::useHint() {
    // Checked before the coins are taken: with nothing to replay, with a replay already
    // running, or with the fish already on its way out, a charge would buy nothing (and the
    // next-stage button would end the level with a result never played).
    if (!hasSolution() || replaying_ || isSolved() || isFishLeaving()) return false;
    switch (IapManager::getInstance()->spendCoins(kHintPrice)) {
        case IapManager::Spend::kSpent:
            break;
        case IapManager::Spend::kTooFew:
            return false;
        case IapManager::Spend::kNotSaved:
            Toast::show(kStrCoinsNotSaved);
            return false;
    }
    Stats::use("hint", kHintPrice);
    // Must come before the replay: the moves are relative and lead to the exit only from the start
    // cells.
    reset();
    applyActions(solution_);
    if (menu_) menu_->runAction(pf::FadeOut::create(0.3f));
    if (moreMenu_) moreMenu_->runAction(pf::FadeOut::create(0.3f));
    RewardAd::dismissIfShowing();
    // Set after reset, on the record it leaves. The replay's callbacks fire later and build on
    // this marked record.
    record_ = record_.afterHint();
    return true;
}

// Schedules the whole replay at once: each move waits its own delay t on its block. For moves of 2
// and 3 cells, the first runs from 0.1 to 0.5 s, the second from 0.7 to 1.3 s, and the menu comes
// at 1.5 s.
void Game::applyActions(const std::vector<HintAction>& actions) {
    replaying_ = true;
    float t = kReplayStart;
    for (HintAction a : actions) {
        BlockSprite* block = blockOfHint(a);
        if (!block) {
            // A skipped move adds nothing to t, so the following ones close up without a gap.
            pf::log("Game: a hint moves block %d, which the level does not have", hintBlock(a));
            continue;
        }
        const int d = hintDistance(a);
        // MoveBy starts from wherever the block then stands, so several moves of one block add up.
        std::vector<pf::FiniteTimeAction*> parts{
            pf::DelayTime::create(t), pf::MoveBy::create(d * kSecondsPerCell, toVec2(getMoveOffset(a)))};
        // The callback follows the glide in the sequence, so the senior counter changes as the
        // block arrives.
        if (senior_)
            parts.push_back(pf::CallFunc::create([this] {
                record_ = record_.afterReplayedMove();
                updateSteps();
            }));
        block->runAction(pf::Sequence::createWithVector(parts));
        t += d * kSecondsPerCell + kPauseBetweenMoves;
    }
    // Runs on the layer, after the last move and its pause. Input stays ignored until replaying_
    // is cleared here.
    runAction(pf::Sequence::create(pf::DelayTime::create(t), pf::CallFunc::create([this] {
                                       replaying_ = false;
                                       showHintMenu();
                                   })));
}

void Game::showHintMenu() {
    // useHint merely fades the bars, so they are disabled here to keep their buttons from
    // answering beside the hint menu.
    if (menu_) menu_->setEnabled(false);
    if (moreMenu_) moreMenu_->setEnabled(false);
    if (hintMenu_) hintMenu_->removeFromParent();
    hintMenu_ = nullptr;

    const float W = getVisibleWidth();
    const float H = getVisibleHeight();
    const auto handler = [this](pf::Ref* sender) { onMenuClick(sender); };
    const struct {
        int tag;
        const char* normal;
        const char* pressed;
        kString text;
        float x;
    } buttons[] = {
        {kTagHintReplay, "btn/replay_nor.png", "btn/replay_click.png", kStrTryAgain, W / 4},
        {kTagHintNext, "btn/next_nor.png", "btn/next_click.png", kStrNextStage, 3 * W / 4},
    };
    std::vector<pf::MenuItem*> items;
    for (const auto& b : buttons) {
        pf::MenuItem* item = createFrameMenuItem(b.normal, b.pressed, b.tag, handler);
        if (!item) continue;
        pf::Label* label = pf::Label::createWithSystemFont(STR(b.text), "", 32);
        // Puts the label's top edge 12 below the button's bottom edge.
        label->setPosition(getWidth(item) / 2, -12 - getHeight(label) / 2);
        item->addChild(label);
        // Item positions count from the middle of the view, hence the subtracted halves: x = W / 4
        // becomes -W / 4, and the button's bottom edge lies 80 above the view's.
        item->setPosition(b.x - W / 2, 80 + getHeight(item) / 2 - H / 2);
        items.push_back(item);
    }
    hintMenu_ = pf::Menu::createWithArray(items);
    hintMenu_->setCascadeOpacityEnabled(true);
    hintMenu_->setName(kNameHintMenu);
    addChild(hintMenu_, 11);
    // "Try again" and "Next stage" take the keyboard focus (and the arrows) while shown.
    KeyFocus::attach(hintMenu_, false);
}

void Game::dismissHintMenu() {
    if (!hintMenu_) return;
    // Disabled first, so a second tap during the 0.2 s fade does nothing. The pointer is cleared
    // at once, while the node removes itself after the fade.
    hintMenu_->setEnabled(false);
    hintMenu_->runAction(pf::Sequence::create(pf::FadeOut::create(0.2f), pf::RemoveSelf::create()));
    hintMenu_ = nullptr;
}

// --- senior introduction --------------------------------------------------------------------

pf::Node* Game::createSeniorText(const std::string& text) {
    pf::Label* label = pf::Label::createWithSystemFont(text, "", 32);
    pf::Scale9Sprite* tag =
        pf::Scale9Sprite::createWithSpriteFrameName("help/senior_text_bg.png", pf::Rect(25, 24, 4, 1));
    if (!tag) return nullptr;
    // The tag grows with its text, leaving 36 on either side. The label is therefore made before
    // the tag.
    tag->setContentSize(pf::Size(getWidth(label) + 72, 70));
    tag->setCascadeOpacityEnabled(true);
    label->setPosition(getCenter(tag));
    tag->addChild(label);
    return tag;
}

void Game::showSeniorTips() {
    pf::Scale9Sprite* panel =
        pf::Scale9Sprite::createWithSpriteFrameName("help/senior_bg.png", pf::Rect(84, 64, 20, 20));
    if (!panel) return;
    panel->setContentSize(pf::Size(704, 342));
    // 352 and 171 are half the panel's size: its left edge is at 24 and its top 158 below the top
    // of the view.
    panel->setPosition(24 + 352, getVisibleHeight() - 158 - 171);
    panel->setCascadeOpacityEnabled(true);
    panel->setName(kNameSeniorTips);
    addChild(panel, 11);
    seniorTips_ = panel;

    if (pf::Sprite* steps = pf::Sprite::createWithSpriteFrameName("help/senior_step.png")) {
        steps->setPosition(getWidth(steps) / 2 + 214, getHeight(steps) / 2 + 130);
        panel->addChild(steps);
    }
    // Tags are 70 high: an arrow at y -8 hangs under its tag, a flipped one at y 78 stands above
    // it.
    auto arrowIn = [](pf::Node* tag, float x, float y, bool flipped) {
        if (pf::Sprite* arrow = pf::Sprite::createWithSpriteFrameName("help/senior_arrow.png")) {
            arrow->setFlippedY(flipped);
            arrow->setPosition(x, y);
            tag->addChild(arrow);
        }
    };
    if (pf::Node* perfect = createSeniorText(STR(kStrPerfectMoves))) {
        perfect->setPosition(getWidth(perfect) / 2 + 156, getHeight(perfect) / 2 + 220);
        arrowIn(perfect, 80, -8, false);
        panel->addChild(perfect);
    }
    if (pf::Node* yours = createSeniorText(STR(kStrYourMoves))) {
        // This tag's right edge is fixed at 362 and the next one's left edge at 380, so longer
        // texts grow outwards and the gap of 18 stays.
        yours->setPosition(362 - getWidth(yours) / 2, getHeight(yours) / 2 + 48);
        arrowIn(yours, getWidth(yours) - 42, 78, true);
        panel->addChild(yours);
    }
    if (pf::Node* most = createSeniorText(STR(kStrMaxMoves))) {
        most->setPosition(getWidth(most) / 2 + 380, getHeight(most) / 2 + 48);
        arrowIn(most, 54, 78, true);
        panel->addChild(most);
    }
    panel->setOpacity(0);
    panel->runAction(pf::FadeIn::create(0.5f));
}

void Game::dismissSeniorTips() {
    // Calls in the first 2 s of play are ignored and the panel stays, so a caller has to ask again
    // later.
    if (!seniorTips_ || time_ < kSeniorTipsMinSeconds) return;
    seniorTips_->runAction(pf::Sequence::create(pf::FadeOut::create(0.5f), pf::RemoveSelf::create()));
    // Cleared before the fade ends, so a repeated call does not start a second fade.
    seniorTips_ = nullptr;
}
