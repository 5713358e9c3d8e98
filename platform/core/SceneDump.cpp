/*
 * Turns a node tree into JSON text by walking it depth first. dumpNode() fills one object with the
 * common fields, lets the node add its own, then recurses into the children; a transition's own
 * fields call dumpNode() again for its two scenes. The string and file functions are layers over
 * that walk and start from the Director's running scene.
 */
#include "platform/core/SceneDump.h"

#include <json/json.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "platform/core/Director.h"
#include "platform/io/FileUtils.h"
#include "platform/scene/Scene.h"

namespace pf {

namespace {
// Rounds to three decimals, so 0.12345 becomes 0.123 and float noise does not show up as a
// difference between dumps.
double round3(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}
}  // namespace

void SceneDump::dumpNode(const Node* node, Json::Value& out) {
    // Whatever the caller had in out is replaced; a null node leaves an empty object.
    out = Json::Value(Json::objectValue);
    if (!node) return;
    out["kind"] = node->getDescriptionKind();
    out["tag"] = node->getTag();
    out["name"] = node->getName();
    out["z"] = node->getLocalZOrder();
    Json::Value pos(Json::arrayValue);
    pos.append(round3(node->getPosition().x));
    pos.append(round3(node->getPosition().y));
    out["position"] = pos;
    Rect box = node->getWorldBoundingBox();
    Json::Value bbox(Json::arrayValue);
    bbox.append(round3(box.origin.x));
    bbox.append(round3(box.origin.y));
    bbox.append(round3(box.size.width));
    bbox.append(round3(box.size.height));
    out["bbox"] = bbox;
    out["visible"] = node->isVisible();
    out["opacity"] = node->getOpacity();
    node->addDescriptionFields(out);
    Json::Value children(Json::arrayValue);
    for (const Node* child : node->getChildren()) {
        Json::Value c;
        dumpNode(child, c);
        children.append(c);
    }
    out["children"] = children;
}

std::string SceneDump::dumpToString(const Node* node) {
    Json::Value root;
    // Without a node root stays a JSON null, unlike dumpNode(), which would make it an empty
    // object.
    if (node) dumpNode(node, root);
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, root);
}

std::string SceneDump::dumpRunningScene() {
    return dumpToString(Director::getInstance()->getRunningScene());
}

bool SceneDump::writeRunningScene(const std::string& path) {
    return FileUtils::getInstance()->writeStringToFile(dumpRunningScene(), path);
}

}  // namespace pf
