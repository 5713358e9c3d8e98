// The scene dump read by tests and QA scripts.
#include <gtest/gtest.h>
#include <json/json.h>

#include "platform/core/SceneDump.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "tests/harness/TestHarness.h"
#include "tests/platform/Probe.h"

namespace {

// Turns the dump's text into a JSON value. Malformed text fails the calling test with the parser's
// message but does not stop it, so the checks on the returned value still run.
Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errors;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(b, in, &v, &errors)) << errors;
    return v;
}

TEST(SceneDump, ListsEveryNodeWithItsFieldsInDrawingOrder) {
    pftest::HarnessOptions o;
    o.frameSize = pf::Size(750, 1334);
    o.designSize = pf::Size(750, 1334);
    pftest::TestHarness h(o);
    auto* scene = pf::Scene::create();
    auto* dim = pf::LayerColor::create(pf::Color4B(0, 0, 0, 102), 200, 100);
    dim->setPosition(10, 20);
    dim->setTag(14);
    scene->addChild(dim, 14);
    auto* p = pftest::Probe::create("fish", nullptr, pf::Size(224, 112));
    p->setAnchorPoint(pf::Vec2::ANCHOR_MIDDLE);
    p->setPosition(300, 400);
    p->setVisible(false);
    // Added last but with z 2 against 14, so the fish must come first in the children array.
    scene->addChild(p, 2);
    h.runScene(scene);

    Json::Value root = parse(h.dumpScene());
    EXPECT_EQ(root["kind"].asString(), "Scene");
    ASSERT_EQ(root["children"].size(), 2u);
    const Json::Value& fish = root["children"][0];
    EXPECT_EQ(fish["kind"].asString(), "Probe");
    EXPECT_EQ(fish["name"].asString(), "fish");
    EXPECT_EQ(fish["z"].asInt(), 2);
    // Being invisible does not drop a node from the dump; it is listed with visible set to false.
    EXPECT_FALSE(fish["visible"].asBool());
    // The box starts at the position less half the size, because of the middle anchor: 300 - 112 =
    // 188 and 400 - 56 = 344.
    EXPECT_DOUBLE_EQ(fish["bbox"][0].asDouble(), 188);
    EXPECT_DOUBLE_EQ(fish["bbox"][1].asDouble(), 344);
    EXPECT_DOUBLE_EQ(fish["bbox"][2].asDouble(), 224);
    const Json::Value& layer = root["children"][1];
    EXPECT_EQ(layer["kind"].asString(), "LayerColor");
    EXPECT_EQ(layer["tag"].asInt(), 14);
    // The layer's opacity comes from the alpha of the colour it was created with.
    EXPECT_EQ(layer["opacity"].asInt(), 102);
    EXPECT_EQ(layer["color"][2].asInt(), 0);
    EXPECT_DOUBLE_EQ(layer["position"][0].asDouble(), 10);

    EXPECT_TRUE(pf::SceneDump::writeRunningScene(h.writablePath() + "dump.json"));
    // The finders return the live nodes, not copies from the dump, so pointers can be compared.
    EXPECT_EQ(h.findByKind("LayerColor"), dim);
    EXPECT_EQ(h.findByTag(14), dim);
    EXPECT_EQ(h.findAllByKind("Probe").size(), 1u);
}

}  // namespace
