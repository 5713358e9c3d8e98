#pragma once
// Plist: reader of XML property lists (the sprite-sheet and particle description files).
//
// A property list is parsed into a tree of PlistValue: dictionaries, arrays, strings,
// integers, reals and booleans. The reader accepts the XML prolog, a DOCTYPE, comments and
// the five named entities plus numeric character references; it ignores elements it does
// not know (<data>, <date> become strings). Nesting deeper than 64 levels, unbalanced tags
// or text outside the document make the whole parse fail: the caller gets false and an
// empty value, and one log line names the file and the reason.
//
// Plain values, no shared state: usable from any thread.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pf {

class PlistValue {
public:
    enum class Type { Null, Dict, Array, String, Integer, Real, Bool };
    using Dict = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;
    static PlistValue makeDict() {
        PlistValue v;
        v.type_ = Type::Dict;
        return v;
    }
    static PlistValue makeArray() {
        PlistValue v;
        v.type_ = Type::Array;
        return v;
    }
    static PlistValue makeString(std::string s) {
        PlistValue v;
        v.type_ = Type::String;
        v.text_ = std::move(s);
        return v;
    }
    static PlistValue makeInteger(int64_t i) {
        PlistValue v;
        v.type_ = Type::Integer;
        v.integer_ = i;
        v.real_ = double(i);
        return v;
    }
    static PlistValue makeReal(double d) {
        PlistValue v;
        v.type_ = Type::Real;
        v.real_ = d;
        v.integer_ = toInteger(d);
        return v;
    }
    static PlistValue makeBool(bool b) {
        PlistValue v;
        v.type_ = Type::Bool;
        v.integer_ = b;
        v.real_ = b;
        return v;
    }

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real || type_ == Type::Bool; }

    // Conversions with a fallback: numbers convert between each other, a string converts
    // to a number when it spells one; anything else gives the fallback.
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const { return float(asDouble(fallback)); }
    int asInt(int fallback = 0) const;
    bool asBool(bool fallback = false) const;
    std::string asString(const std::string& fallback = "") const;

    // Dictionary access: the member, or a shared null value when absent or not a dict.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const;
    const Dict& dict() const;    // empty for non-dicts
    const Array& array() const;  // empty for non-arrays
    Dict& mutableDict() { return dict_; }
    Array& mutableArray() { return array_; }

private:
    // d truncated toward zero and clamped to the int64 range; NaN gives 0.
    static int64_t toInteger(double d);

    Type type_ = Type::Null;
    std::string text_;
    int64_t integer_ = 0;
    double real_ = 0;
    Dict dict_;
    Array array_;
};

class Plist {
public:
    // Parses XML text; `name` only labels the log line on failure.
    static bool parse(const std::string& xml, PlistValue& out, const std::string& name = "");
    // Reads the file through FileUtils and parses it.
    static bool readFile(const std::string& path, PlistValue& out);
};

}  // namespace pf
