/*
 * Each event is drawn from one seeded generator and played through the harness as a touch, a key
 * or frames. start() has to run before step(), because it creates the harness the other methods
 * use. After the input, step() counts the event, relaunches the game if it asked to end, and
 * tallies the screens found in the running scene.
 */
#include "tests/monkey/Monkey.h"

#include <cstdio>

#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "levels/SplashLayer.h"
#include "platform/core/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Widget.h"
#include "qa/Autoplay.h"
#include "tests/harness/GameStores.h"
#include "tests/harness/TestHarness.h"

namespace {

// Drawn and touchable: the node and every ancestor visible, and enabled.
bool onScreen(pf::Node* node) {
    for (pf::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (auto* item = dynamic_cast<pf::MenuItem*>(node)) return item->isEnabled();
    if (auto* widget = dynamic_cast<pf::Widget*>(node)) return widget->isEnabled();
    // A node that is neither a menu item nor a widget is no button, however visible it is.
    return false;
}

void collectButtons(pf::Node* node, std::vector<pf::Node*>& out) {
    // A hidden node ends the descent, since nothing below it can pass onScreen(). The null test
    // covers a Director with no running scene.
    if (!node || !node->isVisible()) return;
    if (onScreen(node)) out.push_back(node);
    for (pf::Node* child : node->getChildren()) collectButtons(child, out);
}

pf::Vec2 worldCentre(const pf::Node* node) {
    const pf::Size size = node->getContentSize();
    return node->convertToWorldSpace(pf::Vec2(size.width / 2, size.height / 2));
}

}  // namespace

const std::vector<std::string>& Monkey::screenNames() {
    // These must match the keys noteScreens() counts under: a name it never uses stays at 0 and
    // fails the monkey test.
    static const std::vector<std::string> names{"title",    "modes",    "chooser", "play",
                                                "complete", "settings", "about"};
    return names;
}

Monkey::Monkey(uint32_t seed) : random_(seed) {}

Monkey::~Monkey() {
    // The host is unregistered here because host_ is a member and dies after this body, which
    // would leave Rovav a dangling pointer.
    harness_.reset();
    Rovav::setHost(nullptr);
    resetGameStores();
}

void Monkey::start() {
    pftest::HarnessOptions options;
    options.frameSize = pf::Size(1080, 1920);
    options.designSize = AppDelegate::designResolutionFor(1080, 1920);
    options.seed = static_cast<uint32_t>(random_());
    harness_ = std::make_unique<pftest::TestHarness>(options);
    Rovav::setHost(&host_);
    resetGameStores();
    // Done once per run; the relaunch in step() does not repeat it.
    LevelManager::getInstance()->loadLevels();
    launch();
}

void Monkey::launch() {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    harness_->step();
}

pf::Vec2 Monkey::randomPoint() {
    pf::Director* director = pf::Director::getInstance();
    const pf::Vec2 origin = director->getVisibleOrigin();
    const pf::Size size = director->getVisibleSize();
    // The visible area need not begin at 0, so its origin shifts both ranges.
    std::uniform_real_distribution<float> x(origin.x, origin.x + size.width);
    std::uniform_real_distribution<float> y(origin.y, origin.y + size.height);
    return pf::Vec2(x(random_), y(random_));
}

void Monkey::tapButton() {
    std::vector<pf::Node*> buttons;
    collectButtons(pf::Director::getInstance()->getRunningScene(), buttons);
    if (buttons.empty()) {
        harness_->tap(randomPoint());
        return;
    }
    // Both bounds are inclusive, hence the - 1; on an empty list it would wrap around, which the
    // early return prevents.
    pf::Node* pick = buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(random_)];
    harness_->tap(worldCentre(pick));
}

void Monkey::step() {
    // The limits below are cumulative: 40% button taps, 20% taps, 15% drags, 10% back, 12% waits,
    // 3% solves. A roll of 72 passes 40 and 60 and becomes a drag.
    const int roll = std::uniform_int_distribution<int>(0, 99)(random_);
    std::string kind;
    if (roll < 40) {
        kind = "tap button";
        tapButton();
    } else if (roll < 60) {
        kind = "tap";
        harness_->tap(randomPoint());
    } else if (roll < 75) {
        kind = "drag";
        const pf::Vec2 from = randomPoint(), to = randomPoint();
        harness_->drag(from, to, std::uniform_int_distribution<int>(1, 12)(random_));
    } else if (roll < 85) {
        kind = "back";
        harness_->pressBack();
    } else if (roll < 97) {
        kind = "wait";
        harness_->step(std::uniform_int_distribution<int>(1, 90)(random_));
    } else {
        kind = "solve";
        // A level in play, in whatever state (on its way in, under the About page); a play
        // scene on its way out after the player left the level is not one.
        if (Autoplay::levelInPlay()) {
            ++solves_;
            Autoplay autoplay([this] { harness_->step(); }, pftest::TestHarness::kFrameDt);
            Game* game = Game::current;
            // Written before solving, which steps the game on, so the text tells when the solve
            // was asked. Levels count from 0: getLevel() 0 reads "classic level 1".
            char level[32], where[96];
            std::snprintf(level, sizeof level, "%s level %d", game->isSenior() ? "senior" : "classic",
                          game->getLevel() + 1);
            std::snprintf(where, sizeof where, "%s after %.2f s of play", level,
                          static_cast<double>(game->getTime()));
            if (!autoplay.solveRunning()) {
                ++unsolved_;
                // The first case of each level, a few levels at most.
                if (unsolvedExamples_.size() < 6 && unsolvedLevels_.insert(level).second)
                    unsolvedExamples_.push_back(where);
            }
        } else {
            // Still counted as a "solve" event, though not in solves_.
            harness_->step();
        }
    }
    ++events_[kind];
    // What the game keeps for a test's eyes grows with every call; the run is long.
    harness_->clearLog();
    // The player left the game (the quit dialog asks the host to end the program): start again.
    const bool quit = !host_.callsStartingWith("exit(").empty();
    // Emptied after the check, or an old exit call would restart the game after every later event.
    host_.calls.clear();
    if (quit || pf::Director::getInstance()->isEndRequested()) {
        ++restarts_;
        harness_->simulateRestart();
        resetGameStores();
        launch();
    }
    noteScreens();
}

void Monkey::noteScreens() {
    pf::Node* scene = pf::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // The tests are independent, so one event can count for several screens, such as settings over
    // the title.
    if (auto* title = dynamic_cast<SplashLayer*>(harness_->findByKind("SplashLayer", scene)))
        ++screens_[title->isShowingModes() ? "modes" : "title"];
    if (harness_->findByKind("LevelChooser", scene)) ++screens_["chooser"];
    if (harness_->findByKind("Game", scene)) ++screens_["play"];
    if (harness_->findByKind("GameOverLayer", scene)) ++screens_["complete"];
    if (harness_->findByKind("SettingLayer", scene)) ++screens_["settings"];
    if (harness_->findByKind("AboutLayer", scene)) ++screens_["about"];
}
