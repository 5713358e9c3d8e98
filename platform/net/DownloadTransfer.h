#pragma once
// DownloadTransfer: one Downloader task as the downloader's worker performs it. The body goes
// to storagePath + the temporary suffix; only a complete 2xx body (of the announced length,
// when one was announced, and within the size cap) is renamed to storagePath. Any other end
// removes the temporary file and leaves storagePath as it was.
//
// Made on the game thread; begin, finish and cancel run on the worker thread. finish hands
// the outcome to `report` (on the worker thread), which posts it to the game thread; cancel
// reports nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/CurlTransfer.h"
#include "platform/net/Downloader.h"

namespace pf {

class DownloadTransfer : public CurlTransfer {
public:
    struct Outcome {
        Downloader::Error error = Downloader::Error::None;
        long internalCode = 0;
        std::string text;
    };
    using Report =
        std::function<void(const std::shared_ptr<const DownloadTask>& task, const Outcome& outcome)>;

    DownloadTransfer(std::shared_ptr<const DownloadTask> task, const DownloaderHints& hints, Report report);
    ~DownloadTransfer() override;

    // Two transfers to the same file never run at once: they would share the temporary file.
    std::string exclusiveKey() const override { return task_->storagePath; }
    bool begin() override;
    void finish(CURLcode result) override;
    void cancel() override;

private:
    static size_t onWrite(char* data, size_t size, size_t count, void* self);
    void closeAndRemove();

    std::shared_ptr<const DownloadTask> task_;
    long timeoutSeconds_;
    uint64_t maxBytes_;
    std::string tempPath_;
    Report report_;

    int fd_ = -1;  // the temporary file while it is being written
    uint64_t written_ = 0;
    Outcome failure_;  // set when begin or the write callback gave up
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace pf
