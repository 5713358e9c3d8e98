/*
 * Builds and runs one play scene: init() loads a level, lays out title, frame, blocks and buttons,
 * and from then on touches, menu clicks and block reports drive it. A touch is routed to one
 * block, which moves by itself with checkCollsion() as its judge and reports the finished move to
 * onBlockStopped(), where the move goes into record_. That record is replaced as a whole at each
 * move, undo, restart, added moves and solve, and the step display is redrawn from it. Its entries
 * name blocks by their index in blocks_, so that list keeps the order createBlocks() gave it, the
 * goal block first. The flags touchDown_, moveInFlight_ and undoBlock_ keep dragging, undo and
 * restart from running into each other.
 */
#include "game/Game.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "ads/RewardAd.h"
#include "app/AppDelegate.h"
#include "app/Sounds.h"
#include "app/Stats.h"
#include "app/Utils.h"
#include "game/BlockSprite.h"
#include "game/BoardGeometry.h"
#include "game/Fish.h"
#include "game/LevelManager.h"
#include "game/OutOfMoveDialog.h"
#include "levels/GameOverLayer.h"
#include "levels/LevelChooser.h"
#include "levels/SplashLayer.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/nodes/DrawNode.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "scenery/Ripple.h"
#include "scenery/RippleSprite.h"
#include "scenery/SkinDecors.h"
#include "scenery/SkinEffect.h"
#include "shop/HintPanel.h"
#include "shop/IapManager.h"
#include "shop/ShopStore.h"
#include "shop/SkinManager.h"
#include "ui/CameraLayer.h"
#include "ui/ConfirmDialog.h"
#include "ui/KeyFocus.h"
#include "ui/MenuItems.h"
#include "ui/SettingLayer.h"
#include "ui/Strings.h"
#include "ui/Toast.h"

// The play scene that blocks and panels talk to. init() sets it before the new scene is shown, so
// during a scene change it already names the incoming scene while the outgoing one still exists.
Game* Game::current = nullptr;

const char* const Game::kNameHintMenu = "hintMenu";
const char* const Game::kNameMoreMenu = "moreMenu";
const char* const Game::kNameSeniorTips = "seniorTips";
const char* const Game::kNameFlash = "flash";

namespace {

// Passed to switch2Scene() for every scene change this code starts.
const float kSwitchDuration = 0.8f;
const float kBarY = 132;            // the button bar's centre line above the bottom
const float kMenuButtonX = 86;      // the menu button's centre from the left
const int kStepsPulseTag = 0x57E9;  // the steps label's pulse after moves were added

// A two-picture button of the bar or a menu, placed relative to the screen centre (where a
// menu's origin sits), calling handler with itself.
pf::MenuItem* makeButton(int tag, const char* normal, const char* pressed, float x, float y,
                         const pf::MenuItem::Callback& handler) {
    // Callers give x and y from the lower-left corner of the visible area. On a 720 wide screen x
    // = 86 becomes 86 - 360 = -274. A null answer means the item could not be made, and the
    // callers then leave that button out.
    pf::MenuItem* item = createFrameMenuItem(normal, pressed, tag, handler);
    if (!item) return nullptr;
    item->setPosition(x - getVisibleWidth() / 2, y - getVisibleHeight() / 2);
    return item;
}

}  // namespace

Game::Game() = default;

Game::~Game() {
    // Gone since onExit already; a scene destroyed without leaving must not stay listed.
    IapManager::getInstance()->removeListener(this);
    // Another scene may have become current before this one is destroyed, so the pointer is
    // cleared only while it still names this object.
    if (current == this) current = nullptr;
}

// The button bar becomes a child of the scene, beside the layer, and not of the layer itself:
// init() makes it, but it is on no screen until it is added here. The tutorial has no bar, hence
// the null check.
pf::Scene* Game::createScene(int level, bool senior) {
    Game* game = Game::create(level, senior);
    pf::Scene* scene = pf::Scene::createHolding(game);
    if (scene && game->getMenu()) scene->addChild(game->getMenu(), 11);
    return scene;
}

Game* Game::create(int level, bool senior) {
    Game* const previous = current;
    Game* game = pf::create<Game>(level, senior);
    // init made the new scene current; one that could not be built must not take that
    // from the play scene that is still running.
    if (!game) current = previous;
    return game;
}

// Gives null when no play scene exists or the current level is the last of its pack. Levels count
// from 0: in a pack of 100, level 99 gives next = 100, which is refused. Building the scene also
// makes it current, before it is shown.
pf::Scene* Game::createNextScene() {
    if (!current) return nullptr;
    const int next = current->level_ + 1;
    if (next >= LevelManager::getInstance()->getNumOfLevels(current->senior_)) return nullptr;
    return createScene(next, current->senior_);
}

// Makes the same end-of-pack test as createNextScene() first, so that switch2Scene() is not handed
// the result of a level that init() would refuse.
void Game::playNext() {
    if (level_ + 1 >= LevelManager::getInstance()->getNumOfLevels(senior_)) return;
    switch2Scene(createScene(level_ + 1, senior_), kSwitchDuration);
    Sounds::playEffect(Sounds::kEffectStart);
}

