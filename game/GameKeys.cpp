// Keyboard play of the play scene (Game): the selection, the arrow rule, Tab, the bar's keys
// and the key legend.

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Utils.h"
#include "game/BlockSprite.h"
#include "game/Game.h"
#include "game/KeyLegend.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Director.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "ui/ConfirmDialog.h"
#include "ui/KeyFocus.h"
#include "ui/Strings.h"

namespace {

// The block's picture in world space.
pf::Rect worldBox(const BlockSprite* block) {
    // The bounding box is in the parent's coordinates, so its origin is converted through the
    // parent to let blocks be compared in one space.
    const pf::Rect box = block->getBoundingBox();
    const pf::Node* parent = block->getParent();
    if (!parent) return box;
    const pf::Vec2 origin = parent->convertToWorldSpace(box.origin);
    return pf::Rect(origin.x, origin.y, box.size.width, box.size.height);
}

// Reading order: the higher top edge first, then the one further left.
bool readsBefore(const BlockSprite* a, const BlockSprite* b) {
    const pf::Rect ra = worldBox(a), rb = worldBox(b);
    // Tops less than 1 apart count as one row: 300.4 and 300.0 are ordered by left edge, 300 and
    // 240 by height.
    if (std::fabs(ra.getMaxY() - rb.getMaxY()) >= 1) return ra.getMaxY() > rb.getMaxY();
    return ra.getMinX() < rb.getMinX();
}

}  // namespace

void Game::createKeyLegend() {
    if (!KeyFocus::isOn()) return;
    KeyLegend::Lines lines;
    lines.reset = !isTutorial();
    lines.hint = !isTutorial() && hasSolution();
    lines.undo = senior_;
    // Closing the legend forgets it here before it removes itself.
    KeyLegend* legend = KeyLegend::create(lines, [this] { keyLegend_ = nullptr; });
    if (!legend) return;
    addChild(legend, 11);
    keyLegend_ = legend;
}

// Gate for the selection: the pointer is looked up in blocks_ before it is used, so null or a
// block no longer listed returns false and leaves the selection alone.
bool Game::selectBlock(BlockSprite* block) {
    if (!block || std::find(blocks_.begin(), blocks_.end(), block) == blocks_.end()) return false;
    // Choosing the block already selected skips this and only shows its mark, which is how a
    // hidden selection appears.
    if (selected_ && selected_ != block) selected_->setSelected(false);
    selected_ = block;
    selectionShown_ = true;
    selected_->setSelected(true);
    return true;
}

void Game::onKeyPressed(pf::KeyCode key, pf::Event* event) {
    // An ignored key returns before stopPropagation, so other listeners can still get it; a play
    // key handled below is consumed even when a replay makes it do nothing.
    if (!KeyFocus::isOn() || gameOver_ || record_.isSolved()) return;
    bool used = true;
    switch (key) {
        case pf::KeyCode::LEFT_ARROW:
            onArrowKey(-1, 0);
            break;
        case pf::KeyCode::RIGHT_ARROW:
            onArrowKey(1, 0);
            break;
        case pf::KeyCode::UP_ARROW:
            onArrowKey(0, 1);
            break;
        case pf::KeyCode::DOWN_ARROW:
            onArrowKey(0, -1);
            break;
        case pf::KeyCode::TAB:
            if (replaying_ || seniorTips_) break;
            if (!selectionShown_)
                selectBlock(selected_ ? selected_ : blocks_.front());
            else
                selectNext(pf::Director::getInstance()->getEventDispatcher()->isKeyDown(pf::KeyCode::SHIFT));
            break;
        case pf::KeyCode::Z:  // Ctrl+Z too: Z undoes with or without it
            pressBarButton(kTagUndo);
            break;
        case pf::KeyCode::R:
            resetByKey();
            break;
        case pf::KeyCode::H:
            pressBarButton(kTagHint);
            break;
        default:
            used = false;
            break;
    }
    if (used) event->stopPropagation();
}

// Takes one step, with dx or dy set to 1 or -1 and y growing upwards. The checks run in order:
// tips, a valid selection, showing it, and only then a slide or a change of selection.
void Game::onArrowKey(int dx, int dy) {
    if (replaying_ || blocks_.empty()) return;
    // The senior tips go as they go under a finger: the first key after 2 s.
    if (seniorTips_) {
        dismissSeniorTips();
        return;
    }
    if (!selected_ || std::find(blocks_.begin(), blocks_.end(), selected_) == blocks_.end())
        selected_ = isTutorial() && getHelpTargetBlock() ? getHelpTargetBlock() : blocks_.front();
    // The first play key only shows which block is selected.
    if (!selectionShown_) {
        selectBlock(selected_);
        return;
    }
    // A block that moves only sideways slides on left and right, while up and down choose another
    // block. This is decided before the slide is tried, so a refused slide does not turn into a
    // change of selection.
    const bool alongAxis =
        (dx != 0 && selected_->canMoveHorizontally()) || (dy != 0 && selected_->canMoveVertically());
    if (alongAxis)
        slideSelected(dx, dy);
    else
        selectToward(dx, dy);
}

