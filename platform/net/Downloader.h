#pragma once
// Downloader: fetches files to a storage path in the background. At most
// countOfMaxProcessingTasks transfers run at a time (the rest wait in order), each with a
// time-out. A transfer writes to storagePath + tempFileNameSuffix and the file appears under
// storagePath only by a rename once the whole body has arrived (and matches its announced
// length); a failed or cut transfer leaves nothing under the final name.
//
// Completions (onFileTaskSuccess, onTaskError) are called on the game thread. Destroying the
// downloader cancels what is in flight without calling back. Game thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pf {

struct DownloaderHints {
    uint32_t countOfMaxProcessingTasks = 6;
    uint32_t timeoutInSeconds = 45;
    std::string tempFileNameSuffix = ".tmp";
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
