// HttpClient against local peers: a cpp-httplib server for well-formed exchanges and a raw
// socket server for the faults (refused, silent, cut, garbage, dribbling, oversized).
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/LocalHttpServer.h"
#include "tests/harness/RawHttpServer.h"
#include "tests/harness/TestHarness.h"
#include "tests/platform/net/NetWait.h"

using pf::HttpClient;
using pf::HttpRequest;
using pf::HttpResponse;
using pftest::LocalHttpServer;
using pftest::RawHttpServer;
using pftest::stepFor;
using pftest::stepUntil;

namespace {

// Checks what a shared HTTP client sends and how it reports success, failure and its own
// destruction. A typical test starts a local server, builds a request and passes it to the
// fixture's exchange, which steps the harness until the callback has stored the response in the
// fixture's vectors. The expectations then read those vectors, and for wire-level checks the
// requests the raw server recorded. Peer faults share one parameterized test, with a flag that
// tells whether an oversized body went out completely. The client is a single instance, so its
// time-outs and cap must be set before the request that relies on them.
std::string gzipOf(const std::string& text) {
    z_stream z{};
    // 15 is the largest deflate window; adding 16 makes zlib write a gzip header and trailer
    // instead of its own wrapper, which is what "Content-Encoding: gzip" announces.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // The buffer is at least as large as the worst case for this input, so the single deflate call
    // with Z_FINISH below can complete the stream without a loop.
    std::string out(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer to the bytes written. Callers use size() as the Content-Length, so leftover
    // padding would be announced and sent as body.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The header lines of a request head, without the request line.
std::vector<std::string> headerLines(const std::string& head) {
    std::vector<std::string> lines;
    // Starts at the line break that ends the request line. In "GET / HTTP/1.1\r\nA:b\r\n\r\n" at
    // is 14 and next is 19, giving "A:b"; the following search finds 21, which is at + 2, an empty
    // line, so the head ends there and any body is left out.
    size_t at = head.find("\r\n");
    while (at != std::string::npos) {
        size_t next = head.find("\r\n", at + 2);
        if (next == std::string::npos || next == at + 2) break;
        lines.push_back(head.substr(at + 2, next - at - 2));
        at = next;
    }
    return lines;
}

bool hasHeader(const std::string& head, const std::string& name) {
    for (const auto& line : headerLines(head)) {
        // The size test must come first, as it keeps the index in range. The colon must follow the
        // name directly, so "Content-Type" does not match a longer name that starts with it.
        // Letter case is ignored, as header names are case-insensitive.
        if (line.size() > name.size() && line[name.size()] == ':' &&
            std::equal(name.begin(), name.end(), line.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return true;
    }
    return false;
}

// One harness per test, and a client destroyed before and after it.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { HttpClient::destroyInstance(); }
    // Runs while the fixture's members still exist. The callbacks hold a pointer to the fixture,
    // so the client has to go before the vectors they write to.
    void TearDown() override { HttpClient::destroyInstance(); }

    // Sends request; its responses are collected in order, with the thread they arrived on.
    void send(HttpRequest request) {
        // Replaces any callback the caller had set. It captures this, so it may run only while the
        // fixture is alive.
        request.callback = [this](const HttpResponse& r) {
            responses.push_back(r);
            threads.push_back(std::this_thread::get_id());
        };
        HttpClient::getInstance()->send(std::move(request));
    }
    HttpResponse get(const std::string& url, std::vector<std::string> headers = {}) {
        HttpRequest request;
        request.url = url;
        request.headers = std::move(headers);
        return exchange(std::move(request));
    }
    // Sends and waits for the one response (a default response when none came in time).
    HttpResponse exchange(HttpRequest request, double seconds = 10.0) {
        // Remembers the count so that exchange also works after earlier responses in the same
        // test. It assumes nothing else is in flight: a late answer to an earlier request would be
        // taken for this one's.
        size_t before = responses.size();
        send(std::move(request));
        if (!stepUntil(
                harness, [&] { return responses.size() > before; }, seconds))
            return HttpResponse();
        return responses.back();
    }

    pftest::TestHarness harness;
    std::vector<HttpResponse> responses;
    // Grows together with responses in send's callback, so entry i is the thread that delivered
    // response i, as long as a test does not clear just one of the two.
    std::vector<std::thread::id> threads;
};

TEST_F(HttpClientTest, GetDeliversTheBodyOnceOnTheGameThread) {
    LocalHttpServer server;
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"hello\":1}", "application/json");
    });
    ASSERT_TRUE(server.start());

    HttpRequest request;
    request.url = server.url("/hello");
    request.tag = "greeting";
    // Passes a copy, so request.url is still intact for the comparison with r.url below.
    HttpResponse r = exchange(request);
    EXPECT_TRUE(r.succeed) << r.error;
    EXPECT_EQ(200, r.responseCode);
    EXPECT_EQ("{\"hello\":1}", r.data);
    EXPECT_EQ("greeting", r.tag);
    EXPECT_EQ(request.url, r.url);
    EXPECT_TRUE(r.error.empty());
    // Steps on for a moment after the first response, so that a second callback for the same
    // request would have time to arrive and break the count.
    stepFor(harness, 0.1);
    ASSERT_EQ(1u, responses.size());
    EXPECT_EQ(std::this_thread::get_id(), threads[0]);
}

TEST_F(HttpClientTest, AnyStatusIsACompletedExchangeWithItsBody) {
    LocalHttpServer server;
    server.server().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("body " + std::string(req.matches[1]), "text/plain");
    });
    ASSERT_TRUE(server.start());
    // succeed means that the exchange completed, not that the status was a good one: /status/404
    // must give succeed true, code 404 and the data "body 404".
    for (int status : {201, 403, 404, 500}) {
        HttpResponse r = get(server.url("/status/" + std::to_string(status)));
        EXPECT_TRUE(r.succeed) << status << " " << r.error;
        EXPECT_EQ(status, r.responseCode);
        EXPECT_EQ("body " + std::to_string(status), r.data);
    }
}

