#pragma once
// CurlWorker: one worker thread that runs transfers with libcurl's multi interface. Transfers
// are queued from any thread and start in the order they were queued, at most `maxActive` at
// a time (0: no limit). The thread sleeps in curl_multi_poll and is woken when work arrives.
//
// Owns its thread, its multi handle and every transfer handed to it. The destructor (or
// shutdown) stops the thread: running and queued transfers are cancelled (CurlTransfer::cancel),
// not finished, and the thread is joined before it returns.
//
// Also makes sure libcurl's global state is set up once per process before any handle exists.

#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "platform/net/CurlTransfer.h"

namespace pf {

class CurlWorker {
public:
    explicit CurlWorker(std::size_t maxActive);
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Thread-safe. Ignored (the transfer is cancelled at once) after shutdown.
    void add(std::unique_ptr<CurlTransfer> transfer);
    // Cancels everything and joins the thread. Idempotent.
    void shutdown();

    // libcurl's process-wide initialisation, done once (thread-safe).
    static void initGlobal();

private:
    void run();
    // Moves queued transfers into the multi handle while there is room. Worker thread.
    void startQueued();
    bool canStartQueued();

    std::size_t maxActive_;
    CURLM* multi_ = nullptr;

    std::mutex mutex_;
    std::vector<std::unique_ptr<CurlTransfer>> queue_;  // guarded by mutex_
    bool stopping_ = false;                             // guarded by mutex_

    // Worker thread only.
    std::vector<std::unique_ptr<CurlTransfer>> active_;

    std::thread thread_;
};

}  // namespace pf
