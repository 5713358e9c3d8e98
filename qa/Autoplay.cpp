/*
 * Plays levels by itself, feeding touches to the view and stepping frames, and reports steps, time
 * and whether each level was solved. run starts a fresh scene for each level of a range, while
 * solveRunning takes over the level in play, first bringing it on stage, lifting fingers, closing
 * overlays and returning it to its start. Both end in solve, which drags the blocks along the
 * stored solution or uses the in-game hint. Nothing advances between calls unless frames runs, so
 * each wait is a stepUntil with a time limit, and pointers into the scene may go stale across one.
 */
#include "qa/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <json/json.h>

#include "ads/RewardAd.h"
#include "game/BlockSprite.h"
#include "game/BoardGeometry.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/OutOfMoveDialog.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/View.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "shop/HintPanel.h"
#include "shop/IapManager.h"
#include "shop/SkinManager.h"
#include "ui/AboutLayer.h"
#include "ui/Dialog.h"
#include "ui/SettingLayer.h"
#include "ui/Strings.h"

namespace {

enum { kBegan = 0, kMoved = 1, kEnded = 2 };
// Every touch made here uses this one id, so the played finger must be lifted before the next one
// goes down.
const int kTouchId = 7;
// Drag events move less than a cell, like a finger does.
const float kDragStep = 100;
// Half of this, 56 units, is how far a block may end from its target in playMoves.
const float kCell = 112;
// playHint tops the coins up to this amount before it asks for the hint.
const int kHintPrice = 8;

// Accepts one to six decimal digits and nothing else, so atoi cannot overflow (999999 at most); a
// sign or a space fails. On failure out is left alone.
bool parseNumber(const std::string& text, int& out) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::atoi(text.c_str());
    return true;
}

// A node's position is relative to its parent, so the parent does the conversion; a node without a
// parent is taken to be in world space already.
pf::Vec2 worldCentre(const pf::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

// The game's block list has the goal block at index 0 and the others shifted by one, so block 2 of
// a hint is at index 3. Returns null when the level has no such block.
BlockSprite* blockOfHint(Game* game, HintAction action) {
    const int n = hintBlock(action);
    const size_t index = n == kHintGoalBlock ? 0 : static_cast<size_t>(n) + 1;
    const std::vector<BlockSprite*>& blocks = game->getBlocks();
    return index < blocks.size() ? blocks[index] : nullptr;
}

}  // namespace

// Reads "classic:3-7" as levels 3 to 7 and "senior:5" as 5 to 5. Numbers count from 1, and a
// reversed span such as "classic:7-3" is refused. out is written only on success; whether the
// levels exist is left to checkRange.
bool Autoplay::parseRange(const std::string& text, Range& out) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    const std::string pack = text.substr(0, colon);
    const std::string span = text.substr(colon + 1);
    Range r;
    if (pack == "classic")
        r.senior = false;
    else if (pack == "senior")
        r.senior = true;
    else
        return false;
    const size_t dash = span.find('-');
    if (dash == std::string::npos) {
        if (!parseNumber(span, r.first)) return false;
        r.last = r.first;
    } else if (!parseNumber(span.substr(0, dash), r.first) || !parseNumber(span.substr(dash + 1), r.last)) {
        return false;
    }
    if (r.first < 1 || r.last < r.first) return false;
    out = r;
    return true;
}

// Returns an empty string when the range fits the pack, otherwise a message for the user. An empty
// pack gets its own text, since "levels 1-0" would tell nothing.
std::string Autoplay::checkRange(const Range& range) {
    const char* pack = range.senior ? "senior" : "classic";
    const int count = LevelManager::getInstance()->getNumOfLevels(range.senior);
    char line[160];
    if (count == 0)
        std::snprintf(line, sizeof line,
                      "the %s pack has no level (its level file is missing, empty or unreadable)", pack);
    else if (range.first > count || range.last > count)
        std::snprintf(line, sizeof line, "%s:%d-%d is outside the %s pack, which has levels 1-%d", pack,
                      range.first, range.last, pack, count);
    else
        return std::string();
    return line;
}

std::string Autoplay::toJson(const Result& result) {
    Json::Value v(Json::objectValue);
    v["pack"] = result.senior ? "senior" : "classic";
    v["level"] = result.level;
    v["steps"] = result.steps;
    v["perfect"] = result.perfectMoves;
    v["solved"] = result.solved;
    // Rounded to milliseconds: 12.3456 becomes 12.346. The precision of 6 below counts significant
    // digits, so 1234.567 is written as 1234.57.
    v["time"] = std::round(static_cast<double>(result.time) * 1000) / 1000;
    Json::StreamWriterBuilder builder;
    // An empty indentation keeps the whole object on one line.
    builder["indentation"] = "";
    builder["precision"] = 6;
    return Json::writeString(builder, v);
}

