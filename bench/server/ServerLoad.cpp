// server_load: N simulated devices against lumo-server over loopback, for SQLite and for
// PostgreSQL (a throwaway cluster, when the binaries are installed). Each device registers
// with the house-ad server, logs in, fetches the configuration, reports a show and a click,
// signs in by QQ, raises its progress, uploads an unlock and reads its cloud copy back: nine
// requests, each checked for its status and content. A few client threads share the
// devices. Prints requests per second, p50 and p99 latency and the number of lost or wrong
// answers (which must be 0; the exit status is 1 otherwise).
//
//   server_load [--devices N (1..5000, default 300)] [--threads T (1..32, default 4)]
//               [--seconds S (time bound, default 60)] [--sqlite-only]

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/HmacQQTokenVerifier.h"
#include "server/HouseAds.h"
#include "server/JsonBody.h"
#include "tests/harness/PostgresCluster.h"
#include "tests/harness/ServerProcess.h"

using namespace lumo::server;
using Clock = std::chrono::steady_clock;

namespace {

// Measures how a server copes with many devices at once. main starts a server process for each
// store and passes it to load, whose threads take device indices from a shared atomic counter and
// run each device's requests in sequence over the thread's own HTTP client. Every thread collects
// latencies privately and merges them at its end, so the totals may be read only after the join.
// report prints the result, and main turns failed and unstarted devices into the exit status.
struct Figures {
    long requests = 0;
    // Counts devices, not requests: a device stops at its first bad answer, so it adds at most
    // one.
    long wrong = 0;
    double seconds = 0;
    std::vector<double> latencies;  // milliseconds
    int devicesDone = 0;
};

// A failed transfer or an unparsable body gives a null value, from which the callers read "", 0 or
// false instead of having to handle an error.
Json::Value parse(const httplib::Result& r) {
    JsonBody body;
    std::string error;
    return r && body.parse(r->body, error) ? body.root() : Json::Value();
}

// One device's nine requests; false at the first lost or wrong answer.
class Device {
public:
    Device(httplib::Client& client, int index, std::vector<double>& latencies)
        : client_(client), index_(index), latencies_(latencies) {}

    // Read by load after run returns; it stays below nine when the device stopped early.
    long requests = 0;

    bool run() {
        // The index keeps the devices of one run apart, and the time keeps apart runs started in
        // different seconds.
        std::string idfa = "load-" + std::to_string(index_) + "-" + std::to_string(std::time(nullptr));
        int64_t t = std::time(nullptr);
        Json::Value reg(Json::objectValue);
        reg["ch"] = "Load";
        reg["platform"] = 1;
        reg["model"] = "PC";
        reg["os"] = "Linux";
        reg["idfa"] = idfa;
        reg["pkg"] = "com.zuvozad.lumo";
        reg["version"] = "1.0";
        reg["build"] = "1";
        reg["t"] = static_cast<Json::Int64>(t);
        // Signs the same values that went into the body, with the platform as text, so a field
        // changed above must be changed here too.
        reg["sign"] = HouseAds::sign("1", "Load", idfa, "PC", "Linux", "com.zuvozad.lumo", t, "1.0",
                                     ServerProcess::kKovKey);
        Json::Value a = post("/kov/register", reg, {});
        std::string token = a["token"].asString();
        // A missing token reads as an empty string and fails this length test too.
        if (token.size() != 64) return false;
        httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
        if (!get("/kov/login", bearer)["ad"].isObject()) return false;
        if (get("/v2/configs?pkg=com.zuvozad.lumo&ch=Load&v=1.0", {})["adi"].asInt() != 2) return false;
        Json::Value stat(Json::objectValue);
        stat["id"] = 1;
        stat["evt"] = "show";
        if (!post("/kov/stats", stat, bearer)["ok"].asBool()) return false;
        stat["evt"] = "click";
        if (!post("/kov/stats", stat, bearer)["ok"].asBool()) return false;

        // Built on idfa, so each device signs in as a user of its own.
        std::string openId = "load_" + idfa;
        std::string nonce = "n" + std::to_string(index_) + "_" + std::to_string(t) + "_padding";
        Json::Value qq(Json::objectValue);
        qq["gameid"] = 2;
        qq["openid"] = openId;
        qq["token"] = HmacQQTokenVerifier::sign(ServerProcess::kQqKey, openId, t + 600, nonce);
        qq["name"] = "Load";
        qq["avatar"] = "";
        std::string session = post("/user/loginByQQ", qq, {})["user"]["sessionToken"].asString();
        if (session.size() != 64) return false;
        // The user calls below carry this session header; the bearer token served only the /kov
        // calls above.
        httplib::Headers s = {{"X-KOV-SESSION-TOKEN", session}};
        Json::Value progress(Json::objectValue);
        // The modulo spreads devices over different values: device 123 sends level 23 and senior
        // 4.
        progress["last_level"] = index_ % 100;
        progress["last_senior"] = index_ % 7;
        if (post("/lumo/states", progress, s)["state"]["last_level"].asInt() != index_ % 100) return false;
        Json::Value unlock(Json::objectValue);
        // Device 123 sets s_7, since 123 % 9 is 6. The upload's reply is only checked to be an
        // object; the value itself is proved by reading the same key back below.
        unlock["s_" + std::to_string(1 + index_ % 9)] = 1;
        if (!post("/user/states/2", unlock, s).isObject()) return false;
        Json::Value copy = get("/user/states/2", s);
        return copy["s_" + std::to_string(1 + index_ % 9)].asInt() == 1;
    }

private:
    // The clock covers only the send, as the body is written before it and the reply parsed after
    // it. Failed and timed-out requests are recorded as well, so they weigh on the percentiles.
    Json::Value timed(const std::function<httplib::Result()>& send) {
        auto start = Clock::now();
        httplib::Result r = send();
        latencies_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        ++requests;
        if (!r || r->status != 200) return Json::Value();
        return parse(r);
    }
    Json::Value get(const std::string& path, const httplib::Headers& h) {
        return timed([&] { return client_.Get(path.c_str(), h); });
    }
    Json::Value post(const std::string& path, const Json::Value& body, const httplib::Headers& h) {
        std::string text = JsonBody::write(body) + "\n";
        // Capturing by reference is sound because timed calls the lambda before it returns, while
        // text is still alive.
        return timed([&] { return client_.Post(path.c_str(), h, text, "application/json"); });
    }

