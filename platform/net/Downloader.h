#pragma once
// Downloader: fetches files to a storage path in the background. At most
// countOfMaxProcessingTasks transfers run at a time (the rest wait in order), each with a
// time-out. A transfer writes to storagePath + tempFileNameSuffix and the file appears under
// storagePath only by a rename once the whole body has arrived (and matches its announced
// length); a failed or cut transfer leaves nothing under the final name.
//
// The timeout bounds each transfer as a whole (connecting included). An HTTP status other than
// 2xx is an Error::Http; a body past maxFileBytes, a cut body or no connection an
// Error::Network; a storage folder that does not exist (the caller creates it) or cannot be
// written an Error::File. Two tasks to the same storagePath run one after the other.
//
// Completions (onFileTaskSuccess, onTaskError) are called on the game thread, once per task.
// Destroying the downloader cancels what is in flight without calling back. cancelAll (the
// platform's teardown, Director::reset) stops every downloader's transfers and reports each
// task not yet reported as Error::Cancelled, at once; the downloaders stay usable.
// Transfers run on one worker thread per downloader, started with its first task.
// Game thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pf {

struct DownloaderHints {
    uint32_t countOfMaxProcessingTasks = 6;
    uint32_t timeoutInSeconds = 45;
    std::string tempFileNameSuffix = ".tmp";
    uint64_t maxFileBytes = 64ull << 20;
};

struct DownloadTask {
    std::string identifier;
    std::string requestURL;
    std::string storagePath;
};

class Downloader {
public:
    enum class Error { None, Network, Http, File, Cancelled };

    explicit Downloader(const DownloaderHints& hints = DownloaderHints());
    ~Downloader();

    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Starts (or queues) a transfer of url to storagePath. The returned task is the same object
    // the completion callbacks receive.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "");

    // Stops the transfers of every live downloader (joining their threads) and reports what
    // they had not reported yet as Error::Cancelled.
    static void cancelAll();

    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    // errorCode: an Error; internalCode: the transport's own code (curl or HTTP status).
    std::function<void(const DownloadTask& task, Error errorCode, long internalCode,
                       const std::string& errorText)>
        onTaskError;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