Autoplay::Autoplay(StepFrame stepFrame, float frameDt)
    : stepFrame_(std::move(stepFrame)), frameDt_(frameDt) {}

// Loads the main, skin and language sheets before a play scene is created; empty names and sheets
// already in the cache are skipped.
void Autoplay::loadSheets() {
    pf::SpriteFrameCache* frames = pf::SpriteFrameCache::getInstance();
    const std::string sheets[] = {"res/main.plist", SkinManager::getInstance()->getSkin().plist,
                                  languageSheet()};
    for (const std::string& sheet : sheets)
        if (!sheet.empty() && !frames->isSpriteFramesWithFileLoaded(sheet))
            frames->addSpriteFramesWithFile(sheet);
}

void Autoplay::frames(int count) {
    for (int i = 0; i < count; ++i)
        if (stepFrame_) stepFrame_();
}

// Counts time in frames, not by the clock: 0.25 s at a frameDt_ of 0.1 gives ceil(2.5) = 3 frames,
// so frameDt_ must be above zero. The condition is checked before each frame and once after the
// last. Callers pass one that is never true to simply wait.
bool Autoplay::stepUntil(const std::function<bool()>& done, float maxSeconds) {
    const int most = static_cast<int>(std::ceil(maxSeconds / frameDt_));
    for (int i = 0; i < most; ++i) {
        if (done()) return true;
        frames(1);
    }
    return done();
}

// Takes design coordinates and converts them to the frame pixels the view expects. Each call also
// runs one frame, so the game reacts to a phase before the next is sent; without a view it does
// neither.
void Autoplay::touch(int phase, float x, float y) {
    pf::View* view = pf::Director::getInstance()->getView();
    if (!view) return;
    const pf::Vec2 px = view->designToFrame(pf::Vec2(x, y));
    switch (phase) {
        case kBegan:
            view->handleTouchBegan(kTouchId, px.x, px.y);
            break;
        case kMoved:
            view->handleTouchMoved(kTouchId, px.x, px.y);
            break;
        default:
            view->handleTouchEnded(kTouchId, px.x, px.y);
            break;
    }
    frames(1);
}

// Range numbers count from 1 and level indices from 0, so 3-5 plays indices 2, 3 and 4. Levels
// past the end of the pack are left out, and onResult hears of each level as soon as it is over.
std::vector<Autoplay::Result> Autoplay::run(const Range& range,
                                            const std::function<void(const Result&)>& onResult) {
    std::vector<Result> results;
    const int count = LevelManager::getInstance()->getNumOfLevels(range.senior);
    for (int number = range.first; number <= range.last && number <= count; ++number) {
        results.push_back(playLevel(range.senior, number - 1));
        if (onResult) onResult(results.back());
    }
    return results;
}

Autoplay::Result Autoplay::playLevel(bool senior, int index) {
    Result result;
    result.senior = senior;
    result.level = index + 1;
    std::vector<HintAction> solution;
    LevelManager::getInstance()->loadHint(senior, index, solution);
    result.perfectMoves = static_cast<int>(solution.size());

    Game* game = enterLevel(senior, index);
    // A level that cannot be entered still yields a result, with its pack, number and perfect move
    // count filled in.
    if (!game) return result;
    // Held until the results are read: solve runs frames, and the scene may let go of the game
    // during them.
    game->retain();
    solve(game);
    result.steps = game->getSteps();
    result.solved = game->isSolved();
    result.time = game->getTime();
    game->release();
    return result;
}

Game* Autoplay::enterLevel(bool senior, int index) {
    loadSheets();
    pf::Scene* scene = Game::createScene(index, senior);
    if (!scene) {
        pf::log("autoplay: %s level %d cannot be started", senior ? "senior" : "classic", index + 1);
        return nullptr;
    }
    // Read right after createScene, so that the check after the next frame can tell whether this
    // same game is the one that started.
    Game* game = Game::current;
    pf::Director* director = pf::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    // The new scene is on stage after the next frame (and the old one is gone).
    frames(1);
    if (Game::current != game || !game->isRunning()) {
        pf::log("autoplay: the play scene of level %d did not start", index + 1);
        return nullptr;
    }
    return game;
}