TEST_F(HttpClientTest, ManyRequestsInFlightEachCompleteOnce) {
    LocalHttpServer server;
    server.server().Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // The delay keeps requests overlapping, so answers can come back in a different order than
        // they were sent.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        res.set_content(req.matches[1], "text/plain");
    });
    ASSERT_TRUE(server.start());
    const int count = 24;
    for (int i = 0; i < count; ++i) {
        HttpRequest request;
        request.url = server.url("/n/" + std::to_string(i));
        request.tag = std::to_string(i);
        send(request);
    }
    ASSERT_TRUE(stepUntil(harness, [&] { return responses.size() >= count; }));
    stepFor(harness, 0.1);
    ASSERT_EQ(static_cast<size_t>(count), responses.size());
    std::vector<std::string> tags;
    for (const auto& r : responses) {
        EXPECT_TRUE(r.succeed) << r.error;
        // The server echoes the number in the path and the tag holds the same number, so a
        // response paired with another request's tag shows up here.
        EXPECT_EQ(r.tag, r.data);
        tags.push_back(r.tag);
    }
    // Sorting puts equal tags side by side for adjacent_find. With 24 responses, tags taken from
    // the 24 sent and no repeats, each request was answered exactly once.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags.end(), std::adjacent_find(tags.begin(), tags.end()));
}

// Connections that reach the server before it accepts (its accepting thread is late on a busy
// machine) wait in the listening socket's queue and are served as soon as it accepts. Were the
// queue shorter than the burst, the connections it dropped would be sent again by the client's
// kernel only a second later.
TEST_F(HttpClientTest, ABurstThatArrivesBeforeTheServerAcceptsIsServedAtOnce) {
    const int rounds = 4;
    const size_t inFlight = 8;
    const auto lateBy = std::chrono::milliseconds(200);
    double waited = 0;  // from each round's start of serving to its last response
    for (int round = 0; round < rounds; ++round) {
        LocalHttpServer server;
        server.server().Get("/n", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("n", "text/plain");
        });
        // Only binds: the URL is valid and connections can queue, but nothing is served until
        // start() below.
        ASSERT_TRUE(server.bind());
        // The wait below counts the responses of this round alone; those left from the round
        // before would satisfy it at once.
        responses.clear();
        for (size_t i = 0; i < inFlight; ++i) {
            HttpRequest request;
            request.url = server.url("/n");
            send(request);
        }
        std::this_thread::sleep_for(lateBy);  // the client connects meanwhile
        // The clock starts after the deliberate 200 ms delay, so waited holds just the time the
        // server and client need once serving begins.
        auto served = std::chrono::steady_clock::now();
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(stepUntil(harness, [&] { return responses.size() >= inFlight; })) << "round " << round;
        // Summed over the rounds and judged once at the end: the limit of 1.6 s is half of what
        // four rounds of resent connections would cost, which leaves room for a single slow round
        // on a busy machine.
        waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - served).count();
        for (const auto& r : responses) EXPECT_TRUE(r.succeed) << r.error;
        HttpClient::destroyInstance();  // the next round connects afresh
    }
    // A dropped connection costs each round about 0.8 s (3.2 s in all); served from the queue,
    // a round takes milliseconds.
    EXPECT_LT(waited, 1.6);
}

