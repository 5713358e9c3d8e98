/*
 * Runs one HTTP exchange on a curl handle and turns its end into an HttpResponse for the game
 * thread. begin checks the caller's headers and sets the options; during the transfer onHeader
 * tracks the current header block and onWrite collects the body. finish then combines curl's
 * result with the flags these left (setupError_, headersEnded_, tooLarge_) to choose between
 * success and an error text, and queues the callback. The header list and request body are lent to
 * curl, so they must stay unchanged until the transfer is over.
 */
#include "platform/net/HttpTransfer.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Scheduler.h"

namespace pf {

namespace {

// Case-insensitive: line begins with name followed by ':'; value gets the rest, trimmed.
bool headerIs(const std::string& line, const char* name, std::string* value) {
    size_t n = 0;
    for (; name[n]; ++n) {
        if (n >= line.size() || std::tolower(static_cast<unsigned char>(line[n])) !=
                                    std::tolower(static_cast<unsigned char>(name[n])))
            return false;
    }
    // The name must end exactly at the colon: "Content-Lengthy: 1" matches all of "Content-Length"
    // but has 'y' here, so it is refused.
    if (n >= line.size() || line[n] != ':') return false;
    if (value) {
        size_t b = n + 1, e = line.size();
        while (b < e && std::isspace(static_cast<unsigned char>(line[b]))) ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(line[e - 1]))) --e;
        *value = line.substr(b, e - b);
    }
    return true;
}

// Accepts plain digits, without sign or spaces. Eighteen digits always fit in a long long, so the
// loop cannot overflow; "42" gives 4, then 4 * 10 + 2. On failure *out is left untouched.
bool parseLength(const std::string& text, long long* out) {
    if (text.empty() || text.size() > 18) return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

}  // namespace

HttpTransfer::HttpTransfer(HttpRequest request, const Limits& limits, Scheduler* scheduler,
                           std::shared_ptr<bool> alive)
    : request_(std::move(request)), limits_(limits), scheduler_(scheduler), alive_(std::move(alive)) {}

HttpTransfer::~HttpTransfer() {
    // curl does not copy the list it gets through CURLOPT_HTTPHEADER, so it is freed here and not
    // at the end of begin.
    if (headerList_) curl().slist_free_all(headerList_);
}

