#pragma once
// HttpTransfer: one HttpRequest as HttpClient's worker performs it. It owns the request (and
// its callback) until the exchange ends, collects the body up to the response cap, and hands
// the HttpResponse to the game thread through the scheduler's queue. The callback runs there
// only while `alive` is still true (HttpClient clears it when it is destroyed).
//
// Made on the game thread; begin, finish and cancel run on the worker thread. A cancelled
// transfer drops its callback on the worker thread, while the game thread waits for the worker
// to be joined.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/CurlTransfer.h"
#include "platform/net/HttpRequest.h"

namespace pf {

class Scheduler;

class HttpTransfer : public CurlTransfer {
public:
    struct Limits {
        long connectTimeoutSeconds = 10;
        long totalTimeoutSeconds = 30;
        std::size_t maxResponseBytes = 4u << 20;
        long maxRedirects = 3;
    };

    HttpTransfer(HttpRequest request, const Limits& limits, Scheduler* scheduler,
                 std::shared_ptr<bool> alive);
    ~HttpTransfer() override;

    bool begin() override;
    void finish(CURLcode result) override;
    void cancel() override {}

    // The URL without scheme, host, query and fragment: what log lines show of a request.
    static std::string pathForLog(const std::string& url);

private:
    static size_t onWrite(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    // Checks the header lines and builds the list curl sends; false (with setupError_) when a
    // line could not go on the wire as given.
    bool buildHeaders();

    HttpRequest request_;
    Limits limits_;
    Scheduler* scheduler_;
    std::shared_ptr<bool> alive_;

    curl_slist* headerList_ = nullptr;
    std::string body_;
    std::string setupError_;
    bool tooLarge_ = false;
    // The header block being received: its Content-Length (-1: none) and whether the body is
    // encoded (its decoded size is then only known while it arrives).
    long long announcedLength_ = -1;
    bool encoded_ = false;
    // The last header block ended with its blank line (a peer that closes in the middle of
    // the headers has not sent a response).
    bool headersEnded_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace pf