TEST_F(HttpClientTest, GzipBodyArrivesDecoded) {
    // The long run of spaces makes the compressed body much shorter than the text, so data passed
    // on undecoded, or cut to the announced length, could not equal json.
    const std::string json = "{\"configs\":[" + std::string(2000, ' ') + "1,2,3]}";
    RawHttpServer raw([&](RawHttpServer::Exchange& ex) {
        std::string body = gzipOf(json);
        // Content-Length counts the bytes on the wire, so it is the size of the gzip data and not
        // of the JSON.
        ex.send(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n"
            "Content-Length: " +
            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    });
    ASSERT_TRUE(raw.start());
    HttpResponse r = get(raw.url("/configs"), {"Accept-Encoding:gzip"});
    EXPECT_TRUE(r.succeed) << r.error;
    EXPECT_EQ(json, r.data);
    ASSERT_EQ(1u, raw.requests().size());
}

TEST_F(HttpClientTest, HeadersGoOnTheWireAsGivenInOrder) {
    RawHttpServer raw([](RawHttpServer::Exchange& ex) {
        ex.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    });
    ASSERT_TRUE(raw.start());
    // "x-channel:" has an empty value on purpose. libcurl takes a bare "name:" as an order to
    // leave that header out, so the client has to pass it in another form for the line to appear
    // as given.
    const std::vector<std::string> headers = {"X-KOV-SESSION-TOKEN:t0ken", "Accept-Encoding:gzip",
                                              "x-channel:", "x-version:1.2.3", "x-platform:android"};
    HttpResponse r = get(raw.url("/v2/configs"), headers);
    EXPECT_TRUE(r.succeed) << r.error;
    ASSERT_EQ(1u, raw.requests().size());
    const std::string head = raw.requests()[0];
    EXPECT_EQ(0u, head.find("GET /v2/configs HTTP/1.1\r\n")) << head;
    std::vector<std::string> sent = headerLines(head);
    // The caller's lines appear verbatim, in order; curl's own (Host, Accept) may sit between.
    auto from = sent.begin();
    for (const auto& h : headers) {
        // Each search begins just after the previous match, which enforces the order while
        // allowing other lines in between. The assertion must come before it + 1, since advancing
        // past the end would be undefined.
        auto it = std::find(from, sent.end(), h);
        ASSERT_NE(sent.end(), it) << "missing or out of order: " << h << "\n" << head;
        from = it + 1;
    }
    // Exactly one such line: the caller's own, with no second one added by curl for its decoding.
    EXPECT_EQ(1, std::count_if(sent.begin(), sent.end(),
                               [](const std::string& l) { return l.rfind("Accept-Encoding", 0) == 0; }))
        << head;
}

// An empty POST says that no body follows ("Content-Length: 0"; a server may otherwise wait
// for one) and carries no content type.
TEST_F(HttpClientTest, EmptyPostSendsNoBodyAndNoContentType) {
    RawHttpServer raw([](RawHttpServer::Exchange& ex) {
        ex.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    });
    ASSERT_TRUE(raw.start());
    HttpRequest request;
    request.type = HttpRequest::Type::Post;
    request.url = raw.url("/lumo/states");
    request.headers = {"x-platform:android"};
    HttpResponse r = exchange(request);
    EXPECT_TRUE(r.succeed) << r.error;
    ASSERT_EQ(1u, raw.requests().size());
    const std::string head = raw.requests()[0];
    EXPECT_EQ(0u, head.find("POST /lumo/states HTTP/1.1\r\n")) << head;
    // These are headers curl can add to a POST by itself: a form content type, chunked encoding
    // when the length is unknown, and "Expect: 100-continue".
    for (const char* name : {"Content-Type", "Transfer-Encoding", "Expect"})
        EXPECT_FALSE(hasHeader(head, name)) << name << "\n" << head;
    std::vector<std::string> sent = headerLines(head);
    EXPECT_EQ(1, std::count_if(sent.begin(), sent.end(),
                               [](const std::string& l) { return l.rfind("Content-Length", 0) == 0; }));
    EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), "Content-Length: 0")) << head;
    // The blank line is the last thing received: its position plus its four characters equals the
    // whole length.
    EXPECT_EQ(head.size(), head.find("\r\n\r\n") + 4) << "no body";
}

