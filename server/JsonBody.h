#pragma once
// JsonBody: strict reading of a request body and typed access to its members, so that every
// handler answers 400 for text that is not one JSON object or a member of the wrong type,
// and never meets an exception of the JSON library.

#include <json/json.h>

#include <cstdint>
#include <string>

namespace lumo::server {

class JsonBody {
public:
    // Parses text as one JSON object (nesting at most 16 deep, no trailing text). False with
    // a reason in error otherwise.
    bool parse(const std::string& text, std::string& error);
    const Json::Value& root() const { return root_; }

    // Each reader answers false (and names the member in error) when the member is missing or
    // of another type; the optional ones answer true when it is missing and leave out as is.
    bool string(const char* name, std::string& out, size_t maxLength, std::string& error) const;
    bool integer(const char* name, int64_t& out, int64_t lo, int64_t hi, std::string& error) const;
    bool number(const char* name, double& out, double lo, double hi, std::string& error) const;
    bool optionalString(const char* name, std::string& out, size_t maxLength, std::string& error) const;

    // Compact single-line JSON text of a value.
    static std::string write(const Json::Value& value);

private:
    Json::Value root_;
};

}  // namespace lumo::server
