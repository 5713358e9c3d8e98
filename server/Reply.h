#pragma once
// Reply: what a request handler answers, before it becomes an HTTP response: a status and a
// JSON body (an object, or null for no body). Errors carry {"error": "..."} with a short
// reason that names no secret.

#include <json/json.h>

#include <string>

namespace lumo::server {

struct Reply {
    int status = 200;
    Json::Value body{Json::objectValue};

    static Reply ok(Json::Value body) { return Reply{200, std::move(body)}; }
    static Reply error(int status, const std::string& reason) {
        Json::Value body(Json::objectValue);
        body["error"] = reason;
        return Reply{status, std::move(body)};
    }
};

}  // namespace lumo::server
