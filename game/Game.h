#pragma once
// Game: the play screen. One level of one pack on the current skin's water: the title with the
// level number (and, in the senior pack, the perfect-moves badge and the move counter), the
// board frame with its exit on the right of row 3, the blocks, the button bar and the coin
// display. It routes touches to the blocks (BlockSprite), keeps the play's moves, move limit
// and undo history in a PlayRecord, runs the play timer, and when the fish has left through
// the exit records the result in LevelManager and shows the level-complete screen.
//
// The first classic level (index 0) is the tutorial: no button bar, no coin display, no move
// counting, and the guidance of GameHelp.cpp (arrow, ghost, texts) lets the player move only
// the block it points at. The senior pack adds the move limit (the stored solution's length
// x 1.5), the undo button and history, and counts the move that takes the fish out.
//
// Exactly one play scene is current: Game::current is set by init and cleared when that play
// scene is destroyed; blocks, the level-complete screen and dialogs reach it through it.
//
// Ownership: the scene graph owns the layer and its nodes. The button bar is added to the scene
// (z 11), retained here as well; the more menu is added to the scene on first use. Blocks of
// the wooden kind and their shadows live on the board node (z 10); the fish and its shadow on
// the layer itself. Game listens to the coin balance (a CoinsListener of IapManager) while it
// is in the running scene, from onEnter to onExit, and holds one reference to the current
// skin's play-scene effect (if any) while it lives.
//
// The hint button opens the HintPanel (the hint for coins or a video); the move limit's
// OutOfMoveDialog opens when a counted senior move reaches the limit.
//
// Keyboard play (GameKeys.cpp; on when the host has a keyboard, KeyFocus): one block is
// selected, shown by an outline from the first arrow or Tab on. The arrow along the selected
// block's axis slides it one cell (BlockSprite::slide: the drag's glide, snap, sound and
// report, so moves count as drags do, the tutorial's rules hold and the fish leaves by the
// exit); an arrow across its axis selects the nearest block that way; Tab / Shift+Tab select
// the next / previous block in reading order. Z or Ctrl+Z, R and H press the undo, replay
// and hint buttons of the bar (R asks first once a move was made). The back key is the
// touch game's. A KeyLegend in the top-right corner lists the keys until the player closes it.
//
// The stored solution is read once, when the level starts. A level whose solution is missing,
// cut short or moves a block the level lacks offers no paid hint: the bar has no hint button
// and useHint charges nothing.
// Game thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/HelpState.h"
#include "game/model/GameState.h"
#include "game/model/HintAction.h"
#include "game/model/ILocation.h"
#include "game/model/PlayRecord.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Layer.h"
#include "shop/CoinsListener.h"

namespace pf {
class DrawNode;
class Event;
class Label;
class Menu;
class Scale9Sprite;
class Scene;
class Sprite;
class Touch;
enum class KeyCode;
}  // namespace pf

class BlockSprite;
class SkinEffect;

class Game : public pf::Layer, public CoinsListener {
public:
    // Tags of the buttons, all handled by onMenuClick.
    enum kMenuTag {
        kTagHint = 0,
        kTagReplay = 1,
        kTagUndo = 2,
        kTagCamera = 3,
        kTagMore = 4,
        kTagCloseMore = 5,  // 5..9: the more menu
        kTagHome = 6,
        kTagLevels = 7,
        kTagSkin = 8,
        kTagSetting = 9,
        kTagHintReplay = 10,  // 10, 11: the hint menu after a replay
        kTagHintNext = 11,
    };
    // Names of the overlay nodes (for tests and tools that look for them).
    static const char* const kNameHintMenu;    // "hintMenu"
    static const char* const kNameMoreMenu;    // "moreMenu"
    static const char* const kNameSeniorTips;  // "seniorTips"
    static const char* const kNameFlash;       // "flash"

    // The running play scene, or null.
    static Game* current;

    // A new scene holding Game::create(level, senior); the button bar is added to the scene.
    static pf::Scene* createScene(int level, bool senior);
    // Autoreleased; null when initialisation fails.
    static Game* create(int level, bool senior);
    // A scene for the next level of the current play scene's pack; null after the last level
    // or when no play scene is current.
    static pf::Scene* createNextScene();
    // Switches (0.8 s) to the next level of the pack, with the start sound; nothing after the
    // last level.
    void playNext();

    bool init(int level, bool senior);
    ~Game() override;

