/*
 * Asks for at most one ad per run and keeps the device token its requests need. showIfReady loads
 * the token and then takes one of two paths: without a token it registers and ends there, with one
 * it logs in, builds an ad from the answer and shows it once the picture is loaded. The token
 * lives in one process-wide state, and a usable token in the answer to a registration, login or
 * report replaces it. loadToken has to run first, since it also decides whether the token file may
 * be written.
 */
#include "ads/KovAd.h"

#include "ads/KovAdDialog.h"
#include "app/Rovav.h"
#include "app/Utils.h"
#include "net/Digest.h"
#include "net/NetworkUtils.h"
#include "net/ServerUrls.h"
#include "net/UrlImageLoader.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/io/FileUtils.h"
#include "platform/io/StoreFile.h"
#include "platform/net/HttpClient.h"

const char* const KovAd::kTokenFile = "token";

namespace {

// A device token is a few dozen characters; anything near this is not one.
constexpr size_t kTokenFileLimit = 4096;

// The state of one run. loaded tells a file that held no token from one not read yet, so the file
// is read once at most. token can be newer than the file when fileWritable is false or a write
// failed.
struct Module {
    bool started = false;
    bool loaded = false;       // the token file has been read this run
    bool fileWritable = true;  // the token file may be written (stores' rule)
    std::string token;
};

Module& module() {
    static Module state;
    return state;
}

std::string tokenPath() {
    return pf::FileUtils::getInstance()->getWritablePath() + KovAd::kTokenFile;
}

bool isWebAddress(const std::string& url) {
    return url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0;
}

std::string bearer(const std::string& token) {
    return "Authorization: Bearer " + token;
}

// The body of a completed 200 answer as a JSON object; false for anything else.
bool jsonAnswer(const pf::HttpResponse& response, Json::Value& value) {
    return response.succeed && response.responseCode == 200 && parseJson(response.data, value) &&
           value.isObject();
}

}  // namespace

// The answer must be a JSON object, which jsonAnswer has checked in each caller. A missing,
// non-string or invalid token leaves the current one in force.
void KovAd::keepToken(const Json::Value& answer) {
    if (!answer.isMember("token") || !answer["token"].isString()) return;
    const std::string token = answer["token"].asString();
    if (NetworkUtils::isValidToken(token)) saveToken(token);
}

KovAd* KovAd::create(const Json::Value& json) {
    if (!json.isObject()) return nullptr;
    // Reading a missing member of a const value gives a null value, so an absent picture or link
    // fails the isString test below.
    const Json::Value& img = json["img"];
    const Json::Value& link = json["url"];
    if (!img.isString() || !link.isString() || !isWebAddress(img.asString()) ||
        !isWebAddress(link.asString())) {
        pf::log("KovAd: an ad without an http(s) picture and link is ignored");
        return nullptr;
    }
    KovAd* ad = new KovAd();
    ad->id = jsonToInt(json["id"], 0);
    ad->img = img.asString();
    ad->url = link.asString();
    ad->autorelease();
    return ad;
}

const char* KovAd::eventName(AdEvent event) {
    return event == kAdEventClick ? "click" : "show";
}

bool KovAd::isStarted() {
    return module().started;
}

std::string KovAd::getTokenForTesting() {
    return module().token;
}

void KovAd::resetForTesting() {
    // The token file stays, so the next loadToken reads it again.
    module() = Module();
}

const std::string& KovAd::loadToken() {
    Module& m = module();
    if (!m.token.empty() || m.loaded) return m.token;
    m.loaded = true;
    pf::StoreFile file;
    const pf::StoreFile::State state = file.load(kTokenFile, tokenPath(), kTokenFileLimit);
    // Recorded before the early returns, because showIfReady and saveToken depend on it even when
    // no token was read.
    m.fileWritable = file.canWrite();
    if (state != pf::StoreFile::State::kLoaded) return m.token;
    std::string text = file.data();
    // A final line break is not part of the token.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) return m.token;
    if (!NetworkUtils::isValidToken(text)) {
        file.markDamaged("not a device token");
        m.fileWritable = file.canWrite();
        return m.token;
    }
    m.token = text;
    return m.token;
}

void KovAd::saveToken(const std::string& text) {
    Module& m = module();
    if (!NetworkUtils::isValidToken(text)) return;
    // Memory first: requests of this run use the new token even if the file is off limits or the
    // write fails.
    m.token = text;
    if (!m.fileWritable) return;
    if (!pf::FileUtils::getInstance()->writeStringToFile(text, tokenPath()))
        pf::log("KovAd: cannot save the token");
}

