/*
 * Turns XML property-list text into a tree of PlistValue and reads typed values back out of it.
 * Plist::readFile loads the text and hands it to Plist::parse, which runs a Reader over it; the
 * Reader moves one cursor forward through the text and calls itself for each nested dict or array.
 * A failing step records a message and returns false up through the callers, and parse logs it.
 * The accessors of PlistValue don't fail: on a missing key or an unsuitable type they give a
 * fallback or a shared empty value.
 */
#include "platform/resources/Plist.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/base/Utf8.h"
#include "platform/io/FileUtils.h"

namespace pf {

namespace {

// Lookups return references, so a miss needs an object that outlives the call. These are shared by
// all misses and const, so no caller can alter them.
const PlistValue kNullValue;
const PlistValue::Dict kEmptyDict;
const PlistValue::Array kEmptyArray;

// Nested dicts and arrays recurse on the C++ stack, so depth is bounded. The root value is at
// depth 1: a value at depth 64 is read, one at 65 fails the parse.
constexpr int kMaxDepth = 64;

// The whole string must be a number: strtod skips leading whitespace, the loop skips trailing
// whitespace, and anything left over is refused. "12 " gives 12, "12px" fails, and so does
// "1e999", which strtod reports as ERANGE. On failure `out` keeps its old value.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0') return false;
    out = d;
    return true;
}

// A small recursive-descent reader of the XML subset property lists use.
class Reader {
public:
    // Keeps a reference, not a copy, so the text must outlive the reader.
    explicit Reader(const std::string& text) : s_(text) {}

    // The root may be a plist element around one value or the bare value itself. A plist element
    // with nothing between its tags gives an empty dict.
    bool document(PlistValue& out) {
        skipMisc();
        std::string name;
        bool selfClosing = false;
        if (!openTag(name, selfClosing)) return fail("no root element");
        if (name == "plist") {
            if (selfClosing) return fail("empty plist");
            skipMisc();
            if (peekClose()) {
                out = PlistValue::makeDict();
            } else {
                std::string inner;
                bool innerClosing = false;
                if (!openTag(inner, innerClosing)) return fail("expected a value");
                if (!value(inner, innerClosing, out, 1)) return false;
                skipMisc();
            }
            if (!closeTag("plist")) return false;
        } else {
            if (!value(name, selfClosing, out, 1)) return false;
        }
        skipMisc();
        if (pos_ != s_.size()) return fail("text after the document");
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& why) {
        // The first message wins. Callers further out may call fail again while unwinding, and the
        // innermost cause with its offset is the useful one.
        if (error_.empty()) error_ = why + " at offset " + std::to_string(pos_);
        return false;
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void skipSpace() {
        while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
    }

    // Near the end of the text compare takes the shorter remainder, which simply doesn't match. It
    // throws if pos_ is past the size, so code that moves the cursor must keep it at or below
    // s_.size().
    bool startsWith(const char* lit) const { return s_.compare(pos_, std::strlen(lit), lit) == 0; }

    // Skips whitespace, comments, processing instructions and DOCTYPE declarations.
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                size_t end = s_.find("-->", pos_ + 4);
                // An unterminated comment swallows the rest of the text; the caller then finds the
                // end where it expected a tag and reports that.
                pos_ = end == std::string::npos ? s_.size() : end + 3;
            } else if (startsWith("<?")) {
                size_t end = s_.find("?>", pos_ + 2);
                pos_ = end == std::string::npos ? s_.size() : end + 2;
            } else if (startsWith("<!")) {
                size_t end = s_.find('>', pos_ + 2);
                pos_ = end == std::string::npos ? s_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    bool peekClose() const { return startsWith("</"); }

    // Reads "<name attr=...>" or "<name/>"; pos_ must be at '<'.
    bool openTag(std::string& name, bool& selfClosing) {
        // Fails without recording an error and without moving the cursor, so each caller adds a
        // message saying what it expected there.
        if (pos_ >= s_.size() || s_[pos_] != '<' || peekClose()) return false;
        size_t end = s_.find('>', pos_);
        if (end == std::string::npos) return false;
        size_t i = pos_ + 1;
        size_t nameStart = i;
        while (i < end && !isSpace(s_[i]) && s_[i] != '/') ++i;
        name = s_.substr(nameStart, i - nameStart);
        // For "<string/>" the name stops at the slash, and the character before '>' marks the
        // element as having no body and no closing tag to read.
        selfClosing = s_[end - 1] == '/';
        pos_ = end + 1;
        return !name.empty();
    }

    bool closeTag(const std::string& name) {
        skipMisc();
        if (!peekClose()) return fail("expected </" + name + ">");
        size_t end = s_.find('>', pos_);
        if (end == std::string::npos) return fail("unterminated closing tag");
        // Skips the two characters of "</" and stops before '>'. For "</dict >" at offset 0, end
        // is 7, so five characters, "dict ", are taken and the trailing space is then dropped.
        std::string got = s_.substr(pos_ + 2, end - pos_ - 2);
        while (!got.empty() && isSpace(got.back())) got.pop_back();
        if (got != name) return fail("expected </" + name + "> but found </" + got + ">");
        pos_ = end + 1;
        return true;
    }

    // Character data up to the next '<', with entities decoded. Comments inside are skipped.
    bool text(std::string& out) {
        out.clear();
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == '<') {
                if (startsWith("<!--")) {
                    size_t end = s_.find("-->", pos_ + 4);
                    if (end == std::string::npos) return fail("unterminated comment");
                    // Going round the loop joins the text on both sides: "a<!-- x -->b" reads as
                    // "ab".
                    pos_ = end + 3;
                    continue;
                }
                if (startsWith("<![CDATA[")) {
                    size_t end = s_.find("]]>", pos_ + 9);
                    if (end == std::string::npos) return fail("unterminated CDATA");
                    // The opening marker is 9 characters long. What follows is copied as it
                    // stands, so "&amp;" inside CDATA stays five characters.
                    out.append(s_, pos_ + 9, end - pos_ - 9);
                    pos_ = end + 3;
                    continue;
                }
                // The cursor stays on '<', where closeTag expects it.
                return true;
            }
            if (c == '&') {
                size_t semi = s_.find(';', pos_);
                // At most 9 characters may stand between '&' and ';', enough for "#x10FFFF". This
                // keeps a stray '&' from pairing with a semicolon far away.
                if (semi == std::string::npos || semi - pos_ > 10) return fail("bad entity");
                std::string ent = s_.substr(pos_ + 1, semi - pos_ - 1);
                if (ent == "amp")
                    out += '&';
                else if (ent == "lt")
                    out += '<';
                else if (ent == "gt")
                    out += '>';
                else if (ent == "quot")
                    out += '"';
                else if (ent == "apos")
                    out += '\'';
                else if (ent.size() > 1 && ent[0] == '#') {
                    char* end = nullptr;
                    // "&#x41;" is read in base 16 and "&#65;" in base 10; both give 65, the letter
                    // A. A reference without digits yields 0 and is refused by the check below, as
                    // are values past the last Unicode code point.
                    unsigned long cp = ent[1] == 'x' || ent[1] == 'X'
                                           ? std::strtoul(ent.c_str() + 2, &end, 16)
                                           : std::strtoul(ent.c_str() + 1, &end, 10);
                    if (end == nullptr || *end != '\0' || cp == 0 || cp >= 0x110000)
                        return fail("bad character reference");
                    appendUtf8(out, uint32_t(cp));
                } else {
                    return fail("unknown entity &" + ent + ";");
                }
                pos_ = semi + 1;
                continue;
            }
            out += c;
            ++pos_;
        }
        return fail("unexpected end of document");
    }

