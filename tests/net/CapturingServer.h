#pragma once
// CapturingServer: the maker's servers as the network tests need them — an HTTP server on
// 127.0.0.1 (a free port) that records every request as it arrived (the request line, the
// header lines in their order and spelling, the body) and answers what the test's handler
// says, including the faults of a broken or hostile server: a cut body, bytes that are not
// HTTP, no answer at all, an answer that trickles in a byte at a time, a huge body.
//
// Built on the raw socket server of the test harness: one thread per connection, one answer
// per connection, every wait bounded and ended when the server stops. The handler runs on the
// test's own thread, in pump() (NetTest's stepping loops call pumpAll() between frames), so
// it reads and the test changes the scripted answers without locks; a connection waits for
// its answer until then. The accessors are thread-safe. Construction, destruction and pump
// belong to the test's thread; destruction stops and joins everything.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/harness/RawHttpServer.h"

class CapturingServer {
public:
    struct Request {
        std::string method;
        std::string target;                    // "/v2/configs?pkg=..."
        std::vector<std::string> headerLines;  // "Name: value", as sent, in order
        std::string body;
        // The value of the first header of that name (case-insensitive), "" when absent.
        std::string header(const std::string& name) const;
        bool hasHeader(const std::string& name) const;
        // Header names in order, lower case.
        std::vector<std::string> headerNames() const;
    };
    enum class Mode {
        kNormal,     // status, headers, body
        kTruncated,  // announces more body than it sends, then closes
        kGarbage,    // bytes that are not an HTTP answer, then closes
        kSilent,     // reads the request and never answers
        kSlowLoris,  // a status line, then one header byte every 100 ms, never ending
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        Mode mode = Mode::kNormal;
        size_t hugeBytes = 0;  // > 0: a body of that many 'x' instead of body
    };
    using Handler = std::function<Reply(const Request& request)>;

    explicit CapturingServer(Handler handler);
    ~CapturingServer();
    CapturingServer(const CapturingServer&) = delete;
    CapturingServer& operator=(const CapturingServer&) = delete;

    bool isListening() const { return listening_; }
    // "http://127.0.0.1:<port>/"
    std::string url() const;

    std::vector<Request> requests() const;
    size_t requestCount() const;
    // The requests whose target starts with prefix.
    std::vector<Request> requestsTo(const std::string& prefix) const;

    // Answers the requests waiting so far, with the handler, on the calling thread.
    void pump();
    // pump() of every server alive.
    static void pumpAll();

    // Parses a request head ("GET /x HTTP/1.1\r\nName: value\r\n...\r\n\r\n").
    static Request parse(const std::string& head, const std::string& body);

private:
    struct Pending {
        Request request;
        Reply reply;
        bool answered = false;
    };
    void answer(pftest::RawHttpServer::Exchange& exchange);
    static std::vector<CapturingServer*>& alive();

    Handler handler_;
    bool listening_ = false;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<std::shared_ptr<Pending>> pending_;
    std::unique_ptr<pftest::RawHttpServer> raw_;
};
