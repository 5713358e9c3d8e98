#pragma once
// HttpClient: the platform's HTTP client. Requests are performed by libcurl (its multi
// interface) on one worker thread; every response is handed back on the game thread through the
// scheduler's queue, so callbacks run between frames and may touch nodes.
//
// Every exchange asks for gzip and decodes it before the callback, has a connect and a total
// time-out, follows at most a few redirects, verifies the TLS peer and host for https, and
// fails (succeed = false) when the body grows past the response cap instead of reading it whole
// into memory (a Content-Length past the cap fails before the body is read).
//
// Header lines go on the wire as given, in order ("Name:" with an empty value included); a
// line with a line break or without a name, or a Content-Length that is not the body's, fails
// the request without sending it. Nothing content-related is added: a POST carries the
// caller's Content-Type or none, an empty POST carries only "Content-Length: 0" (so that
// servers know no body follows) and no body. Log lines show the URL's path and the status,
// never a header value or the query.
//
// A process-wide singleton, created on first use; destroyInstance() (at shutdown and between
// tests; Director::reset calls it) cancels what is in flight without calling back and joins the
// worker thread.
// send and the setters are for the game thread only.

#include <cstddef>

#include "platform/net/HttpRequest.h"

namespace pf {

class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();

    // Queues the request; its callback runs later on the game thread, exactly once
    // (unless the client is destroyed first).
    void send(HttpRequest request);

    // Limits for requests sent from now on.
    void setTimeoutForConnect(int seconds);       // default 10
    void setTimeoutForRead(int seconds);          // the whole exchange; default 30
    void setMaxResponseBytes(std::size_t bytes);  // default 4 MiB (decoded)

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();

    struct Impl;
    Impl* impl_;
};

}  // namespace pf