    static std::string trim(const std::string& s) {
        size_t b = 0, e = s.size();
        while (b < e && isSpace(s[b])) ++b;
        while (e > b && isSpace(s[e - 1])) --e;
        return s.substr(b, e - b);
    }

    // Parses the value whose opening tag `name` has just been read.
    bool value(const std::string& name, bool selfClosing, PlistValue& out, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        if (name == "dict") {
            out = PlistValue::makeDict();
            if (selfClosing) return true;
            for (;;) {
                skipMisc();
                if (pos_ >= s_.size()) return fail("unterminated <dict>");
                if (peekClose()) return closeTag("dict");
                std::string tag;
                bool closing = false;
                if (!openTag(tag, closing) || tag != "key") return fail("expected <key> in <dict>");
                std::string key;
                if (!closing) {
                    // Key text is not trimmed, so spaces inside the tags are part of the key. A
                    // self-closing key is the empty string.
                    if (!text(key) || !closeTag("key")) return false;
                }
                skipMisc();
                std::string vtag;
                bool vclosing = false;
                if (!openTag(vtag, vclosing)) return fail("expected a value for key \"" + key + "\"");
                PlistValue v;
                // The child is read into a local value first, so an entry is added only once it
                // has parsed completely.
                if (!value(vtag, vclosing, v, depth + 1)) return false;
                out.mutableDict()[key] = std::move(v);  // a repeated key keeps the last value
            }
        }
        if (name == "array") {
            out = PlistValue::makeArray();
            if (selfClosing) return true;
            for (;;) {
                skipMisc();
                if (pos_ >= s_.size()) return fail("unterminated <array>");
                if (peekClose()) return closeTag("array");
                std::string tag;
                bool closing = false;
                if (!openTag(tag, closing)) return fail("expected a value in <array>");
                PlistValue v;
                if (!value(tag, closing, v, depth + 1)) return false;
                out.mutableArray().push_back(std::move(v));
            }
        }
        if (name == "true" || name == "false") {
            out = PlistValue::makeBool(name == "true");
            // Accepts both "<true/>" and "<true></true>"; any text between the tags makes closeTag
            // fail.
            return selfClosing || closeTag(name);
        }
        std::string body;
        if (!selfClosing) {
            if (!text(body) || !closeTag(name)) return false;
        }
        if (name == "integer") {
            double d = 0;
            if (!parseNumber(trim(body), d)) return fail("bad <integer> \"" + body + "\"");
            // The upper bound is exclusive because 2^63 itself does not fit int64_t, and
            // converting it would be undefined. Writing the test negated also refuses NaN, which
            // strtod accepts as "nan".
            if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
                return fail("<integer> \"" + body + "\" out of range");
            // The conversion cuts any fraction toward zero, so "3.7" is stored as 3.
            out = PlistValue::makeInteger(int64_t(d));
        } else if (name == "real") {
            double d = 0;
            if (!parseNumber(trim(body), d)) return fail("bad <real> \"" + body + "\"");
            out = PlistValue::makeReal(d);
        } else {
            // <string>, <data>, <date> and unknown elements keep their text.
            out = PlistValue::makeString(body);
        }
        return true;
    }

