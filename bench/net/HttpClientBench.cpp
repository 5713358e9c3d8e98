// HttpClient against a local cpp-httplib server on loopback, small JSON bodies:
//   BM_Sequential    one request at a time (requests/s: items_per_second)
//   BM_InFlight/8    8 requests kept in flight
//   game_us_per_response   the game thread's cost per delivered response: the queue drain
//                          and the callback, measured around Scheduler::runFunctionsFromOtherThreads
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/core/Director.h"
#include "platform/core/Scheduler.h"
#include "platform/net/HttpClient.h"
#include "tests/harness/LocalHttpServer.h"
#include "tests/harness/TestHarness.h"

namespace {

const char* kJson = "{\"code\":0,\"data\":{\"coins\":120,\"skins\":[1,2,3],\"fish\":[0,4]}}";

// Runs the game thread's queue until `done` responses arrived; adds the time spent in the
// drain (callbacks included) to gameSeconds.
void drainUntil(const int& delivered, int done, double& gameSeconds) {
    pf::Scheduler* scheduler = pf::Director::getInstance()->getScheduler();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (delivered < done && std::chrono::steady_clock::now() < deadline) {
        auto t0 = std::chrono::steady_clock::now();
        scheduler->runFunctionsFromOtherThreads();
        gameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (delivered < done) std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
}

void runRequests(benchmark::State& state, int inFlight) {
    pftest::TestHarness harness;
    pftest::LocalHttpServer server;
    server.server().Get("/user/states/2", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kJson, "application/json");
    });
    if (!server.start()) {
        state.SkipWithError("server did not start");
        return;
    }
    const std::string url = server.url("/user/states/2");
    int sent = 0, delivered = 0, failed = 0;
    std::size_t bytes = 0;
    double gameSeconds = 0;
    auto sendOne = [&] {
        pf::HttpRequest request;
        request.url = url;
        request.headers = {"Accept-Encoding:gzip", "x-platform:android"};
        request.callback = [&](const pf::HttpResponse& r) {
            ++delivered;
            bytes += r.data.size();
            if (!r.succeed) ++failed;
        };
        pf::HttpClient::getInstance()->send(std::move(request));
        ++sent;
    };
    for (auto _ : state) {
        for (int i = 0; i < inFlight; ++i) sendOne();
        drainUntil(delivered, sent, gameSeconds);
    }
    pf::HttpClient::destroyInstance();
    state.SetItemsProcessed(delivered);
    state.counters["failed"] = failed;
    state.counters["game_us_per_response"] = delivered ? gameSeconds * 1e6 / delivered : 0;
    state.counters["body_bytes"] = delivered ? static_cast<double>(bytes) / delivered : 0;
}

void BM_Sequential(benchmark::State& state) {
    runRequests(state, 1);
}
void BM_InFlight(benchmark::State& state) {
    runRequests(state, static_cast<int>(state.range(0)));
}

BENCHMARK(BM_Sequential)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InFlight)->Arg(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
