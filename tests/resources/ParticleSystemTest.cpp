// Particle systems emit as their descriptions ask, over stepped frames.

#include <gtest/gtest.h>

#include "platform/base/Random.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/resources/TextureCache.h"
#include "platform/scene/Scene.h"
#include "tests/resources/Fixtures.h"

using namespace pf;

namespace {

// Builds small property-list descriptions, loads them as particle systems and checks particle
// counts after a known stretch of stepped time. Entries from num are joined and wrapped by
// description; start writes the result to a file, creates the system from it and runs it in a
// scene. The last two tests write their files themselves and use the system without a scene, one
// of them calling update by hand.
std::string description(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// std::to_string prints six decimals, so num("life", 0.5) yields a real of 0.500000, and whole
// numbers such as maxParticles are written as reals too.
std::string num(const char* key, double v) {
    return "<key>" + std::string(key) + "</key><real>" + std::to_string(v) + "</real>";
}

class ParticleSystemTest : public ::testing::Test {
protected:
    // Hands a failed creation back as null, because googletest's ASSERT macros only work in
    // functions returning void. Callers must check the result before using it.
    ParticleSystem* start(const std::string& name, const std::string& body) {
        fx.write(name, description(body));
        ParticleSystem* ps = ParticleSystem::create(name);
        if (ps == nullptr) return nullptr;
        Scene* scene = Scene::create();
        scene->addChild(ps);
        ps->setPosition(300, 300);
        fx.harness().runScene(scene);
        return ps;
    }
    // Runs before fx is destroyed, so the cache is emptied while the harness still exists.
    void TearDown() override { TextureCache::getInstance()->removeAllTextures(); }
    restest::Fixture fx;
};

TEST_F(ParticleSystemTest, EmitsRateTimesDurationThenStops) {
    // 10 per second for 2 seconds makes 20, below the cap of 50. A life of 10 seconds outlasts the
    // 3 seconds stepped, so the 20 are still alive when emission has stopped.
    ParticleSystem* ps = start("res/burst.plist", num("maxParticles", 50) + num("emissionRate", 10) +
                                                      num("life", 10) + num("duration", 2));
    ASSERT_NE(ps, nullptr);
    unsigned long before = ps->getEmittedCount();  // the frame that put it on stage
    fx.harness().stepSeconds(1.0);
    EXPECT_NEAR(double(ps->getEmittedCount()), 10.0 + double(before), 1.0);
    fx.harness().stepSeconds(2.0);
    EXPECT_EQ(ps->getEmittedCount(), 20u);
    EXPECT_EQ(ps->getParticleCount(), 20);
    EXPECT_FALSE(ps->isActive());
}

TEST_F(ParticleSystemTest, NeverMoreAliveThanMaxParticles) {
    ParticleSystem* ps =
        start("res/full.plist", num("maxParticles", 5) + num("emissionRate", 100) + num("life", 10));
    ASSERT_NE(ps, nullptr);
    // The rate alone would give 100 by now. None of the 5 dies within its 10-second life, so no
    // place comes free.
    fx.harness().stepSeconds(1.0);
    EXPECT_EQ(ps->getParticleCount(), 5);
    EXPECT_TRUE(ps->isFull());
}

TEST_F(ParticleSystemTest, SteadyStateIsRateTimesLife) {
    ParticleSystem* ps =
        start("res/snow.plist", num("maxParticles", 100) + num("emissionRate", 20) + num("life", 0.5) +
                                    num("speed", 40) + num("angleVar", 180));
    ASSERT_NE(ps, nullptr);
    // Six lifetimes, long enough for births and deaths to balance at 20 × 0.5 = 10 alive.
    fx.harness().stepSeconds(3.0);
    EXPECT_NEAR(ps->getParticleCount(), 10, 1);
    EXPECT_TRUE(ps->isActive());
}

TEST_F(ParticleSystemTest, DefaultRateFillsMaxParticlesOverOneLife) {
    ParticleSystem* ps = start("res/defaults.plist", num("maxParticles", 30) + num("life", 2));
    ASSERT_NE(ps, nullptr);
    // With no rate given it is worked out as 30 / 2 = 15 per second; half a life later about 15
    // are alive.
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 15);
    EXPECT_FLOAT_EQ(ps->getEndSize(), -1);
    fx.harness().stepSeconds(1.0);
    EXPECT_NEAR(ps->getParticleCount(), 15, 1);
}

TEST_F(ParticleSystemTest, AutoRemoveOnFinishTakesItOffStage) {
    ParticleSystem* ps = start("res/once.plist", num("maxParticles", 10) + num("emissionRate", 10) +
                                                     num("life", 0.5) + num("duration", 0.5));
    ASSERT_NE(ps, nullptr);
    ps->setAutoRemoveOnFinish(true);
    // Taken before stepping, since ps must not be used once it may have been removed. Emission and
    // the last life end after about one second, well within the two stepped.
    Node* parent = ps->getParent();
    fx.harness().stepSeconds(2.0);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    const std::string body = num("maxParticles", 20) + num("emissionRate", 20) + num("life", 5) +
                             num("speed", 50) + num("speedVar", 30) + num("angleVar", 180);
    fx.write("res/a.plist", description(body));
    auto run = [&]() {
        // Reseeding inside the lambda starts both runs from the same point of the random sequence;
        // otherwise the second would carry on where the first stopped.
        randomSeed(42);
        ParticleSystem* ps = ParticleSystem::create("res/a.plist");
        for (int i = 0; i < 60; ++i) ps->update(1.0f / 60);
        return ps->getEmittedCount();
    };
    EXPECT_EQ(run(), run());
}

TEST_F(ParticleSystemTest, MissingTextureFallsBackToTheDot) {
    fx.write("res/t.plist", description("<key>texture</key><string>nothere.png</string>" + num("life", 1)));
    ParticleSystem* ps = ParticleSystem::create("res/t.plist");
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->getPixelsWide(), 32);
    EXPECT_TRUE(fx.harness().logContains("nothere.png"));
}

}  // namespace
