#pragma once
// HttpRequest and HttpResponse: one HTTP exchange as the game hands it to HttpClient and gets it
// back. Plain values: the client copies the request when it is sent.

#include <functional>
#include <string>
#include <vector>

namespace pf {

struct HttpResponse;

struct HttpRequest {
    enum class Type { Get, Post };

    Type type = Type::Get;
    std::string url;
    // Header lines, each "Name:value" as it goes on the wire, in the order given.
    std::vector<std::string> headers;
    std::string body;  // sent as is for Post; ignored for Get
    std::string tag;   // the caller's label, echoed in the response and in log lines
    // Called exactly once, on the game thread, after the exchange ends in any way.
    std::function<void(const HttpResponse&)> callback;
};

struct HttpResponse {
    // True when the exchange completed: a status line and the whole body arrived, whatever
    // the status. False for no connection, a time-out, a cut or oversized body, too many
    // redirects or a TLS failure.
    bool succeed = false;
    long responseCode = 0;  // the HTTP status; 0 when no response arrived
    std::string data;       // the body, gzip already decoded; empty unless succeed
    std::string error;      // why the exchange failed; empty when it succeeded
    std::string url;        // the request's URL
    std::string tag;        // the request's tag
};

}  // namespace pf