// cpp-httplib reads a POST without a length until its read time-out (5 s) and then answers
// 400: the empty POST must be answered well before that.
TEST_F(HttpClientTest, EmptyPostIsAnsweredByAnHttplibServer) {
    LocalHttpServer server;
    server.server().Post("/user/states/2", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("posted " + std::to_string(req.body.size()), "text/plain");
    });
    ASSERT_TRUE(server.start());
    HttpRequest request;
    request.type = HttpRequest::Type::Post;
    request.url = server.url("/user/states/2");
    // Waits 4 s, less than the server's 5 s read time-out, so an answer that came only because the
    // server gave up would be too late to count.
    HttpResponse r = exchange(request, 4.0);
    EXPECT_TRUE(r.succeed) << r.error;
    EXPECT_EQ(200, r.responseCode);
    EXPECT_EQ("posted 0", r.data);
}

TEST_F(HttpClientTest, PostBodyCarriesOnlyTheCallersContentHeaders) {
    RawHttpServer raw([](RawHttpServer::Exchange& ex) {
        ex.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    });
    ASSERT_TRUE(raw.start());
    // Eight bytes including the final line break, which has to reach the server unchanged and is
    // part of the Content-Length given below.
    const std::string body = "{\"a\":1}\n";
    // With the caller's content headers, and without any (then no form content type is added).
    struct Case {
        std::vector<std::string> headers;
        bool contentType;
    } cases[] = {
        {{"Content-Type:application/json", "Content-Length:" + std::to_string(body.size())}, true},
        {{}, false},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        request.type = HttpRequest::Type::Post;
        request.url = raw.url("/user/loginByQQ");
        request.headers = c.headers;
        request.body = body;
        // Long enough that curl would otherwise ask for 100-continue.
        if (!c.contentType) request.body = std::string(5000, 'x');
        HttpResponse r = exchange(request);
        EXPECT_TRUE(r.succeed) << r.error;
    }
    // A recorded request is the head followed by its body. exchange finishes one case before the
    // next starts, so index 0 is the case with content headers and index 1 the one without.
    auto requests = raw.requests();
    ASSERT_EQ(2u, requests.size());
    std::vector<std::string> sent = headerLines(requests[0]);
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), "Content-Type:application/json")) << requests[0];
    EXPECT_EQ(1, std::count_if(sent.begin(), sent.end(),
                               [](const std::string& l) { return l.rfind("Content-Type", 0) == 0; }));
    EXPECT_EQ(body, requests[0].substr(requests[0].find("\r\n\r\n") + 4));
    EXPECT_FALSE(hasHeader(requests[1], "Content-Type")) << requests[1];
    EXPECT_FALSE(hasHeader(requests[1], "Expect")) << requests[1];
    EXPECT_EQ(std::string(5000, 'x'), requests[1].substr(requests[1].find("\r\n\r\n") + 4));
}

TEST_F(HttpClientTest, RequestsThatCannotGoOnTheWireAsGivenFailWithoutSending) {
    RawHttpServer raw([](RawHttpServer::Exchange& ex) {
        ex.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    });
    ASSERT_TRUE(raw.start());
    // Each case holds one thing that would make the request differ from what was asked. A line
    // break would turn one header into two, and "{}\n\n" has 4 bytes while its header claims 3.
    struct Case {
        const char* name;
        HttpRequest::Type type;
        std::vector<std::string> headers;
        std::string body;
    } cases[] = {
        {"line break in a value", HttpRequest::Type::Get, {"X-KOV-SESSION-TOKEN:abc\r\nX-Admin:1"}, ""},
        {"no colon", HttpRequest::Type::Get, {"x-platform android"}, ""},
        {"no name", HttpRequest::Type::Get, {":value"}, ""},
        {"length not the body's", HttpRequest::Type::Post, {"Content-Length:3"}, "{}\n\n"},
        {"length not a number", HttpRequest::Type::Post, {"Content-Length:x"}, "{}"},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        request.type = c.type;
        request.url = raw.url("/x");
        request.headers = c.headers;
        request.body = c.body;
        HttpResponse r = exchange(request);
        EXPECT_FALSE(r.succeed) << c.name;
        EXPECT_FALSE(r.error.empty()) << c.name;
        EXPECT_TRUE(r.data.empty()) << c.name;
    }
    // Zero connections shows that the requests were refused before the client contacted the
    // server, not after a failed send.
    EXPECT_EQ(0, raw.connections());
}

