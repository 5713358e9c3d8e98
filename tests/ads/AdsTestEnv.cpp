/*
 * Plays the fixture levels and turns the recorded host calls and the scene into plain answers for
 * the ad tests. The recording host goes in after the base fixture is set up and comes out after it
 * is torn down. The solve helpers drag blocks, then step until the game reports the solve.
 */
#include "tests/ads/AdsTestEnv.h"

#include "ads/AdManager.h"
#include "app/Rovav.h"
#include "app/SecureSettings.h"
#include "game/BlockSprite.h"
#include "game/Game.h"
#include "platform/scene/Node.h"

void AdsTest::SetUp() {
    GameTest::SetUp();
    Rovav::setHost(&host_);
}

void AdsTest::TearDown() {
    // The hooks go first, as tests lend lambdas that capture locals already gone by now.
    AdManager::getInstance()->setHooks({});
    GameTest::TearDown();
    Rovav::setHost(nullptr);
}

void AdsTest::setProgress(int classic, int senior) {
    SecureSettings::setInt("unlock", classic);
    SecureSettings::setInt("sensiorUnlock", senior);
}

void AdsTest::solveClassic2() {
    Game* game = start(2, false);
    ASSERT_NE(game, nullptr);
    dragBy(game->getGoalBlock(), 2, 0);
    stepUntilSolved();
    ASSERT_TRUE(Game::current && Game::current->isSolved());
}

void AdsTest::solveSenior2(bool perfect) {
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    BlockSprite* bottom = game->getBlocks()[1];  // 2x1 at (1, 0)
    BlockSprite* right = game->getBlocks()[2];   // 1x2 at (5, 1), in the fish's row
    // The detour leaves bottom on columns 3 and 4, so (5, 0) stays free for right, which must come
    // down one cell to clear the fish's row.
    if (!perfect) {
        dragBy(bottom, 2, 0);
        dragBy(bottom, -2, 0);
        dragBy(bottom, 2, 0);
    }
    dragBy(right, 0, -1);
    dragBy(game->getGoalBlock(), 4, 0);
    stepUntilSolved();
    ASSERT_TRUE(Game::current && Game::current->isSolved());
    ASSERT_EQ(Game::current->isPerfect(), perfect);
}

int AdsTest::adsShown(int unit) const {
    return static_cast<int>(host_.callsStartingWith("showAd(" + std::to_string(unit) + ")").size());
}

bool AdsTest::onStage(const std::string& kind) const {
    return harness_->findByKind(kind) != nullptr;
}

void AdsTest::tapNode(const pf::Node* node) {
    ASSERT_NE(node, nullptr);
    harness_->tap(node->getParent()->convertToWorldSpace(node->getPosition()));
}
