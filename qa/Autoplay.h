#pragma once
// Autoplay: plays levels by themselves, for QA. Each level of a range is started as a real
// play scene (Game) and solved with real touches built from its stored solution: for every
// move, touch down at the block's centre, moves of less than a cell per event along the axis
// to the target, a last move that stands still (so the block does not glide on), release, and
// frames until the block has snapped and the play scene has taken the move. The fish's last
// move takes it to the exit, where it swims off and the level ends. In hint mode the level is
// solved instead by the paid hint's replay and the "Next stage" button of the menu after it
// (the hint's coins are topped up first, so a fresh profile can pay for every level). Before
// each move it closes, as a player would, what the ad policy put over the level: dialogs (the
// rate dialog, trial offers) and the floating reward box, so that no offer holds its touches;
// a host's own overlays (the desktop program's ad overlays) go through a function the host
// lends (setHostOverlays).
//
// For each level it reports a Result, written as one JSON line by toJson:
//   {"pack":"classic","level":3,"steps":5,"perfect":6,"solved":true,"time":4.517}
// level is the number players see (index + 1), steps what the play scene counted, perfect
// the length of the stored solution, time the play time in seconds.
//
// The caller owns the frame loop: it passes a function that runs one frame of frameDt
// seconds (e.g. HeadlessBackend::step) and must have a view installed (touches go in through
// View::handleTouch..., the path a backend's input takes). The sheets the title screen would
// load are loaded when missing. Progress is recorded as a player's would be: run it on a
// scratch writable directory. Game thread only.

#include <functional>
#include <string>
#include <vector>

class Game;
namespace pf {
class Node;
}

class Autoplay {
public:
    // A range of level numbers (from 1, both ends included) of one pack.
    struct Range {
        bool senior = false;
        int first = 1;
        int last = 1;
    };
    struct Result {
        bool senior = false;
        int level = 0;  // number, from 1
        int steps = 0;
        int perfectMoves = 0;
        bool solved = false;
        float time = 0;
    };
    using StepFrame = std::function<void()>;

    // "classic:A-B", "senior:A-B" or a single level "classic:A". False (out unchanged) for any
    // other text, numbers below 1 or a range that runs backwards.
    static bool parseRange(const std::string& text, Range& out);
    // "" when the loaded pack has every level of the range; otherwise one line saying why
    // not (a range past the pack's end, or a pack with no level at all).
    static std::string checkRange(const Range& range);
    static std::string toJson(const Result& result);

    Autoplay(StepFrame stepFrame, float frameDt);

    // Solve through the paid hint's replay and the hint menu instead of drags.
    void setUseHint(bool useHint) { useHint_ = useHint; }

    // Plays every level of the range that the pack has (the range is cut at the pack's end)
    // and hands each result to onResult as it comes. Returns them all.
    std::vector<Result> run(const Range& range, const std::function<void(const Result&)>& onResult = {});
    // Plays one level (index from 0). A level that cannot be started is reported unsolved.
    Result playLevel(bool senior, int index);
    // Solves the current play scene (Game::current) the same way, from its start position,
    // and returns when the fish is out, from whatever state a player left it in:
    //  - a play scene still on its way in (created, or behind a transition) is waited for (at
    //    most 5 s), and one under the About page is brought back with the page's back button;
    //  - fingers still down are lifted where they are;
    //  - what covers the board is closed: dialogs, the reward box, the settings panel (its
    //    close bar), the more menu (its close button), the host's overlays;
    //  - a swim-off under way is waited for (the level is then solved), a hint replay too
    //    (then its menu's replay button starts the level again), and a block still gliding,
    //    snapping or carried back by an undo;
    //  - a board that is not at its start (moves made, the senior move limit reached) is
    //    reset, as replay would; a tutorial that is not at its start begins again as a new
    //    play scene of the level (its guidance follows the stored solution step by step and
    //    counts no moves).
    // True at once for a level already solved (the level-complete screen is up or on its
    // way), even while the scene is being left. False, with a log line, without a level in
    // play (see levelInPlay), or when the level stays unsolved.
    bool solveRunning();
    // The play scene whose level is in play: Game::current unless its scene is on the way
    // out (a replace took it off the stack; a transition may still show it). It may still be
    // fading in, or wait under a pushed page. Null when there is none.
    static Game* levelInPlay();

    // closeAll closes (as a player would) every overlay the host shows over the scenes and
    // answers true when none is left; called before each move and when a solve begins.
    void setHostOverlays(std::function<bool()> closeAll) { hostOverlays_ = std::move(closeAll); }

private:
    static void loadSheets();
    static bool takesTouches(Game* game);
    // Every block at its start cell and still, no move counted, the tutorial on its first step.
    static bool atStart(Game* game);
    static bool blocksStill(Game* game);
    // Starts level index of the pack as the running scene (no transition); the play scene
    // once it is on stage, or null with a log line.
    Game* enterLevel(bool senior, int index);
    void frames(int count);
    bool stepUntil(const std::function<bool()>& done, float maxSeconds);
    void touch(int phase, float x, float y);
    void tap(const pf::Node* node);
    // Waits (at most 5 s) until game takes touches; the About page pushed over it is left by
    // its back button. False when it never does (or the level is solved meanwhile).
    bool bringOnStage(Game* game);
    // Ends every touch still in progress at its latest location.
    void liftFingers();
    bool solve(Game* game);
    bool playMoves(Game* game, bool senior, int index);
    bool playHint(Game* game);
    void dismissSeniorTips(Game* game);
    // Closes every dialog of the running scene, the reward box, the settings panel, the
    // more menu of game and the host's overlays, and waits until they are gone (at most 3 s).
    void clearOverlays(Game* game);
    // One look: closes what can be closed now; true when nothing is left.
    bool closeOverlays(Game* game);

    StepFrame stepFrame_;
    float frameDt_;
    bool useHint_ = false;
    std::function<bool()> hostOverlays_;
};