    // --- queries ----------------------------------------------------------------------
    int getLevel() const { return level_; }
    bool isSenior() const { return senior_; }
    bool isTutorial() const { return !senior_ && level_ == 0; }
    // What this play has done: moves, limit, history, solve, hint, bonus.
    const PlayRecord& getRecord() const { return record_; }
    // steps <= perfect moves.
    bool isPerfect() const { return record_.isPerfect(); }
    int getSteps() const { return record_.steps(); }
    int getPerfectMoves() const { return record_.perfectMoves(); }
    int getMoveLimit() const { return record_.moveLimit(); }
    float getTime() const { return time_; }
    bool isFirstPlay() const { return firstPlay_; }
    bool isHintUsed() const { return record_.isHintUsed(); }
    bool isPerfectBonus() const { return record_.isPerfectBonus(); }
    bool isReplaying() const { return replaying_; }
    // The fish has left: the result is recorded and the level end shown.
    bool isSolved() const { return record_.isSolved(); }
    bool isUndoing() const { return undoBlock_ != nullptr; }
    // The level has a stored solution that can be played on its board (the paid hint's).
    bool hasSolution() const { return !solution_.empty(); }
    // A block was touched and has not stopped yet.
    bool isMoveInFlight() const { return moveInFlight_; }
    // Senior and steps >= move limit.
    bool isOutOfMove() const { return record_.isOutOfMoves(); }
    // The more menu exists and is enabled.
    bool isMoreMenuShowing() const;
    // The block of type kBlockGoal in the list, or null.
    BlockSprite* getGoalBlock() const;
    // Index 0 the fish, n >= 1 element n - 1 of the layout's blocks.
    const std::vector<BlockSprite*>& getBlocks() const { return blocks_; }
    const GameState& getLayout() const { return layout_; }
    // Senior: the inverse of every counted move, newest last (numbered like getBlocks).
    const std::vector<HintAction>& getHistory() const { return record_.history(); }
    pf::Menu* getMenu() const { return menu_.get(); }
    pf::Menu* getMoreMenu() const { return moreMenu_; }
    pf::Menu* getHintMenu() const { return hintMenu_; }
    pf::Node* getSeniorTips() const { return seniorTips_; }
    pf::Node* getGameOverLayer() const { return gameOver_; }
    pf::Label* getStepsLabel() const { return stepsLabel_; }
    pf::Sprite* getPerfectBadge() const { return perfectBadge_; }
    pf::Scale9Sprite* getCoinDisplay() const { return coinDisplay_; }
    pf::Label* getCoinLabel() const { return coinLabel_; }
    const HelpState* getHelpState() const { return help_.get(); }

    // --- used by the blocks -------------------------------------------------------------
    // Whether block, at its current place, overlaps another block or leaves the board. Boxes
    // are the collision boxes (inset by 4); boxes that only touch collide. The fish may cross
    // the right and top edges (its way out). The block an undo carries occupies its whole way
    // back until it arrives.
    bool checkCollsion(BlockSprite* block) const;
    // A block has snapped after a release; from = to is no move.
    void onBlockStopped(BlockSprite* block, const ILocation& from, const ILocation& to);
    // The fish has left the board: record the solve and show the level-complete screen. Runs
    // once per play.
    void showGameOver();

    // --- menus and dialogs ----------------------------------------------------------------
    // Every block back to its start cell (0.1 s), steps 0, history cleared; ignored while an
    // undo runs, a finger is down or the fish swims off (the level is then as good as solved
    // and its result is the play's). The timer is not touched.
    void reset();
    // Senior: takes back the newest counted move; ignored while undoing, while a move is in
    // flight, or with an empty history.
    void undo();
    // The button bar fades in (0.2 s) and is enabled.
    void showMenu();
    void showMoreMenu();
    void hideMoreMenu();
    // The button bar fades out, a white flash, and 0.5 s later the camera bar (CameraLayer).
    void showCameraLayer();
    // Runs action at once when no move was made, else after the player confirms.
    void confirmQuit(const std::function<void()>& action);
    void onMenuClick(pf::Ref* sender);
    // Shows the balance in the coin display (when there is one) and fits the display to it.
    void onCoinsChanged(int coins) override;
    // Senior: the badge (perfect or not) and "steps/limit"; the classic pack only logs.
    void updateSteps();

    // --- the move limit (senior) --------------------------------------------------------
    // A counted move that brings the steps to the limit opens the OutOfMoveDialog; new drags
    // are refused until moves are added or the level starts over.
    // Five more moves for 8 coins: false, with a toast saying why (too few coins, or the new
    // balance could not be saved: then the coins stay), when nothing was bought.
    bool buySteps();
    // Five more moves for a reward video watched to the end (the ad policy calls it while
    // this play is out of moves); closes the out-of-moves dialog.
    void rewardStepsByAd();

    // --- keyboard play (GameKeys.cpp) ----------------------------------------------------
    // The selected block (the fish until another is chosen; the guided block in the tutorial).
    BlockSprite* getSelectedBlock() const { return selected_; }
    // The selection's outline is showing (a play key has been used).
    bool isShowingSelection() const { return selectionShown_; }
    // Selects block (one of getBlocks) and shows the outline; false for anything else.
    bool selectBlock(BlockSprite* block);
    // A key's push of the selected block by one cell along its axis; true when it moved. The
    // same refusals as a touch: replaying, a finger down, solved, out of moves, the tutorial's
    // other blocks, the block an undo carries.
    bool slideSelected(int dx, int dy);
    // The key legend, or null (keys off, or closed for good).
    pf::Node* getKeyLegend() const { return keyLegend_; }