// The order of the steps matters. The level is checked before it is loaded, record_ is set before
// createTitle() shows its numbers, the solution is settled before createMenu() asks for it, and
// blocks and buttons exist before coverHiddenParts() lists them. Returning false anywhere makes
// create() give up the scene and restore current.
bool Game::init(int level, bool senior) {
    if (!pf::Layer::init()) return false;
    current = this;
    // The title screen draws the swimming fish and its buttons from a small sheet of its own
    // under the same names; here they come from main again, batched with the blocks.
    pf::SpriteFrameCache::getInstance()->raiseSpriteFramesOfFile("res/main.plist");

    const SkinRes skin = SkinManager::getInstance()->getSkin();
    RippleSprite* water = RippleSprite::create(skin.background);
    if (water) {
        water->setPosition((getVisibleWidth() - water->getContentSize().width) / 2,
                           (getVisibleHeight() - water->getContentSize().height) / 2);
        addChild(water, 0);
        water_ = water;
    } else {
        pf::log("Game: no water picture %s", skin.background.c_str());
    }

    LevelManager* levels = LevelManager::getInstance();
    // Has to come before getLevel() and everything else that uses the number as an index. The
    // water above does not depend on the level.
    if (level < 0 || level >= levels->getNumOfLevels(senior)) {
        pf::log("Game: no level %d in the %s pack", level, senior ? "senior" : "classic");
        return false;
    }
    level_ = level;
    senior_ = senior;
    layout_ = levels->getLevel(senior, level);
    // Noted now, while the level's stored state is still that from before this play;
    // showGameOver() saves a result later.
    firstPlay_ = !levels->isFinished(senior, level);
    levels->setCurrentLevel(senior, level);

    // A senior record is built from the length of the stored solution, even if isPlayable()
    // refuses that solution further down. The local list must therefore be measured here, before
    // it is moved into solution_.
    std::vector<HintAction> solution;
    levels->loadHint(senior_, level, solution);
    if (senior_) {
        record_ = PlayRecord::senior(static_cast<int>(solution.size()));
    } else {
        record_ = isTutorial() ? PlayRecord::tutorial() : PlayRecord::classic();
    }

    // The board holds every block except the goal block, which is added to the layer itself later
    // at the same z of 10 and so is drawn after the whole board.
    board_ = pf::Node::create();
    addChild(board_, 10);
    // The water's ripple bursts move aside while this scene's level-complete panel shows.
    Ripple::setPanelQuery([] { return current != nullptr && current->getGameOverLayer() != nullptr; });
    createSkinDecors(board_);

    createTitle();
    createBorder();
    if (!createBlocks()) return false;
    if (isPlayable(solution)) {
        solution_ = std::move(solution);
    } else {
        pf::log("Game: %s holds no usable solution for level %d of the %s pack; no paid hint",
                senior_ ? LevelManager::kSeniorHints : LevelManager::kClassicHints, level_ + 1,
                senior_ ? "senior" : "classic");
    }
    // In the tutorial menu_, coinDisplay_ and coinLabel_ stay null, which is why the methods that
    // use them test them first.
    if (!isTutorial()) {
        createMenu();
        createCoinHud();
    }
    coverHiddenParts();
    if (Fish* fish = Fish::create()) addChild(fish, 2);
    scheduleUpdate();
    if (isTutorial()) initHelpState();
    createKeyLegend();
    registerSkinEffects();
    skinEffect_ = SkinManager::getInstance()->getSkinEffect();
    if (skinEffect_) skinEffect_->create(this);
    createSkinGameEffect(this);
    if (senior_ && level_ == 0) showSeniorTips();
    return true;
}

void Game::update(float dt) {
    // time_ is the finish time a classic level saves. It runs from scheduleUpdate() in init()
    // until showGameOver() stops the updates, and the two replay buttons set it back to 0; reset()
    // alone leaves it running.
    time_ += dt;
    // The key legend waits while the senior introduction covers its corner.
    if (keyLegend_) keyLegend_->setVisible(seniorTips_ == nullptr);
}

// --- title, frame, blocks, bar, coins -------------------------------------------------------

void Game::createTitle() {
    // Positions are picture centres, so half the size is added to each margin: a name picture of
    // 100 x 40 lands at x = 18 + 50 = 68 and y = H - 32 - 20 = H - 52. Everything else hangs off
    // the name's edges, so without that picture the title stays empty and the badge and step label
    // stay null.
    const float H = getVisibleHeight();
    title_ = pf::Node::create();
    title_->setCascadeOpacityEnabled(true);
    addChild(title_, 11);

    pf::Sprite* name =
        pf::Sprite::createWithSpriteFrameName(isChineseVersion() ? "stagename_cn.png" : "stagename_en.png");
    if (!name) return;
    name->setPosition(18 + getWidth(name) / 2, H - 32 - getHeight(name) / 2);
    title_->addChild(name);

    // Levels count from 0 inside and from 1 on screen.
    pf::Label* number = pf::Label::createWithSystemFont(to_string(level_ + 1), "", 28);
    number->setPosition(getRight(name) + 12 + getWidth(number) / 2,
                        getBottom(name) + getHeight(number) / 2 + 4);
    title_->addChild(number);

    // The width covers the name, the gap of 12, the number and 20 more. With a name of 100 and a
    // number of 30, the number ends 142 from the left edge and the line is 162 long.
    pf::LayerColor* underline =
        pf::LayerColor::create(pf::Color4B::WHITE, getWidth(name) + getWidth(number) + 32, 2);
    underline->setPosition(getLeft(name), getBottom(name));
    title_->addChild(underline);

    if (isTutorial()) {
        pf::Sprite* help =
            pf::Sprite::create(isChineseVersion() ? "res/help_title_cn.png" : "res/help_title_en.png");
        if (help) {
            help->setPosition(18 + getWidth(help) / 2, getBottom(name) - 6 - getHeight(help) / 2);
            title_->addChild(help);
        }
    } else if (!senior_) {
        pf::Label* word = isChineseVersion()
                              ? pf::Label::createWithCharMap("res/numbers_word_cn.png", 58, 58, '0')
                              : pf::Label::createWithCharMap("res/numbers_word_en.png", 36, 52, '0');
        if (word) {
            word->setString(to_string(level_ + 1));
            word->setPosition(18 + getWidth(word) / 2, getBottom(name) - 6 - getHeight(word) / 2);
            title_->addChild(word);
        }
    } else {
        // The count on the badge is read once, here; later only the badge's picture changes, in
        // updateSteps().
        perfectBadge_ = pf::Sprite::createWithSpriteFrameName("perfect_bg.png");
        if (perfectBadge_) {
            perfectBadge_->setPosition(16 + getWidth(perfectBadge_) / 2,
                                       underline->getPositionY() - getHeight(perfectBadge_) / 2 - 12);
            title_->addChild(perfectBadge_);
            pf::Label* perfect = pf::Label::createWithCharMap("res/numbers_perfect.png", 20, 28, '0');
            if (perfect) {
                perfect->setString(to_string(record_.perfectMoves()));
                perfect->setPosition(getWidth(perfectBadge_) / 2, 36);
                perfectBadge_->addChild(perfect);
            }
        }
        // The character map begins at '/', the character just before '0', so one picture serves
        // both the digits and the slash of a text such as "12/40".
        stepsLabel_ = pf::Label::createWithCharMap("res/numbers_step.png", 26, 48, '/');
        if (stepsLabel_) {
            stepsLabel_->setString(to_string("%d/%d", 0, record_.moveLimit()));
            title_->addChild(stepsLabel_);
            placeStepsLabel();
        }
    }
}

