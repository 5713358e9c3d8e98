#include "platform/net/HttpClient.h"

#include <memory>
#include <utility>

#include "platform/core/Director.h"
#include "platform/core/Scheduler.h"
#include "platform/net/CurlWorker.h"
#include "platform/net/HttpTransfer.h"

namespace pf {

namespace {
HttpClient* gInstance = nullptr;
}

struct HttpClient::Impl {
    // Cleared (on the game thread) when the client goes: responses still queued for the game
    // thread then find it false and are dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    HttpTransfer::Limits limits;
    // Started with the first request, so a client that never sends starts no thread.
    std::unique_ptr<CurlWorker> worker;
};

HttpClient* HttpClient::getInstance() {
    if (!gInstance) gInstance = new HttpClient();
    return gInstance;
}

void HttpClient::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

HttpClient::HttpClient() : impl_(new Impl) {}

HttpClient::~HttpClient() {
    *impl_->alive = false;
    impl_->worker.reset();
    delete impl_;
}

void HttpClient::send(HttpRequest request) {
    if (!impl_->worker) impl_->worker = std::make_unique<CurlWorker>(0);
    impl_->worker->add(std::make_unique<HttpTransfer>(std::move(request), impl_->limits,
                                                      Director::getInstance()->getScheduler(), impl_->alive));
}

void HttpClient::setTimeoutForConnect(int seconds) {
    impl_->limits.connectTimeoutSeconds = seconds > 0 ? seconds : 1;
}

void HttpClient::setTimeoutForRead(int seconds) {
    impl_->limits.totalTimeoutSeconds = seconds > 0 ? seconds : 1;
}

void HttpClient::setMaxResponseBytes(std::size_t bytes) {
    impl_->limits.maxResponseBytes = bytes;
}

}  // namespace pf
