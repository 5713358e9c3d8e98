#pragma once
// LumoServer: the one HTTP process of the maker's servers, on cpp-httplib. It answers
//
//   the API          GET v2/configs, POST user/loginByQQ, POST|GET lumo/states,
//                    POST|GET user/states/2
//   the web host     POST api/finishTime
//   the house ads    POST kov/register, GET kov/login, POST kov/stats
//   static pictures  GET wp/..., ads/..., avatars/... from the static folder
//   health           GET health
//
// under one base URL. Every API and web request that carries X-KOV-SESSION-TOKEN must carry a
// live session (403 otherwise; user/loginByQQ ignores the header); lumo/states and
// user/states/2 need one. Bodies over 64 KiB answer 413, unknown paths 404; slow clients
// meet the read and write time-outs. One log line per request: method, path, status,
// latency; never a header, a query or a body.
//
// The store and the verifier are borrowed and must outlive the server. bind() picks the
// port, run() serves on the calling thread until stop() (from any thread, a signal handler's
// thread included).

#include <memory>
#include <string>

#include "server/Store.h"

namespace httplib {
class Server;
}

namespace lumo::server {

class Accounts;
class ConfigFile;
class HouseAds;
class QQTokenVerifier;

class LumoServer {
public:
    struct Settings {
        std::string host = "127.0.0.1";
        int port = 0;                // 0: a free port
        std::string publicUrl;       // "" = http://HOST:PORT/
        std::string staticDir;       // pictures: wp/, ads/, avatars/
        std::string configsPath;     // the configuration file
        std::string kovKey;          // house-ad signing key
        int64_t replayWindow = 600;  // seconds
        int64_t sessionLifetime = 30 * 86400;
        size_t maxBody = 64 * 1024;
        int readTimeout = 5;   // seconds
        int writeTimeout = 5;  // seconds
        int threads = 16;
        bool log = true;
    };

    LumoServer(Store& store, QQTokenVerifier& verifier, Settings settings);
    ~LumoServer();
    LumoServer(const LumoServer&) = delete;
    LumoServer& operator=(const LumoServer&) = delete;

    // Binds the listening socket; the port, or -1 when it cannot be bound.
    int bind();
    // Serves until stop(). False when it could not serve.
    bool run();
    void stop();
    // "http://HOST:PORT/" once bound.
    const std::string& publicUrl() const { return settings_.publicUrl; }

private:
    void routes();

    Store& store_;
    QQTokenVerifier& verifier_;
    Settings settings_;
    std::unique_ptr<httplib::Server> http_;
    int listenSocket_ = -1;  // the listening socket, once bound
    std::unique_ptr<ConfigFile> configs_;
    std::unique_ptr<HouseAds> houseAds_;
    std::unique_ptr<Accounts> accounts_;
};

}  // namespace lumo::server