void KovAd::showIfReady() {
    Module& m = module();
    if (m.started) return;
    // Set before any request, so a failure or an early return below is not followed by another try
    // in this run.
    m.started = true;
    const std::string token = loadToken();
    if (!m.fileWritable) {
        // A token file that cannot be read: registering anew would lose it.
        pf::log("KovAd: the token file cannot be used; no house ad this run");
        return;
    }
    if (token.empty()) {
        // The answer only stores a token, so the earliest ad comes with the login of the next run.
        registerDevice();
        return;
    }
    login([](KovAd* ad) {
        if (ad) ad->show();
    });
}

void KovAd::registerDevice() {
    const std::string ch = Rovav::getChannel();
    const std::string model = Rovav::getModel();
    const std::string os = Rovav::getOsVersion();
    const std::string pkg = Rovav::getPackage();
    const std::string version = Rovav::getVersion();
    const std::string build = Rovav::getBuild();
    const std::string idfa = Rovav::getIdfa();
    // One clock reading serves both the signature and the body; two could differ by a second and
    // the signed text would not match the fields sent.
    const long long t = static_cast<long long>(pf::now());
    // The field values in alphabetical order of their names, then the key.
    const std::string sign = Digest::sha256Hex(build + ch + idfa + model + os + pkg + "1" +
                                               std::to_string(t) + version + ServerUrls::getKovSignKey());

    Json::Value body(Json::objectValue);
    body["ch"] = ch;
    // Appears as "1" in the signed text, so the two have to change together.
    body["platform"] = 1;
    body["model"] = model;
    body["os"] = os;
    body["idfa"] = idfa;
    body["pkg"] = pkg;
    body["version"] = version;
    body["build"] = build;
    body["t"] = static_cast<Json::Int64>(t);
    body["sign"] = sign;

    pf::HttpRequest request;
    request.type = pf::HttpRequest::Type::Post;
    request.url = ServerUrls::getKovBase() + "register";
    request.tag = "kov register";
    NetworkUtils::setJsonBody(request, body);
    request.callback = [](const pf::HttpResponse& response) {
        Json::Value answer;
        if (!jsonAnswer(response, answer)) return;
        keepToken(answer);
    };
    pf::HttpClient::getInstance()->send(std::move(request));
}

void KovAd::login(const std::function<void(KovAd* ad)>& callback) {
    pf::HttpRequest request;
    request.type = pf::HttpRequest::Type::Get;
    request.url = ServerUrls::getKovBase() + "login";
    request.tag = "kov login";
    request.headers.push_back(bearer(module().token));
    request.callback = [callback](const pf::HttpResponse& response) {
        if (response.succeed && response.responseCode == 401) {
            // The server no longer knows the device: the next run registers again.
            if (module().fileWritable) pf::FileUtils::getInstance()->removeFile(tokenPath());
            callback(nullptr);
            return;
        }
        Json::Value answer;
        if (!jsonAnswer(response, answer)) {
            callback(nullptr);
            return;
        }
        // Before the callback, so that reports about the ad already carry a token renewed by this
        // answer.
        keepToken(answer);
        KovAd* ad = answer.isMember("ad") && !answer["ad"].isNull() ? create(answer["ad"]) : nullptr;
        callback(ad);
    };
    pf::HttpClient::getInstance()->send(std::move(request));
}

void KovAd::show() {
    // The ad from login is autoreleased and the picture may arrive much later; the captured
    // reference keeps the ad alive until then.
    pf::RefPtr<KovAd> self(this);
    UrlImageLoader::getInstance()->loadUrl(img, [self](bool ok, const std::string& path) {
        if (!ok) return;
        self->imagePath = path;
        KovAdDialog::show(self.get());
    });
}

void KovAd::sendFeedback(int id, AdEvent event) {
    Json::Value body(Json::objectValue);
    body["id"] = id;
    body["evt"] = eventName(event);
    pf::HttpRequest request;
    request.type = pf::HttpRequest::Type::Post;
    request.url = ServerUrls::getKovBase() + "stats";
    request.tag = "kov stats";
    NetworkUtils::setJsonBody(request, body);
    request.headers.push_back(bearer(module().token));
    request.callback = [](const pf::HttpResponse& response) {
        Json::Value answer;
        if (!jsonAnswer(response, answer)) return;
        keepToken(answer);
    };
    pf::HttpClient::getInstance()->send(std::move(request));
}
