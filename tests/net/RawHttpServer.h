#pragma once
// RawHttpServer: a small HTTP/1.1 server on 127.0.0.1 (a free port) for the network tests. It
// records every request as it arrived — the request line, the header lines in their order and
// spelling, the body — and answers what the test's handler says, including the faults a
// hostile or broken server produces: a cut body, bytes that are not HTTP, no answer at all, an
// answer that trickles in a byte at a time, a body of any size.
//
// One thread accepts; each connection is served on its own thread and closed after one
// answer. Every loop polls with a short time-out and ends when the server stops, so nothing
// waits without bound. The handler runs on the connection threads. Destruction stops and
// joins everything.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RawHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;                    // "/v2/configs?pkg=..."
        std::vector<std::string> headerLines;  // "Name: value", as sent, in order
        std::string body;
        // The value of the first header of that name (case-insensitive), "" when absent.
        std::string header(const std::string& name) const;
        bool hasHeader(const std::string& name) const;
        // Header names in order.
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

    explicit RawHttpServer(Handler handler);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    bool isListening() const { return listenFd_ >= 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    std::string url() const;

    std::vector<Request> requests() const;
    size_t requestCount() const;
    // The requests whose target starts with prefix.
    std::vector<Request> requestsTo(const std::string& prefix) const;

    void setHandler(Handler handler);

private:
    void acceptLoop();
    void serve(int fd);
    bool readRequest(int fd, Request& request);
    bool sendAll(int fd, const std::string& data);

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};
