#pragma once
// Monkey: random player input for the whole game, headless: taps on the buttons that are on
// screen and anywhere else, drags, back keys, pauses, and now and then the QA autoplay's
// `solve` of the running level. It launches the application on a TestHarness (fresh folder,
// recording host) and starts it again whenever the player quits, so the run goes on.
//
// After every event it notes which screen is up: the title, its mode buttons, the level
// chooser, the play scene, the level-complete screen, the settings panel or About. Seeded:
// a seed gives the same run. Game thread only; one at a time (the platform is process-wide).

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Vec2.h"
#include "tests/harness/RecordingHost.h"

namespace pftest {
class TestHarness;
}
namespace pf {
class Node;
}

class Monkey {
public:
    explicit Monkey(uint32_t seed);
    ~Monkey();

    // Launches the game (title screen on stage).
    void start();
    // One random event and the frames it takes.
    void step();

    // Events of each kind so far ("tap button", "tap", "drag", "back", "wait", "solve").
    const std::map<std::string, long>& events() const { return events_; }
    // Events after which each screen was up, by screen name.
    const std::map<std::string, long>& screens() const { return screens_; }
    // Solves asked while a level was in play (Autoplay::levelInPlay: not once the player has
    // left it), and how many of them left the level unsolved.
    long solves() const { return solves_; }
    long unsolved() const { return unsolved_; }
    // Where the first few of those were asked ("classic level 1 after 0.43 s of play").
    const std::vector<std::string>& unsolvedExamples() const { return unsolvedExamples_; }
    // Times the game asked to quit (and was started again).
    long restarts() const { return restarts_; }
    // Every screen the monkey is meant to visit.
    static const std::vector<std::string>& screenNames();

private:
    void launch();
    void noteScreens();
    void tapButton();
    pf::Vec2 randomPoint();

    std::mt19937 random_;
    std::unique_ptr<pftest::TestHarness> harness_;
    RecordingHost host_;
    std::map<std::string, long> events_;
    std::map<std::string, long> screens_;
    long solves_ = 0;
    long unsolved_ = 0;
    std::vector<std::string> unsolvedExamples_;
    std::set<std::string> unsolvedLevels_;
    long restarts_ = 0;
};