// The label is placed by its centre, so it has to be placed again whenever its text changes width.
// With the badge ending at x = 100, a label 60 wide is centred at 138 and one 80 wide at 148; both
// begin at 108. Without a badge it begins at 24 and keeps its height.
void Game::placeStepsLabel() {
    if (!stepsLabel_) return;
    const float badgeRight = perfectBadge_ ? getRight(perfectBadge_) : 16;
    const float badgeY = perfectBadge_ ? perfectBadge_->getPositionY() : stepsLabel_->getPositionY();
    stepsLabel_->setPosition(badgeRight + getWidth(stepsLabel_) / 2 + 8, badgeY);
}

// Redraws the badge and the counter from record_, so it must follow each change of the record.
// undo() calls it without asking for the pack, and in the classic pack it returns after the log
// line.
void Game::updateSteps() {
    if (!senior_) {
        pf::log("WARNING: not sensior mode!!!");
        return;
    }
    if (perfectBadge_)
        perfectBadge_->setSpriteFrame(record_.isPerfect() ? "perfect_bg.png" : "unperfect_bg.png");
    if (stepsLabel_) {
        stepsLabel_->setString(to_string("%d/%d", record_.steps(), record_.moveLimit()));
        placeStepsLabel();
    }
}

// Coordinates in the lines are relative to the board's lower-left corner. The board is 6 x 112 =
// 672 wide, and the inner frame runs 4 outside it (-4 and 676), the outer one 24 outside (-24 and
// 696). Row 3 spans 3 x 112 = 336 to 4 x 112 = 448, and there the right side is left open. The
// outer opening is 20 wider on each side, 316 to 468.
void Game::createBorder() {
    const SkinRes skin = SkinManager::getInstance()->getSkin();
    const pf::Vec2 o = getOriginPosition();
    const float W = getVisibleWidth();
    frame_ = pf::DrawNode::create(2);
    addChild(frame_, 9);
    auto line = [&](float x0, float y0, float x1, float y1, const pf::Color4F& color) {
        frame_->drawSegment(pf::Vec2(o.x + x0, o.y + y0), pf::Vec2(o.x + x1, o.y + y1), 2, color);
    };
    // A wall of the exit channel starts relative to the board but ends at W, the right edge of the
    // screen, however wide the screen is.
    auto channel = [&](float x0, float y, const pf::Color4F& color) {
        frame_->drawSegment(pf::Vec2(o.x + x0, o.y + y), pf::Vec2(W, o.y + y), 2, color);
    };
    // The inner frame; its right side is open at row 3, the exit, which runs on as a channel.
    const pf::Color4F& inner = skin.borderColor;
    line(-0.5f, -4, 672.5f, -4, inner);
    line(-4, -4, -4, 676, inner);
    line(-1, 676, 673, 676, inner);
    line(676, -4, 676, 336, inner);
    line(676, 676, 676, 448, inner);
    channel(679, 336, inner);
    channel(679, 448, inner);
    // The outer frame, with the same opening.
    const pf::Color4F& outer = skin.outerBorderColor;
    line(-21, -24, 693, -24, outer);
    line(-24, -24, -24, 696, outer);
    line(-21, 696, 693, 696, outer);
    line(696, -24, 696, 316, outer);
    line(696, 696, 696, 468, outer);
    channel(699, 316, outer);
    channel(699, 468, outer);
}

// The goal block takes index 0 and layout block i takes index i + 1. startPositionOf(),
// coverHiddenParts() and the move record all rely on this numbering. A block without a picture
// fails the whole scene, since a board lacking one piece would be a different puzzle.
bool Game::createBlocks() {
    BlockSprite* goal = BlockSprite::create(layout_.goalBlock());
    if (!goal) return false;
    blocks_.push_back(goal);
    addChild(goal, 10);
    if (goal->getShadow()) addChild(goal->getShadow(), 1);
    for (const Block& b : layout_.blocks) {
        BlockSprite* block = BlockSprite::create(b);
        if (!block) return false;
        blocks_.push_back(block);
        board_->addChild(block, 10);
        // All shadows share z 1 below the blocks' z 10, so a lifted block's shadow falls under its
        // neighbours and not over them.
        if (block->getShadow()) board_->addChild(block->getShadow(), 1);
    }
    return true;
}

void Game::coverHiddenParts() {
    // Over the water, in drawing order: the fish's shadow (z 1), the board (z 10: its shadows,
    // scenery and blocks), the fish's block after it, and the buttons, which the scene draws
    // over this layer (a picture of this layer alone, the share, leaves them out: see
    // CoverList::DrawingRoot).
    std::vector<pf::Sprite*> order;
    BlockSprite* goal = blocks_.empty() ? nullptr : blocks_.front();
    if (goal && goal->getShadow()) order.push_back(goal->getShadow());
    for (pf::Sprite* sprite : spritesInDrawingOrder(board_)) order.push_back(sprite);
    if (goal) order.push_back(goal);
    // This is why createMenu() has to run first: the bar's pictures can be listed only once it
    // exists. Items that are not sprite items, or whose normal picture is not a sprite, are passed
    // over.
    if (menu_) {
        for (pf::Node* child : menu_->getChildren())
            if (auto* item = dynamic_cast<pf::MenuItemSprite*>(child))
                if (auto* image = dynamic_cast<pf::Sprite*>(item->getNormalImage())) order.push_back(image);
    }
    // When the water picture could not be loaded, water_ is null, the cast gives null as well, and
    // the covers are set up without a water list.
    auto* water = dynamic_cast<RippleSprite*>(water_);
    coverInDrawingOrder(order, water ? &water->getCovers() : nullptr);
}

