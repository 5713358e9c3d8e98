#pragma once
// UrlImageLoader: fetches pictures by URL into a disk cache and tells the caller the local
// file. The cache is the folder "imgCache" of the writable directory (made when the loader
// is made); a picture's file is named by the MD5 of its full URL (32 lowercase hex digits, no
// extension). A complete cache file is never refreshed or deleted here: a later request for
// the URL is answered from it without any network access, before loadUrl returns.
//
// Transfers go through the platform's Downloader: at most 2 at a time, 15 s each, a partial
// file lying under its final name + ".tmp" until it is whole. One transfer serves every
// caller of a URL: callbacks wait in request order on the URL's running task and all get the
// same answer, (true, cache path) or (false, ""). A failed transfer is forgotten, so a later
// request starts a new one. Only http:// and https:// addresses are downloaded; a URL
// starting with "/" is a local file (answered at once with whether it exists); anything else
// fails at once.
//
// A process-wide singleton, created on first use. destroyInstance (shutdown, tests) cancels
// what is in flight: waiting callbacks are dropped without being called (what they hold is
// released). Game thread only; the downloader reports on the game thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {
class Downloader;
struct DownloadTask;
}  // namespace pf

class UrlImageLoader {
public:
    using Callback = std::function<void(bool ok, const std::string& path)>;

    static constexpr int kMaxTransfers = 2;
    static constexpr int kTimeoutSeconds = 15;
    static const char* const kCacheFolder;  // "imgCache"
    static const char* const kTempSuffix;   // ".tmp"

    static UrlImageLoader* getInstance();
    static void destroyInstance();

    void loadUrl(const std::string& url, const Callback& callback);

    // The cache file of url (whether or not it exists).
    std::string getCachePath(const std::string& url) const;
    const std::string& getCacheFolder() const { return cacheFolder_; }
    // Transfers started and not yet answered.
    size_t getRunningTaskCount() const { return tasks_.size(); }

    // The downloader's completions.
    void onFileTaskSuccess(const pf::DownloadTask& task);
    void onFileTaskFailure(const pf::DownloadTask& task);

    UrlImageLoader(const UrlImageLoader&) = delete;
    UrlImageLoader& operator=(const UrlImageLoader&) = delete;

private:
    UrlImageLoader();
    ~UrlImageLoader();

    struct RunningTask {
        std::shared_ptr<const pf::DownloadTask> task;
        std::vector<Callback> callbacks;
    };
    // Takes the running task of url out of the list; false when there is none.
    bool takeTask(const std::string& url, RunningTask& out);

    std::string cacheFolder_;  // ends with '/'
    std::unique_ptr<pf::Downloader> downloader_;
    std::vector<RunningTask> tasks_;
};
