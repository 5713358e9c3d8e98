/*
 * Runs the HTTP front: it sets up the socket, maps paths to calls of the account, house-ad and
 * configuration objects, and writes the Reply it gets as JSON. bind() must come before run(),
 * because it finds the real port, completes the public URL, creates the objects that need this URL
 * and then registers the routes. Worker threads share those objects through the captured this
 * pointer, while the start time for the log is kept per thread. The states, finish-time and
 * configuration routes first go through sessionOf, which yields a user id or answers the error
 * itself.
 */
#include "server/LumoServer.h"

#include <httplib.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "server/Accounts.h"
#include "server/ConfigFile.h"
#include "server/HouseAds.h"
#include "server/JsonBody.h"
#include "server/QQTokenVerifier.h"

namespace lumo::server {

namespace {

constexpr const char* kSessionHeader = "X-KOV-SESSION-TOKEN";

int64_t unixNow() {
    return static_cast<int64_t>(std::time(nullptr));
}

// When the request on this thread began, for the log line.
thread_local std::chrono::steady_clock::time_point requestStart;

void send(httplib::Response& res, const Reply& reply) {
    res.status = reply.status;
    res.set_content(JsonBody::write(reply.body) + "\n", "application/json");
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Opens nothing yet: the socket and the three service objects come with bind().
LumoServer::LumoServer(Store& store, QQTokenVerifier& verifier, Settings settings)
    : store_(store),
      verifier_(verifier),
      settings_(std::move(settings)),
      http_(std::make_unique<httplib::Server>()) {}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
LumoServer::~LumoServer() = default;

int LumoServer::bind() {
    int threads = settings_.threads;
    // httplib takes ownership of the pool and deletes it when serving ends. The thread count is
    // captured by value because this runs later, once listening starts.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_payload_max_length(settings_.maxBody);
    http_->set_read_timeout(settings_.readTimeout, 0);
    http_->set_write_timeout(settings_.writeTimeout, 0);
    http_->set_tcp_nodelay(true);
    // A kept-alive connection holds one worker thread even while it is idle, so the wait for its
    // next request is kept to 5 seconds.
    http_->set_keep_alive_timeout(5);
    http_->set_keep_alive_max_count(1000);
    // The library listens with a queue of 5: a burst of connections arriving while the accept
    // thread is busy would lose its SYNs to the kernel and wait a second for each resend. The
    // listening socket is noted here and listened on again with the system's longest queue.
    http_->set_socket_options([this](socket_t sock) {
        // Setting a callback replaces the library's own, so its default options have to be applied
        // by hand.
        httplib::default_socket_options(sock);
        listenSocket_ = sock;
    });
    // Both ways end in one number: the port chosen by the system, the port asked for, or -1 when
    // binding fails.
    int port = settings_.port == 0
                   ? http_->bind_to_any_port(settings_.host)
                   : (http_->bind_to_port(settings_.host, settings_.port) ? settings_.port : -1);
    if (port <= 0) return -1;
    // Listening again on a listening socket only changes the length of its queue.
    if (listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
    settings_.port = port;
    if (settings_.publicUrl.empty())
        settings_.publicUrl = "http://" + settings_.host + ":" + std::to_string(port) + "/";
    // HouseAds expects the ending slash, and the avatar path below is appended without one.
    if (settings_.publicUrl.back() != '/') settings_.publicUrl += '/';

    configs_ = std::make_unique<ConfigFile>(settings_.configsPath);
    houseAds_ = std::make_unique<HouseAds>(
        store_, HouseAds::Settings{settings_.kovKey, settings_.replayWindow, settings_.publicUrl});
    accounts_ = std::make_unique<Accounts>(
        store_, verifier_,
        Accounts::Settings{settings_.sessionLifetime, settings_.publicUrl + "avatars/default.png"});
    // Last, so that the objects the handlers reach through this exist before a request can come
    // in.
    routes();
    return port;
}

void LumoServer::routes() {
    httplib::Server& http = *http_;
    bool log = settings_.log;
    // Unhandled lets the request go on to the mounts and routes. The logger later runs on the same
    // worker thread, so it reads the start time of its own request.
    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_logger([log](const httplib::Request& req, const httplib::Response& res) {
        if (!log) return;
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart)
                        .count();
        std::fprintf(stderr, "%s %s %d %.1fms\n", req.method.c_str(), req.path.c_str(), res.status, ms);
    });
    // Errors httplib answers by itself (404, 413, 400 ...) get a JSON body like ours.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib calls this for handlers' own error replies too. Without the test, a 403 with "a
        // session is needed" would be overwritten by "bad request".
        if (!res.body.empty()) return;
        const char* reason = res.status == 404   ? "not found"
                             : res.status == 413 ? "the body is too large"
                                                 : "bad request";
        send(res, Reply::error(res.status, reason));
    });
    // The client learns nothing of the exception but the status.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        send(res, Reply::error(500, "internal error"));
    });

    for (const char* folder : {"wp", "ads", "avatars"}) {
        std::string dir = settings_.staticDir + "/" + folder;
        // Checked once, at bind(): a folder created later is not served until the next start.
        if (!settings_.staticDir.empty() && isFolder(dir))
            http.set_mount_point(std::string("/") + folder + "/", dir);
    }

    // The session a request carries: 0 for none, -1 when it answered an error.
    auto sessionOf = [this](const httplib::Request& req, httplib::Response& res, bool required) -> int64_t {
        // With no header, a required session answers 403 and gives -1, an optional one gives 0. On
        // -1 the response is already written, so callers must return without sending again. They
        // test user > 0 where a session is required and user >= 0 where it is optional.
        if (!req.has_header(kSessionHeader)) {
            if (required) send(res, Reply::error(403, "a session is needed"));
            return required ? -1 : 0;
        }
        int64_t userId = 0;
        Reply who = accounts_->session(req.get_header_value(kSessionHeader), unixNow(), userId);
        if (who.status != 200) {
            send(res, who);
            return -1;
        }
        return userId;
    };

    http.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
        Json::Value answer(Json::objectValue);
        answer["store"] = store_.kind();
        answer["schema"] = store_.schemaVersion();
        send(res, Reply::ok(answer));
    });
    // sessionOf is a local of routes(), so the handlers that use it hold a copy.
    http.Get("/v2/configs", [this, sessionOf](const httplib::Request& req, httplib::Response& res) {
        // The user id is not used, but a header with a dead session still stops the request here.
        if (sessionOf(req, res, false) < 0) return;
        std::string channel = req.get_param_value("ch");
        if (channel.size() > 64) return send(res, Reply::error(400, "\"ch\" is too long"));
        send(res, Reply::ok(configs_->forChannel(channel)));
    });
    http.Post("/user/loginByQQ", [this](const httplib::Request& req, httplib::Response& res) {
        send(res, accounts_->loginByQQ(req.body, unixNow()));
    });
    http.Post("/lumo/states", [this, sessionOf](const httplib::Request& req, httplib::Response& res) {
        int64_t user = sessionOf(req, res, true);
        if (user > 0) send(res, accounts_->postProgress(user, req.body));
    });
    http.Get("/lumo/states", [this, sessionOf](const httplib::Request& req, httplib::Response& res) {
        int64_t user = sessionOf(req, res, true);
        if (user > 0) send(res, accounts_->getProgress(user));
    });
    http.Post("/user/states/2", [this, sessionOf](const httplib::Request& req, httplib::Response& res) {
        int64_t user = sessionOf(req, res, true);
        if (user > 0) send(res, accounts_->postValues(user, req.body));
    });
    http.Get("/user/states/2", [this, sessionOf](const httplib::Request& req, httplib::Response& res) {
        int64_t user = sessionOf(req, res, true);
        if (user > 0) send(res, accounts_->getValues(user));
    });
    http.Post("/api/finishTime", [this, sessionOf](const httplib::Request& req, httplib::Response& res) {
        int64_t user = sessionOf(req, res, false);
        // User 0 stands for a player without a session and is passed on as such.
        if (user >= 0) send(res, accounts_->finishTime(user, req.body, unixNow()));
    });
    http.Post("/kov/register", [this](const httplib::Request& req, httplib::Response& res) {
        send(res, houseAds_->registerDevice(req.body, unixNow()));
    });
    http.Get("/kov/login", [this](const httplib::Request& req, httplib::Response& res) {
        // A missing header arrives as an empty string, which login has to turn down itself.
        send(res, houseAds_->login(req.get_header_value("Authorization")));
    });
    http.Post("/kov/stats", [this](const httplib::Request& req, httplib::Response& res) {
        send(res, houseAds_->stats(req.get_header_value("Authorization"), req.body));
    });
}

// Blocks the calling thread; it needs the socket that bind() prepared.
bool LumoServer::run() {
    return http_->listen_after_bind();
}

void LumoServer::stop() {
    http_->stop();
}

}  // namespace lumo::server
