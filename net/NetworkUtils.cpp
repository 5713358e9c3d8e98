/*
 * Builds requests for the API server and reduces each answer to a flag and a text. The senders
 * start from createRequest, which settles the URL, reads the stored token and wraps the caller's
 * callback; they then set the type and body and hand the request to HttpClient. Calls share two
 * things, the stored token and the handler slot. The token is read when a request is built, so one
 * saved later does not reach a request already made.
 */
#include "net/NetworkUtils.h"

#include <json/writer.h>

#include <cctype>

#include "app/Rovav.h"
#include "app/SecureSettings.h"
#include "app/Utils.h"
#include "net/ServerUrls.h"
#include "platform/base/Log.h"
#include "platform/net/HttpClient.h"

const char* const NetworkUtils::kTokenKey = "token";

namespace {

constexpr size_t kMaxTokenLength = 512;

std::function<void()>& rejectedHandler() {
    static std::function<void()> handler;
    return handler;
}

// An installed handler replaces the default, so it must clear the stored token itself if that is
// wanted.
void onSessionRejected() {
    pf::log("NetworkUtils: the server rejected the session (403)");
    if (rejectedHandler())
        rejectedHandler()();
    else
        SecureSettings::setString(NetworkUtils::kTokenKey, "");
}

bool nameHoldsToken(const std::string& name) {
    std::string lower;
    // tolower is undefined for negative values, which a plain char above 0x7F may be, hence the
    // unsigned char cast.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("token") != std::string::npos;
}

// Replaces, in place, the values of members named like a token.
void hideTokens(Json::Value& value) {
    if (value.isObject()) {
        // getMemberNames returns a copy, so members can be assigned during the loop. A matching
        // member is replaced whole, even when it holds an object or array.
        for (const std::string& name : value.getMemberNames()) {
            if (nameHoldsToken(name))
                value[name] = "***";
            else
                hideTokens(value[name]);
        }
    } else if (value.isArray()) {
        for (Json::Value& item : value) hideTokens(item);
    }
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    // An empty search text is found at every position, so the loop would never end. This happens
    // whenever no token is stored.
    if (what.empty()) return;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

bool NetworkUtils::isValidToken(const std::string& token) {
    if (token.empty() || token.size() > kMaxTokenLength) return false;
    // The range leaves out CR and LF, which would end the header line and begin another.
    for (unsigned char c : token)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

void NetworkUtils::saveSessionToken(const std::string& token) {
    if (!token.empty() && !isValidToken(token)) {
        pf::log("NetworkUtils: refused a session token that cannot go in a header (%zu bytes)", token.size());
        return;
    }
    SecureSettings::setString(kTokenKey, token);
}

std::string NetworkUtils::getSessionToken() {
    // Checked again on reading, since the settings can hold a value that did not pass through
    // saveSessionToken.
    const std::string token = SecureSettings::getString(kTokenKey);
    return isValidToken(token) ? token : "";
}

void NetworkUtils::setSessionRejectedHandler(std::function<void()> handler) {
    rejectedHandler() = std::move(handler);
}

std::string NetworkUtils::redactForLog(const std::string& body, size_t maxChars) {
    std::string text = body;
    Json::Value value;
    if (parseJson(body, value) && (value.isObject() || value.isArray())) {
        hideTokens(value);
        Json::FastWriter writer;
        text = writer.write(value);
        if (!text.empty() && text.back() == '\n') text.pop_back();
    }
    // Covers text that is not JSON and tokens under other member names. It comes before the cut,
    // because a token straddling maxChars would otherwise leave its first part in the log.
    replaceAll(text, getSessionToken(), "***");
    if (text.size() > maxChars) text = text.substr(0, maxChars) + "...";
    return text;
}

pf::HttpRequest NetworkUtils::createRequest(const std::string& path, const Callback& callback) {
    pf::HttpRequest request;
    request.url = path.compare(0, 4, "http") == 0 ? path : ServerUrls::getApiBase() + path;
    const std::string token = getSessionToken();
    if (!token.empty()) request.headers.push_back("X-KOV-SESSION-TOKEN:" + token);
    request.headers.push_back("Accept-Encoding:gzip");
    request.headers.push_back("x-channel:" + Rovav::getChannel());
    request.headers.push_back("x-version:" + Rovav::getVersion());
    request.headers.push_back("x-platform:android");
    // The callback is captured by value, as the request outlives this call. A failed exchange
    // returns before the status is looked at, so it cannot count as a rejected session.
    request.callback = [callback](const pf::HttpResponse& response) {
        if (!response.succeed) {
            if (callback) callback(false, "");
            return;
        }
        if (response.responseCode == 403) onSessionRejected();
        if (callback) callback(response.responseCode == 200, response.data);
    };
    return request;
}

void NetworkUtils::get(const std::string& path, const Callback& callback) {
    pf::HttpRequest request = createRequest(path, callback);
    request.type = pf::HttpRequest::Type::Get;
    pf::HttpClient::getInstance()->send(std::move(request));
}

void NetworkUtils::setJsonBody(pf::HttpRequest& request, const Json::Value& value) {
    if (value.empty()) return;
    Json::FastWriter writer;
    request.body = writer.write(value);
    request.headers.push_back("Content-Type:application/json");
    // Counted after writing, newline included: {"a":1} gives 8.
    request.headers.push_back(to_string("Content-Length:%zu", request.body.size()));
}

void NetworkUtils::postJson(const std::string& path, const Json::Value& value, const Callback& callback) {
    pf::HttpRequest request = createRequest(path, callback);
    request.type = pf::HttpRequest::Type::Post;
    setJsonBody(request, value);
    pf::HttpClient::getInstance()->send(std::move(request));
}

void NetworkUtils::postJson(const std::string& path, const Json::Value& value) {
    postJson(path, value, [](bool ok, const std::string& body) {
        if (ok)
            pf::log("Recv OK : %s", redactForLog(body).c_str());
        else
            pf::log("network error!");
    });
}