void Game::createMenu() {
    const float W = getVisibleWidth();
    const auto handler = [this](pf::Ref* sender) { onMenuClick(sender); };
    std::vector<pf::MenuItem*> items;
    auto add = [&](pf::MenuItem* item) {
        // A button whose picture cannot be loaded is dropped here, so the menu holds no null
        // entries.
        if (item) items.push_back(item);
    };
    add(makeButton(kTagMore, "btn/menu_nor.png", "btn/menu_click.png", kMenuButtonX, kBarY, handler));
    if (senior_) {
        // Spreads four buttons of 104 between margins of 34: the room left, W - 68 - 416, is
        // shared by three gaps. At W = 720 that is 236 / 3 + 104 = 182.67, giving centres at 86,
        // 268.67, 451.33 and 634, the last again 86 from the edge.
        const float step = (W - 68 - 416) / 3 + 104;
        if (hasSolution())
            add(makeButton(kTagHint, "btn/hint_nor.png", "btn/hint_click.png", kMenuButtonX + step, kBarY,
                           handler));
        add(makeButton(kTagReplay, "btn/replay_nor.png", "btn/replay_click.png", kMenuButtonX + 2 * step,
                       kBarY, handler));
        add(makeButton(kTagUndo, "btn/undo_nor.png", "btn/undo_click.png", kMenuButtonX + 3 * step, kBarY,
                       handler));
    } else {
        add(makeButton(kTagReplay, "btn/replay_nor.png", "btn/replay_click.png", W - kMenuButtonX, kBarY,
                       handler));
        if (hasSolution())
            add(makeButton(kTagHint, "btn/hint_nor.png", "btn/hint_click.png", W / 2, kBarY, handler));
    }
    // Without a playable solution the hint button is left out rather than shown dead: a button
    // that takes the press and does nothing looks broken, and the hint panel behind it would
    // offer coins or a video for a replay that cannot be given. The other buttons keep their
    // places.
    menu_ = pf::Menu::createWithArray(items);
    menu_->setCascadeOpacityEnabled(true);
}

void Game::createCoinHud() {
    coinDisplay_ = pf::Scale9Sprite::createWithSpriteFrameName("coins_bg.png", pf::Rect(60, 25, 4, 6));
    if (!coinDisplay_) return;
    coinDisplay_->setCascadeOpacityEnabled(true);
    addChild(coinDisplay_, 11);
    coinLabel_ = pf::Label::createWithSystemFont("", "", 32);
    coinDisplay_->addChild(coinLabel_);
    // The label was made empty; this call gives it the balance and gives the panel its size and
    // place.
    onCoinsChanged(IapManager::getInstance()->getCoins());
}

// Runs both as the coin listener's callback and directly. The panel grows with the number while
// its left edge stays at 18: a text 50 wide gives a panel of 160 centred at 98. The extra 110 is
// 72 before the text and 38 after it, which is why the text's centre is 72 + w / 2.
void Game::onCoinsChanged(int coins) {
    if (!coinDisplay_ || !coinLabel_) return;
    coinLabel_->setString(to_string(coins));
    const float w = getWidth(coinLabel_);
    coinDisplay_->setContentSize(pf::Size(w + 110, 56));
    coinDisplay_->setPosition(18 + (w + 110) / 2, getVisibleHeight() - 192);
    coinLabel_->setPosition(72 + w / 2, 28);
}

// --- input ----------------------------------------------------------------------------------