    const std::string& s_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

// Converting an out-of-range double to int64_t is undefined, so values beyond either end are
// clamped and NaN, the only value unequal to itself, becomes 0.
int64_t PlistValue::toInteger(double d) {
    if (d != d) return 0;
    if (d >= 9223372036854775808.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    return int64_t(d);
}

double PlistValue::asDouble(double fallback) const {
    switch (type_) {
        case Type::Integer:
        case Type::Bool:
            // A Bool keeps its value in integer_, so it reads as 0 or 1 here.
            return double(integer_);
        case Type::Real:
            return real_;
        case Type::String: {
            double d = 0;
            return parseNumber(text_, d) ? d : fallback;
        }
        default:
            return fallback;
    }
}

// Works through asDouble, so numeric strings count too. "3.9" gives 3, while 3000000000 doesn't
// fit an int and gives the fallback rather than a clamped value.
int PlistValue::asInt(int fallback) const {
    double d = asDouble(double(fallback));
    if (d > 2147483647.0 || d < -2147483648.0 || d != d) return fallback;
    return int(d);
}

bool PlistValue::asBool(bool fallback) const {
    if (type_ == Type::String) {
        // Only these exact spellings count. Other strings, such as "TRUE" or "2", give the
        // fallback.
        if (text_ == "true" || text_ == "YES" || text_ == "1") return true;
        if (text_ == "false" || text_ == "NO" || text_ == "0") return false;
        return fallback;
    }
    if (isNumber()) return asDouble() != 0;
    return fallback;
}

std::string PlistValue::asString(const std::string& fallback) const {
    switch (type_) {
        case Type::String:
            return text_;
        case Type::Integer:
            return std::to_string(integer_);
        case Type::Real:
            // std::to_string writes six decimals, so 0.5 comes out as "0.500000".
            return std::to_string(real_);
        case Type::Bool:
            return integer_ ? "true" : "false";
        default:
            return fallback;
    }
}

// A miss gives the shared null value and inserts nothing, so chained lookups such as v["a"]["b"]
// work even when "a" is absent. A found reference points into this dict and lasts only as long as
// the entry does.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    if (type_ != Type::Dict) return kNullValue;
    auto it = dict_.find(key);
    return it == dict_.end() ? kNullValue : it->second;
}

bool PlistValue::has(const std::string& key) const {
    return type_ == Type::Dict && dict_.count(key) != 0;
}

// A value of another type gives an empty container, so callers can loop over the result without
// checking the type first.
const PlistValue::Dict& PlistValue::dict() const {
    return type_ == Type::Dict ? dict_ : kEmptyDict;
}

const PlistValue::Array& PlistValue::array() const {
    return type_ == Type::Array ? array_ : kEmptyArray;
}

bool Plist::parse(const std::string& xml, PlistValue& out, const std::string& name) {
    out = PlistValue();
    Reader reader(xml);
    // Parsing fills a local value that is moved out only on success, so a failure leaves `out`
    // freshly reset, never half a tree.
    PlistValue v;
    if (!reader.document(v)) {
        log("Plist: cannot parse \"%s\": %s", name.c_str(), reader.error().c_str());
        return false;
    }
    out = std::move(v);
    return true;
}

bool Plist::readFile(const std::string& path, PlistValue& out) {
    // Reset here as well, because the early return below never reaches parse. An empty file is
    // reported in the same way as one that cannot be read.
    out = PlistValue();
    std::string text = path.empty() ? std::string() : FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        log("Plist: cannot read \"%s\"", path.c_str());
        return false;
    }
    return parse(text, out, path);
}

}  // namespace pf