TEST_F(HttpClientTest, RedirectsAreFollowedUpToThree) {
    LocalHttpServer server;
    // The number in the path is the count of redirects still to come: /hop/3 leads to 2, 1 and 0,
    // three redirects, and arrives. /hop/4 needs a fourth and must fail with no data.
    server.server().Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        int left = std::stoi(req.matches[1]);
        if (left == 0) {
            res.set_content("arrived", "text/plain");
        } else {
            res.set_redirect("/hop/" + std::to_string(left - 1));
        }
    });
    ASSERT_TRUE(server.start());
    HttpResponse three = get(server.url("/hop/3"));
    EXPECT_TRUE(three.succeed) << three.error;
    EXPECT_EQ("arrived", three.data);
    HttpResponse four = get(server.url("/hop/4"));
    EXPECT_FALSE(four.succeed);
    EXPECT_TRUE(four.data.empty());
    EXPECT_FALSE(four.error.empty());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
    // libcurl can speak file, ftp and gopher as well, so the client itself has to restrict the
    // protocols. The last entry has no scheme at all and must also end in an error with a reason.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "not a url"}) {
        HttpResponse r = get(url);
        EXPECT_FALSE(r.succeed) << url;
        EXPECT_TRUE(r.data.empty()) << url;
        EXPECT_FALSE(r.error.empty()) << url;
    }
}

TEST_F(HttpClientTest, ARedirectToAnotherProtocolIsNotFollowed) {
    RawHttpServer raw([](RawHttpServer::Exchange& ex) {
        ex.send(
            "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\nConnection: "
            "close\r\n\r\n");
    });
    ASSERT_TRUE(raw.start());
    // The first URL is plain http, so checking the caller's URL is not enough; the limit on
    // protocols has to hold for redirect targets too.
    HttpResponse r = get(raw.url("/to-file"));
    EXPECT_FALSE(r.succeed);
    EXPECT_TRUE(r.data.empty());
}

// Set by the answers that send a body past the cap when all of it went out (the client did
// not hang up).
std::atomic<bool> gBodySentWhole{false};

// Sends `total` bytes of body in 64 KiB pieces after head; stops when the client hangs up.
bool sendBody(RawHttpServer::Exchange& ex, const std::string& head, std::size_t total) {
    if (!ex.send(head)) return false;
    const std::string piece(64 * 1024, 'z');
    // Counts whole pieces, so a total that is not a multiple of 64 KiB is exceeded. The caller
    // passes 64 MiB, exactly 1024 pieces, which matches the length it announces.
    for (std::size_t sent = 0; sent < total; sent += piece.size()) {
        if (!ex.send(piece)) return false;
    }
    return true;
}

// A fault of the peer: what the raw server answers, and the client's cap for it.
struct Fault {
    const char* name;
    std::function<void(RawHttpServer::Exchange&)> answer;
    // 4 MiB unless a case sets its own. The cases that keep this value send far less, so they fail
    // for their own fault and not because of the cap.
    std::size_t maxResponseBytes = 4u << 20;
};

class HttpClientFaultTest : public HttpClientTest, public ::testing::WithParamInterface<Fault> {};

// Every fault fails once (succeed false, no data, a reason), on the game thread, within the
// deadline set by the client's 1-second total time-out; a body past the cap is not read to
// its end (the client hangs up).
TEST_P(HttpClientFaultTest, FailsOnceWithAReason) {
    const Fault& fault = GetParam();
    // The flag is global and outlives a test, so a value left by an earlier fault has to be
    // cleared before this server can answer.
    gBodySentWhole = false;
    RawHttpServer raw(fault.answer);
    ASSERT_TRUE(raw.start());
    HttpClient::getInstance()->setTimeoutForConnect(1);
    HttpClient::getInstance()->setTimeoutForRead(1);
    HttpClient::getInstance()->setMaxResponseBytes(fault.maxResponseBytes);
    auto start = std::chrono::steady_clock::now();
    HttpResponse r = get(raw.url("/fault"));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r.succeed);
    EXPECT_TRUE(r.data.empty());
    EXPECT_FALSE(r.error.empty());
    // Generous against the 1-second limits, yet below the 10 s that exchange waits, so a request
    // that never finishes fails here as well.
    EXPECT_LT(took, 5.0);
    stepFor(harness, 0.1);
    ASSERT_EQ(1u, responses.size());
    EXPECT_EQ(std::this_thread::get_id(), threads[0]);
    // The answer may still be sending when the client has already failed, so the server is stopped
    // before the flag is read.
    raw.stop();
    EXPECT_FALSE(gBodySentWhole.load());
}

