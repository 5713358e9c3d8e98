#pragma once
// Free helpers shared by every screen: geometry of the visible area and of nodes (design
// units; nodes are taken to have the centred anchor), colours from 0xAARRGGBB integers,
// printf-style text into a string, the level-time format, day arithmetic, and JSON files of
// the writable directory. No state; game thread only.

#include <ctime>
#include <string>

#include <json/value.h>

#include "platform/base/Color.h"
#include "platform/base/Vec2.h"

namespace pf {
class Node;
class Sprite;
}  // namespace pf

// --- visible area and nodes ---
float getVisibleWidth();
float getVisibleHeight();
// Centre of the visible area: visible origin + visible size / 2.
pf::Vec2 getCenter();
// Centre of a node in its own coordinates: content size / 2 (zero for null).
pf::Vec2 getCenter(const pf::Node* node);
// Content width x scale x (0 for null); content height x scale y (0 for null).
float getWidth(const pf::Node* node);
float getHeight(const pf::Node* node);
// x position -/+ getWidth / 2 (the scaled width).
float getLeft(const pf::Node* node);
float getRight(const pf::Node* node);
// y position -/+ content height / 2 (the unscaled height).
float getBottom(const pf::Node* node);
float getTop(const pf::Node* node);
// Moves the node by (dx, dy).
void move(pf::Node* node, float dx, float dy);
// A sprite of the sprite frame called name when a loaded sheet has one, else of the image
// file name; added to parent when both exist. Null when neither exists.
pf::Sprite* makeSprite(pf::Node* parent, const std::string& name);
// Visible width >= 900 (3:4 screens are 1000 wide).
bool isPad();
// Visible height > 1334 (a tall screen).
bool isIPhoneX();

// --- colours (c written as 0xAARRGGBB) ---
constexpr pf::Color4B argb(unsigned int c) {
    return pf::Color4B(static_cast<uint8_t>((c >> 16) & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                       static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 24) & 0xFF));
}
constexpr pf::Color4F argbf(unsigned int c) {
    return pf::Color4F(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                       ((c >> 24) & 0xFF) / 255.0f);
}

// --- text ---
// printf-style formatting into 128 bytes: at most 127 characters, longer results are cut.
std::string to_string(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string to_string(int n);
// "%d:%02d" of min(int(seconds / 60), 59) and int(seconds) mod 60.
std::string formatTimeInterval(float seconds);

// --- days ---
// (a - b) / 86400 truncated toward zero: whole 24-hour periods, not calendar days.
int diffDays(long a, long b);
// diffDays(now, t) == 0: less than 86400 s between now and t, either way.
bool isToday(long t);

// --- JSON ---
// Parses text (comments allowed) into value; false on any error, value then unchanged.
bool parseJson(const std::string& text, Json::Value& value);
// A member's integer value: ints, in-range reals and booleans convert; anything else is def.
int jsonToInt(const Json::Value& v, int def);
// A member's boolean value: booleans and numbers (non-zero) convert; anything else is def.
bool jsonToBool(const Json::Value& v, bool def);
// value as JSON text indented by 3 spaces, ending with a newline. Names and strings are
// written byte for byte (also a NUL byte or bytes that are not UTF-8), so they read back
// unchanged.
std::string toStyledJson(const Json::Value& value);
// Writes value as indented JSON to name in the writable directory. Always true; a file that
// cannot be written is skipped (logged).
bool saveJsonToFile(const std::string& name, const Json::Value& value);
// Reads name from the writable directory, else from the packaged assets, and parses it into
// value. False (value unchanged) when neither has it, it is empty, or it does not parse.
bool loadJsonFromFile(const std::string& name, Json::Value& value);
