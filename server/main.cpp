// lumo-server: starts the store, writes the house ads into it and serves until SIGTERM or
// SIGINT. The first line on stdout is "listening on HOST:PORT" (tests and scripts read it);
// the request log and every message go to stderr.

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>

#include "server/AdsFile.h"
#include "server/HmacQQTokenVerifier.h"
#include "server/LumoServer.h"
#include "server/PostgresStore.h"
#include "server/ServerOptions.h"
#include "server/SqliteStore.h"

using namespace lumo::server;

int main(int argc, char** argv) {
    ServerOptions options;
    std::string error;
    if (!options.parse(std::vector<std::string>(argv, argv + argc), error)) {
        std::fprintf(stderr, "lumo-server: %s\n%s", error.c_str(), ServerOptions::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", ServerOptions::usage().c_str());
        return 0;
    }

    // The signals are taken by a thread of their own (sigwait), so that stopping the server
    // runs as ordinary code.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<Store> store;
    if (!options.postgres.empty())
        store = std::make_unique<PostgresStore>(options.postgres);
    else
        store = std::make_unique<SqliteStore>(options.database.empty() ? ServerOptions::defaultDatabase()
                                                                       : options.database);
    if (!store->open(error)) {
        std::fprintf(stderr, "lumo-server: %s\n", error.c_str());
        return 1;
    }
    std::string adsPath = options.ads.empty() ? std::string(LUMO_SERVER_DATA_DIR) + "/ads.json" : options.ads;
    std::vector<AdRecord> ads;
    if (!AdsFile::read(adsPath, ads, error)) {
        std::fprintf(stderr, "lumo-server: %s\n", error.c_str());
        return 1;
    }
    for (const AdRecord& ad : ads) {
        if (store->putAd(ad) != StoreStatus::kOk) {
            std::fprintf(stderr, "lumo-server: cannot store the house ads\n");
            return 1;
        }
    }
    store->purgeExpired(static_cast<int64_t>(std::time(nullptr)));

    HmacQQTokenVerifier verifier(options.qqKey);
    LumoServer::Settings settings;
    settings.host = options.host;
    settings.port = options.port;
    settings.publicUrl = options.publicUrl;
    settings.staticDir = options.staticDir.empty() ? LUMO_SERVER_STATIC_DIR : options.staticDir;
    settings.configsPath =
        options.configs.empty() ? std::string(LUMO_SERVER_DATA_DIR) + "/configs.json" : options.configs;
    settings.kovKey = options.kovKey;
    settings.threads = options.threads;
    settings.readTimeout = options.timeout;
    settings.writeTimeout = options.timeout;
    settings.log = !options.quiet;
    LumoServer server(*store, verifier, settings);
    int port = server.bind();
    if (port < 0) {
        std::fprintf(stderr, "lumo-server: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    std::printf("listening on %s:%d\n", options.host.c_str(), port);
    std::fflush(stdout);
    std::fprintf(stderr, "lumo-server: %s store, public URL %s\n", store->kind(), server.publicUrl().c_str());

    std::atomic<bool> served{false}, done{false};
    std::thread stopper([&server, stopSignals, &store, &done] {
        // Expired sessions and nonces are forgotten every ten minutes while waiting.
        timespec wait{600, 0};
        while (!done) {
            int signal = sigtimedwait(&stopSignals, nullptr, &wait);
            if (signal == SIGTERM || signal == SIGINT) break;
            if (signal < 0 && errno == EAGAIN) store->purgeExpired(static_cast<int64_t>(std::time(nullptr)));
        }
        // A stop that comes before the server runs is repeated until it takes.
        while (!done) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    served = server.run();
    done = true;
    // run() may have ended by itself: wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::fprintf(stderr, "lumo-server: stopped\n");
    return served ? 0 : 1;
}
