/*
 * Stateless helpers in three groups: layout arithmetic on the visible area and nodes, short text
 * and time formatting, and JSON reading and writing. The JSON file functions build on parseJson
 * and toStyledJson, which the settings store also uses. Null nodes are accepted throughout and
 * give zero or no action.
 */
#include "app/Utils.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include <json/json.h>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/io/FileUtils.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Node.h"

float getVisibleWidth() {
    return pf::Director::getInstance()->getVisibleSize().width;
}
float getVisibleHeight() {
    return pf::Director::getInstance()->getVisibleSize().height;
}

pf::Vec2 getCenter() {
    pf::Director* d = pf::Director::getInstance();
    // The visible area need not start at (0, 0). With origin (0, 100) and size 750 x 1334 the
    // centre is (375, 767).
    const pf::Vec2 o = d->getVisibleOrigin();
    const pf::Size s = d->getVisibleSize();
    return pf::Vec2(o.x + s.width / 2, o.y + s.height / 2);
}

pf::Vec2 getCenter(const pf::Node* node) {
    if (!node) return pf::Vec2();
    // Scale is left out on purpose of the result: children are placed in the node's unscaled
    // space.
    const pf::Size s = node->getContentSize();
    return pf::Vec2(s.width / 2, s.height / 2);
}

float getWidth(const pf::Node* node) {
    return node ? node->getContentSize().width * node->getScaleX() : 0;
}
float getHeight(const pf::Node* node) {
    return node ? node->getContentSize().height * node->getScaleY() : 0;
}
float getLeft(const pf::Node* node) {
    // The result is in the parent's coordinates. A node at x = 300 with width 200 and scale 0.5
    // has its left edge at 250.
    return node ? node->getPositionX() - getWidth(node) / 2 : 0;
}
float getRight(const pf::Node* node) {
    return node ? node->getPositionX() + getWidth(node) / 2 : 0;
}
float getBottom(const pf::Node* node) {
    return node ? node->getPositionY() - node->getContentSize().height / 2 : 0;
}
float getTop(const pf::Node* node) {
    return node ? node->getPositionY() + node->getContentSize().height / 2 : 0;
}

void move(pf::Node* node, float dx, float dy) {
    if (node) node->setPosition(node->getPosition() + pf::Vec2(dx, dy));
}

pf::Sprite* makeSprite(pf::Node* parent, const std::string& name) {
    pf::Sprite* sprite = nullptr;
    // Frames are looked up first, so a loaded sheet's frame wins over an image file of the same
    // name.
    if (pf::SpriteFrameCache::getInstance()->findSpriteFrame(name))
        sprite = pf::Sprite::createWithSpriteFrameName(name);
    else
        sprite = pf::Sprite::create(name);
    if (parent && sprite) parent->addChild(sprite);
    return sprite;
}

bool isPad() {
    return getVisibleWidth() >= 900;
}
bool isIPhoneX() {
    return getVisibleHeight() > 1334;
}

std::string to_string(const char* format, ...) {
    char buf[128];
    va_list args;
    va_start(args, format);
    // vsnprintf is given the buffer size, so it cuts long output and still ends it with a NUL. A
    // null format yields "".
    std::vsnprintf(buf, sizeof buf, format ? format : "", args);
    va_end(args);
    return std::string(buf);
}

std::string to_string(int n) {
    return to_string("%d", n);
}

std::string formatTimeInterval(float seconds) {
    // Only the minutes are capped; the seconds keep running. 125.9 s gives "2:05", and 3725 s
    // gives "59:05" rather than "62:05".
    const int minutes = std::min(static_cast<int>(seconds / 60), 59);
    return to_string("%d:%02d", minutes, static_cast<int>(seconds) % 60);
}

int diffDays(long a, long b) {
    // Integer division drops the remainder: 90000 s apart is 1 day, while 86399 s apart is 0 in
    // either direction.
    return static_cast<int>((a - b) / 86400);
}

bool isToday(long t) {
    // At 00:10 a time of 23:50 the evening before still counts as today, because only 20 minutes
    // lie between.
    return diffDays(static_cast<long>(pf::now()), t) == 0;
}

bool parseJson(const std::string& text, Json::Value& value) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors)) return false;
    } catch (const Json::Exception& e) {
        // The reader throws instead of failing on nesting deeper than its stack limit.
        pf::log("JSON text not read: %s", e.what());
        return false;
    }
    // Assigned only after a full parse, so a caller's value survives bad text.
    value = std::move(parsed);
    return true;
}

int jsonToInt(const Json::Value& v, int def) {
    if (v.isBool()) return v.asBool() ? 1 : 0;
    // asInt throws on a number outside the int range, hence the check: 3000000000 gives def, while
    // 2.9 is cut to 2.
    if (v.isNumeric() && v.isConvertibleTo(Json::intValue)) return v.asInt();
    return def;
}

bool jsonToBool(const Json::Value& v, bool def) {
    if (v.isBool()) return v.asBool();
    // Compared as a double, so 0.5 is true here although jsonToInt turns it into 0.
    if (v.isNumeric()) return v.asDouble() != 0.0;
    return def;
}

std::string toStyledJson(const Json::Value& value) {
    // Not Json::StyledWriter: it cuts member names at their first NUL byte and replaces bytes
    // that are not UTF-8, so a saved member would come back under another name (or overwrite
    // one). Text is written as it is (only quotes, backslashes and control bytes escaped).
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value) + "\n";
}

bool saveJsonToFile(const std::string& name, const Json::Value& value) {
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    const std::string path = fu->getWritablePath() + name;
    // A failed write shows only in the log, so callers cannot learn of it from the result.
    if (!fu->writeStringToFile(toStyledJson(value), path)) pf::log("cannot write %s", path.c_str());
    return true;
}

bool loadJsonFromFile(const std::string& name, Json::Value& value) {
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    std::string path = fu->getWritablePath() + name;
    // A copy in the writable directory hides the packaged one as soon as it exists. If that copy
    // is empty or does not parse, the load fails without trying the packaged file.
    if (!fu->isFileExist(path)) path = fu->fullPathForFilename(name);
    if (path.empty()) return false;
    const std::string text = fu->getStringFromFile(path);
    if (text.empty()) return false;
    return parseJson(text, value);
}
