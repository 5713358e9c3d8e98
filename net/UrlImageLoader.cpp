/*
 * Answers a URL from the disk cache or from a transfer shared by its callers. loadUrl tries the
 * answers that need no network first and otherwise parks the callback in tasks_; the downloader's
 * completion then takes that entry out by URL and runs its callbacks. A callback may therefore run
 * before loadUrl returns, so callers must have their state ready before the call.
 */
#include "net/UrlImageLoader.h"

#include "net/Digest.h"
#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"
#include "platform/net/Downloader.h"

const char* const UrlImageLoader::kCacheFolder = "imgCache";
const char* const UrlImageLoader::kTempSuffix = ".tmp";

namespace {

UrlImageLoader*& instanceSlot() {
    static UrlImageLoader* instance = nullptr;
    return instance;
}

bool isWebAddress(const std::string& url) {
    return url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0;
}

}  // namespace

UrlImageLoader* UrlImageLoader::getInstance() {
    UrlImageLoader*& instance = instanceSlot();
    if (!instance) instance = new UrlImageLoader();
    return instance;
}

void UrlImageLoader::destroyInstance() {
    UrlImageLoader*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

UrlImageLoader::UrlImageLoader() {
    pf::FileUtils* files = pf::FileUtils::getInstance();
    cacheFolder_ = files->getWritablePath() + kCacheFolder + "/";
    if (!files->createDirectory(cacheFolder_))
        pf::log("UrlImageLoader: cannot create %s", cacheFolder_.c_str());

    pf::DownloaderHints hints;
    hints.countOfMaxProcessingTasks = kMaxTransfers;
    hints.timeoutInSeconds = kTimeoutSeconds;
    hints.tempFileNameSuffix = kTempSuffix;
    downloader_ = std::make_unique<pf::Downloader>(hints);
    // The handlers hold a bare this, which stays valid because the destructor destroys the
    // downloader before anything else.
    downloader_->onFileTaskSuccess = [this](const pf::DownloadTask& task) { onFileTaskSuccess(task); };
    downloader_->onTaskError = [this](const pf::DownloadTask& task, pf::Downloader::Error, long code,
                                      const std::string& why) {
        pf::log("UrlImageLoader: download failed (%ld %s)", code, why.c_str());
        onFileTaskFailure(task);
    };
}

// By default members are destroyed in reverse order of declaration, tasks_ before downloader_; the
// explicit reset turns that round.
UrlImageLoader::~UrlImageLoader() {
    // The downloader goes first: it calls nothing back once destroyed.
    downloader_.reset();
    tasks_.clear();
}

std::string UrlImageLoader::getCachePath(const std::string& url) const {
    return cacheFolder_ + Digest::md5Hex(url);
}

void UrlImageLoader::loadUrl(const std::string& url, const Callback& callback) {
    pf::FileUtils* files = pf::FileUtils::getInstance();
    if (!url.empty() && url[0] == '/') {
        if (callback) callback(files->isFileExist(url), url);
        return;
    }
    if (!isWebAddress(url)) {
        pf::log("UrlImageLoader: not a web address, not downloaded");
        if (callback) callback(false, "");
        return;
    }
    const std::string path = getCachePath(url);
    if (files->isFileExist(path)) {
        if (callback) callback(true, path);
        return;
    }
    // A second caller joins the running transfer, which also keeps two tasks from writing the same
    // cache file.
    for (RunningTask& running : tasks_) {
        if (running.task->requestURL == url) {
            running.callbacks.push_back(callback);
            return;
        }
    }
    RunningTask running;
    running.callbacks.push_back(callback);
    running.task = downloader_->createDownloadFileTask(url, path, "");
    if (!running.task) {
        if (callback) callback(false, "");
        return;
    }
    // Listed only once creation has succeeded. A completion finds its callbacks through this list,
    // so the downloader must not report before createDownloadFileTask has returned.
    tasks_.push_back(std::move(running));
}

bool UrlImageLoader::takeTask(const std::string& url, RunningTask& out) {
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        if (it->task->requestURL == url) {
            // The entry is moved out before erase, and the return follows at once because erase
            // invalidates the iterator.
            out = std::move(*it);
            tasks_.erase(it);
            return true;
        }
    }
    return false;
}

// The task leaves the list before its callbacks run, so a callback that asks for the URL
// again finds the cache file (success) or starts a new transfer (failure).
void UrlImageLoader::onFileTaskSuccess(const pf::DownloadTask& task) {
    // The callbacks now live in this local, so one that calls loadUrl and grows tasks_ does not
    // disturb the loop. A completion whose URL has no entry is ignored.
    RunningTask running;
    if (!takeTask(task.requestURL, running)) return;
    const std::string path = task.storagePath;
    for (const Callback& callback : running.callbacks)
        if (callback) callback(true, path);
}

void UrlImageLoader::onFileTaskFailure(const pf::DownloadTask& task) {
    RunningTask running;
    if (!takeTask(task.requestURL, running)) return;
    for (const Callback& callback : running.callbacks)
        if (callback) callback(false, "");
}
