#pragma once
// CurlWorker: one worker thread that runs transfers with libcurl's multi interface. Transfers
// are queued from any thread and start in the order they were queued, at most `maxActive` at
// a time (0: no limit). The thread sleeps in curl_multi_poll and is woken when work arrives.
//
// Owns its thread, its multi handle and every transfer handed to it. The destructor (or
// shutdown) stops the thread: running and queued transfers are cancelled (CurlTransfer::cancel),
// not finished, and the thread is joined before it returns.
//
// libcurl itself is loaded by the thread when it starts (CurlApi), so a program that makes a
// request pays for loading it in the background, and one that makes none never loads it.
// Where it cannot be loaded, every transfer finishes at once with CURLE_FAILED_INIT.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/CurlApi.h"
#include "platform/net/CurlTransfer.h"

namespace pf {

class CurlWorker {
public:
    // load gives libcurl's functions (CurlApi::get; tests give another), called once on the
    // worker thread.
    explicit CurlWorker(std::size_t maxActive, std::function<const CurlApi*()> load = &CurlApi::get);
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Thread-safe. Ignored (the transfer is cancelled at once) after shutdown.
    void add(std::unique_ptr<CurlTransfer> transfer);
    // Cancels everything and joins the thread. Idempotent.
    void shutdown();

private:
    void run(const std::function<const CurlApi*()>& load);
    // Wakes the thread to look at its queue (and whether it is stopping).
    void wake();
    // Moves queued transfers into the multi handle while there is room. Worker thread.
    void startQueued();
    bool canStartQueued();

    std::size_t maxActive_;
    // Set by the thread before it takes any work, then read-only; published under mutex_.
    const CurlApi* api_ = nullptr;
    CURLM* multi_ = nullptr;

    std::mutex mutex_;
    std::vector<std::unique_ptr<CurlTransfer>> queue_;  // guarded by mutex_
    bool stopping_ = false;                             // guarded by mutex_
    bool polling_ = false;          // guarded by mutex_: multi_ exists, so wake-ups can reach it
    std::condition_variable idle_;  // where the thread waits when libcurl could not be had

    // Worker thread only.
    std::vector<std::unique_ptr<CurlTransfer>> active_;

    std::thread thread_;
};

}  // namespace pf