    // Borrowed from the worker thread, like latencies_; both must outlive the device.
    httplib::Client& client_;
    int index_;
    std::vector<double>& latencies_;
};

// Threads pull work instead of getting fixed shares, so a slow device holds up only its own
// thread. The counter may run past devices: with 300 devices and 4 threads, 0 to 299 are run and
// 300 to 303 just end the loops.
Figures load(const ServerProcess& server, int devices, int threads, double seconds) {
    Figures f;
    std::atomic<int> next{0};
    std::atomic<long> requests{0}, wrong{0};
    std::atomic<int> done{0};
    std::mutex merge;
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    auto start = Clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            httplib::Client client(server.host(), server.port());
            // Successive devices of a thread reuse one connection, so connection set-up is not
            // paid on every request.
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_connection_timeout(5);
            client.set_read_timeout(10);
            // Kept per thread so that no lock is taken between requests; the mutex is needed only
            // for the merge.
            std::vector<double> mine;
            int i;
            // The deadline is tested before an index is taken and only between devices, so a
            // device already begun finishes even if it overruns.
            while (Clock::now() < deadline && (i = next++) < devices) {
                Device d(client, i, mine);
                if (!d.run()) ++wrong;
                requests += d.requests;
                ++done;
            }
            std::lock_guard<std::mutex> lock(merge);
            f.latencies.insert(f.latencies.end(), mine.begin(), mine.end());
        });
    for (std::thread& t : pool) t.join();
    // Taken after the join, so the time includes devices that ran past the deadline and the
    // request rate stays true.
    f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    f.requests = requests;
    f.wrong = wrong;
    f.devicesDone = done;
    return f;
}

// Sorts the caller's vector in place, so report's two calls work in either order. Ten samples at p
// 0.99 give index 9, the largest; the min matters for a p of 1, which would index past the end.
double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void report(const char* store, Figures& f, int devices) {
    std::printf(
        "%-9s %5d/%d devices  %6ld requests  %7.0f requests/s  p50 %6.2f ms  p99 %6.2f ms  lost or wrong "
        "%ld\n",
        store, f.devicesDone, devices, f.requests, f.requests / f.seconds, percentile(f.latencies, 0.50),
        percentile(f.latencies, 0.99), f.wrong);
}

}  // namespace

int main(int argc, char** argv) {
    int devices = 300, threads = 4;
    double seconds = 60;
    bool sqliteOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option lacking its value falls through to the usage message. Text that is no number
        // reads as 0 and is clamped to 1.
        if (a == "--devices" && i + 1 < argc)
            devices = std::clamp(std::atoi(argv[++i]), 1, 5000);
        else if (a == "--threads" && i + 1 < argc)
            threads = std::clamp(std::atoi(argv[++i]), 1, 32);
        else if (a == "--seconds" && i + 1 < argc)
            seconds = std::clamp(std::atof(argv[++i]), 1.0, 600.0);
        else if (a == "--sqlite-only")
            sqliteOnly = true;
        else {
            std::fprintf(stderr,
                         "usage: server_load [--devices N] [--threads T] [--seconds S] [--sqlite-only]\n");
            return 2;
        }
    }
    std::printf("%d devices x 9 requests, %d client threads, over 127.0.0.1\n", devices, threads);
    long wrong = 0;
    {
        // The block ends this server's lifetime before the PostgreSQL run begins.
        ServerProcess server;
        ServerProcess::Options options;
        options.quiet = true;
        if (!server.start(options)) {
            std::fprintf(stderr, "%s\n", server.error().c_str());
            return 1;
        }
        Figures f = load(server, devices, threads, seconds);
        report("sqlite", f, devices);
        // Devices the deadline kept from starting count as failures: of 300 devices, 290 done with
        // 2 wrong adds 2 + 10 = 12.
        wrong += f.wrong + (devices - f.devicesDone);
    }
    if (!sqliteOnly) {
        PostgresCluster cluster;
        std::string error;
        // Missing binaries only skip this half, leaving the exit status to the SQLite result,
        // whereas a cluster that fails to start ends the program with 1.
        if (!PostgresCluster::available()) {
            std::printf("postgres  skipped: PostgreSQL 15 is not installed\n");
        } else if (!cluster.start(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        } else {
            // Declared after the cluster, so it is destroyed first, while its database still
            // exists.
            ServerProcess server;
            ServerProcess::Options options;
            options.quiet = true;
            options.postgres = cluster.conninfo();
            if (!server.start(options)) {
                std::fprintf(stderr, "%s\n", server.error().c_str());
                return 1;
            }
            Figures f = load(server, devices, threads, seconds);
            report("postgres", f, devices);
            wrong += f.wrong + (devices - f.devicesDone);
        }
    }
    return wrong == 0 ? 0 : 1;
}
