/*
 * Drives many transfers from one thread through a curl multi handle. add() puts a transfer in
 * queue_ under mutex_ and wakes the thread; run() then moves it to active_, lets curl work, and
 * hands each ended transfer its result. active_ needs no lock because only the worker thread
 * touches it. Calls into a transfer's begin, finish and cancel are made with mutex_ released, so
 * they do not hold up add().
 */
#include "platform/net/CurlWorker.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

namespace pf {

void CurlWorker::initGlobal() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlWorker::CurlWorker(std::size_t maxActive) : maxActive_(maxActive) {
    initGlobal();
    multi_ = curl_multi_init();
    // Started last, since run() uses multi_ at once.
    thread_ = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker() {
    shutdown();
    // Only after the join: by then run() has taken the remaining easy handles out of the multi
    // handle.
    if (multi_) curl_multi_cleanup(multi_);
}

void CurlWorker::add(std::unique_ptr<CurlTransfer> transfer) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Tested under the lock that shutdown() sets it under, so a transfer is either queued in
        // time for run()'s final sweep or cancelled below, on the caller's thread.
        if (!stopping_) {
            queue_.push_back(std::move(transfer));
            transfer = nullptr;
        }
    }
    if (transfer) {
        transfer->cancel();
        return;
    }
    curl_multi_wakeup(multi_);
}

void CurlWorker::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (multi_) curl_multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();
}

// Applies the same tests as startQueued() without starting anything. If it said true while each
// queued key was busy, run() would spin instead of sleeping.
bool CurlWorker::canStartQueued() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty() || (maxActive_ != 0 && active_.size() >= maxActive_)) return false;
    // Something queued must be free of the keys in use.
    for (const auto& queued : queue_) {
        const std::string key = queued->exclusiveKey();
        if (key.empty()) return true;
        bool busy = std::any_of(active_.begin(), active_.end(), [&](const std::unique_ptr<CurlTransfer>& a) {
            return a->exclusiveKey() == key;
        });
        if (!busy) return true;
    }
    return false;
}

void CurlWorker::startQueued() {
    while (true) {
        std::unique_ptr<CurlTransfer> next;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_ || (maxActive_ != 0 && active_.size() >= maxActive_)) return;
            // Searches from the front and steps over busy keys without moving them. With A running
            // and A, B queued, B starts and the second A keeps its place.
            for (auto it = queue_.begin(); it != queue_.end(); ++it) {
                const std::string key = (*it)->exclusiveKey();
                bool busy = !key.empty() && std::any_of(active_.begin(), active_.end(),
                                                        [&](const std::unique_ptr<CurlTransfer>& a) {
                                                            return a->exclusiveKey() == key;
                                                        });
                if (busy) continue;
                next = std::move(*it);
                queue_.erase(it);
                break;
            }
        }
        if (!next) return;
        // The order matters: begin() is not called without an easy handle, and a transfer curl
        // refuses after a successful begin() still gets its finish().
        if (!next->easy() || !next->begin() || curl_multi_add_handle(multi_, next->easy()) != CURLM_OK) {
            next->finish(CURLE_FAILED_INIT);
            continue;
        }
        active_.push_back(std::move(next));
    }
}

void CurlWorker::run() {
    while (true) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
        }
        startQueued();
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        bool ended = false;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied out now, because msg is no longer valid once the handle is removed.
            CURLcode result = msg->data.result;
            auto it = std::find_if(active_.begin(), active_.end(),
                                   [&](const std::unique_ptr<CurlTransfer>& t) { return t->easy() == easy; });
            curl_multi_remove_handle(multi_, easy);
            if (it == active_.end()) continue;
            std::unique_ptr<CurlTransfer> done = std::move(*it);
            // Taken out before finish(), which frees its slot and key for the next startQueued().
            active_.erase(it);
            done->finish(result);
            ended = true;
        }
        // A finished transfer may have made room for a queued one: start it without sleeping.
        if (ended && canStartQueued()) continue;
        // A wakeup sent before this call is remembered and ends the poll at once, so work added
        // since startQueued() does not wait out the second.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : active_) {
        curl_multi_remove_handle(multi_, t->easy());
        t->cancel();
    }
    active_.clear();
    std::vector<std::unique_ptr<CurlTransfer>> queued;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // stopping_ is set, so add() puts nothing more in queue_ after this swap.
        queued.swap(queue_);
    }
    for (auto& t : queued) t->cancel();
}

}  // namespace pf