bool Autoplay::takesTouches(Game* game) {
    // Created play scenes wait for the next frame to enter, and a transition passes no
    // touches on to the scenes it runs between: only the running scene itself takes them.
    const pf::Scene* running = pf::Director::getInstance()->getRunningScene();
    return game->isRunning() && running && game->getParent() == running;
}

// Besides moves and undos, running actions count as motion too, so a block that is still being
// animated into place is not taken as resting.
bool Autoplay::blocksStill(Game* game) {
    if (game->isMoveInFlight() || game->isUndoing()) return false;
    for (BlockSprite* block : game->getBlocks())
        if (block->isHeld() || block->isGliding() || block->isSnapping() ||
            block->getNumberOfRunningActions() > 0)
            return false;
    return true;
}

// No steps counted is not enough: each block must also stand where the level layout puts it, and a
// tutorial must be at its first step. The layout keeps the goal block apart, hence i - 1 for the
// others.
bool Autoplay::atStart(Game* game) {
    const HelpState* help = game->getHelpState();
    if ((help && help->step != 0) || game->getSteps() > 0 || !blocksStill(game)) return false;
    const GameState& layout = game->getLayout();
    const std::vector<BlockSprite*>& blocks = game->getBlocks();
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block b = i == 0 ? layout.goalBlock() : layout.blocks[i - 1];
        if (!(blocks[i]->getLocation() == ILocation(b.x, b.y))) return false;
    }
    return true;
}

// Game::current may belong to a scene that is already being left; only a scene still on the
// director's stack counts, which includes one covered by a pushed page.
Game* Autoplay::levelInPlay() {
    Game* game = Game::current;
    if (!game) return nullptr;
    auto* scene = dynamic_cast<pf::Scene*>(game->getParent());
    return scene && pf::Director::getInstance()->isStacked(scene) ? game : nullptr;
}

void Autoplay::tap(const pf::Node* node) {
    const pf::Vec2 at = worldCentre(node);
    touch(kBegan, at.x, at.y);
    touch(kEnded, at.x, at.y);
}

// Gives up after 5 s of frames. The condition itself may tap, and the frames of those taps are not
// counted towards that limit.
bool Autoplay::bringOnStage(Game* game) {
    return stepUntil(
        [this, game] {
            if (takesTouches(game) || game->isSolved()) return true;
            // The About page (pushed from the settings panel) goes back by its back button. The
            // tap runs frames, so it comes after the look through the scene's children.
            pf::Node* back = nullptr;
            pf::Scene* running = pf::Director::getInstance()->getRunningScene();
            if (running && game->getParent() != running)
                for (pf::Node* child : running->getChildren())
                    if (auto* about = dynamic_cast<AboutLayer*>(child); about && about->getMenu())
                        back = about->getMenu()->getChildByTag(AboutLayer::kTagBack);
            if (back) tap(back);
            return takesTouches(game) || game->isSolved();
        },
        5.0f);
}

// Ends the touches still in progress at their last known place, so a finger already down does not
// mix with the played one. The loop walks a copy of the list, which ending a touch therefore
// cannot disturb.
void Autoplay::liftFingers() {
    pf::View* view = pf::Director::getInstance()->getView();
    if (!view) return;
    const auto down = pf::Director::getInstance()->getEventDispatcher()->getTouchesInProgress();
    for (const auto& [id, at] : down) {
        pf::log("autoplay: lifting touch %d", id);
        const pf::Vec2 px = view->designToFrame(at);
        view->handleTouchEnded(id, px.x, px.y);
    }
    if (!down.empty()) frames(1);
}

