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
// rate dialog, trial offers) and the floating reward box, so that no offer holds its touches.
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
    // and returns when the fish is out. A play scene still on its way in (created, or behind
    // a transition) is waited for (at most 5 s); a board that has been played is reset first,
    // and a tutorial that is not at its start begins again as a new play scene of the level
    // (its guidance follows the stored solution step by step and counts no moves). False,
    // with a log line, when no play scene comes on stage or the level stays unsolved; true
    // at once for a level already solved.
    bool solveRunning();

private:
    static void loadSheets();
    static bool takesTouches(Game* game);
    static bool atTutorialStart(Game* game);
    // Starts level index of the pack as the running scene (no transition); the play scene
    // once it is on stage, or null with a log line.
    Game* enterLevel(bool senior, int index);
    void frames(int count);
    bool stepUntil(const std::function<bool()>& done, float maxSeconds);
    void touch(int phase, float x, float y);
    bool solve(Game* game);
    bool playMoves(Game* game, bool senior, int index);
    bool playHint(Game* game);
    void dismissSeniorTips(Game* game);
    // Dismisses every dialog of the running scene and the reward box, and waits until they
    // are gone (at most 2 s).
    void clearOffers();

    StepFrame stepFrame_;
    float frameDt_;
    bool useHint_ = false;
};