bool Game::slideSelected(int dx, int dy) {
    BlockSprite* block = selected_;
    if (!block || replaying_ || touchDown_ || dragged_ || record_.isSolved() || isOutOfMove()) return false;
    if (isMoreMenuShowing() || seniorTips_ || block == undoBlock_ || block->isLeaving()) return false;
    // The tutorial lets only the block it points at move (when it has anything to teach).
    const bool guided = isTutorial() && help_ && !help_->actions.empty();
    if (guided && block != getHelpTargetBlock()) return false;
    // A refused slide returns here, before moveInFlight_ is set, so it leaves no move marked as
    // running and draws no ripple.
    if (!block->slide(dx, dy)) return false;
    moveInFlight_ = true;
    const pf::Rect box = worldBox(block);
    addRipple(pf::Vec2(box.getMidX(), box.getMidY()), 2.0f);
    return true;
}

void Game::selectNext(bool backwards) {
    // The order is built afresh at each call because slides change the blocks' positions.
    std::vector<BlockSprite*> order;
    for (BlockSprite* block : blocks_)
        if (!block->isLeaving()) order.push_back(block);
    if (order.empty()) return;
    std::stable_sort(order.begin(), order.end(), readsBefore);
    const auto it = std::find(order.begin(), order.end(), selected_);
    const long n = static_cast<long>(order.size());
    const long i = it == order.end() ? 0 : static_cast<long>(it - order.begin());
    // The remainder of a negative number is negative in C++, hence the added n: with 4 blocks,
    // going back from index 0 gives (-1 + 4) % 4 = 3, the last one.
    selectBlock(order[static_cast<size_t>(((backwards ? i - 1 : i + 1) % n + n) % n)]);
}

void Game::selectToward(int dx, int dy) {
    if (!selected_) return;
    const pf::Rect from = worldBox(selected_);
    BlockSprite* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (BlockSprite* block : blocks_) {
        if (block == selected_ || block->isLeaving()) continue;
        const pf::Rect r = worldBox(block);
        const float ox = r.getMidX() - from.getMidX();
        const float oy = r.getMidY() - from.getMidY();
        // Multiplying by the arrow's sign makes forward positive: for left (dx = -1) a centre 80
        // to the left gives along = 80, while blocks behind come out negative and are skipped.
        const float along = dx != 0 ? ox * dx : oy * dy;
        const float across = dx != 0 ? oy : ox;
        if (along <= 1) continue;
        // Straight ahead beats near but off to the side.
        const float score = along + 2 * std::fabs(across);
        // A block 200 straight ahead scores 200 and beats one 100 ahead and 60 aside, which scores
        // 220. A tie keeps the block met first.
        if (score < bestScore) {
            bestScore = score;
            best = block;
        }
    }
    if (best) selectBlock(best);
}

bool Game::pressBarButton(int tag) {
    if (!menu_ || !menu_->isEnabled() || replaying_) return false;
    for (pf::Node* child : menu_->getChildren()) {
        auto* item = dynamic_cast<pf::MenuItem*>(child);
        if (!item || item->getTag() != tag || !item->isEnabled() || !item->isVisible()) continue;
        // The action may drop the item from the menu, so this reference keeps it alive until
        // activate returns. Returning right after also avoids walking a child list that may have
        // changed.
        pf::RefPtr<pf::MenuItem> keep(item);
        item->selected();
        item->unselected();
        item->activate();
        return true;
    }
    return false;
}

void Game::resetByKey() {
    if (!menu_ || !menu_->isEnabled() || replaying_) return;
    // With no step made there is nothing to lose, so replay is pressed without asking.
    if (record_.steps() == 0) {
        pressBarButton(kTagReplay);
        return;
    }
    // One question at a time (the dialog takes no other key, but a second R may come first).
    if (pf::Scene* scene = pf::Director::getInstance()->getRunningScene())
        for (pf::Node* child : scene->getChildren())
            if (dynamic_cast<ConfirmDialog*>(child)) return;
    // The dialog answers later: the reference keeps this Game alive until then, and the test
    // against current drops an answer meant for a scene that has been replaced.
    pf::RefPtr<Game> self(this);
    ConfirmDialog::show(STR(kStrResetAsk), STR(kStrResetYes), STR(kStrResetNo), [self](int choice) {
        if (choice == 0 && current == self.get()) self->pressBarButton(kTagReplay);
    });
}
