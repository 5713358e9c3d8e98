/*
 * Takes HTTP requests on connection threads and has them answered on the test's thread. answer()
 * parses a request, puts it in the log and in the waiting list, then polls until pump() has run
 * the handler and marked the entry answered; only then does it write the reply, faults included.
 * One mutex guards both lists and the handover of the reply. A test that waits without calling
 * pump() or pumpAll() gets no answer, and its connection is held until the client or the server
 * gives up.
 */
#include "tests/net/CapturingServer.h"

#include <cctype>

namespace {

std::string lower(std::string s) {
    // The inner cast matters for bytes above 0x7F: as a negative char they would be outside what
    // std::tolower accepts.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

std::string CapturingServer::Request::header(const std::string& name) const {
    const std::string wanted = lower(name);
    for (const std::string& line : headerLines) {
        const size_t colon = line.find(':');
        // The whole name has to match, and a line without a colon is skipped. Spaces before the
        // value are dropped, those after it stay; "Name:" gives "".
        if (colon == std::string::npos || lower(line.substr(0, colon)) != wanted) continue;
        size_t start = colon + 1;
        while (start < line.size() && line[start] == ' ') ++start;
        return line.substr(start);
    }
    return "";
}

// Tells an absent header from one with an empty value, which header() cannot, as it returns "" for
// both.
bool CapturingServer::Request::hasHeader(const std::string& name) const {
    const std::string wanted = lower(name);
    for (const std::string& n : headerNames())
        if (n == wanted) return true;
    return false;
}

std::vector<std::string> CapturingServer::Request::headerNames() const {
    std::vector<std::string> names;
    for (const std::string& line : headerLines) names.push_back(lower(line.substr(0, line.find(':'))));
    return names;
}

CapturingServer::Request CapturingServer::parse(const std::string& head, const std::string& body) {
    Request request;
    request.body = body;
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t sp1 = requestLine.find(' ');
    // For "GET /x HTTP/1.1" the spaces are at 3 and 6, so the target has 6 - 3 - 1 = 2 characters.
    // Without a second space it runs to the end of the line; without any space the whole line is
    // the method and the target stays empty.
    const size_t sp2 = requestLine.find(' ', sp1 + 1);
    request.method = requestLine.substr(0, sp1);
    if (sp1 != std::string::npos) request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
        size_t end = head.find("\r\n", at);
        if (end == std::string::npos) end = head.size();
        // Skips the blank line that ends the head.
        if (end > at) request.headerLines.push_back(head.substr(at, end - at));
        at = end + 2;
    }
    return request;
}

std::vector<CapturingServer*>& CapturingServer::alive() {
    static std::vector<CapturingServer*> servers;
    return servers;
}

void CapturingServer::pumpAll() {
    for (CapturingServer* server : alive()) server->pump();
}

void CapturingServer::pump() {
    std::vector<std::shared_ptr<Pending>> waiting;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the list in one step, so connections can queue more while the handler runs; those
        // wait for the next pump().
        waiting.swap(pending_);
    }
    for (const auto& p : waiting) {
        // Runs without the lock, so the handler may call requests() on this server; the mutex is
        // not recursive and would deadlock.
        const Reply reply = handler_ ? handler_(p->request) : Reply();
        std::lock_guard<std::mutex> lock(mutex_);
        p->reply = reply;
        p->answered = true;
    }
}

CapturingServer::CapturingServer(Handler handler) : handler_(std::move(handler)) {
    alive().push_back(this);
    raw_ = std::make_unique<pftest::RawHttpServer>(
        [this](pftest::RawHttpServer::Exchange& exchange) { answer(exchange); });
    listening_ = raw_->start();
}

CapturingServer::~CapturingServer() {
    // Comes first because connection threads use the mutex and the lists, which must outlive them.
    raw_->stop();
    auto& servers = alive();
    for (auto it = servers.begin(); it != servers.end(); ++it)
        if (*it == this) {
            servers.erase(it);
            break;
        }
}

std::string CapturingServer::url() const {
    return raw_->url("/");
}

std::vector<CapturingServer::Request> CapturingServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t CapturingServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

std::vector<CapturingServer::Request> CapturingServer::requestsTo(const std::string& prefix) const {
    std::vector<Request> out;
    // Works on a copy, so the lock is not held while comparing. The prefix "/user/states/2" also
    // matches "/user/states/20".
    for (const Request& r : requests())
        if (r.target.compare(0, prefix.size(), prefix) == 0) out.push_back(r);
    return out;
}

void CapturingServer::answer(pftest::RawHttpServer::Exchange& exchange) {
    // Shared with pump(), which may still write to the entry after this connection has given up.
    auto pending = std::make_shared<Pending>();
    pending->request = parse(exchange.head, exchange.body);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(pending->request);
        pending_.push_back(pending);
    }
    // The test's thread answers in pump(); a stopping server gives up.
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (pending->answered) break;
        }
        if (!exchange.pause(0.002)) return;
    }
    Reply reply;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reply = pending->reply;
    }
    const std::string status =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    switch (reply.mode) {
        case Mode::kNormal:
        case Mode::kTruncated: {
            const std::string body = reply.hugeBytes ? std::string(reply.hugeBytes, 'x') : reply.body;
            // A cut body is sent whole but announced 100 bytes longer: 10 bytes go out as a length
            // of 110, and the connection closes before the rest.
            const size_t announced = body.size() + (reply.mode == Mode::kTruncated ? 100 : 0);
            exchange.send(status + "Content-Type: " + reply.contentType + "\r\nContent-Length: " +
                          std::to_string(announced) + "\r\nConnection: close\r\n\r\n" + body);
            break;
        }
        case Mode::kGarbage:
            exchange.send(std::string("\x01\x02 not http at all \xff\xfe\r\n\r\n", 26));
            break;
        case Mode::kSilent:
            while (exchange.pause(0.05)) {
            }
            break;
        case Mode::kSlowLoris:
            // One header line that never ends.
            if (!exchange.send(status + "X-Slow: ")) break;
            // Ends when the server stops or when the client has closed and the send fails.
            while (exchange.pause(0.1) && exchange.send("a")) {
            }
            break;
    }
}