bool Autoplay::solveRunning() {
    Game* game = Game::current;
    if (!game) {
        pf::log("autoplay: no play scene is running");
        return false;
    }
    // Keeps the game alive through the many frames stepped below, even if its scene goes.
    pf::RefPtr<Game> keep(game);
    // The level-complete screen is up, or on its way after the swim-off.
    if (game->isSolved()) return true;
    if (!levelInPlay()) {
        pf::log("autoplay: level %d is being left; nothing to solve", game->getLevel() + 1);
        return false;
    }
    if (!bringOnStage(game)) {
        pf::log("autoplay: the play scene of level %d did not come on stage", game->getLevel() + 1);
        return false;
    }
    if (game->isSolved()) return true;
    liftFingers();
    clearOverlays(game);
    // The fish on its way out: the level ends by itself.
    if (BlockSprite* goal = game->getGoalBlock(); goal && goal->isLeaving()) {
        stepUntil([game] { return game->isSolved(); }, 3.0f);
        return game->isSolved();
    }
    // A hint replay plays on to its end; its menu then offers the replay of the level.
    stepUntil([game] { return !game->isReplaying(); }, 120.0f);
    if (pf::Menu* hintMenu = game->getHintMenu())
        if (pf::Node* replay = hintMenu->getChildByTag(Game::kTagHintReplay)) {
            stepUntil([] { return false; }, 0.25f);  // the menu fades in
            tap(replay);
        }
    stepUntil([game] { return blocksStill(game); }, 3.0f);
    if (game->isTutorial() && !atStart(game)) {
        // Neither a reset nor the solution from here brings the tutorial's guidance back to
        // its first step: the level begins again.
        const int index = game->getLevel();
        game = enterLevel(false, index);
        if (!game) return false;
        // The reference moves on to the new game, since the old one was replaced along with its
        // scene.
        keep = game;
    } else if (!atStart(game)) {
        // The stored solution starts from the level's start position (and the move limit
        // counts from there).
        game->reset();
        stepUntil([game] { return blocksStill(game); }, 1.0f);
        stepUntil([] { return false; }, 0.1f);
    }
    const bool solved = solve(game);
    if (!solved) pf::log("autoplay: level %d stayed unsolved", game->getLevel() + 1);
    return solved;
}

// The answer comes from the game, not from the player routines: a level that got solved counts
// even if playMoves or playHint reported a failure.
bool Autoplay::solve(Game* game) {
    if (game->getSeniorTips()) dismissSeniorTips(game);
    const bool played = useHint_ ? playHint(game) : playMoves(game, game->isSenior(), game->getLevel());
    if (played) stepUntil([game] { return game->isSolved(); }, 3.0f);
    return game->isSolved();
}

void Autoplay::dismissSeniorTips(Game* game) {
    // The introduction stays at least 2 s and goes with the end of a touch on the water.
    stepUntil([game] { return game->getTime() >= 2.1f; }, 3.0f);
    touch(kBegan, 20, 20);
    touch(kEnded, 20, 20);
}

// One look at what covers the level. It returns true only if nothing was found; whatever it closes
// needs frames to go away, so the caller must look again. game may be null, in which case the more
// menu is skipped.
bool Autoplay::closeOverlays(Game* game) {
    // A dialog swallows every touch while it is on stage and the settings panel every touch
    // that reaches it, so the buttons below them are tapped only once they are gone.
    bool clear = true;
    // covered marks overlays that keep taps from reaching the buttons below, so the look ends
    // before any tapping; clear alone turns false for something that does not rule out the taps
    // further down.
    bool covered = false;
    if (pf::Scene* scene = pf::Director::getInstance()->getRunningScene())
        for (pf::Node* child : scene->getChildren()) {
            if (auto* dialog = dynamic_cast<Dialog*>(child)) {
                clear = false;
                covered = true;
                // Already on its way out: it still covers the level but must not be dismissed
                // twice.
                if (dialog->isDismissing()) continue;
                pf::log("autoplay: closing a %s", dialog->getDescriptionKind().c_str());
                dialog->dismiss();
            }
            // The out-of-moves dialog and the hint panel swallow every touch too; a player
            // closes them (the level at its limit is then started again like any other).
            if (auto* outOfMoves = dynamic_cast<OutOfMoveDialog*>(child)) {
                clear = false;
                covered = true;
                if (outOfMoves->isDismissing()) continue;
                pf::log("autoplay: closing the out-of-moves dialog");
                outOfMoves->dismiss();
            }
            if (auto* hints = dynamic_cast<HintPanel*>(child)) {
                clear = false;
                covered = true;
                if (hints->isDismissing()) continue;
                pf::log("autoplay: closing the hint panel");
                hints->dismissSelf();
            }
        }
    if (RewardAd::current()) {
        clear = false;
        RewardAd::dismissIfShowing();
    }
    // A false from the host's callback is taken to mean that something of its own is still up.
    if (hostOverlays_ && !hostOverlays_()) {
        clear = false;
        covered = true;
    }
    if (covered) return false;
    // The panel is only noted in the loop and tapped after it, because a tap runs frames and those
    // can change the list of children.
    SettingLayer* settings = nullptr;
    if (pf::Scene* scene = pf::Director::getInstance()->getRunningScene())
        for (pf::Node* child : scene->getChildren())
            if (auto* panel = dynamic_cast<SettingLayer*>(child)) settings = panel;
    if (settings) {
        // Tapped once the panel has dropped in (its menu takes touches from then on).
        if (!settings->isDismissing() && settings->getContainer()->getNumberOfRunningActions() == 0)
            if (pf::Node* close = settings->getMenu()->getChildByTag(SettingLayer::kTagClose)) {
                pf::log("autoplay: closing the settings panel");
                tap(close);
            }
        return false;
    }
    if (game && game->isMoreMenuShowing()) {
        clear = false;
        // Its buttons open out from under the close button: tapped once they stand still.
        pf::Menu* more = game->getMoreMenu();
        bool settled = true;
        for (pf::Node* item : more->getChildren())
            settled = settled && item->getNumberOfRunningActions() == 0;
        if (pf::Node* close = more->getChildByTag(Game::kTagCloseMore); close && settled) tap(close);
    }
    return clear;
}

