#pragma once
// ServerTestClient: the server tests' small HTTP side: a started lumo-server, requests that
// answer status and parsed body, and the house-ad registration body signed as the game
// signs it.

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <ctime>
#include <memory>
#include <string>

#include "server/HouseAds.h"
#include "server/JsonBody.h"
#include "tests/harness/ServerProcess.h"

struct Answer {
    int status = 0;  // 0: no answer
    std::string text;
    Json::Value json;
};

class ServerTestClient {
public:
    explicit ServerTestClient(const ServerProcess& server) : client_(server.host(), server.port()) {
        client_.set_connection_timeout(5);
        client_.set_read_timeout(10);
        client_.set_write_timeout(10);
    }

    Answer get(const std::string& path, const httplib::Headers& headers = {}) {
        return answer(client_.Get(path.c_str(), headers));
    }
    Answer post(const std::string& path, const std::string& body, const httplib::Headers& headers = {}) {
        return answer(client_.Post(path.c_str(), headers, body, "application/json"));
    }
    Answer post(const std::string& path, const Json::Value& body, const httplib::Headers& headers = {}) {
        return post(path, lumo::server::JsonBody::write(body) + "\n", headers);
    }

    // A registration body as the game builds it, signed with `key` at time t.
    static Json::Value registration(const std::string& idfa, int64_t t,
                                    const std::string& key = ServerProcess::kKovKey) {
        Json::Value body(Json::objectValue);
        body["ch"] = "Desktop";
        body["platform"] = 1;
        body["model"] = "PC";
        body["os"] = "Linux";
        body["idfa"] = idfa;
        body["pkg"] = "com.zuvozad.lumo";
        body["version"] = "1.0";
        body["build"] = "1";
        body["t"] = static_cast<Json::Int64>(t);
        body["sign"] = lumo::server::HouseAds::sign("1", "Desktop", idfa, "PC", "Linux", "com.zuvozad.lumo",
                                                    t, "1.0", key);
        return body;
    }
    // Registers a new device; its token, "" on failure.
    std::string registerDevice(const std::string& idfa) {
        Answer a = post("/kov/register", registration(idfa, std::time(nullptr)));
        return a.status == 200 ? a.json["token"].asString() : "";
    }

private:
    static Answer answer(const httplib::Result& r) {
        Answer a;
        if (!r) return a;
        a.status = r->status;
        a.text = r->body;
        lumo::server::JsonBody body;
        std::string error;
        if (body.parse(r->body, error)) a.json = body.root();
        return a;
    }

    httplib::Client client_;
};
