/*
 * Streams one HTTP body into a temporary file and renames it over the target once every check has
 * passed. begin opens the file and sets up the curl handle, onWrite appends each chunk as curl
 * delivers it, and finish judges the result, publishes or removes the file and reports. The steps
 * share fd_, which also marks that a temporary file is there to be removed, and failure_, where
 * begin and onWrite leave a reason more exact than curl's result code.
 */
#include "platform/net/DownloadTransfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/base/Log.h"
#include "platform/net/HttpTransfer.h"

namespace pf {

// A time-out of 0 becomes 1 second, because curl reads 0 in CURLOPT_TIMEOUT as no limit. tempPath_
// is built from task_, so task_ has to stay declared before it.
DownloadTransfer::DownloadTransfer(std::shared_ptr<const DownloadTask> task, const DownloaderHints& hints,
                                   Report report)
    : task_(std::move(task)),
      timeoutSeconds_(hints.timeoutInSeconds > 0 ? static_cast<long>(hints.timeoutInSeconds) : 1),
      maxBytes_(hints.maxFileBytes),
      tempPath_(task_->storagePath + hints.tempFileNameSuffix),
      report_(std::move(report)) {}

DownloadTransfer::~DownloadTransfer() {
    closeAndRemove();
}

void DownloadTransfer::closeAndRemove() {
    // Resetting fd_ makes a second call do nothing, so finish, cancel and the destructor can all
    // call this. If open failed, nothing is removed.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        std::remove(tempPath_.c_str());
    }
}

bool DownloadTransfer::begin() {
    // With an empty suffix both paths are equal, and O_TRUNC would wipe the existing file before a
    // byte had arrived.
    if (task_->storagePath.empty() || tempPath_ == task_->storagePath) {
        failure_ = {Downloader::Error::File, 0, "no storage path"};
        return false;
    }
    // Written as it arrives (unbuffered): what lies in the temporary file is what came.
    fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        int code = errno;
        failure_ = {Downloader::Error::File, code,
                    std::string("cannot write the file: ") + std::strerror(code)};
        return false;
    }
    CURL* h = easy();
    curl().easy_setopt(h, CURLOPT_URL, task_->requestURL.c_str());
    curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // curl keeps this pointer, and `this` below, for the whole transfer, so the object must
    // outlive the handle's use of them.
    curl().easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easy_setopt(h, CURLOPT_MAXREDIRS, 3L);
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT, timeoutSeconds_);
    curl().easy_setopt(h, CURLOPT_TIMEOUT, timeoutSeconds_);
    curl().easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
    curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &DownloadTransfer::onWrite);
    curl().easy_setopt(h, CURLOPT_WRITEDATA, this);
    return true;
}

// Returning less than n makes curl abort the transfer, so each refusal first stores its reason in
// failure_.
size_t DownloadTransfer::onWrite(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<DownloadTransfer*>(self);
    size_t n = size * count;
    if (t->written_ == 0) {
        // The first bytes of the final response: an error page is not worth storing.
        long status = 0;
        t->curl().easy_getinfo(t->easy(), CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299) {
            t->failure_ = {Downloader::Error::Http, status, "HTTP status " + std::to_string(status)};
            return 0;
        }
    }
    // written_ never exceeds maxBytes_, so the subtraction cannot wrap as a sum could. With a cap
    // of 100 and 90 written, a chunk of 10 passes and one of 11 is refused. This also bounds
    // bodies that announce no length.
    if (n > t->maxBytes_ - t->written_) {
        t->failure_ = {Downloader::Error::Network, CURLE_FILESIZE_EXCEEDED,
                       "file larger than " + std::to_string(t->maxBytes_) + " bytes"};
        return 0;
    }
    size_t done = 0;
    while (done < n) {
        // write may take part of a chunk: if 600 of 1000 bytes go out, the next round starts at
        // data + 600 with 400 left.
        ssize_t w = ::write(t->fd_, data + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += static_cast<size_t>(w);
    }
    if (done != n) {
        int code = errno;
        t->failure_ = {Downloader::Error::File, code,
                       std::string("cannot write the file: ") + std::strerror(code)};
        return 0;
    }
    t->written_ += n;
    return n;
}

void DownloadTransfer::finish(CURLcode result) {
    // A stored failure wins over result, which would show just the aborted write.
    Outcome outcome = failure_;
    long status = 0;
    curl_off_t announced = -1;
    if (outcome.error == Downloader::Error::None) {
        if (easy()) {
            curl().easy_getinfo(easy(), CURLINFO_RESPONSE_CODE, &status);
            curl().easy_getinfo(easy(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        }
        if (result != CURLE_OK) {
            outcome = {Downloader::Error::Network, static_cast<long>(result),
                       errorBuffer_[0] ? std::string(errorBuffer_) : errorText(result)};
        } else if (status < 200 || status > 299) {
            // An error response without a body gets here, since onWrite had no bytes on which to
            // check the status.
            outcome = {Downloader::Error::Http, status, "HTTP status " + std::to_string(status)};
        } else if (announced >= 0 && static_cast<uint64_t>(announced) != written_) {
            outcome = {Downloader::Error::Network, static_cast<long>(CURLE_PARTIAL_FILE),
                       "body of " + std::to_string(written_) + " bytes, " + std::to_string(announced) +
                           " announced"};
        }
    }
    if (outcome.error == Downloader::Error::None) {
        // Closed before the rename so that a write error reported by close keeps the file from
        // being published. fd_ is given up first, so closeAndRemove below cannot close the same
        // descriptor twice.
        int fd = fd_;
        fd_ = -1;
        bool closed = ::close(fd) == 0;
        int code = errno;
        if (!closed || std::rename(tempPath_.c_str(), task_->storagePath.c_str()) != 0) {
            code = errno;
            std::remove(tempPath_.c_str());
            outcome = {Downloader::Error::File, code,
                       std::string("cannot store the file: ") + std::strerror(code)};
        }
    }
    closeAndRemove();
    const std::string path = HttpTransfer::pathForLog(task_->requestURL);
    if (outcome.error == Downloader::Error::None) {
        log("Download %s: %llu bytes", path.c_str(), static_cast<unsigned long long>(written_));
    } else {
        log("Download %s failed: %s", path.c_str(), outcome.text.c_str());
    }
    report_(task_, outcome);
}

void DownloadTransfer::cancel() {
    closeAndRemove();
}

}  // namespace pf