std::string HttpTransfer::pathForLog(const std::string& url) {
    size_t start = 0;
    size_t scheme = url.find("://");
    if (scheme != std::string::npos) {
        start = url.find('/', scheme + 3);
        if (start == std::string::npos) return "/";
    }
    size_t end = url.find_first_of("?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool HttpTransfer::buildHeaders() {
    bool post = request_.type == HttpRequest::Type::Post;
    bool hasContentType = false, hasExpect = false;
    for (const std::string& line : request_.headers) {
        size_t colon = line.find(':');
        // A line break inside a line would start another header on the wire, so it is refused
        // along with a missing or empty name.
        if (colon == 0 || colon == std::string::npos || line.find_first_of("\r\n") != std::string::npos) {
            setupError_ = "malformed header line";
            return false;
        }
        std::string value;
        if (headerIs(line, "Content-Length", &value)) {
            long long length = 0;
            // A Get sends no body, so the one length accepted for it is 0, even if request_.body
            // is filled.
            long long sent = post ? static_cast<long long>(request_.body.size()) : 0;
            if (!parseLength(value, &length) || length != sent) {
                setupError_ = "Content-Length header does not match the body";
                return false;
            }
        }
        if (headerIs(line, "Content-Type", nullptr)) hasContentType = true;
        if (headerIs(line, "Expect", nullptr)) hasExpect = true;
        // curl reads "Name:" as "remove this header" and sends "Name;" as an empty "Name:".
        std::string wire = line;
        if (colon == line.size() - 1) wire[colon] = ';';
        curl_slist* next = curl().slist_append(headerList_, wire.c_str());
        // A failed append returns null and leaves the old list intact. headerList_ is replaced
        // after this check, so the destructor can still free what was built.
        if (!next) {
            setupError_ = "out of memory";
            return false;
        }
        headerList_ = next;
    }
    // Only the caller's headers: no form content type for a body, no 100-continue round trip.
    std::vector<const char*> removals;
    if (post && !hasContentType) removals.push_back("Content-Type:");
    if (!hasExpect) removals.push_back("Expect:");
    for (const char* r : removals) {
        curl_slist* next = curl().slist_append(headerList_, r);
        if (!next) {
            setupError_ = "out of memory";
            return false;
        }
        headerList_ = next;
    }
    return true;
}

bool HttpTransfer::begin() {
    CURL* h = easy();
    // On failure setupError_ is already set, and finish reports it ahead of any curl result.
    if (!buildHeaders()) return false;
    curl().easy_setopt(h, CURLOPT_URL, request_.url.c_str());
    curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easy_setopt(h, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl().easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds);
    curl().easy_setopt(h, CURLOPT_TIMEOUT, limits_.totalTimeoutSeconds);
    curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpTransfer::onWrite);
    curl().easy_setopt(h, CURLOPT_WRITEDATA, this);
    curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
    curl().easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl().easy_setopt(h, CURLOPT_HTTPHEADER, headerList_);
    if (request_.type == HttpRequest::Type::Post) {
        // The body as given; an empty one goes out as "Content-Length: 0" with no body, which
        // servers need to know that nothing follows (some wait for a body until they time out
        // without it). No Content-Type is added (see buildHeaders).
        curl().easy_setopt(h, CURLOPT_POST, 1L);
        // The explicit size lets a body contain zero bytes, as curl would otherwise measure it
        // with strlen. POSTFIELDS keeps a pointer into request_.body and makes no copy.
        curl().easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        curl().easy_setopt(h, CURLOPT_POSTFIELDS, request_.body.data());
    } else {
        curl().easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    return true;
}

size_t HttpTransfer::onWrite(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    size_t n = size * count;
    // body_ never grows past the cap, so the subtraction cannot wrap. This check covers bodies
    // that the announced length could not rule out: encoded ones and those without a usable
    // length.
    if (n > t->limits_.maxResponseBytes - t->body_.size()) {
        t->tooLarge_ = true;
        return 0;  // aborts the transfer (CURLE_WRITE_ERROR)
    }
    t->body_.append(data, n);
    return n;
}

size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    size_t n = size * count;
    // curl passes one header line per call without a terminating zero, so the copy has to go by n.
    std::string line(data, n);
    std::string value;
    // A status line opens a new block, for instance after a redirect. Values from the previous one
    // must not carry over: a 302 with Content-Length 154 followed by a 200 without a length has to
    // end at -1.
    if (line.compare(0, 5, "HTTP/") == 0) {
        t->announcedLength_ = -1;
        t->encoded_ = false;
        t->headersEnded_ = false;
    } else if (headerIs(line, "Content-Length", &value)) {
        long long length = -1;
        if (parseLength(value, &length)) t->announcedLength_ = length;
    } else if (headerIs(line, "Content-Encoding", &value)) {
        // With an encoding the announced length counts compressed bytes, which says nothing about
        // the decoded size that the cap limits.
        t->encoded_ = !value.empty() && value != "identity";
    } else if (line == "\r\n" || line == "\n") {
        t->headersEnded_ = true;
        // The header block is complete: refuse a body announced past the cap before it comes.
        if (!t->encoded_ && t->announcedLength_ > static_cast<long long>(t->limits_.maxResponseBytes)) {
            t->tooLarge_ = true;
            // Taking 0 bytes of a non-empty line aborts the transfer; tooLarge_ lets finish name
            // the size as the cause.
            return 0;
        }
        // The check above has passed, so a peer cannot make this reserve more than the cap.
        if (t->announcedLength_ > 0 && !t->encoded_)
            t->body_.reserve(static_cast<size_t>(t->announcedLength_));
    }
    return n;
}

void HttpTransfer::finish(CURLcode result) {
    HttpResponse response;
    response.url = request_.url;
    response.tag = request_.tag;
    long status = 0;
    // Without a handle the status stays 0, which is what the response gives for no answer.
    if (easy()) curl().easy_getinfo(easy(), CURLINFO_RESPONSE_CODE, &status);
    response.responseCode = status;
    if (!setupError_.empty()) {
        response.error = setupError_;
    } else if (result == CURLE_OK && !headersEnded_) {
        // curl can report success when the peer closes before the blank line, so its result alone
        // does not prove that a response arrived.
        response.error = "response cut off in its headers";
    } else if (result == CURLE_OK) {
        response.succeed = true;
        response.data = std::move(body_);
    } else if (tooLarge_) {
        // Tested before curl's own text, which would describe just a failed write.
        response.error = "response larger than " + std::to_string(limits_.maxResponseBytes) + " bytes";
    } else {
        response.error = errorBuffer_[0] ? std::string(errorBuffer_) : errorText(result);
    }
    body_.clear();
    body_.shrink_to_fit();
    if (response.succeed) {
        log("HTTP %s: %ld", pathForLog(request_.url).c_str(), status);
    } else {
        log("HTTP %s failed (%ld): %s", pathForLog(request_.url).c_str(), status, response.error.c_str());
    }
    // The queued function holds the callback, the response and a share of the flag, and nothing of
    // this transfer, which may be gone by the time it runs.
    auto callback = std::move(request_.callback);
    auto alive = alive_;
    scheduler_->performFunctionInGameThread(
        [alive, callback = std::move(callback), response = std::move(response)]() {
            // The flag is cleared and read on the same thread, so it needs no lock. An empty
            // callback is skipped, as calling it would throw.
            if (*alive && callback) callback(response);
        });
}

}  // namespace pf
