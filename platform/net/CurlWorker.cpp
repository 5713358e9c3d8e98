/*
 * Runs transfers on one background thread, which drives a libcurl multi handle and alone touches
 * active_. Other threads hand transfers over through queue_ under mutex_ and then wake that
 * thread. A transfer leaves by finish or by cancel, and these are called with the mutex released.
 */
#include "platform/net/CurlWorker.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

namespace pf {

CurlWorker::CurlWorker(std::size_t maxActive, std::function<const CurlApi*()> load) : maxActive_(maxActive) {
    thread_ = std::thread([this, load = std::move(load)] { run(load); });
}

CurlWorker::~CurlWorker() {
    shutdown();
    // Only after the join: until then the thread uses multi_, and on its way out it detaches the
    // remaining easy handles.
    if (multi_) api_->multi_cleanup(multi_);
}

void CurlWorker::add(std::unique_ptr<CurlTransfer> transfer) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Tested under the lock that guards the queue, so a transfer is either queued before the
        // thread's last sweep or cancelled below, on the caller's thread.
        if (!stopping_) {
            queue_.push_back(std::move(transfer));
            transfer = nullptr;
        }
    }
    if (transfer) {
        transfer->cancel();
        return;
    }
    wake();
}

void CurlWorker::wake() {
    // Before the thread polls, it finds the queue by itself.
    std::lock_guard<std::mutex> lock(mutex_);
    // polling_ is set together with api_ and multi_, so true means both can be used. A wakeup sent
    // just before multi_poll still makes that poll return at once, so none is lost.
    if (polling_)
        api_->multi_wakeup(multi_);
    else
        idle_.notify_all();
}

void CurlWorker::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake();
    // The destructor may come here a second time, when the thread is no longer joinable. A
    // transfer's callback must not call this, since a thread cannot join itself.
    if (thread_.joinable()) thread_.join();
}

// Applies the same limit and key tests as startQueued without taking anything; a maxActive_ of 0
// means no limit.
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

// Takes the first queued transfer whose key is free, so a later one can overtake: with "a" running
// and "a", "b" queued, "b" starts and "a" keeps its place.
void CurlWorker::startQueued() {
    while (true) {
        std::unique_ptr<CurlTransfer> next;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_ || (maxActive_ != 0 && active_.size() >= maxActive_)) return;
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
        // The order matters: begin needs the handle, and curl may only get it once begin has set
        // it up. A failure at any step ends this transfer and the loop tries the next.
        if (!multi_ || !next->createHandle(*api_) || !next->begin() ||
            api_->multi_add_handle(multi_, next->easy()) != CURLM_OK) {
            next->finish(CURLE_FAILED_INIT);
            continue;
        }
        active_.push_back(std::move(next));
    }
}

void CurlWorker::run(const std::function<const CurlApi*()>& load) {
    // libcurl is loaded here, off the thread that made the worker.
    const CurlApi* api = load();
    CURLM* multi = api ? api->multi_init() : nullptr;
    {
        // Published under the lock because wake reads these from other threads.
        std::lock_guard<std::mutex> lock(mutex_);
        api_ = api;
        multi_ = multi;
        polling_ = multi != nullptr;
    }
    if (!multi_) {
        // Nothing can run: every transfer fails at once, until the worker stops.
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            std::vector<std::unique_ptr<CurlTransfer>> failed;
            failed.swap(queue_);
            lock.unlock();
            for (auto& t : failed) t->finish(CURLE_FAILED_INIT);
            lock.lock();
            // The queue is checked again under the lock, since finish or another thread may have
            // added to it while the lock was released; sleeping without that check could leave a
            // transfer waiting.
            if (queue_.empty() && !stopping_) idle_.wait(lock);
        }
        std::vector<std::unique_ptr<CurlTransfer>> queued;
        queued.swap(queue_);
        lock.unlock();
        for (auto& t : queued) t->cancel();
        return;
    }
    while (true) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
        }
        startQueued();
        int running = 0;
        api_->multi_perform(multi_, &running);
        int left = 0;
        bool ended = false;
        while (CURLMsg* msg = api_->multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The handle and result are copied out first, because the message does not outlive
            // multi_remove_handle.
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            auto it = std::find_if(active_.begin(), active_.end(),
                                   [&](const std::unique_ptr<CurlTransfer>& t) { return t->easy() == easy; });
            api_->multi_remove_handle(multi_, easy);
            if (it == active_.end()) continue;
            // Moved out of active_ before finish, so its slot and key are already free; it is
            // destroyed at the end of this pass, after its handle left the multi handle.
            std::unique_ptr<CurlTransfer> done = std::move(*it);
            active_.erase(it);
            done->finish(result);
            ended = true;
        }
        // A finished transfer may have made room for a queued one: start it without sleeping.
        if (ended && canStartQueued()) continue;
        // Sleeps until there is socket activity, a curl timeout, a wakeup or one second has
        // passed.
        api_->multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Handles are detached before clear() destroys the transfers, whose destructors clean them up.
    for (auto& t : active_) {
        api_->multi_remove_handle(multi_, t->easy());
        t->cancel();
    }
    active_.clear();
    std::vector<std::unique_ptr<CurlTransfer>> queued;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Nothing can join the queue after this swap, as stopping_ is already set.
        queued.swap(queue_);
    }
    for (auto& t : queued) t->cancel();
}

}  // namespace pf
