#pragma once
// NetworkUtils: the thin layer through which the game talks to the maker's API server. Each
// request gets the common headers (the session token when one is stored, gzip, the channel,
// the version, the platform), goes to the platform's HttpClient, and its response is reduced
// to a success flag (HTTP status 200 only) and the body text.
//
// A path starting with "http" is an absolute URL and is used as it is; any other path is
// appended to the API base address (ServerUrls). Requests are fire-and-forget: nothing is
// queued, retried or cancelled here, and every response reaches its callback exactly once,
// on the game thread. An exchange that did not complete gives (false, ""); any status but 200
// gives (false, body). A 403 means the server rejected the session: the session-rejected
// handler runs first (by default it clears the stored token), then the callback.
//
// The session token lives in the secure settings under "token". It is never written to the
// log, and only a token that can travel in a header line (printable ASCII, no spaces) is
// stored or sent. A static interface; game thread only.

#include <functional>
#include <string>

#include <json/value.h>

#include "platform/net/HttpRequest.h"

class NetworkUtils {
public:
    using Callback = std::function<void(bool ok, const std::string& body)>;

    static const char* const kTokenKey;  // "token" in the secure settings

    static void get(const std::string& path, const Callback& callback);
    // A POST of value's compact JSON text and a newline, with "Content-Type:application/json"
    // and "Content-Length:%d"; an empty or null value is posted with no body and neither
    // header.
    static void postJson(const std::string& path, const Json::Value& value, const Callback& callback);
    // The same with the default callback: logs "Recv OK : %s" (the body with its tokens
    // hidden, cut to a few hundred characters) when ok, "network error!" otherwise.
    static void postJson(const std::string& path, const Json::Value& value);
    // The body rule of postJson, for requests sent without the common headers (house ads):
    // value's compact JSON text and a newline, then the two content headers; nothing for an
    // empty or null value.
    static void setJsonBody(pf::HttpRequest& request, const Json::Value& value);

    // Stores the session token (an empty one clears it). A token that cannot travel in a
    // header line is refused (logged, without its text) and the stored one stays.
    static void saveSessionToken(const std::string& token);
    // The stored token when it is usable, else "".
    static std::string getSessionToken();

    // What a 403 answer does before the callback runs. The accounts code installs its logout
    // here; an empty function restores the default, which clears the stored token.
    static void setSessionRejectedHandler(std::function<void()> handler);

    // 1 to 512 printable ASCII characters without spaces: safe in a header line.
    static bool isValidToken(const std::string& token);
    // body as the default callback logs it: the values of members whose name contains
    // "token" and any occurrence of the stored session token replaced by "***", cut to
    // maxChars characters.
    static std::string redactForLog(const std::string& body, size_t maxChars = 400);

    // The request shared by the senders: URL, headers in order and the response handler.
    static pf::HttpRequest createRequest(const std::string& path, const Callback& callback);
};