// The last argument turns each fault's name into the test's name, so names must be unique and
// consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Peers, HttpClientFaultTest,
    ::testing::Values(
        Fault{"Silent", [](RawHttpServer::Exchange& ex) { ex.pause(3); }},
        Fault{"CutBody",
              [](RawHttpServer::Exchange& ex) {
                  // Ten of the hundred announced bytes arrive. The part received must not be
                  // handed over as data.
                  ex.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
              }},
        Fault{"Garbage", [](RawHttpServer::Exchange& ex) { ex.send("\x01\x02garbage\xff\r\n\r\nmore"); }},
        Fault{"CutHead", [](RawHttpServer::Exchange& ex) { ex.send("HTTP/1.1 200 OK\r\nContent-Le"); }},
        Fault{"SlowLoris",
              [](RawHttpServer::Exchange& ex) {
                  if (!ex.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n")) return;
                  // One byte per second would take 100 s for the announced body. Data keeps
                  // trickling in, so it is the limit on the total time that has to end the
                  // exchange.
                  for (int i = 0; i < 100; ++i) {
                      if (!ex.send("x") || !ex.pause(1.0)) return;
                  }
              }},
        Fault{"AnnouncedPastTheCap",
              [](RawHttpServer::Exchange& ex) {
                  // The length line announces 67108864 bytes, 64 MiB, against a cap of 1 MiB, so
                  // the excess is already known from the head.
                  gBodySentWhole =
                      sendBody(ex, "HTTP/1.1 200 OK\r\nContent-Length: 67108864\r\n\r\n", 64u << 20);
              },
              1u << 20},
        Fault{"ChunkedPastTheCap",
              [](RawHttpServer::Exchange& ex) {
                  if (!ex.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")) return;
                  const std::string piece(64 * 1024, 'z');
                  char size[32];
                  // A chunk starts with its size in hexadecimal: 65536 bytes give "10000" and a
                  // line break.
                  std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                  // 1024 chunks of 64 KiB make 64 MiB with no length announced, so the client can
                  // notice the excess only by counting what it receives.
                  for (int i = 0; i < 1024; ++i) {
                      if (!ex.send(size + piece + "\r\n")) return;
                  }
                  gBodySentWhole = true;
              },
              1u << 20},
        Fault{"GzipPastTheCap",
              [](RawHttpServer::Exchange& ex) {
                  // 8 MiB of one repeated character shrink to a few kilobytes, far below the 1 MiB
                  // cap on the wire. The case fails only if the cap counts decoded bytes. The flag
                  // is not set here, because so small a body may well go out whole.
                  std::string body = gzipOf(std::string(8u << 20, '0'));
                  ex.send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body);
              },
              1u << 20}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, NoServerIsAFailedExchange) {
    // Started only to obtain a port number; the handler is never meant to run.
    RawHttpServer raw([](RawHttpServer::Exchange&) {});
    ASSERT_TRUE(raw.start());
    std::string url = raw.url("/gone");
    raw.stop();  // the port is free again: connections are refused
    HttpResponse r = get(url);
    EXPECT_FALSE(r.succeed);
    // No status line was ever received, so the code stays 0, unlike a 404 or 500, which is a
    // completed exchange.
    EXPECT_EQ(0, r.responseCode);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpClientTest, HttpsToAPlainPeerFails) {
    // Answers the client's TLS greeting with plain text, so the handshake cannot succeed and the
    // 200 must not be taken for a response.
    RawHttpServer raw([](RawHttpServer::Exchange& ex) { ex.send("HTTP/1.1 200 OK\r\n\r\n"); });
    ASSERT_TRUE(raw.start());
    HttpClient::getInstance()->setTimeoutForRead(2);
    HttpResponse r = get("https://127.0.0.1:" + std::to_string(raw.port()) + "/");
    EXPECT_FALSE(r.succeed);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpClientTest, DestroyingDropsInFlightRequestsWithoutCallingBack) {
    RawHttpServer raw([](RawHttpServer::Exchange& ex) { ex.pause(10); });
    ASSERT_TRUE(raw.start());
    for (int i = 0; i < 3; ++i) {
        HttpRequest request;
        request.url = raw.url("/slow");
        send(request);
    }
    // Waits until all three connections have reached the server; otherwise the client might be
    // destroyed before the requests were under way.
    ASSERT_TRUE(stepUntil(harness, [&] { return raw.connections() == 3; }));
    auto start = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    // The peer stays silent for 10 s, so finishing within 3 s shows that destruction interrupts
    // the transfers and does not wait for them.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
    stepFor(harness, 0.2);
    EXPECT_TRUE(responses.empty());
    // A new client works as the first did.
    LocalHttpServer server;
    server.server().Get("/again", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("again", "text/plain");
    });
    ASSERT_TRUE(server.start());
    EXPECT_EQ("again", get(server.url("/again")).data);
}