void Game::onEnter() {
    pf::Layer::onEnter();
    // The balance may have changed since the display was built or last shown.
    IapManager::getInstance()->addListener(this);
    onCoinsChanged(IapManager::getInstance()->getCoins());
    // The listeners are made anew at every entry because onExit() removes all that belong to this
    // node. Keeping old ones across a pushed page would handle each touch and key twice.
    pf::EventDispatcher* dispatcher = pf::Director::getInstance()->getEventDispatcher();
    pf::EventListenerTouchOneByOne* touches = pf::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](pf::Touch* t, pf::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](pf::Touch* t, pf::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](pf::Touch* t, pf::Event* e) { onTouchEnded(t, e); };
    touches->onTouchCancelled = [this](pf::Touch* t, pf::Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    pf::EventListenerKeyboard* keys = pf::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](pf::KeyCode key, pf::Event* e) { onKeyReleased(key, e); };
    keys->onKeyPressed = [this](pf::KeyCode key, pf::Event* e) { onKeyPressed(key, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    // The level begins for the ad policy once, however often the scene re-enters (a page
    // pushed over it and popped).
    if (!levelBegun_) {
        levelBegun_ = true;
        AdManager::getInstance()->onBeginLevel(level_);
    }
}

// Undoes what onEnter() registered. This also happens when another page is pushed over the scene,
// so nothing here may assume that the level is over.
void Game::onExit() {
    pf::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    IapManager::getInstance()->removeListener(this);
    pf::Layer::onExit();
}

// The point comes in screen coordinates and the water has its own origin, being centred on the
// screen, so it is converted first. Without a water picture nothing happens.
void Game::addRipple(const pf::Vec2& at, float strength) {
    if (RippleSprite* water = dynamic_cast<RippleSprite*>(water_))
        water->addRipple(water->convertToNodeSpace(at), DampedWave, strength);
}

bool Game::onTouchBegan(pf::Touch* touch, pf::Event*) {
    // Refused are a touch during a hint replay, a second finger, and a touch after the level is
    // solved or the moves have run out.
    if (replaying_ || touchDown_ || record_.isSolved() || isOutOfMove()) return false;
    // The touch is taken but starts no drag and does not set touchDown_; its release closes the
    // menu or the introduction in onTouchEnded().
    if (isMoreMenuShowing() || seniorTips_) return true;
    touchDown_ = true;

    const pf::Vec2 at = touch->getLocation();
    BlockSprite* hit = nullptr;
    for (BlockSprite* block : blocks_) {
        if (block->isLeaving()) continue;
        // The goal block lies in this layer and the others in board_, so the point is converted
        // for each block's own parent.
        const pf::Vec2 local = block->getParent() ? block->getParent()->convertToNodeSpace(at) : at;
        if (block->containsPoint(local)) {
            hit = block;
            break;
        }
    }
    if (hit) {
        // The tutorial lets only the block it points at move (when it has anything to teach).
        const bool guided = isTutorial() && help_ && !help_->actions.empty();
        // A block that an undo is carrying back is not taken from it; the others move freely
        // (checkCollsion keeps them off its way back).
        if ((guided && hit != getHelpTargetBlock()) || hit == undoBlock_) {
            // The touch is still swallowed, but it holds no block. Clearing the flag lets another
            // finger take a permitted block and keeps reset() from being refused.
            touchDown_ = false;
            return true;
        }
        // dragged_ can outlast its touch, because a release that closes the more menu leaves it
        // set. Such a block is let go before another is taken, so that it glides and snaps to a
        // cell.
        if (dragged_ && dragged_ != hit) dragged_->onTouchEnded(nullptr);
        dragged_ = hit;
        // Refuses undo() from the grab until onBlockStopped() finds every block at rest.
        moveInFlight_ = true;
        hit->onTouchBegan(touch);
        addRipple(at, 2.0f);
        return true;
    }
    addRipple(at, 2.0f);
    Sounds::playEffect(Sounds::kEffectClick);
    return true;
}

void Game::onTouchMoved(pf::Touch* touch, pf::Event*) {
    if (isMoreMenuShowing() || seniorTips_) return;
    if (dragged_) {
        dragged_->onTouchMoved(touch);
        addRipple(touch->getLocation(), 1.0f);
    }
}

void Game::onTouchEnded(pf::Touch* touch, pf::Event*) {
    // One release does one thing, in this order: close the more menu, else dismiss the
    // introduction, else let the block go.
    touchDown_ = false;
    if (isMoreMenuShowing()) {
        Sounds::playEffect(Sounds::kEffectClick);
        hideMoreMenu();
    } else if (seniorTips_) {
        dismissSeniorTips();
    } else if (dragged_) {
        endDrag();
        addRipple(touch->getLocation(), 2.0f);
    }
}

// A cancelled touch ends a drag just as a release does, so the block still snaps to a cell, but it
// closes neither the menu nor the introduction.
void Game::onTouchCancelled(pf::Touch* touch, pf::Event*) {
    touchDown_ = false;
    if (dragged_) {
        endDrag();
        addRipple(touch->getLocation(), 2.0f);
    }
}

// Callers make sure that dragged_ is set. It is cleared before the block is told, so that a report
// arriving from within that call finds no drag and can settle moveInFlight_.
void Game::endDrag() {
    BlockSprite* block = dragged_;
    dragged_ = nullptr;
    block->onTouchEnded(nullptr);
}

void Game::onKeyReleased(pf::KeyCode key, pf::Event*) {
    if (key != pf::KeyCode::BACK || gameOver_ || record_.isSolved()) return;
    confirmQuit([this] { goHome(); });
}

// --- moves ----------------------------------------------------------------------------------

bool Game::checkCollsion(BlockSprite* block) const {
    if (!block) return false;
    // The block is tested where it stands now, so BlockSprite::checkCollision() moves it first and
    // takes it back on true. The box is 4 smaller on each side: a block in column 0 covers 4 to
    // 108 and its neighbour starts at 116, so blocks side by side do not count as touching despite
    // float rounding.
    const pf::Rect box = block->getCollisionBox();
    const pf::Vec2 origin = getOriginPosition();
    const pf::Vec2 topRight = getTopRight();
    if (box.getMinX() < origin.x || box.getMinY() < origin.y) return true;
    // The goal block is exempt so that it can pass the right edge through the exit. Its own axis
    // keeps it in its row.
    if (!block->isGoal() && (box.getMaxX() > topRight.x || box.getMaxY() > topRight.y)) return true;
    for (BlockSprite* other : blocks_) {
        if (other == block) continue;
        pf::Rect otherBox = other->getCollisionBox();
        // The undo moves its block by an action that checks nothing: the cells it passes and
        // ends in stay taken until it is there.
        if (other == undoBlock_) {
            // shift is the way still to go, so the blocked area shrinks as the block travels. A
            // box 216 wide with two cells to go blocks 216 + 224 = 440, and halfway there 328.
            const pf::Vec2 shift = undoTarget_ - other->getPosition();
            otherBox = otherBox.unionWithRect(pf::Rect(otherBox.origin + shift, otherBox.size));
        }
        if (otherBox.intersectsRect(box)) return true;
    }
    return false;
}

void Game::onBlockStopped(BlockSprite* block, const ILocation& from, const ILocation& to) {
    // Keys may send a second block on its way before the first has stopped: the move is in
    // flight until none is held, gliding or snapping.
    if (!dragged_)
        moveInFlight_ = std::any_of(blocks_.begin(), blocks_.end(),
                                    [](const BlockSprite* b) { return b->isGliding() || b->isSnapping(); });
    // A block that came back to its own cell made no move and costs no step. The test stands after
    // the flag, because moveInFlight_ must be settled in this case too or undo() would stay
    // refused.
    if (from == to) return;
    if (isTutorial()) {
        // The snap ends exactly on a cell; the target is computed along another path of float
        // sums, so the two are compared to within half a unit.
        if (block->getPosition().fuzzyEquals(getCurrentTargetPosition(), 0.5f)) {
            dismissHelp();
            // The next hint waits a moment after the old one is dismissed, and help_ is tested
            // again because the callback runs later. With three actions step goes from 0 to 1 to 2
            // and then stays. The cast to int keeps an empty list from wrapping: 0 - 1 gives -1,
            // not a huge unsigned number.
            scheduleOnce(
                [this](float) {
                    if (help_ && help_->step < static_cast<int>(help_->actions.size()) - 1) {
                        ++help_->step;
                        showHelpAction(help_->step);
                    }
                },
                0.2f, "nextHelpStep");
        }
        // Tutorial moves are not recorded, so they leave nothing to undo and no steps for
        // confirmQuit() to ask about.
        return;
    }
    const auto it = std::find(blocks_.begin(), blocks_.end(), block);
    // The entry holds the block's place in blocks_, and undo() turns it back into the block the
    // same way. For the first 16 blocks the remainder changes nothing.
    record_ = record_.afterMove(static_cast<int>(it - blocks_.begin()) % 16, from, to);
    if (!senior_) return;
    updateSteps();
    // At the limit new drags are refused; the dialog offers more moves or a new start.
    if (record_.isOutOfMoves()) OutOfMoveDialog::show();
}

// Works only while the play is out of moves and unsolved, so coins cannot be spent on moves that
// are not needed. The moves are added only after the coins were taken; both failures show a
// message and return false with the record unchanged.
bool Game::buySteps() {
    if (!isOutOfMove() || isSolved()) return false;
    switch (IapManager::getInstance()->spendCoins(OutOfMoveDialog::kPrice)) {
        case IapManager::Spend::kSpent:
            break;
        case IapManager::Spend::kTooFew:
            Toast::show(kStrNotEnoughCoins);
            return false;
        case IapManager::Spend::kNotSaved:
            Toast::show(kStrCoinsNotSaved);
            return false;
    }
    addMoves(1.5f);
    return true;
}

// The video has already paid for the moves, so no coins are involved, and the dialog that offered
// them is closed here. buySteps() leaves the dialog to its caller.
void Game::rewardStepsByAd() {
    addMoves(1.8f);
    OutOfMoveDialog::dismissIfShowing();
}

void Game::addMoves(float labelScale) {
    if (!senior_) return;
    record_ = record_.afterMoreMoves(OutOfMoveDialog::kMoves);
    updateSteps();
    flash(SkinManager::getInstance()->getSkin().fadeColor);
    if (stepsLabel_) {
        // A second reward may arrive while the label is still pulsing. Stopping the old pulse and
        // returning to scale 1 keeps two scalings from working against each other.
        stepsLabel_->stopActionByTag(kStepsPulseTag);
        stepsLabel_->setScale(1.0f);
        pf::Action* pulse =
            pf::Sequence::create(pf::DelayTime::create(0.5f), pf::ScaleTo::create(0.2f, labelScale),
                                 pf::ScaleTo::create(0.3f, 1.0f));
        pulse->setTag(kStepsPulseTag);
        stepsLabel_->runAction(pulse);
    }
    Sounds::playEffect(Sounds::kEffectReward);
}

// Gives the centre of a block in its starting cell: the cell's corner plus half the picture. A 1 x
// 2 block at cell (2, 1) starts at the board's corner + (224, 112) + (56, 112) = (280, 224). An
// index past the list gives the zero point.
pf::Vec2 Game::startPositionOf(size_t index) const {
    if (index >= blocks_.size()) return pf::Vec2::ZERO;
    const Block b = index == 0 ? layout_.goalBlock() : layout_.blocks[index - 1];
    return cellPosition(ILocation(b.x, b.y)) + blocks_[index]->getHalfSize();
}

bool Game::isFishLeaving() const {
    const BlockSprite* goal = getGoalBlock();
    return goal && goal->isLeaving();
}

// Refused while an undo is running, a finger is down or the fish is leaving, since each of these
// is still moving a block of its own.
void Game::reset() {
    if (undoBlock_ || touchDown_ || isFishLeaving()) return;
    for (size_t i = 0; i < blocks_.size(); ++i) {
        // Cancelling before the move home stops a glide or snap without a report, so that no
        // abandoned move is recorded after the record has been reset.
        blocks_[i]->cancelMove();
        blocks_[i]->runAction(pf::MoveTo::create(BlockSprite::kSnapDuration, startPositionOf(i)));
    }
    // The cancelled moves will send no report, so the flag has to be cleared by hand.
    moveInFlight_ = false;
    record_ = record_.afterReset();
    if (senior_) updateSteps();
}

void Game::undo() {
    // With nothing in flight every block rests on its cell, so the offset added below leads
    // exactly to another cell.
    if (undoBlock_ || moveInFlight_ || !record_.canUndo()) return;
    const HintAction a = record_.undoMove();
    const size_t index = static_cast<size_t>(hintBlock(a));
    // Entries number this scene's own list, so the index is always in range.
    if (index >= blocks_.size()) return;
    // Both fields are set before the action starts: checkCollsion() keeps other blocks off the way
    // back, and onTouchBegan() refuses this block, until the sequence ends and clears undoBlock_.
    // Stopping that action early would leave undo() and reset() refused.
    undoBlock_ = blocks_[index];
    undoTarget_ = undoBlock_->getPosition() + toVec2(getMoveOffset(a));
    undoBlock_->runAction(
        pf::Sequence::create(pf::MoveBy::create(hintDistance(a) * 0.2f, toVec2(getMoveOffset(a))),
                             pf::CallFunc::create([this] { undoBlock_ = nullptr; })));
    record_ = record_.afterUndo();
    updateSteps();
}

// --- menus ----------------------------------------------------------------------------------

bool Game::isMoreMenuShowing() const {
    // A closed menu is kept and only disabled, so its existence alone does not say that it is
    // open.
    return moreMenu_ && moreMenu_->isEnabled();
}

BlockSprite* Game::getGoalBlock() const {
    for (BlockSprite* block : blocks_)
        if (block->isGoal()) return block;
    return nullptr;
}

void Game::showMenu() {
    if (!menu_) return;
    menu_->setEnabled(true);
    menu_->runAction(pf::FadeIn::create(0.2f));
}

void Game::showMoreMenu() {
    if (!menu_) return;
    const float W = getVisibleWidth();
    menu_->runAction(pf::FadeOut::create(0.2f));
    // Disabled at once, so that the fading buttons take no presses meant for the menu opening over
    // them.
    menu_->setEnabled(false);
    // Built at the first opening and reused afterwards; the else branch only makes it visible and
    // usable again.
    if (!moreMenu_) {
        const auto handler = [this](pf::Ref* sender) { onMenuClick(sender); };
        const struct {
            int tag;
            const char* normal;
            const char* pressed;
        } buttons[] = {
            {kTagCloseMore, "btn/close_menu_nor.png", "btn/close_menu_click.png"},
            {kTagHome, "btn/home_nor.png", "btn/home_click.png"},
            {kTagLevels, "btn/levels_nor.png", "btn/levels_click.png"},
            {kTagSkin, "btn/skin_nor.png", "btn/skin_click.png"},
            {kTagSetting, "btn/setting_nor.png", "btn/setting_click.png"},
        };
        std::vector<pf::MenuItem*> items;
        for (const auto& b : buttons)
            if (pf::MenuItem* item = makeButton(b.tag, b.normal, b.pressed, kMenuButtonX, kBarY, handler))
                items.push_back(item);
        moreMenu_ = pf::Menu::createWithArray(items);
        moreMenu_->setCascadeOpacityEnabled(true);
        moreMenu_->setName(kNameMoreMenu);
        (getParent() ? getParent() : this)->addChild(moreMenu_, 11);
        // Its buttons take the keyboard focus while it is open (a closed menu has none).
        KeyFocus::attach(moreMenu_, false);
    } else {
        moreMenu_->setOpacity(255);
        moreMenu_->setEnabled(true);
    }
    // The place of the bar's menu button, measured from the screen centre. All buttons start
    // stacked here and spread out from it.
    const pf::Vec2 home(kMenuButtonX - W / 2, kBarY - getVisibleHeight() / 2);
    // Five buttons of 104 between margins of 34. At W = 720 this is (720 - 68 - 520) / 4 + 104 =
    // 137, so the last centre is 86 + 4 x 137 = 634, again 86 from the edge.
    const float spacing = (W - 68 - 520) / 4 + 104;
    for (pf::Node* item : moreMenu_->getChildren()) {
        // Closing and reopening quickly would otherwise leave the old slide home running against
        // the new one.
        item->stopAllActions();
        item->setPosition(home);
        item->setOpacity(0);
        item->runAction(pf::FadeIn::create(0.2f));
        // A button's place comes from its tag and not from its row in the table: the close button,
        // i = 0, stays at home, and the others slide i steps to the right once they have faded in.
        // A new button's tag value therefore decides where it lands.
        const int i = item->getTag() - kTagCloseMore;
        if (i >= 1)
            item->runAction(
                pf::Sequence::create(pf::DelayTime::create(0.2f),
                                     pf::MoveTo::create(0.2f, pf::Vec2(home.x + i * spacing, home.y))));
    }
}

void Game::hideMoreMenu() {
    if (!moreMenu_) return;
    // From here isMoreMenuShowing() is false and the board takes touches again, although the
    // buttons are still sliding back.
    moreMenu_->setEnabled(false);
    const pf::Vec2 home(kMenuButtonX - getVisibleWidth() / 2, kBarY - getVisibleHeight() / 2);
    for (pf::Node* item : moreMenu_->getChildren()) {
        item->stopAllActions();
        if (item->getTag() == kTagCloseMore)
            item->runAction(pf::FadeOut::create(0.2f));
        else
            item->runAction(pf::Spawn::create(pf::MoveTo::create(0.2f, home), pf::FadeOut::create(0.2f)));
    }
    if (menu_) {
        menu_->setEnabled(true);
        // The wait of 0.2 matches the closing animation, so the bar appears when the other buttons
        // have gone.
        menu_->runAction(pf::Sequence::create(pf::DelayTime::create(0.2f), pf::FadeIn::create(0.4f)));
    }
}

// Rises for 0.1, holds for 0.2, fades for 0.3 and then removes itself, so overlapping flashes need
// no bookkeeping.
void Game::flash(const pf::Color3B& color) {
    pf::LayerColor* flash = pf::LayerColor::create(pf::Color4B(color, 255));
    flash->setName(kNameFlash);
    flash->setOpacity(0);
    addChild(flash, 12);
    flash->runAction(pf::Sequence::create(pf::FadeIn::create(0.1f), pf::DelayTime::create(0.2f),
                                          pf::FadeOut::create(0.3f), pf::RemoveSelf::create()));
}

void Game::showCameraLayer() {
    if (menu_) menu_->runAction(pf::FadeOut::create(0.2f));
    flash(pf::Color3B::WHITE);
    // The bar comes up as the flash fades; it calls showMenu() when it goes.
    scheduleOnce([](float) { CameraLayer::show(); }, 0.5f, "camera");
}

void Game::confirmQuit(const std::function<void()>& action) {
    // Calling an empty std::function would throw.
    if (!action) return;
    // With no move to lose there is nothing to ask.
    if (record_.steps() == 0) {
        action();
        return;
    }
    // One question at a time: the dialog does not take the back key, so a second press would
    // otherwise stack a second one.
    if (pf::Scene* scene = pf::Director::getInstance()->getRunningScene())
        for (pf::Node* child : scene->getChildren())
            if (dynamic_cast<ConfirmDialog*>(child)) return;
    // The action is copied into the callback because the answer comes long after this call has
    // returned. Answer 0 is the first button, yes; any other answer keeps the level running.
    ConfirmDialog::show(STR(kStrQuitLevelAsk), STR(kStrQuitLevelYes), STR(kStrQuitLevelNo),
                        [action](int choice) {
                            if (choice == 0) action();
                        });
}

void Game::goHome() {
    switch2Scene(SplashLayer::createScene(), kSwitchDuration);
}

// Serves the bar and the more menu, and tells their buttons apart by tag alone, so tags must
// differ across the menus. Clicks during a hint replay are ignored.
void Game::onMenuClick(pf::Ref* sender) {
    if (replaying_) return;
    pf::Node* item = dynamic_cast<pf::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    // The camera button plays its own sound instead of the click.
    if (tag != kTagCamera) Sounds::playEffect(Sounds::kEffectClick);
    switch (tag) {
        case kTagHint:
            HintPanel::show(level_);
            Stats::onEvent("menu_hint");
            break;
        case kTagReplay:
            // During the swim-off the level is as good as solved: a new start now would record
            // a time (or a move count) the play did not make.
            if (isFishLeaving()) break;
            reset();
            time_ = 0;
            Stats::onEvent("menu_replay");
            break;
        case kTagUndo:
            undo();
            break;
        case kTagCamera:
            Sounds::playEffect(Sounds::kEffectCamera);
            showCameraLayer();
            Stats::onEvent("menu_camera");
            break;
        case kTagMore:
            showMoreMenu();
            Stats::onEvent("menu_more");
            break;
        case kTagCloseMore:
            hideMoreMenu();
            break;
        case kTagHome:
            confirmQuit([this] {
                goHome();
                AdManager::getInstance()->onCancelLevel(level_);
            });
            Stats::onEvent("menu_home");
            break;
        case kTagLevels: {
            // Copies, so that the action needs nothing of this scene once the switch has begun.
            const bool senior = senior_;
            const int level = level_;
            confirmQuit([senior, level] {
                switch2Scene(LevelChooser::createScene(senior), kSwitchDuration);
                AdManager::getInstance()->onCancelLevel(level);
            });
            Stats::onEvent("menu_lvls");
        } break;
        case kTagSkin: {
            const int level = level_;
            confirmQuit([level] {
                switch2Scene(ShopStore::createScene(ShopStore::kTabSkins), kSwitchDuration);
                AdManager::getInstance()->onCancelLevel(level);
            });
            Stats::onEvent("menu_skin");
        } break;
        case kTagSetting:
            SettingLayer::show();
            Stats::onEvent("menu_setting");
            break;
        case kTagHintReplay:
            reset();
            time_ = 0;
            dismissHintMenu();
            showMenu();
            Stats::onEvent("menu_replayA");
            break;
        case kTagHintNext:
            dismissHintMenu();
            RewardAd::dismissIfShowing();
            if (BlockSprite* goal = getGoalBlock()) {
                // The position is a centre, so half the width is added to bring the whole fish
                // past the right edge: at 224 wide it ends at W + 112, with its left edge at W.
                // The level end follows when it is there.
                const pf::Vec2 off(getVisibleWidth() + goal->getContentSize().width / 2,
                                   goal->getPositionY());
                goal->runAction(pf::Sequence::create(pf::MoveTo::create(BlockSprite::kSnapDuration, off),
                                                     pf::CallFunc::create([this] { showGameOver(); })));
            }
            Stats::onEvent("menu_skipA");
            break;
        default:
            break;
    }
}

// --- the level end --------------------------------------------------------------------------

void Game::showGameOver() {
    // The level end may be reached from more than one side, and this test makes sure that the
    // result is saved and the bonus paid once.
    if (gameOver_ || record_.isSolved()) return;
    LevelManager* levels = LevelManager::getInstance();
    // In the senior pack the move that took the fish out counts, and the bonus is weighed
    // against the level's earlier perfect solve.
    record_ = record_.afterSolve(senior_ && levels->isPerfect(level_));
    if (senior_) updateSteps();
    if (isTutorial()) dismissHelp();
    // Stops time_ and the key legend's visibility updates; the legend is faded out below instead.
    unscheduleUpdate();

    if (senior_) {
        // The save must come after isPerfect() was asked above, or a first perfect solve would
        // find itself already stored. It must also follow afterSolve(), whose record supplies the
        // steps and the perfect mark.
        levels->saveUsedSteps(true, level_, record_.steps(), record_.isPerfect());
    } else {
        levels->saveFinishTime(false, level_, time_);
    }
    Sounds::playEffect(Sounds::kEffectWin);
    AdManager::getInstance()->onFinishLevel(level_);
    if (skinEffect_) skinEffect_->onGameOver();
    playGameOverEffects();
    if (record_.isPerfectBonus()) IapManager::getInstance()->addCoins(2, false);
}

void Game::playGameOverEffects() {
    if (frame_) frame_->setVisible(false);
    if (selected_) selected_->setSelected(false);
    if (keyLegend_) keyLegend_->runAction(pf::FadeOut::create(0.1f));
    // Blocks are faded and not removed, so the pointers in blocks_ stay usable behind the panel.
    // Their shadows fade with them, since a block's opacity also sets its shadow's.
    for (BlockSprite* block : blocks_) block->runAction(pf::FadeOut::create(0.1f));
    auto fadeAway = [](pf::Node* node) {
        node->runAction(pf::Sequence::create(pf::FadeOut::create(0.1f), pf::RemoveSelf::create()));
    };
    if (menu_) {
        menu_->setEnabled(false);
        fadeAway(menu_);
    }
    if (moreMenu_) {
        moreMenu_->setEnabled(false);
        fadeAway(moreMenu_);
        // The node leaves the tree when its fade ends, so the pointer is dropped now and
        // isMoreMenuShowing() does not ask a node that is gone.
        moreMenu_ = nullptr;
    }
    if (hintMenu_) {
        hintMenu_->setEnabled(false);
        fadeAway(hintMenu_);
        hintMenu_ = nullptr;
    }
    if (coinDisplay_) coinDisplay_->runAction(pf::FadeOut::create(0.1f));
    flash(SkinManager::getInstance()->getSkin().fadeColor);
    // Added after the flash at the same z of 12, so the panel is drawn over it. Setting gameOver_
    // also turns off the back key and tells the water's ripple bursts that a panel is showing.
    if (GameOverLayer* layer = GameOverLayer::create()) {
        addChild(layer, 12);
        gameOver_ = layer;
    }
}