    // --- hints and tutorial (GameHelp.cpp) ----------------------------------------------
    void initHelpState();
    void showHelpAction(int step);
    void showHelpText(int step);
    // The block the tutorial's current step moves; null without a tutorial.
    BlockSprite* getHelpTargetBlock() const;
    // The centre the current step wants its block at; (0, 0) without a tutorial.
    pf::Vec2 getCurrentTargetPosition() const;
    void dismissHelp();
    // The paid hint (8 coins): back to the start and the whole stored solution played; true
    // when it started. Nothing happens, and nothing is charged, without a solution, while a
    // replay runs, once the fish is on its way out, with fewer than 8 coins, or when the new
    // balance cannot be saved (then a toast says so).
    bool useHint();
    // Plays moves of a stored solution (block 15 the fish) one after the other; input is
    // ignored meanwhile; the hint menu follows.
    void applyActions(const std::vector<HintAction>& actions);
    void showHintMenu();
    void dismissHintMenu();
    void showSeniorTips();
    void dismissSeniorTips();
    pf::Node* createSeniorText(const std::string& text);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string getDescriptionKind() const override { return "Game"; }

protected:
    Game();
    friend pf::CreateAccess;

private:
    void createTitle();
    void createBorder();
    bool createBlocks();
    // The water, the block shadows, the scenery and the blocks leave out what the opaque
    // parts of the scenery and the blocks drawn after them hide.
    void coverHiddenParts();
    void createMenu();
    void createCoinHud();
    void playGameOverEffects();
    void flash(const pf::Color3B& color);
    // Raises the limit by five with the flash, the steps label's pulse (to labelScale) and
    // the reward sound.
    void addMoves(float labelScale);
    void placeStepsLabel();
    void goHome();

    bool onTouchBegan(pf::Touch* touch, pf::Event* event);
    void onTouchMoved(pf::Touch* touch, pf::Event* event);
    void onTouchEnded(pf::Touch* touch, pf::Event* event);
    void onTouchCancelled(pf::Touch* touch, pf::Event* event);
    void onKeyReleased(pf::KeyCode key, pf::Event* event);
    void onKeyPressed(pf::KeyCode key, pf::Event* event);
    // Keyboard play: the arrow rule, Tab, and pressing a bar button by its key.
    void onArrowKey(int dx, int dy);
    void selectNext(bool backwards);
    void selectToward(int dx, int dy);
    // Presses the bar's button of that tag as a tap would; false without an enabled one.
    bool pressBarButton(int tag);
    // R: the replay button, after a question once a move was made.
    void resetByKey();
    void createKeyLegend();
    void addRipple(const pf::Vec2& at, float strength);
    void endDrag();

    // The block of a stored solution's move (15 the fish, n element n of the blocks); null
    // for a number outside the layout.
    BlockSprite* blockOfHint(HintAction action) const;
    // The start centre of list entry index.
    pf::Vec2 startPositionOf(size_t index) const;
    // Every move of the solution names a block of this level (and there is at least one).
    bool isPlayable(const std::vector<HintAction>& solution) const;
    // The fish has reached the exit and swims off the screen.
    bool isFishLeaving() const;

    pf::Node* water_ = nullptr;
    pf::Node* board_ = nullptr;
    pf::DrawNode* frame_ = nullptr;
    pf::RefPtr<pf::Menu> menu_;
    pf::Node* title_ = nullptr;
    pf::Node* seniorTips_ = nullptr;
    pf::Label* stepsLabel_ = nullptr;
    pf::Sprite* perfectBadge_ = nullptr;
    pf::Scale9Sprite* coinDisplay_ = nullptr;
    pf::Label* coinLabel_ = nullptr;
    pf::Menu* moreMenu_ = nullptr;
    pf::Menu* hintMenu_ = nullptr;
    std::vector<BlockSprite*> blocks_;
    BlockSprite* dragged_ = nullptr;
    pf::Node* gameOver_ = nullptr;
    GameState layout_;
    int level_ = 0;
    bool firstPlay_ = false;
    bool levelBegun_ = false;  // the ad policy has been told that this level began
    float time_ = 0;
    bool replaying_ = false;
    bool touchDown_ = false;
    BlockSprite* undoBlock_ = nullptr;  // the block an undo carries back, while it runs
    pf::Vec2 undoTarget_;               // its centre when the undo ends
    bool moveInFlight_ = false;
    bool senior_ = false;
    PlayRecord record_;
    std::vector<HintAction> solution_;  // the stored solution; empty unless playable
    std::unique_ptr<HelpState> help_;
    BlockSprite* selected_ = nullptr;  // keyboard play's selection (one of blocks_)
    bool selectionShown_ = false;
    pf::Node* keyLegend_ = nullptr;  // child while shown
    pf::RefPtr<SkinEffect> skinEffect_;
};