TEST_F(HttpClientTest, DestroyingANeverUsedClientIsSafe) {
    // SetUp has already destroyed the client, so this call finds none. The next line creates one
    // that never sends, and the two calls after it cover destroying that one and then nothing
    // again. The test passes when all of them return.
    HttpClient::destroyInstance();
    HttpClient::getInstance()->setTimeoutForRead(5);
    HttpClient::destroyInstance();
    HttpClient::destroyInstance();
}

TEST_F(HttpClientTest, ResponsesQueuedForTheGameThreadAreDroppedWithTheClient) {
    LocalHttpServer server;
    // Atomic because the handler runs on a server thread while the test thread polls it.
    std::atomic<int> served{0};
    server.server().Get("/quick", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("quick", "text/plain");
        ++served;
    });
    ASSERT_TRUE(server.start());
    HttpRequest request;
    request.url = server.url("/quick");
    send(request);
    // Wait for the exchange without stepping frames: its response waits in the queue.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (served.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The handler raises served before its response is written out, so the client needs a little
    // longer to receive it and queue it for the game thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    HttpClient::destroyInstance();
    // Frames run only now, after the client is gone; a response still delivered from the queue
    // would appear here.
    stepFor(harness, 0.1);
    EXPECT_TRUE(responses.empty());
}

TEST_F(HttpClientTest, TheLogShowsThePathAndStatusButNoHeaderValueOrQuery) {
    LocalHttpServer server;
    server.server().Get("/user/states/2", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    ASSERT_TRUE(server.start());
    harness.clearLog();
    // Both the query and the header value contain "secret", so one search per log line covers the
    // two.
    HttpResponse r = get(server.url("/user/states/2?token=q-secret"), {"X-KOV-SESSION-TOKEN:h-secret"});
    EXPECT_TRUE(r.succeed) << r.error;
    // The refused connection is there for the failure path, whose log lines must keep the query
    // and header value out just as the successful ones do.
    HttpResponse refused =
        get("http://127.0.0.1:1/user/states/2?token=q-secret", {"X-KOV-SESSION-TOKEN:h-secret"});
    EXPECT_FALSE(refused.succeed);
    bool pathLogged = false;
    for (const auto& line : harness.logLines()) {
        EXPECT_EQ(std::string::npos, line.find("secret")) << line;
        // Path and status have to stand on the same line, so the log ties a result to its request.
        if (line.find("/user/states/2") != std::string::npos && line.find("200") != std::string::npos)
            pathLogged = true;
    }
    EXPECT_TRUE(pathLogged);
}

TEST_F(HttpClientTest, DirectorResetStopsTheClient) {
    RawHttpServer raw([](RawHttpServer::Exchange& ex) { ex.pause(10); });
    ASSERT_TRUE(raw.start());
    HttpRequest request;
    request.url = raw.url("/slow");
    send(request);
    // The request must be in flight at the reset; the silent peer keeps it there.
    ASSERT_TRUE(stepUntil(harness, [&] { return raw.connections() == 1; }));
    // The test does not destroy the client itself before the check, so the missing callback is
    // owed to the restart alone.
    harness.simulateRestart();
    stepFor(harness, 0.2);
    EXPECT_TRUE(responses.empty());
}

}  // namespace