// After 3 s it returns even if something is still up; the caller gets no sign of that.
void Autoplay::clearOverlays(Game* game) {
    // An offer may come up while an earlier one is going, so every frame of the wait looks
    // again.
    if (closeOverlays(game)) return;
    stepUntil([this, game] { return closeOverlays(game); }, 3.0f);
}

// Replays the stored solution as finger drags and returns false at the first move that goes wrong.
// True means all moves were made; whether the level is solved is for solve to ask.
bool Autoplay::playMoves(Game* game, bool senior, int index) {
    std::vector<HintAction> solution;
    LevelManager::getInstance()->loadHint(senior, index, solution);
    for (HintAction a : solution) {
        clearOverlays(game);
        BlockSprite* block = blockOfHint(game, a);
        if (!block) {
            pf::log("autoplay: level %d moves block %d, which it does not have", index + 1, hintBlock(a));
            return false;
        }
        // Read for each move from where the block stands now, so small offsets left by earlier
        // moves do not add up.
        const pf::Vec2 from = worldCentre(block);
        const BoardPoint offset = getMoveOffset(a);
        const pf::Vec2 to = from + pf::Vec2(offset.x, offset.y);
        // A drag of 336 units gives ceil(3.36) = 4 events of 84 units each. The minimum of 1 keeps
        // the division in the loop valid for a zero offset.
        const int moves = std::max(1, static_cast<int>(std::ceil(from.distance(to) / kDragStep)));
        touch(kBegan, from.x, from.y);
        for (int i = 1; i <= moves; ++i) {
            const pf::Vec2 p = from.lerp(to, static_cast<float>(i) / moves);
            touch(kMoved, p.x, p.y);
        }
        touch(kMoved, to.x, to.y);  // stand still: the release starts no glide
        touch(kEnded, to.x, to.y);
        // A solved level ends the wait at once, since the block may then still be moving.
        const bool stopped = stepUntil(
            [game, block] {
                return game->isSolved() ||
                       (!game->isMoveInFlight() && !block->isGliding() && !block->isSnapping());
            },
            3.0f);
        if (!stopped) {
            pf::log("autoplay: level %d: a block did not stop", index + 1);
            return false;
        }
        if (block->getPosition().distance(to) > kCell / 2 && !game->isSolved()) {
            pf::log("autoplay: level %d: the block stopped short of its target", index + 1);
            return false;
        }
        // The tutorial shows its next step 0.2 s after a reached target.
        if (game->isTutorial()) stepUntil([] { return false; }, 0.25f);
    }
    return true;
}

// Lets the game replay its own hint, then taps the button in the menu that follows. True means the
// button was tapped, not that the level is solved.
bool Autoplay::playHint(Game* game) {
    clearOverlays(game);
    IapManager* coins = IapManager::getInstance();
    // Adds just the missing part: with 3 coins, 5 are added.
    if (coins->getCoins() < kHintPrice) coins->addCoins(kHintPrice - coins->getCoins(), false);
    game->useHint();
    // The hint did not start, so there is no replay to wait for.
    if (!game->isHintUsed()) return false;
    // Both conditions are needed, because the menu may not exist yet at the moment the replay
    // stops.
    if (!stepUntil([game] { return !game->isReplaying() && game->getHintMenu(); }, 600.0f)) return false;
    stepUntil([] { return false; }, 0.25f);  // the menu fades in
    clearOverlays(game);
    pf::Node* next = game->getHintMenu()->getChildByTag(Game::kTagHintNext);
    if (!next) return false;
    const pf::Vec2 at = worldCentre(next);
    touch(kBegan, at.x, at.y);
    touch(kEnded, at.x, at.y);
    return true;
}
