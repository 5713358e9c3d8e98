/*
 * Turns request text into one checked JSON object and hands out its members by type, telling
 * failures as false with a short reason. parse must succeed first, since the readers look into the
 * root_ it fills; they check the type, then the length or range, and set out only when both hold.
 * write goes the other way and makes the text of a reply.
 */
#include "server/JsonBody.h"

#include <cmath>
#include <memory>

namespace lumo::server {

bool JsonBody::parse(const std::string& text, std::string& error) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    // Set after strictMode, which puts in a stack limit of its own.
    builder["stackLimit"] = 16;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &root_, &errors);
    } catch (const std::exception&) {
        ok = false;  // nesting deeper than the stack limit
    }
    if (!ok) {
        error = "the body is not JSON";
        root_ = Json::Value();
        return false;
    }
    // An array such as [1] gets past the strict parser and is refused here.
    if (!root_.isObject()) {
        error = "the body is not a JSON object";
        return false;
    }
    return true;
}

bool JsonBody::string(const char* name, std::string& out, size_t maxLength, std::string& error) const {
    const Json::Value* v = root_.find(name, name + std::char_traits<char>::length(name));
    if (!v || !v->isString()) {
        error = std::string("\"") + name + "\" must be a string";
        return false;
    }
    std::string s = v->asString();
    // Counts bytes, so a three-byte UTF-8 character uses up 3 of maxLength.
    if (s.size() > maxLength) {
        error = std::string("\"") + name + "\" is too long";
        return false;
    }
    out = std::move(s);
    return true;
}

bool JsonBody::optionalString(const char* name, std::string& out, size_t maxLength,
                              std::string& error) const {
    // A member that is present but null still goes to string() and is refused.
    if (!root_.isMember(name)) return true;
    return string(name, out, maxLength, error);
}

bool JsonBody::integer(const char* name, int64_t& out, int64_t lo, int64_t hi, std::string& error) const {
    const Json::Value* v = root_.find(name, name + std::char_traits<char>::length(name));
    // 3.0 counts as integral and reads as 3; 3.5 does not. The last test refuses values from 2^63
    // up, for which asInt64 would throw.
    if (!v || !v->isIntegral() || (v->isUInt64() && !v->isInt64())) {
        error = std::string("\"") + name + "\" must be an integer";
        return false;
    }
    int64_t i = v->asInt64();
    if (i < lo || i > hi) {
        error = std::string("\"") + name + "\" is out of range";
        return false;
    }
    out = i;
    return true;
}

bool JsonBody::number(const char* name, double& out, double lo, double hi, std::string& error) const {
    const Json::Value* v = root_.find(name, name + std::char_traits<char>::length(name));
    if (!v || !v->isNumeric()) {
        error = std::string("\"") + name + "\" must be a number";
        return false;
    }
    double d = v->asDouble();
    // NaN fails neither comparison, so the range test alone would let it through.
    if (!std::isfinite(d) || d < lo || d > hi) {
        error = std::string("\"") + name + "\" is out of range";
        return false;
    }
    out = d;
    return true;
}

std::string JsonBody::write(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    // An empty indentation also leaves out the line breaks.
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

}  // namespace lumo::server
